/*
 * DatePanel holds three rows of three boxes plus a label for each row, addressed by the same 0 to
 * 2 index as the date mode. Index 3 throws RangeError, rowText joins a row's edit texts, and the
 * second flag of showModeColours decides whether the range rows filter and what the filter label
 * reads.
 */
#include "panels/date_panel.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(DatePanel, RowsAreNumberedAsTheDateModeCountsThem) {
    DatePanel panel(nullptr);
    EXPECT_EQ(panel.row(0)[0]->objectName(), "regyearbox");
    EXPECT_EQ(panel.row(1)[1]->objectName(), "showmonthhibox");
    EXPECT_EQ(panel.row(2)[2]->objectName(), "showdaylwbox");
    EXPECT_EQ(panel.rowLabel(0)->objectName(), "showregdatelab");
    EXPECT_EQ(panel.rowLabel(2)->objectName(), "showlwdatelab");
    EXPECT_THROW(panel.row(3), RangeError);
    panel.row(2)[0]->setEditText("2003");
    panel.row(2)[1]->setEditText("sep");
    EXPECT_EQ(panel.rowText(2), "2003sep");
    // The range rows filter only while the filtering mode colours them.
    panel.showModeColours(true, true);
    EXPECT_TRUE(panel.rangeInUse());
    EXPECT_EQ(panel.filterLabel()->text(), "DatumFilter");
    panel.showModeColours(true, false);
    EXPECT_FALSE(panel.rangeInUse());
    EXPECT_EQ(panel.filterLabel()->text(), "Datum");
}
