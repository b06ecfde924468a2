/*
 * Checks the layout function: compute turns an Input of client size, mode family and slot count
 * into a Layout of widget rectangles, heights and row visibility, while WidthNudge adjusts a
 * requested width on its own. Most expectations are worked out at the design width of 370 and then
 * checked at larger widths.
 */
#include "panels/main_layout.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::mainlayout;

namespace {

// Builds an Input with the given client size and mode flags; the other fields keep their defaults,
// and five slots are used unless given.
Input input(int w, int h, bool frgMode, bool showOnly, int slots = 5) {
    Input in;
    in.client = QSize(w, h);
    in.frgMode = frgMode;
    in.showOnly = showOnly;
    in.slotCount = slots;
    return in;
}

} // namespace

// Slot label i sits at x = 24 * i + 4 with width 20, so i = 14 starts at 340. For every tested
// width and slot count, the last label must end inside prevPanel, which spans the full width.
TEST(MainLayout, SlotLabelsShareTheWidthAndStayInside) {
    const Layout design = compute(input(370, 400, true, false, 15));
    ASSERT_EQ(design.slotLabels.size(), 15);
    EXPECT_EQ(design.slotLabels[0], QRect(4, 2, 20, 16));
    EXPECT_EQ(design.slotLabels[14], QRect(14 * 24 + 4, 2, 20, 16));
    for (int w : {370, 371, 999, 1280, 1600}) {
        for (int slots : {1, 5, 7, 15}) {
            const Layout l = compute(input(w, 600, true, true, slots));
            EXPECT_LE(l.slotLabels.last().right(), l.prevPanel.right()) << w << " " << slots;
            EXPECT_EQ(l.prevPanel.width(), w);
        }
    }
}

// The admin row is cut into thirds and twentieths of the width. At 370 a third is 123, so list
// label i sits at 123 * i + 5 with width 118. A twentieth is 18, so driveBox is 6 units wide,
// adminlabel starts at 7 units and spans 4, and showFilterMode starts at 12 and spans 8. At 1600
// the unit is 80, so showFilterMode ends at 20 * 80 - 1.
TEST(MainLayout, AdminPartFollowsTheWidthProportionally) {
    const Layout l = compute(input(370, 400, true, false));
    EXPECT_EQ(l.aliaslistlabel, QRect(5, 0, 118, 16));
    EXPECT_EQ(l.prevlistlabel, QRect(128, 0, 118, 16));
    EXPECT_EQ(l.frglistlabel, QRect(251, 0, 118, 16));
    EXPECT_EQ(l.driveBox.left(), 5);
    EXPECT_EQ(l.driveBox.width(), 108);
    EXPECT_EQ(QList<int>({l.adminlabel.left(), l.adminlabel.width()}), QList<int>({126, 72}));
    EXPECT_EQ(QList<int>({l.showFilterMode.left(), l.showFilterMode.width()}),
              QList<int>({216, 144}));
    EXPECT_EQ(l.dirBox.left(), 0);
    EXPECT_EQ(l.dirBox.width(), 182);
    EXPECT_EQ(l.fileBox.left(), 188);
    EXPECT_EQ(l.fileBox.right(), 369) << "flush right";
    const Layout wide = compute(input(1600, 800, true, false));
    // 1600 / 3 = 533, giving width 528 and x 1071 for the third label.
    EXPECT_EQ(wide.frglistlabel, QRect(2 * (533 - 5) + 15, 0, 528, 16));
    EXPECT_EQ(wide.showFilterMode.right(), 12 * 80 + 8 * 80 - 1);
    EXPECT_EQ(wide.lists.width(), 1600);
}

TEST(MainLayout, FilterRowByFamily) {
    // Display: x = 370 - 123 - 30 - 4 = 213.
    const Layout show = compute(input(370, 400, true, true));
    EXPECT_EQ(show.filterHeight, 50);
    EXPECT_TRUE(show.displayRowVisible);
    EXPECT_FALSE(show.editRowVisible);
    EXPECT_EQ(show.shwlevelbox.left(), 370 - 45 - 4);
    EXPECT_EQ(show.levelfilterlab.topLeft(), QPoint(213, 4));
    // 213 - 50 - 6 = 157, so the key boxes end left of levelfilterlab at x 213.
    EXPECT_EQ(show.shwkeybox.width(), 213 - 50 - 6);
    EXPECT_EQ(show.andkeybox.width(), show.shwkeybox.width());
    EXPECT_EQ(show.regkeylab.topLeft(), QPoint(213, 28));
    EXPECT_EQ(show.keyselectbox.topLeft(), QPoint(245, 25));
    EXPECT_LE(show.shwkeybox.right(), show.levelfilterlab.left());
    // Edit: "keys" at width - 123 - 30 - 6, the pool 2 pixels right of it, one row at the top.
    for (int w : {370, 800}) {
        const Layout edit = compute(input(w, 400, false, false));
        EXPECT_EQ(edit.filterHeight, 25);
        EXPECT_TRUE(edit.editRowVisible);
        EXPECT_FALSE(edit.displayRowVisible);
        // 123 + 30 + 6 = 159 pixels from the right edge, the same at 370 and at 800.
        EXPECT_EQ(edit.regkeylab.topLeft(), QPoint(w - 159, 4));
        EXPECT_EQ(edit.keyselectbox.topLeft(), QPoint(w - 159 + 32, 2));
        EXPECT_EQ(edit.takelabel.left(), 3);
        EXPECT_EQ(edit.reglevellab.left(), edit.takelabel.right() + 11);
        EXPECT_EQ(edit.rglevelbox.left(), edit.reglevellab.right() + 5);
        EXPECT_LT(edit.rglevelbox.right(), edit.regkeylab.left()) << w;
    }
    // In the filtering edit family at 800, the take label is 120 wide.
    EXPECT_EQ(compute(input(800, 400, true, false)).takelabel.width(), 120);
    // Pictures shown without filtering: no filter panel at all.
    const Layout pictures = compute(input(370, 400, false, true));
    EXPECT_EQ(pictures.filterHeight, 0);
    EXPECT_FALSE(pictures.displayRowVisible || pictures.editRowVisible || pictures.poolVisible);
}

