#include "widgets/middle_elide.h"

#include <QApplication>
#include <QHelpEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace zv;

namespace {

const QString kLong =
    "path=z:\\home\\ann\\fotos\\urlaub 2003\\am see\\tag 1\\img_0101.jpg,keys=:see:berg:"
    "wandern:,lev=3,date=2003sep14";

// The tool tip the list's delegate shows over a line; empty when it shows none.
QString toolTipAt(QListWidget& list, int row) {
    QStyleOptionViewItem option;
    option.initFrom(list.viewport());
    option.rect = list.visualItemRect(list.item(row));
    const QPoint at = option.rect.center();
    QHelpEvent help(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
    const QModelIndex index = list.model()->index(row, 0);
    return list.itemDelegate()->helpEvent(&help, &list, option, index) ? QToolTip::text()
                                                                       : QString();
}

} // namespace

// A line wider than its list keeps within the list (no sideways scrolling, which would hide the
// file name and keys at the end), shows in full as its tool tip, and follows the list's width.
TEST(MiddleElide, LongLinesStayWithinTheListAndShowInFullAsToolTip) {
    QListWidget list;
    list.setUniformItemSizes(true);
    elideInTheMiddle(&list);
    list.addItems({"z:\\", kLong});
    list.resize(240, 120);
    list.show();
    QApplication::processEvents();

    EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0);
    for (int row : {0, 1})
        EXPECT_LE(list.visualItemRect(list.item(row)).width(), list.viewport()->width()) << row;
    EXPECT_EQ(toolTipAt(list, 1), kLong);
    EXPECT_TRUE(toolTipAt(list, 0).isEmpty());

    const int wide = list.fontMetrics().horizontalAdvance(kLong) + 80;
    list.resize(wide, 120);
    QApplication::processEvents();
    EXPECT_GE(list.visualItemRect(list.item(1)).width(), wide - 40);
    EXPECT_TRUE(toolTipAt(list, 1).isEmpty());
}

// A registration line too wide for the data window keeps its drive, its file name and its
// keys, and loses the middle of its directories; a directory keeps its last name.
TEST(MiddleElide, PathsLoseTheirDirectoriesNotTheirNames) {
    const QFontMetrics fm(QApplication::font());
    const int width = fm.horizontalAdvance("path=z:\\home\\") +
                      fm.horizontalAdvance("\\img_0101.jpg,keys=:see:berg:wandern:,lev=3,"
                                           "date=2003sep14") +
                      fm.horizontalAdvance("ann\\fot\u2026");
    const QString line = elideLine(fm, kLong, width);
    EXPECT_LE(fm.horizontalAdvance(line), width);
    EXPECT_TRUE(line.startsWith("path=z:\\home")) << line.toStdString();
    EXPECT_TRUE(line.contains("\u2026")) << line.toStdString();
    EXPECT_TRUE(line.endsWith("\\img_0101.jpg,keys=:see:berg:wandern:,lev=3,date=2003sep14"))
        << line.toStdString();

    const QString dir = "z:\\work\\wt-first10\\build\\demo\\admin\\";
    const QString shortDir = elideLine(fm, dir, fm.horizontalAdvance("z:\\wor\u2026\\admin\\"));
    EXPECT_TRUE(shortDir.startsWith("z:\\")) << shortDir.toStdString();
    EXPECT_TRUE(shortDir.endsWith("\u2026\\admin\\")) << shortDir.toStdString();
    // What fits stays as it is; a plain name loses its middle.
    EXPECT_EQ(elideLine(fm, dir, 10000), dir);
    EXPECT_TRUE(elideLine(fm, "IMG_0101_sehr_langer_name.JPG", 80).contains("\u2026"));
}

// Narrower than the drive, the name and the keys together: the name and the keys stay.
TEST(MiddleElide, ANarrowListKeepsTheNameAndTheKeys) {
    const QFontMetrics fm(QApplication::font());
    const int width = fm.horizontalAdvance("\u2026\\img_0101.jpg,keys=:see:berg:wandern:,lev");
    const QString line = elideLine(fm, kLong, width);
    EXPECT_LE(fm.horizontalAdvance(line), width);
    EXPECT_TRUE(line.startsWith("\u2026\\img_0101.jpg,keys=:see:berg:wandern:"))
        << line.toStdString();
}
