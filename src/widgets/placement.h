#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace zv {

// Where a window of `size` (its frame) goes beside `anchor` (another window's frame) within
// `screen`, so that it covers none of it: right of it, else left of it, else below, else
// above; where none fits, as far right and down as the screen allows. Beside, it is level
// with the anchor's lower edge; below or above, with its left edge. A plain computation.
QPoint placeBeside(const QRect& anchor, QSize size, const QRect& screen);

} // namespace zv
