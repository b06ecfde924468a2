#include "session/frame_placement.h"

namespace zv {

std::optional<QPoint> FramePlacement::look(QPoint frameNow, bool framed) {
    if (settled_)
        return std::nullopt;
    if (--looksLeft_ <= 0)
        settled_ = true;
    if (!framed)
        return std::nullopt;
    const QPoint off = wanted_ - frameNow;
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
