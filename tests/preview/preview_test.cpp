#include "preview/preview.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace zv;

namespace {

struct PreviewModel : ::testing::Test {
    DriveMap drives;
    FileSystem fs{drives};
    Preview preview{3, fs};

    void fill(const QStringList& lines) {
        for (const QString& line : lines)
            preview.appendShown(line);
    }
};

// Every change of the shown lines is announced with its range, whichever way it came: through
// the preview's methods or through the list model the data window edits.
TEST_F(PreviewModel, AnnouncesEveryChangeOfTheShownLines) {
    QSignalSpy inserted(&preview, &Preview::linesInserted);
    QSignalSpy removed(&preview, &Preview::linesRemoved);
    QSignalSpy replaced(&preview, &Preview::linesReplaced);
    QSignalSpy reset(&preview, &Preview::linesReset);

    fill({"a", "b", "c"});
    ASSERT_EQ(inserted.count(), 3);
    EXPECT_EQ(inserted.at(2).at(0).toInt(), 2);

    EXPECT_EQ(preview.replaceLine(1, "B"), "b");
    ASSERT_EQ(replaced.count(), 1);
    EXPECT_EQ(replaced.at(0).at(0).toInt(), 1);

    // The data window writes through the model itself.
    preview.shownModel().setData(preview.shownModel().index(0), "A");
    EXPECT_EQ(replaced.count(), 2);
    preview.shownModel().removeRows(2, 1);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(0).toInt(), 2);

    preview.clearShown();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(preview.shownCount(), 0);
}

// The inverses a recorded command needs: replaceLine hands back what it replaced, and a moved
// block goes back by moving it to its old places.
TEST_F(PreviewModel, ChangesCanBeUndoneFromWhatTheyTell) {
    const QStringList original{"p0", "p1", "p2", "p3", "p4", "p5"};
    fill(original);

    const QString old = preview.replaceLine(4, "new");
    preview.replaceLine(4, old);
    EXPECT_EQ(preview.shownLines(), original);

    ASSERT_EQ(preview.moveShown({1, 3}, 3), 2);
    EXPECT_EQ(preview.shownLines(), (QStringList{"p0", "p2", "p4", "p1", "p3", "p5"}));
    // Back: the block at 3..4 goes to 1 and 3, one at a time from the front.
    preview.moveShown({3}, 1);
    preview.moveShown({4}, 3);
    EXPECT_EQ(preview.shownLines(), original);

    preview.insertShown(2, "x");
    preview.removeShown(2);
    EXPECT_EQ(preview.shownLines(), original);
}

TEST_F(PreviewModel, CurrentLineAndCounterAnnounceOnlyRealChanges) {
    fill({"a", "b"});
    QSignalSpy current(&preview, &Preview::currentChanged);
    QSignalSpy changes(&preview, &Preview::changesChanged);

    preview.setCurrentItem(1);
    preview.setCurrentItem(1);
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current.at(0).at(0).toInt(), 1);
    EXPECT_EQ(preview.currentItem(), 1);

    ++preview.changes;
    preview.changes += 2;
    preview.changes = 3; // no change
    preview.changes = 0;
    ASSERT_EQ(changes.count(), 3);
    EXPECT_EQ(changes.at(1).at(0).toInt(), 3);
    EXPECT_EQ(changes.at(2).at(0).toInt(), 0);
}

// The selection is the model's, so a view and the rename see the same one.
TEST_F(PreviewModel, SelectLineSelectsOneLineOrNone) {
    fill({"a", "b", "c"});
    QItemSelectionModel& sel = preview.selection();
    sel.select(preview.shownModel().index(0), QItemSelectionModel::Select);

    preview.selectLine(2);
    EXPECT_EQ(sel.selectedIndexes().size(), 1);
    EXPECT_TRUE(sel.isSelected(preview.shownModel().index(2)));
    EXPECT_EQ(sel.currentIndex().row(), 2);

    preview.selectLine(3); // past the end
    EXPECT_FALSE(sel.hasSelection());
    preview.selectLine(-1);
    EXPECT_FALSE(sel.hasSelection());
}

TEST_F(PreviewModel, ThumbnailSelectionAnnouncesWhatChanged) {
    QSignalSpy selection(&preview, &Preview::thumbSelectionChanged);
    QSignalSpy marks(&preview, &Preview::thumbChanged);
    preview.setThumbSelected(4, true);
    preview.setThumbSelected(4, true);
    preview.setThumbMark(2, 4);
    ASSERT_EQ(selection.count(), 1);
    EXPECT_EQ(selection.at(0).at(0).toInt(), 4);
    EXPECT_EQ(marks.count(), 1);
    EXPECT_EQ(preview.thumb(2).mark, 4);

    preview.clearThumbSelection();
    ASSERT_EQ(selection.count(), 2);
    EXPECT_EQ(selection.at(1).at(0).toInt(), 0); // every thumbnail
    EXPECT_FALSE(preview.thumb(4).selected);
    preview.clearThumbSelection(); // nothing selected: nothing to tell
    EXPECT_EQ(selection.count(), 2);
}

} // namespace
