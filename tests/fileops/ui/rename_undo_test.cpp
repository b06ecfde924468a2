/*
 * Checks that random series of rename runs and line registrations on one preview can all be undone
 * and then redone. The fixture drives the program by hand: `tick` advances its auxiliary cycle and
 * handles pending Qt events, `idle` repeats that until the program is quiet, and `renameAll` runs
 * one full series rename through the rename window. The test builds a picture directory and a
 * preview file, and opens the preview. It then mixes rename runs and `RegisterLineCommand`s at
 * random, undoes the whole stack and compares lines, file and disk with the start, then redoes the
 * stack and compares with the state after the steps.
 */
#include "engine/preview_commands.h"
#include "fileops/ui/tfotren.h"
#include "imaging/jpeg_encoder.h"
#include "imaging/synthetic.h"
#include "preview/undo_commands.h"
#include "support/program_fixture.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QRandomGenerator>

using namespace zv;

namespace {

struct RenameUndo : zv::testing::ProgramFixture {
    void tick(int n) {
        for (int i = 0; i < n; ++i) {
            program->foto().auxTick();
            QCoreApplication::processEvents();
        }
    }
    // Gives up after 400 ticks. It only records a failure and returns, so the test goes on from a
    // state that may still be busy.
    void idle() {
        for (int i = 0; i < 400; ++i) {
            program->foto().auxTick();
            QCoreApplication::processEvents();
            if (!program->foto().hasPendingWork() && program->foto().auxCycle().phase() == 0)
                return;
        }
        ADD_FAILURE() << "still busy";
    }
    // Every name on disk in the picture directory with a fingerprint of its bytes.
    QStringList disk() const {
        QStringList out;
        // The byte hash lets a moved file be followed by its content. Names keep their case on
        // disk, so a rename that changes only case still changes this list.
        for (const QString& n : QDir(host("pics")).entryList(QDir::Files))
            out << n + "=" + QString::number(qHash(readHost("pics/" + n)));
        return out;
    }
    // A series rename of the whole list through the rename window, to its end.
    void renameAll(const QString& name) {
        prevlabMouseUp(*program, 1, Qt::LeftButton);
        prevfunClick(*program, QStringLiteral("prevfun4"));
        TFotren& ren = zv::testing::windowOf<TFotren>(*program, "TFotren");
        ren.rangelabDblClick();
        ren.findChild<QLineEdit*>("renedit")->setText(name);
        tick(15); // the GO label turns green
        ren.rendolabClick();
        // The run must have started before the loop; the loop then waits at most 400 single ticks
        // for it to end.
        ASSERT_TRUE(ren.run().running);
        for (int i = 0; i < 400 && ren.run().running; ++i)
            tick(1);
        ren.hide();
    }
};

} // namespace

// Random series of rename runs and registrations on a preview with its file, the pictures named
// in upper and lower case on disk with strangers among them: undoing everything gives back the
// lines, the preview file and every name on disk byte for byte, redoing it the state after.
TEST_F(RenameUndo, RandomRunsAreTakenBackToTheLastByte) {
    // A fixed seed gives the same steps on every run, so a failure can be repeated.
    QRandomGenerator rng(20261209);
    QDir().mkpath(host("pics"));
    QStringList lines{"#name Serie"};
    QString error;
    for (int i = 1; i <= 6; ++i) {
        const QString name = QStringLiteral("img_%1.jpg").arg(i * 3);
        // Odd `i` puts an upper-case name on disk while the line keeps the lower-case one. For `i`
        // = 1 the file is `IMG_3.JPG` and the line names `img_3.jpg`.
        ASSERT_TRUE(imaging::writeJpegFile(host("pics/" + (i % 2 ? name.toUpper() : name)),
                                           imaging::makePhotoLikeImage(32, 24, i), {}, &error));
        lines << "path=d:\\pics\\" + name + ",keys=:k" + QString::number(i) + ":,lev=,date=";
    }
    // These names share the rename stems "X" and "x", so a run may want a name that is already
    // taken.
    writeHost("pics/X2.JPG", "a stranger in the way");
    writeHost("pics/x4.jpg", "another stranger");
    writeLines("run/admin/frg/serie.frg", lines);
    // Points `regfile` at the preview file written just above.
    writeHost("run/zentro.ini", "[frg]\r\nregfile=.\\admin\\frg\\serie.frg\r\n");
    start();
    desktop.setAutoAnswer(true);
    prevlabMouseUp(*program, 1, Qt::LeftButton);
    prevfunClick(*program, QStringLiteral("prevfun2"));
    idle();
    Preview& pics = program->pics(1);
    ASSERT_EQ(pics.shownCount(), 6);

    // The starting state that the full undo must give back.
    const QStringList lines0 = pics.shownLines();
    const QByteArray file0 = readHost("run/admin/frg/serie.frg");
    const auto disk0 = disk();
    const QStringList stems{"x", "img_", "X", "urlaub"};
    int runs = 0;
    for (int step = 0; step < 8; ++step) {
        if (rng.bounded(2) == 0) {
            // A random stem with a digit from 1 to 7, for example "urlaub3".
            renameAll(stems[rng.bounded(stems.size())] + QString::number(rng.bounded(1, 8)));
            ++runs;
        } else {
            const int i = rng.bounded(pics.shownCount());
            const QString before = pics.shownAt(i);
            QString after = before;
            // Adds a key in front of the line's first key. At step 5, ",keys=:k2:" becomes
            // ",keys=:neu5:k2:".
            after.replace(QStringLiteral(",keys=:"), QStringLiteral(",keys=:neu%1:").arg(step));
            pics.pushUndo(new RegisterLineCommand(pics, i, before, after, "r"));
        }
    }
    // At least two runs, so that renames are undone one after another.
    ASSERT_GT(runs, 1);
    const QStringList linesN = pics.shownLines();
    const auto diskN = disk();
    // The disk must have changed, or the comparison after undo proves nothing.
    ASSERT_NE(diskN.join(' ').toStdString(), disk0.join(' ').toStdString());
    while (pics.undoStack().canUndo())
        pics.undo();
    EXPECT_EQ(pics.shownLines().join('\n').toStdString(), lines0.join('\n').toStdString());
    EXPECT_EQ(readHost("run/admin/frg/serie.frg"), file0);
    EXPECT_EQ(disk().join(' ').toStdString(), disk0.join(' ').toStdString());
    while (pics.undoStack().canRedo())
        pics.redo();
    EXPECT_EQ(pics.shownLines().join('\n').toStdString(), linesN.join('\n').toStdString());
    EXPECT_EQ(disk().join(' ').toStdString(), diskN.join(' ').toStdString());
    // Neither message may appear in the transcript during undo or redo.
    EXPECT_FALSE(transcript().contains("nicht zurückgenommen")) << transcript().toStdString();
    EXPECT_FALSE(transcript().contains("nicht wiederholt")) << transcript().toStdString();
}
