/*
 * Builds ThumbGrid widgets over a PictureList whose records the Grid helper fills by hand, each at
 * its grid cell and holding a blue picture inset by 4 pixels. The tests check hit testing against
 * cell positions and record flags, the pixels of a grabbed widget, the thumbReleased signal, tool
 * tips, and how many cells a partial paint inspects.
 */
#include "preview/grid_math.h"
#include "windows/thumb_grid.h"

#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace zv;

namespace {

// Every record gets this frame colour; inside a cell the tests expect it plain, and at the cell's
// edge they expect its darker(150) shade as the border.
const QColor kFrame(40, 160, 40);
const QRgb kFrameRgb = kFrame.rgb();
const QRgb kBorderRgb = kFrame.darker(150).rgb();
const QRgb kBlue = qRgb(0, 0, 255);

// Lays out count cells of side S in C columns, and sizes the widget to C*S+10 wide by rows*S+10
// high so that a margin surrounds the cells.
struct Grid {
    PictureList pictures;
    ThumbGrid grid{pictures};
    Grid(int S, int C, int count) {
        for (int k = 1; k <= count; ++k) {
            ThumbRecord& r = pictures.thumb(k);
            r.created = r.visible = true;
            r.cellPos = cellPosition(k, C, S);
            r.frameColour = kFrame;
            r.regString = QStringLiteral("path=%1.jpg").arg(k);
            r.image = QImage(S - 8, S - 8, QImage::Format_RGB32);
            r.image.fill(kBlue);
            r.imageRect = QRect(4, 4, S - 8, S - 8);
        }
        grid.setGeometryParams(S, C, count);
        grid.resize(C * S + 10, gridRows(count, C) * S + 10);
    }
    // Grabs the widget anew on each call, so the result reflects the records' current flags and
    // images.
    QRgb at(int k, int x, int y) {
        return grid.grab().toImage().pixel(pictures.thumb(k).cellPos + QPoint(x, y));
    }
};

} // namespace

TEST(ThumbGrid, HitTestFindsCellsOnlyWhereShownRecordsAre) {
    for (auto [S, C] : {std::pair{20, 2}, {70, 5}, {200, 3}}) {
        // 2C+1 records fill two rows and put a single cell in the third; for C 2 that is 5
        // records.
        Grid g(S, C, 2 * C + 1); // a last row with a single cell
        for (int k = 1; k <= 2 * C + 1; ++k) {
            const QPoint p = g.pictures.thumb(k).cellPos;
            EXPECT_EQ(g.grid.thumbAt(p), k) << S;
            EXPECT_EQ(g.grid.thumbAt(p + QPoint(S - 1, S - 1)), k) << S;
        }
        EXPECT_EQ(g.grid.thumbAt({4, 30}), 0) << "left margin";
        EXPECT_EQ(g.grid.thumbAt({30, 4}), 0) << "top margin";
        EXPECT_EQ(g.grid.thumbAt({5 + C * S, 5}), 0) << "right of the last column";
        // Column 1 of row 2 would be cell 2C+2, one past the last record.
        EXPECT_EQ(g.grid.thumbAt({5 + S, 5 + 2 * S}), 0) << "beyond count";
        g.pictures.thumb(2).visible = false;
        g.pictures.thumb(3).created = false;
        // A record is found only at its own cell position, so moving it three cells right leaves
        // its place empty.
        g.pictures.thumb(4).cellPos += QPoint(3 * S, 0); // off its grid place
        EXPECT_EQ(g.grid.thumbAt(cellPosition(2, C, S)), 0);
        EXPECT_EQ(g.grid.thumbAt(cellPosition(3, C, S)), 0);
        EXPECT_EQ(g.grid.thumbAt(cellPosition(4, C, S)), 0);
    }
}

