#pragma once

#include <QPoint>
#include <Qt>

namespace zv {

class Program;

// A mouse button released on thumbnail `index` of a slot's preview window: the slot becomes
// current; a left click marks the thumbnail as the one clicked and current.
void pimageMouseUp(Program& p, int slot, int index, Qt::MouseButton button,
                   Qt::KeyboardModifiers modifiers, const QPoint& globalPos);

} // namespace zv
