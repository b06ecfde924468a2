#pragma once

#include <QString>
#include <Qt>

namespace zv {

class Workspace;

// Checks a picture and shows it in the current slot's picture window; with front 1 the window
// also comes to the front.
// (The path is taken by value: callers pass the slot's own current picture path, which the
// check empties first.)
bool showPicture(Workspace& p, QString path, int front);

// Stepping through a preview by hand and on the slide timer.
void aClick(Workspace& p, int slot);
void downClick(Workspace& p, int slot);
void prevClick(Workspace& p, int slot);
void pauseClick(Workspace& p, int slot);
void nextClick(Workspace& p, int slot);
void upClick(Workspace& p, int slot);
void eClick(Workspace& p, int slot);
void nextPic(Workspace& p, int slot);
void lastPic(Workspace& p, int slot);
// Shows the picture of a line of the shown list (when it passes the filter).
void showItem(Workspace& p, const QString& line, int slot);
void SlideTimerTimer(Workspace& p);
// The picture the next step in the slideshow's direction would show (unfiltered), or empty.
QString neighbourPicture(Workspace& p, int slot);
// Ends a slideshow with a message.
void slideend(Workspace& p, int slot, const QString& text);
// Ends a slideshow and closes the slot's picture window; offers to save a changed preview.
// With announce set the text is shown first (a slideshow stopped by the stop label).
void slidestop(Workspace& p, int slot, const QString& text, bool announce = false);
// Ends the slot's preview: its thumbnails are released and the slot is given up.
void exClick(Workspace& p, int slot);
// Marks the shown picture deleted and shows the next one.
void delClick(Workspace& p, int slot);
void zyklabelMouseUp(Workspace& p, Qt::MouseButton button);
void scalelabMouseUp(Workspace& p, Qt::MouseButton button);
void stretchClick(Workspace& p, int slot);

} // namespace zv
