/*
 * Checks the preview grid arithmetic: where a cell sits, how many rows and what scroll box a
 * picture count needs, how function bar values step within their ranges, and how many columns a
 * window width holds. cellPosition is compared against a step-by-step placement walk over many
 * cell sizes and column counts.
 */
#include "preview/grid_math.h"

#include <QList>
#include <gtest/gtest.h>

using namespace zv;

TEST(GridMath, CellPositionMatchesTheRowByRowWalk) {
    for (int s = 1; s <= 200; s += (s < 20 ? 1 : 5)) {
        for (int c = 2; c <= 100; ++c) {
            // The placement walk, compared after every step.
            int x = 5, y = 5;
            // Each cell moves one size to the right. When x passes columns*size it wraps to 5 and
            // y grows by one size. With c=5 and s=70, cell 6 would reach 355 > 350 and so starts
            // row 2, and cell 11 starts row 3 at (5, 145).
            for (int i = 1; i <= 3 * c + 2; ++i) {
                if (i > 1 && (x += s) > c * s) {
                    x = 5;
                    y += s;
                }
                ASSERT_EQ(cellPosition(i, c, s), QPoint(x, y)) << s << ' ' << c << ' ' << i;
            }
        }
    }
    EXPECT_EQ(cellPosition(11, 5, 70), QPoint(5, 145));
    EXPECT_EQ(cellPosition(11, 0, 70), QPoint(5, 145)) << "0 columns means 5";
}

TEST(GridMath, RowsAndScrollBox) {
    // Rows round up: 11 pictures in 5 columns need 3 rows. 0 columns counts as 5, and no pictures
    // give no rows.
    EXPECT_EQ(QList<int>({gridRows(11, 5), gridRows(10, 5), gridRows(10, 0), gridRows(0, 7)}),
              QList<int>({3, 2, 2, 0}));
    EXPECT_EQ(gridRows(3, -1), 1) << "a bad column count must not give negative rows";
    const ScrollBoxGeometry g = scrollBoxGeometry(11, 5, 70, 30);
    // These numbers fit width = columns*size + 20 and height = rows*size + 40: 5*70+20 = 370 and
    // 3*70+40 = 250. The empty box gives 4*100+20 = 420 and 0*100+40 = 40.
    EXPECT_EQ(QList<int>({g.top, g.height, g.width, g.vRange, g.hRange}),
              QList<int>({35, 250, 370, 230, 350}));
    const ScrollBoxGeometry empty = scrollBoxGeometry(0, 4, 100, 30);
    EXPECT_EQ(QSize(empty.width, empty.height), QSize(420, 40));
}

TEST(GridMath, FunctionBarStepsStayInRange) {
    // (accepted, value) of one step
    const auto step = [](int current, StepRange range, bool up) {
        const StepResult r = stepValue(current, range, up);
        return QPoint(r.inRange, r.value);
    };
    // A rejected step returns the current value unchanged with inRange false. 10 is the top of the
    // H range, 2 the bottom of the columns range and 200 the top of the cell size range.
    EXPECT_EQ(step(10, kHRange, true), QPoint(false, 10));
    EXPECT_EQ(step(99, kColumnsRange, true), QPoint(true, 100));
    EXPECT_EQ(step(2, kColumnsRange, false), QPoint(false, 2));
    EXPECT_EQ(step(200, kCellSizeRange, true), QPoint(false, 200));
    EXPECT_EQ(step(25, kCellSizeRange, false), QPoint(true, 20));
    EXPECT_EQ(hCaption(5) + ' ' + vCaption(10) + ' ' + cCaption(12) + ' ' + sizeCaption(70),
              "H=50% V=100% Col=12 70");
    // 6157 = 123*50 + 7, and splitting it back gives index 123 and slot 7.
    EXPECT_EQ(imageNumber(123, 7), 6157);
    EXPECT_EQ(indexOfImageNumber(6157) * 100 + slotOfImageNumber(6157), 12307);
}

// A window the user made wider or narrower gets as many columns as its width takes: the
// inverse of the scroll box width, within the column range.
TEST(GridMath, ColumnsFollowTheWidth) {
    for (int columns : {2, 5, 12}) {
        const int width = scrollBoxGeometry(40, columns, 70, 20).width;
        EXPECT_EQ(columnsForWidth(width, 70), columns);
        // Extra width short of one more cell, here 69 at size 70, adds no column, while one pixel
        // less loses one.
        EXPECT_EQ(columnsForWidth(width + 69, 70), columns);
        EXPECT_EQ(columnsForWidth(width - 1, 70), std::max(2, columns - 1));
    }
    EXPECT_EQ(columnsForWidth(100, 70), 2);      // never fewer than the range allows
    EXPECT_EQ(columnsForWidth(100000, 20), 100); // nor more
    // A cell size of 0 yields the minimum of 2 columns.
    EXPECT_EQ(columnsForWidth(500, 0), 2);
}
