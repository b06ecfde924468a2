#pragma once

#include <QPlainTextEdit>
#include <QSize>
#include <QStringList>

namespace zv {

// The size a plain text box needs to show these lines whole in its font: the widest line as
// the font draws it (a width by character count cuts the last ones), every line, the
// document's margins and the frame.
QSize textBoxSize(const QPlainTextEdit& box, const QStringList& lines);

} // namespace zv
