#include "session/frame_placement.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// How a move lands: on the client area, on the frame, or (Qt on X11) on the client area
// until the window is framed and on the frame afterwards.
enum class Moves { Client, Frame, ClientUntilFramed };

// A window as a window manager treats it: the frame adds a border and a title bar, reported
// only after `delay` looks.
struct FakeWindow {
    QPoint border{1, 20};
    Moves moves = Moves::Client;
    int delay = 2;
    QPoint client;
    int looks = 0;

    void move(QPoint p) {
        const bool onClient =
            moves == Moves::Client || (moves == Moves::ClientUntilFramed && !framed());
        client = onClient ? p : p + border;
    }
    bool framed() const { return looks >= delay; }
    QPoint frame() const { return framed() ? client - border : client; }
};

// One start and quit: the window is placed, looked at on every aux cycle, and its frame
// remembered once settled.
QPoint startAndQuit(FakeWindow& w, QPoint remembered) {
    FramePlacement placement(remembered);
    w.looks = 0;
    w.move(placement.firstMove());
    for (int i = 0; i < 30 && !placement.settled(); ++i) {
        ++w.looks;
        if (const auto to = placement.look(w.frame(), w.framed()))
            w.move(*to);
    }
    EXPECT_TRUE(placement.settled());
    ++w.looks;
    return w.frame();
}

} // namespace

// Ten starts leave the window where it was, whether a move places the client area (the frame
// would creep up a title bar per start), the frame, or the one and then the other.
TEST(FramePlacement, TenStartsLeaveTheWindowWhereItWas) {
    for (Moves moves : {Moves::Client, Moves::Frame, Moves::ClientUntilFramed}) {
        FakeWindow w;
        w.moves = moves;
        QPoint remembered(99, 80);
        for (int i = 0; i < 10; ++i)
            remembered = startAndQuit(w, remembered);
        EXPECT_EQ(remembered, QPoint(99, 80)) << "moves " << int(moves);
    }
}

// Without a window manager (offscreen, or frameless) nothing is moved, and the placement
// gives up after its looks instead of holding the position forever.
TEST(FramePlacement, NoFrameNoMoveAndItSettles) {
    FramePlacement placement(QPoint(10, 10), 3);
    EXPECT_FALSE(placement.look(QPoint(10, 10), false));
    EXPECT_FALSE(placement.look(QPoint(10, 10), false));
    EXPECT_FALSE(placement.settled());
    EXPECT_FALSE(placement.look(QPoint(10, 10), false));
    EXPECT_TRUE(placement.settled());
    EXPECT_FALSE(placement.look(QPoint(0, 0), true));
}
