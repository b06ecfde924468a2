/*
 * Checks the pure arithmetic behind the picture window. It covers window and stretched sizes,
 * stepped zoom, interval and scale values at their limits, captions and overlay texts, and where a
 * click scrolls.
 */
#include "preview/picture_math.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(PictureMath, ScaledWindowAndCaptions) {
    EXPECT_EQ(scaledWindowSize(4000, 3000, 2), QSize(1015, 785));
    EXPECT_EQ(scaledWindowSize(4000, 3000, 4), QSize(265, 222));
    // Denominators double with the scale and stop at 8, so 3 and 4 both give 8.
    EXPECT_EQ(QList<int>({decodeDenominator(1), decodeDenominator(3), decodeDenominator(4)}),
              QList<int>({2, 8, 8}));
    EXPECT_EQ(pictureCaption("urlaub.jpg", 1000, 750, 2), "urlaub.jpg (1000x750, 1:2)");
    // A scale beyond the known ones leaves the ratio part empty.
    EXPECT_EQ(pictureCaption("a", 1, 1, 9), "a (1x1, )");
    EXPECT_EQ(unsupportedKeyText('g'), QString::fromUtf8("Taste=#103=\"g\" nicht unterstützt"));
    EXPECT_EQ(unsupportedKeyText(QChar(27)), QString::fromUtf8("Taste=#27=\"\" nicht unterstützt"));
    EXPECT_EQ(registrationOverlayWidth(registrationOverlayText(":a:", "2004"), 10), 72);
    EXPECT_EQ(registrationOverlayWidth("-", 10), 0);
    const QStringList help = helpOverlayLines();
    ASSERT_EQ(help.size(), 25);
    EXPECT_EQ(help[9], "n,>,\" \" : slideshow: next picture");
    EXPECT_EQ(help.last(), "DEL: deselect picture + goto previous");
}

TEST(PictureMath, StretchedSizeFitsTheScreen) {
    // The picture fits to the width first, and 1152*3000/4000 = 864 fits the height. Zoom 10
    // doubles the size, so 20 means an exact fit.
    EXPECT_EQ(stretchedSize(4000, 3000, 1152, 1024, 20), QSize(1152, 864));
    EXPECT_EQ(stretchedSize(3000, 4000, 1152, 1024, 20), QSize(768, 1024));
    EXPECT_EQ(stretchedSize(4000, 3000, 1152, 1024, 10), QSize(2304, 1728));
    // Too tall at full width, and too wide at full height on a narrow screen.
    EXPECT_EQ(stretchedSize(1100, 1000, 1152, 1024, 20), QSize(1126, 1024));
    // At full height 900x1000 would be 1080 wide, too much for 700. So the width is 700 and the
    // height 700*1000/900 = 777, cut off.
    EXPECT_EQ(stretchedSize(900, 1000, 700, 1200, 20), QSize(700, 777));
    // Degenerate pictures, screens and zooms neither crash nor vanish.
    EXPECT_EQ(stretchedSize(4000, 2, 1152, 1024, 20), QSize(1152, 1));
    EXPECT_EQ(stretchedSize(0, 0, 1152, 1024, 20), QSize(0, 0));
    // Zoom 0 acts as 1, giving twenty times the fitted 1152x864.
    EXPECT_EQ(stretchedSize(400, 300, 1152, 1024, 0), QSize(23040, 17280));
}

TEST(PictureMath, SteppedValuesStopAtTheirLimits) {
    // Zoom runs from 1 to 40, and zooming in lowers the number.
    EXPECT_EQ(QList<int>({zoomIn(20), zoomIn(1), zoomOut(39), zoomOut(40)}),
              QList<int>({19, 1, 40, 40}));
    EXPECT_EQ(QList<int>({intervalUp(100), intervalUp(101), intervalDown(501), intervalDown(500)}),
              QList<int>({500, 601, 1, 100}));
    // Milliseconds are shown as seconds with one decimal, cut off rather than rounded, so 12750
    // gives 12.7.
    EXPECT_EQ(intervalCaption(3000) + intervalCaption(100) + intervalCaption(12750),
              "3.0 s0.1 s12.7 s");
    EXPECT_EQ(QList<int>({scaleLeft(0), scaleLeft(3), scaleRight(4), scaleRight(0)}),
              QList<int>({0, 2, 4, 1}));
}

TEST(PictureMath, ClickScrollsTowardsTheClickedQuarter) {
    const QSize client(800, 600);
    const QPoint scroll(1000, 500);
    // The client is 800x600, and the steps of 80 and 60 are a tenth of it. A click before the
    // middle scrolls back and one at or past it scrolls forward: (1100, 800) lies 300 below the
    // top of 600.
    EXPECT_EQ(clickScroll(QPoint(1100, 600), scroll, client), QPoint(920, 440));
    EXPECT_EQ(clickScroll(QPoint(1400, 800), scroll, client), QPoint(1080, 560));
    EXPECT_EQ(clickScroll(QPoint(1100, 800), scroll, client), QPoint(920, 560));
}
