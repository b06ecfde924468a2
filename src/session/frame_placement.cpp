#include "session/frame_placement.h"

#include <algorithm>

namespace zv {

std::optional<QPoint> FramePlacement::look(const QRect& frameNow, bool framed) {
    if (settled_)
        return std::nullopt;
    if (--looksLeft_ <= 0)
        settled_ = true;
    if (!framed)
        return std::nullopt;
    if (screen_.isValid()) {
        const int x = std::min(wanted_.x(), screen_.right() + 1 - frameNow.width());
        const int y = std::min(wanted_.y(), screen_.bottom() + 1 - frameNow.height());
        wanted_ = QPoint(std::max(x, screen_.left()), std::max(y, screen_.top()));
    }
    const QPoint off = wanted_ - frameNow.topLeft();
    if (off.isNull()) {
        settled_ = true;
        return std::nullopt;
    }
    // Once a window is framed, a move places its frame (Qt's rule), so the first correction
    // asks for the remembered place itself. Where a move still places the client area, the
    // next one moves by the difference that remains.
    lastMove_ = corrections_++ == 0 ? wanted_ : lastMove_ + off;
    return lastMove_;
}

} // namespace zv
