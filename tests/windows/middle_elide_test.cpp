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
    "z:\\home\\ann\\fotos\\urlaub 2003\\am see\\tag 1\\img_0101.jpg,keys=:see:berg:"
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
