#include "preview/preview.h"
#include "preview/undo_commands.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace zv;

namespace {

std::string text(const QStringList& lines) {
    return lines.join(QLatin1Char('|')).toStdString();
}

QString line(int n, const QString& keys = QString()) {
    return QStringLiteral("path=d:\\pics\\p%1.jpg,keys=%2,lev=,date=").arg(n).arg(keys);
}

struct PreviewUndo : ::testing::Test {
    DriveMap drives;
    FileSystem fs{drives};
    Preview preview{2, fs};
    const QColor deleted{255, 0, 0};

    void fill(int n) {
        for (int i = 0; i < n; ++i) {
            preview.appendShown(line(i));
            preview.source << line(i);
            // Thumbnail i + 1 shows line i, as a finished build leaves it.
            ThumbRecord& r = preview.thumb(i + 1);
            r.created = true;
            r.regString = line(i);
            r.image = QImage(4, 3, QImage::Format_RGB32);
            r.image.fill(QColor(i, 0, 0));
        }
        preview.loadedCount = n;
    }
    void registerAt(int i, const QString& keys) {
        const QString old = preview.shownAt(i);
        QString now = old;
        now.replace(QStringLiteral("keys="), QStringLiteral("keys=") + keys);
        preview.pushUndo(new RegisterLineCommand(preview, i, old, now, QStringLiteral("k")));
    }
    void removeAt(int i) {
        preview.pushUndo(new RemoveLineCommand(preview, i, i + 1, deleted, 2, QStringLiteral("r")));
    }
};

// The counter is the distance from the saved state: a step undone again leaves nothing to
// save, undoing past the saved state is a change, and a new step after that can never bring
// the counter back to zero.
TEST_F(PreviewUndo, CounterIsDistanceFromSavedState) {
    fill(4);
    registerAt(1, QStringLiteral(":see:"));
    EXPECT_EQ(preview.changes, 1);
    preview.undo();
    EXPECT_EQ(preview.changes, 0);
    preview.redo();
    EXPECT_EQ(preview.changes, 1);

    preview.changes = 0; // saved
    EXPECT_TRUE(preview.undoStack().isClean());
    removeAt(0);
    EXPECT_EQ(preview.changes, 2); // a removal counts twice, as it always did
    preview.undo();
    EXPECT_EQ(preview.changes, 0);
    preview.undo(); // past the saved state
    EXPECT_EQ(preview.changes, 1);
    preview.redo();
    EXPECT_EQ(preview.changes, 0);

    preview.undo();
    registerAt(2, QStringLiteral(":berg:")); // the saved state is cut off
    EXPECT_EQ(preview.changes, 2);
    preview.undo();
    EXPECT_GT(int(preview.changes), 0);
    EXPECT_FALSE(preview.undoStack().canRedo() && preview.changes == 0);
}

// Changes that are not undoable still count, and undoing a step does not take them away.
TEST_F(PreviewUndo, OtherChangesStillCount) {
    fill(3);
    ++preview.changes;
    registerAt(0, QStringLiteral(":a:"));
    EXPECT_EQ(preview.changes, 2);
    preview.undo();
    EXPECT_EQ(preview.changes, 1);
}

// A removal marks its thumbnail and takes the line out of the source; undoing it gives the
// picture back to its cell and the line back to its place.
TEST_F(PreviewUndo, RemovalRestoresThumbnailAndSource) {
    fill(3);
    const QImage image = preview.thumb(2).image;
    removeAt(1);
    EXPECT_EQ(preview.shownLines(), (QStringList{line(0), line(2)}));
    EXPECT_TRUE(preview.thumb(2).deleted);
    EXPECT_TRUE(preview.thumb(2).image.isNull());
    EXPECT_EQ(preview.deletedCount, 1);
    QSignalSpy refresh(&preview, &Preview::refreshRequested);
    preview.undo();
    EXPECT_EQ(preview.shownLines(), (QStringList{line(0), line(1), line(2)}));
    EXPECT_EQ(preview.source, preview.shownLines());
    EXPECT_FALSE(preview.thumb(2).deleted);
    EXPECT_EQ(preview.thumb(2).image, image);
    EXPECT_EQ(preview.deletedCount, 0);
    EXPECT_EQ(refresh.count(), 0); // the grid is patched, not built anew
}

// A registration follows its line: the thumbnail's line and the source change with it, both
// ways, also when the line moved since.
TEST_F(PreviewUndo, RegistrationFollowsTheLine) {
    fill(3);
    registerAt(2, QStringLiteral(":x:"));
    const QString registered = preview.shownAt(2);
    EXPECT_EQ(preview.thumb(3).regString, registered);
    EXPECT_EQ(preview.source.at(2), registered);
    preview.insertShown(0, line(9)); // not undoable: the line now stands at 3
    preview.undo();
    EXPECT_EQ(preview.shownAt(3), line(2));
    EXPECT_EQ(preview.thumb(3).regString, line(2));
    // A line that is gone leaves the step without touching any other line.
    preview.redo();
    preview.removeShown(3);
    const QStringList before = preview.shownLines();
    preview.undo();
    EXPECT_EQ(preview.shownLines(), before);
}

// The history keeps at most 1000 steps and goes when the preview is built anew or closed.
TEST_F(PreviewUndo, LimitAndDrop) {
    fill(2);
    for (int i = 0; i < 1005; ++i)
        registerAt(i % 2, QStringLiteral("k"));
    EXPECT_EQ(preview.undoStack().count(), 1000);
    preview.forgetFiles();
    EXPECT_EQ(preview.undoStack().count(), 0);
    registerAt(0, QStringLiteral("k"));
    preview.close();
    EXPECT_FALSE(preview.undoStack().canUndo());
}

TEST_F(PreviewUndo, MenuNamesTheStep) {
    fill(2);
    QList<MenuItem> menu = composeUndoMenu(preview.undoStack());
    EXPECT_FALSE(menu[0].visible);
    EXPECT_FALSE(menu[1].visible);
    registerAt(0, QString());
    preview.undoStack().command(0); // exists
    preview.pushUndo(
        new RegisterLineCommand(preview, 1, line(1), line(1, QStringLiteral(":a:")),
                                QStringLiteral("Schlüssel von ") + pictureNameOf(line(1))));
    preview.undo();
    menu = composeUndoMenu(preview.undoStack());
    EXPECT_EQ(menu[0].caption, QStringLiteral("Rückgängig: k"));
    EXPECT_EQ(menu[1].caption, QStringLiteral("Wiederholen: Schlüssel von p1.jpg"));
    EXPECT_TRUE(menu[0].visible);
    EXPECT_TRUE(menu[1].visible);
}

// Random runs of every undoable change: undoing all gives back the lines and the source byte
// for byte, redoing all the state after the changes, and the counter follows both ways.
TEST_F(PreviewUndo, RandomRunsUndoAndRedoExactly) {
    for (quint32 seed = 1; seed <= 60; ++seed) {
        QRandomGenerator rng(seed);
        preview.close();
        preview.clearShown();
        preview.source.clear();
        preview.releaseThumbs();
        preview.changes = 0;
        fill(1 + rng.bounded(12));
        const QStringList lines0 = preview.shownLines();
        const QStringList source0 = preview.source;
        const int steps = 1 + rng.bounded(25);
        for (int s = 0; s < steps; ++s) {
            const int n = preview.shownCount();
            switch (rng.bounded(6)) {
            case 0:
                if (n > 0)
                    registerAt(rng.bounded(n), QStringLiteral(":k%1:").arg(s));
                break;
            case 1:
                if (n > 1)
                    removeAt(rng.bounded(n));
                break;
            case 2:
                preview.pushUndo(new InsertLineCommand(preview, line(100 + s), rng.bounded(n + 1),
                                                       rng.bounded(n + 1), QStringLiteral("i")));
                break;
            case 3: {
                QStringList shuffled = preview.shownLines();
                std::reverse(shuffled.begin(), shuffled.end());
                if (!shuffled.isEmpty())
                    preview.pushUndo(new ReorderCommand(preview, shuffled, QStringLiteral("o")));
                break;
            }
            case 4: {
                // A key renamed in some lines, as the key menu does.
                QList<ReplaceLinesCommand::Change> changes;
                for (int i = 0; i < n; ++i)
                    if (rng.bounded(2) == 0)
                        changes.append({i, preview.shownAt(i),
                                        preview.shownAt(i) + QStringLiteral("r%1:").arg(s)});
                if (!changes.isEmpty())
                    preview.pushUndo(
                        new ReplaceLinesCommand(preview, changes, int(changes.size()), "r"));
                break;
            }
            default: {
                QList<int> items;
                for (int i = 0; i < n; ++i)
                    if (rng.bounded(3) == 0)
                        items << i;
                items = MoveLinesCommand::validItems(preview, items);
                if (!items.isEmpty())
                    preview.pushUndo(new MoveLinesCommand(preview, items, rng.bounded(n + 2) - 1,
                                                          QStringLiteral("m")));
            }
            }
        }
        const QStringList linesN = preview.shownLines();
        const QStringList sourceN = preview.source;
        const int changesN = preview.changes;
        while (preview.undoStack().canUndo())
            preview.undo();
        ASSERT_EQ(text(preview.shownLines()), text(lines0)) << "seed " << seed;
        ASSERT_EQ(text(preview.source), text(source0)) << "seed " << seed;
        ASSERT_EQ(preview.changes, 0) << "seed " << seed;
        while (preview.undoStack().canRedo())
            preview.redo();
        ASSERT_EQ(text(preview.shownLines()), text(linesN)) << "seed " << seed;
        ASSERT_EQ(text(preview.source), text(sourceN)) << "seed " << seed;
        ASSERT_EQ(preview.changes, changesN) << "seed " << seed;
    }
}

} // namespace
