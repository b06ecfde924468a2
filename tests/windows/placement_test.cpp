#include "widgets/placement.h"

#include <gtest/gtest.h>

using namespace zv;

// The data window goes beside the main window where the screen has room, and never over it
// while there is room anywhere around it; on a screen too small for that it stays on screen.
TEST(PlaceBeside, RightThenLeftThenBelowThenAboveAndAlwaysOnScreen) {
    const QRect main(99, 80, 372, 620);
    const QSize data(372, 300);
    EXPECT_EQ(placeBeside(main, data, QRect(0, 0, 1920, 1080)), QPoint(471, 400));
    // No room on the right: on the left.
    EXPECT_EQ(placeBeside(QRect(1200, 80, 372, 620), data, QRect(0, 0, 1280, 900)),
              QPoint(828, 400));
    // A narrow screen: below, or above; each only when it fits.
    EXPECT_EQ(placeBeside(QRect(0, 0, 372, 400), data, QRect(0, 0, 500, 900)), QPoint(0, 400));
    EXPECT_EQ(placeBeside(QRect(0, 500, 372, 400), data, QRect(0, 0, 500, 900)), QPoint(0, 200));
    // Beside but taller than the room below the anchor's top: moved up, still beside.
    EXPECT_EQ(placeBeside(QRect(0, 700, 372, 200), data, QRect(0, 0, 1280, 900)), QPoint(372, 600));
    // 370 x 400: no room anywhere; the window stays on the screen.
    EXPECT_EQ(placeBeside(QRect(0, 0, 370, 400), data, QRect(0, 0, 370, 400)), QPoint(0, 100));
}
