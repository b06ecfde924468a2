#include "widgets/placement.h"

#include <algorithm>

namespace zv {

namespace {

// The point moved into the screen as far as the size allows, the top-left corner first.
QPoint within(QPoint p, QSize size, const QRect& screen) {
    const int x = std::max(screen.left(), std::min(p.x(), screen.right() + 1 - size.width()));
    const int y = std::max(screen.top(), std::min(p.y(), screen.bottom() + 1 - size.height()));
    return {x, y};
}

} // namespace

QPoint placeBeside(const QRect& anchor, QSize size, const QRect& screen) {
    // Beside it, level with its lower edge: the preview windows tend to open at the top.
    const int top = anchor.bottom() + 1 - size.height();
    const QPoint right(anchor.right() + 1, top);
    const QPoint left(anchor.left() - size.width(), top);
    const QPoint below(anchor.left(), anchor.bottom() + 1);
    const QPoint above(anchor.left(), anchor.top() - size.height());
    if (right.x() + size.width() <= screen.right() + 1)
        return within(right, size, screen);
    if (left.x() >= screen.left())
        return within(left, size, screen);
    if (below.y() + size.height() <= screen.bottom() + 1)
        return within(below, size, screen);
    if (above.y() >= screen.top())
        return within(above, size, screen);
    return within(QPoint(screen.right() + 1 - size.width(), screen.bottom() + 1 - size.height()),
                  size, screen);
}

} // namespace zv
