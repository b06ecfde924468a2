#include "catalogue/picture_list.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(PictureList, ShownLinesAreFoundWhateverChangedThem) {
    PictureList list;
    list.appendShown("a");
    list.appendShown("b");
    list.appendShown("a");
    EXPECT_EQ(list.indexOfShown("a"), 0);
    EXPECT_EQ(list.indexOfShown("b"), 1);
    EXPECT_EQ(list.indexOfShown("c"), -1);
    list.removeShown(0);
    EXPECT_EQ(list.indexOfShown("a"), 1) << "the second a remains";
    list.replaceShown(1, "c");
    EXPECT_EQ(list.indexOfShown("a"), -1);
    EXPECT_EQ(list.indexOfShown("c"), 1);
    // Changes made through the model itself, as the data window and sorting do.
    list.shownModel().setStringList({"x", "y"});
    EXPECT_EQ(list.indexOfShown("y"), 1);
    EXPECT_EQ(list.indexOfShown("b"), -1);
    list.insertShown(0, "b");
    EXPECT_EQ(list.indexOfShown("b"), 0);
    EXPECT_EQ(list.shownLines(), QStringList({"b", "x", "y"}));
    list.clearShown();
    EXPECT_EQ(list.indexOfShown("x"), -1);
    EXPECT_EQ(list.shownCount(), 0);
}

TEST(PictureList, ThumbnailNumbersAreRangeChecked) {
    PictureList list;
    ThumbRecord& first = list.thumb(1);
    first.regString = "kept";
    list.thumb(500).created = true; // growing keeps earlier records where they are
    EXPECT_EQ(first.regString, "kept");
    EXPECT_EQ(list.allocatedThumbs(), 500);
    EXPECT_THROW(list.thumb(0), RangeError);
    EXPECT_THROW(list.thumb(kMaxThumbnails + 1), RangeError);
    EXPECT_THROW(list.shownAt(0), RangeError);
}

TEST(PictureList, MovesExactlyTheItemsNamedInTheirOrder) {
    PictureList list;
    for (const char* line : {"1", "2", "3", "4", "5", "6", "7", "8", "9"})
        list.appendShown(line);
    // Items 3 and 5 (not a run) to the place of item 8 in the shortened list.
    EXPECT_EQ(list.moveShown({2, 4}, 7), 2);
    EXPECT_EQ(list.shownLines(), QStringList({"1", "2", "4", "6", "7", "8", "9", "3", "5"}));
    // Forwards to the front, and past the end onto the end; unknown items are left out.
    EXPECT_EQ(list.moveShown({7, 8, 20}, 0), 2);
    EXPECT_EQ(list.shownLines(), QStringList({"3", "5", "1", "2", "4", "6", "7", "8", "9"}));
    EXPECT_EQ(list.moveShown({0}, 50), 1);
    EXPECT_EQ(list.shownLines().last(), "3");
    EXPECT_EQ(list.indexOfShown("3"), 8);
}
