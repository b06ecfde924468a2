#pragma once

#include <QString>

namespace zv {

class Program;

// Ends a slideshow and closes the slot's picture window; offers to save a changed preview.
void slidestop(Program& p, int slot, const QString& text);
// Ends the slot's preview: its thumbnails are released and the slot is given up.
void exClick(Program& p, int slot);

} // namespace zv