// pathBox starts at 40 and is 328 wide, ending at 367, and rgKeybox shares that width. At 370
// countlabel ends at 113 and zyklabel starts at 116; the same gap of three pixels holds at 1280.
TEST(MainLayout, DataAndCountPanelsAndIndicators) {
    const Layout l = compute(input(370, 400, true, false));
    EXPECT_EQ(l.pathBox, QRect(40, 2, 328, 21));
    EXPECT_EQ(l.rgKeybox.width(), 328);
    // At the design width the count panel comes out as designed.
    EXPECT_EQ(l.arrowPanel.left(), 190);
    EXPECT_EQ(l.arrowPanel.right(), 370 - 5 - 1);
    EXPECT_EQ(l.scalelab.left(), 158);
    EXPECT_EQ(l.zyklabel.left(), 116);
    EXPECT_EQ(l.countlabel, QRect(4, 3, 110, 16));
    EXPECT_EQ(l.stoplab.right(), 370 - 10 - 1);
    EXPECT_EQ(l.miniLab.left(), 292);
    EXPECT_EQ(l.dataLab.left(), l.miniLab.right() + 5);
    EXPECT_EQ(l.dataLab.right(), 370 - 10 - 1);
    const Layout wide = compute(input(1280, 800, true, false));
    EXPECT_EQ(wide.arrowPanel.right(), 1280 - 5 - 1);
    EXPECT_EQ(wide.countlabel.right() + 3, wide.zyklabel.left());
}

TEST(MainLayout, HeightStacksTheFilePanelAndGivesTheRestToTheAdminPart) {
    // Filtering previews: 77 + 50, 1, 50, 1, 22.
    const Layout l = compute(input(370, 500, true, true));
    EXPECT_EQ(l.searchPanel.height(), 127);
    EXPECT_EQ(l.dataPanel.top(), 128);
    EXPECT_EQ(l.countPanel.top(), 179);
    // 127 + 1 + 50 + 1 + 22 = 201, and the admin part gets 500 - 201 = 299.
    EXPECT_EQ(l.filePanel.height(), 201);
    EXPECT_EQ(l.adminHeight, 299);
    EXPECT_EQ(l.clientHeight, 500);
    EXPECT_EQ(l.filePanel.top(), l.adminHeight);
    // Without top-edge movement the lists take the change; the browser keeps its 90.
    EXPECT_EQ(l.browserHeight, 90);
    // 299 - 90 - 1 = 208, and the lists start below the 17-pixel label row, leaving 191.
    EXPECT_EQ(l.listHeight, 299 - 91);
    EXPECT_EQ(l.lists, QRect(0, 17, 370, 299 - 91 - 17));
    // Resized at the top edge: the file browser takes it, its boxes fill it.
    Input top = input(370, 500, true, true);
    top.topEdgeMoved = true;
    const Layout t = compute(top);
    // Moving the top edge pins the lists at 70 and gives the browser 299 - 71 = 228, of which 34
    // go to the space above its boxes.
    EXPECT_EQ(t.listHeight, 70);
    EXPECT_EQ(t.browserHeight, 299 - 71);
    EXPECT_EQ(t.dirFilePanel.height(), t.browserHeight - 30 - 4);
    EXPECT_EQ(t.dirBox.height(), t.dirFilePanel.height() - 4);
    // The edit modes: 25; pictures shown: 0.
    EXPECT_EQ(compute(input(370, 500, false, false)).filePanel.height(), 176);
    EXPECT_EQ(compute(input(370, 500, false, true)).filePanel.height(), 151);
    // While initialisation is pending the admin part keeps its first height.
    Input pending = input(370, 700, true, true);
    pending.fixedAdminHeight = 161;
    const Layout p = compute(pending);
    EXPECT_EQ(p.adminHeight, 161);
    // The client height is then 161 + 201 = 362, not the 700 that was asked for.
    EXPECT_EQ(p.clientHeight, 161 + 201);
}

// At 250 the admin part would get only 250 - 201 = 49. The lists still keep the label row plus 36
// pixels, and the directory box keeps 36.
TEST(MainLayout, TooLittleHeightKeepsSomeLinesOfEachPanel) {
    Input in = input(370, 250, true, true);
    const Layout l = compute(in);
    EXPECT_GE(l.listHeight, 17 + 36);
    EXPECT_GE(l.dirBox.height(), 36);
}

// With 1 as the second argument, successive calls alternate between taking one pixel off and
// putting it back. With 0, a width under 370 is raised to 370 and a larger one is kept.
TEST(MainLayout, WidthNudgeAlternatesAndTheMinimumHolds) {
    WidthNudge nudge;
    EXPECT_EQ(nudge.apply(500, 1), 499);
    EXPECT_EQ(nudge.apply(499, 1), 500);
    EXPECT_EQ(nudge.apply(500, 1), 499);
    EXPECT_EQ(nudge.apply(300, 0), 370);
    EXPECT_EQ(nudge.apply(400, 0), 400);
}
