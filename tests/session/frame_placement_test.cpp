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
    QSize size{370, 400};
    bool framed() const { return looks >= delay; }
    QRect frame() const {
        return framed() ? QRect(client - border, size + QSize(2 * border.x(), border.y() + 1))
                        : QRect(client, size);
    }
};

// One start and quit: the window is placed, looked at on every aux cycle, and its frame
// remembered once settled.
QPoint startAndQuit(FakeWindow& w, QPoint remembered, QRect screen = QRect(0, 0, 1920, 1080)) {
    FramePlacement placement(remembered, screen);
    w.looks = 0;
    w.move(placement.firstMove());
    for (int i = 0; i < 30 && !placement.settled(); ++i) {
        ++w.looks;
        if (const auto to = placement.look(w.frame(), w.framed()))
            w.move(*to);
    }
    EXPECT_TRUE(placement.settled());
    ++w.looks;
    return w.frame().topLeft();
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
    FramePlacement placement(QPoint(10, 10), QRect(), 3);
    const QRect frame(10, 10, 370, 400);
    EXPECT_FALSE(placement.look(frame, false));
    EXPECT_FALSE(placement.look(frame, false));
    EXPECT_FALSE(placement.settled());
    EXPECT_FALSE(placement.look(frame, false));
    EXPECT_TRUE(placement.settled());
    EXPECT_FALSE(placement.look(QRect(0, 0, 370, 400), true));
}

// A place remembered on a larger screen keeps the window on this one: as far right and down as
// its frame allows, and with its top-left corner on the screen where the frame is too large.
TEST(FramePlacement, APlaceOffTheScreenIsBroughtOnto) {
    FakeWindow w;
    EXPECT_EQ(startAndQuit(w, QPoint(1500, 700), QRect(0, 0, 1280, 900)),
              QPoint(1280 - 372, 900 - 421));
    FakeWindow tiny;
    EXPECT_EQ(startAndQuit(tiny, QPoint(33, 100), QRect(0, 0, 370, 400)), QPoint(0, 0));
}