TEST(ThumbGrid, PaintsFramePictureAndPlaceholder) {
    Grid g(70, 2, 4);
    EXPECT_EQ(g.at(1, 2, 2), kFrameRgb);
    EXPECT_EQ(g.at(1, 0, 0), kBorderRgb) << "border";
    EXPECT_EQ(g.at(1, 35, 35), kBlue);

    // A picture overhanging into the margin and into a hidden neighbour is cut at the edge.
    g.pictures.thumb(1).imageRect = QRect(-10, -10, 90, 90);
    // Hiding the neighbour shows that the picture is cut at cell 1's edge and not drawn into cell
    // 2.
    g.pictures.thumb(2).visible = false;
    const QImage shot = g.grid.grab().toImage();
    EXPECT_EQ(shot.pixel(40, 6), kBlue);
    EXPECT_NE(shot.pixel(40, 3), kBlue);
    EXPECT_NE(shot.pixel(76, 40), kBlue);
    EXPECT_EQ(shot.pixel(74, 40), kBorderRgb) << "the frame stays on top";

    g.pictures.thumb(3).image = QImage();
    EXPECT_EQ(g.at(3, 34, 38), qRgb(220, 30, 30)) << "placeholder's circle, off its cross";
    EXPECT_EQ(g.at(3, 18, 18), qRgb(255, 255, 255)) << "placeholder's corner";
    EXPECT_EQ(g.at(3, 10, 10), kFrameRgb) << "the placeholder is smaller than the cell";

    g.pictures.thumb(4).deleted = true;
    EXPECT_EQ(g.at(4, 35, 35), kFrameRgb);
}

TEST(ThumbGrid, PointerEventsNameTheCellUnderThePointer) {
    Grid g(70, 2, 4);
    g.grid.show();
    QList<std::tuple<int, Qt::MouseButton, Qt::KeyboardModifiers>> got;
    QObject::connect(&g.grid, &ThumbGrid::thumbReleased,
                     [&](int k, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint) {
                         got.append({k, b, m});
                     });
    const auto mods = Qt::ShiftModifier | Qt::ControlModifier;
    QTest::mousePress(&g.grid, Qt::RightButton, mods, {10, 10});
    // The release, not the press, names the cell: the button is pressed over cell 1 and released
    // over cell 4, and the signal reports 4 with that button and those modifiers.
    QTest::mouseRelease(&g.grid, Qt::RightButton, mods, {100, 100}); // over cell 4
    QTest::mouseClick(&g.grid, Qt::LeftButton, {}, {2, 2});          // margin
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0], std::make_tuple(4, Qt::RightButton, Qt::KeyboardModifiers(mods)));

    QHelpEvent over(QEvent::ToolTip, {100, 30}, g.grid.mapToGlobal(QPoint(100, 30)));
    QCoreApplication::sendEvent(&g.grid, &over);
    EXPECT_EQ(QToolTip::text(), "path=2.jpg");
    QHelpEvent margin(QEvent::ToolTip, {2, 2}, g.grid.mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(&g.grid, &margin);
    // Over the margin the event stays unaccepted, so no tool tip is shown.
    EXPECT_FALSE(margin.isAccepted());
}

TEST(ThumbGrid, PaintingASmallAreaOfAFullGridChecksOnlyItsCells) {
    Grid g(20, 100, kMaxThumbnails);
    // With 20-pixel cells starting 5 pixels in, x 500..549 maps to columns 495/20=24 through
    // 544/20=27, and y 1500..1529 maps to rows 74 through 76.
    const QRect area(500, 1500, 50, 30); // columns 24..27, rows 74..76
    const ThumbGrid::CellSpan span = g.grid.candidatesIn(area);
    EXPECT_EQ(std::tuple(span.firstCol, span.lastCol, span.firstRow, span.lastRow),
              std::tuple(24, 27, 74, 76));
    QImage image(g.grid.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    g.grid.render(&image, area.topLeft(), QRegion(area));
    // 4 columns times 3 rows give 12 checked cells out of kMaxThumbnails.
    EXPECT_EQ(g.grid.lastPaintChecks(), 12);
    EXPECT_EQ(image.pixel(520, 1520), kBlue);
}
