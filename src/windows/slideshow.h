#pragma once

#include <QString>
#include <Qt>

namespace zv {

class Program;

// Stepping through a preview by hand and on the slide timer.
void aClick(Program& p, int slot);
void downClick(Program& p, int slot);
void prevClick(Program& p, int slot);
void pauseClick(Program& p, int slot);
void nextClick(Program& p, int slot);
void upClick(Program& p, int slot);
void eClick(Program& p, int slot);
void nextPic(Program& p, int slot);
void lastPic(Program& p, int slot);
// Shows the picture of a line of the shown list (when it passes the filter).
void showItem(Program& p, const QString& line, int slot);
void SlideTimerTimer(Program& p);
// The picture the next step in the slideshow's direction would show (unfiltered), or empty.
QString neighbourPicture(Program& p, int slot);
// Ends a slideshow with a message.
void slideend(Program& p, int slot, const QString& text);
// Ends a slideshow and closes the slot's picture window; offers to save a changed preview.
// With announce set the text is shown first (a slideshow stopped by the stop label).
void slidestop(Program& p, int slot, const QString& text, bool announce = false);
// Ends the slot's preview: its thumbnails are released and the slot is given up.
void exClick(Program& p, int slot);
// Marks the shown picture deleted and shows the next one.
void delClick(Program& p, int slot);
void zyklabelMouseUp(Program& p, Qt::MouseButton button);
void scalelabMouseUp(Program& p, Qt::MouseButton button);
void stretchClick(Program& p, int slot);

} // namespace zv
