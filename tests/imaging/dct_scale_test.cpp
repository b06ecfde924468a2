#include "imaging/dct_scale.h"

#include <gtest/gtest.h>

using zv::imaging::coveringScaleDenom;

TEST(CoveringScale, TheSmallestDecodeThatStillFillsTheWindow) {
    // A 12000 x 9000 picture stretched into a 1152 x 864 window: 1/8 gives 1500 x 1125.
    EXPECT_EQ(coveringScaleDenom({12000, 9000}, {1152, 864}), 8);
    // 4000 x 3000 into 1152 x 864: 1/4 is 1000 x 750, too small; 1/2 covers.
    EXPECT_EQ(coveringScaleDenom({4000, 3000}, {1152, 864}), 2);
    // Zoomed in beyond the picture: only the full size will do.
    EXPECT_EQ(coveringScaleDenom({4000, 3000}, {4608, 3456}), 1);
    // libjpeg rounds up: 1001 / 2 gives 501 pixels.
    EXPECT_EQ(coveringScaleDenom({1001, 1001}, {501, 501}), 2);
    EXPECT_EQ(coveringScaleDenom({1000, 1000}, {501, 501}), 1);
    EXPECT_EQ(coveringScaleDenom({4000, 3000}, {}), 1);
}
