/*
 * ListArea writes the selected alias row into the int it is given and keeps it in step with the
 * alias box in both directions. An index with no row clears the selection, and show makes one list
 * visible while hiding the others.
 */
#include "panels/list_area.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(ListArea, ShowsOneListAndKeepsTheSelectedAliasInStep) {
    int selected = -1;
    ListArea area(nullptr, selected);
    area.aliasBox()->addItems({"d: alias=%dev%", "d:\\fotos alias=%fotos%"});
    area.selectAlias(1);
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(area.aliasBox()->item(1)->isSelected());
    area.aliasBox()->clearSelection();
    EXPECT_EQ(selected, -1) << "the index follows the box";
    area.selectAlias(7);
    EXPECT_EQ(selected, -1);
    EXPECT_TRUE(area.aliasBox()->selectedItems().isEmpty());
    area.show(ListArea::OverviewList);
    EXPECT_FALSE(area.overviewList()->isHidden());
    EXPECT_TRUE(area.previewList()->isHidden());
    EXPECT_TRUE(area.aliasBox()->isHidden());
    EXPECT_EQ(area.overviewList()->selectionMode(), QAbstractItemView::ExtendedSelection);
}
