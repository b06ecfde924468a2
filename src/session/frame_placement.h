#pragma once

// Puts a window's frame back where it was remembered. Widget-free.

#include <QPoint>
#include <QRect>
#include <optional>

namespace zv {

// A window is remembered by its frame's position, as the window manager reports it. Moving it
// back is less exact: before the window manager has framed it, a move may place the client
// area there instead, and the frame ends up one border and a title bar higher, a little more
// with every start. So the window is moved first, then looked at once it is framed, and moved
// by the difference until its frame stands where it was (or a few looks found no frame: no
// window manager, or one without frames).
class FramePlacement {
public:
    // With a screen, the frame is kept on it as far as its size allows (the top-left corner
    // first): a place remembered on a larger screen would leave the window partly off this one.
    explicit FramePlacement(QPoint wantedFrame, QRect screen = QRect(), int looks = 10)
        : wanted_(wantedFrame)
        , screen_(screen)
        , lastMove_(wantedFrame)
        , looksLeft_(looks) {}

    // Where the window is moved at first.
    QPoint firstMove() const { return wanted_; }
    // One look at the window: its frame now, and whether the window manager has framed it
    // yet. Returns where to move the window, if anywhere.
    std::optional<QPoint> look(const QRect& frameNow, bool framed);
    // Done: the frame stands where it was, or there is nothing more to be done. Until then
    // the window's position is not the user's and is not remembered.
    bool settled() const { return settled_; }

private:
    QPoint wanted_;
    QRect screen_;
    QPoint lastMove_;
    int looksLeft_;
    int corrections_ = 0;
    bool settled_ = false;
};

} // namespace zv
