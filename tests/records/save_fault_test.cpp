// Every save of the program against a disk that fills up part-way: the user is told which
// file was not written, the old file stays as it was, and nothing is counted as saved.

#include "engine/preview_commands.h"
#include "platform/safe_write.h"
#include "records/preview_files.h"
#include "support/program_fixture.h"

#include <cerrno>

using namespace zv;

namespace {

// Creates the preview-file folder on the host before start(), so the program begins with
// d:\run\admin\frg already in place.
struct SaveFault : zv::testing::ProgramFixture {
    void SetUp() override {
        QDir().mkpath(host("run/admin/frg"));
        start();
    }
    // Hidden files are listed too, so a temporary or partial file left next to the target by a
    // failed save shows up in the checks below.
    QStringList filesIn(const QString& relative) const {
        return QDir(host(relative)).entryList(QDir::Files | QDir::Hidden);
    }
};

} // namespace

TEST_F(SaveFault, APreviewFileCutShortIsReportedAndTheChangesStay) {
    const QByteArray old = "#name Alt\r\npath=d:\\p\\0.jpg,keys=,lev=,date=\r\n";
    writeHost("run/admin/frg/alt.frg", old);
    Preview& pics = program->pics(1);
    program->state.curPrev = 1;
    program->pics(1).settings().inUse = true;
    program->pics(1).settings().frgDir = "d:\\run\\admin\\frg\\";
    // Each line is about 50 characters, so 200 of them make a file near 10 KB, well past the 4096
    // given to the fault below.
    for (int i = 1; i <= 200; ++i)
        pics.appendShown(QString("path=d:\\p\\%1.jpg,keys=:urlaub:,lev=3,date=2003jul01").arg(i));
    pics.previewName = "Alt";
    pics.previewFilePath = "d:\\run\\admin\\frg\\alt.frg";
    // A non-zero count marks unsaved changes; after the failed save it must still read 4.
    pics.changes = 4;

    // Answers for the dialogs regsaveAll opens, taken in the order they are queued.
    desktop.queueText("Alt");
    desktop.queueText("d:\\run\\admin\\frg\\alt.frg");
    desktop.queueButton(Button::Ok);
    desktop.queueButton(Button::Yes);
    {
        // The block ends the fault before the checks, so reading the file back is not affected by
        // it.
        io::ScopedWriteFault fault({4096});
        regsaveAll(*program, 1);
    }
    EXPECT_TRUE(
        transcript().contains("Vorschau-File d:\\run\\admin\\frg\\alt.frg nicht geschrieben"))
        << transcript().toStdString();
    EXPECT_EQ(pics.changes, 4);
    EXPECT_EQ(readHost("run/admin/frg/alt.frg"), old);
    EXPECT_EQ(filesIn("run/admin/frg"), QStringList{"alt.frg"});
}

TEST_F(SaveFault, AKeyFileThatCannotBeSyncedKeepsTheOldPool) {
    QDir().mkpath(host("run/admin/fky"));
    writeHost("run/admin/fky/zentro.fky", "alt\r\n");
    program->state.keyPool.add("neu");
    // Kept to prove that the key-file setting is not switched to the path that failed.
    const QString before = program->state.settings.keyFile;
    desktop.queueText("d:\\run\\admin\\fky\\zentro.fky");
    desktop.queueButton(Button::Ok);
    desktop.queueButton(Button::Yes);
    {
        // This fault carries ENOSPC, and the test expects the same outcome as a short write: the
        // old text stays and no second file is left.
        io::ScopedWriteFault fault({-1, ENOSPC, true});
        saveKeyFile(*program);
    }
    EXPECT_TRUE(transcript().contains("Key-File d:\\run\\admin\\fky\\zentro.fky nicht geschrieben"))
        << transcript().toStdString();
    EXPECT_EQ(readHost("run/admin/fky/zentro.fky"), "alt\r\n");
    EXPECT_EQ(filesIn("run/admin/fky"), QStringList{"zentro.fky"});
    EXPECT_EQ(program->state.settings.keyFile, before)
        << "a file that was not written is not the key file";
}

TEST_F(SaveFault, APictureCopyCutShortNamesBothFiles) {
    // 17500 bytes is more than the 16384 given to the fault, so the copy cannot finish; this fault
    // lasts until the test ends.
    QByteArray picture(17500, 'j');
    writeHost("fotos/bild.jpg", picture);
    QDir().mkpath(host("ziel"));
    io::ScopedWriteFault fault({16384});
    // No answers are queued, so the desktop itself answers any question the copy asks.
    desktop.setAutoAnswer(true);
    EXPECT_FALSE(copyPictureFile(*program, "d:\\fotos\\bild.jpg", "d:\\ziel"))
        << "a copy cut short was reported as done";
    const QString t = transcript();
    EXPECT_TRUE(t.contains(QString("E/A-Fehler %1").arg(ENOSPC))) << t.toStdString();
    EXPECT_TRUE(t.contains("d:\\fotos\\bild.jpg"));
    EXPECT_TRUE(t.contains("d:\\ziel\\bild.jpg"));
    EXPECT_TRUE(filesIn("ziel").isEmpty());
}
