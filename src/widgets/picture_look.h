#pragma once

#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSize>
#include <QStringList>

namespace zv {

// A text box drawn dark on `ground` in every state: a disabled box (one that never takes the
// focus) would otherwise draw its text pale.
void makeReadable(QPlainTextEdit& box, const QColor& ground);

// The scroll box of a picture window on the full screen (no frame, the picture centred, scroll
// bars only when it is larger than the screen) or in a window (its frame, the picture at the
// top, both scroll bars); `limit` is its largest size in a window.
void setFullScreenLook(QScrollArea& box, bool fullScreen, QSize limit);

// The size a plain text box needs to show these lines whole in its font: the widest line as
// the font draws it (a width by character count cuts the last ones), every line, the
// document's margins and the frame.
QSize textBoxSize(const QPlainTextEdit& box, const QStringList& lines);

} // namespace zv
