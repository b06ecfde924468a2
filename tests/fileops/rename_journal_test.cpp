/*
 * Tests the rename journal: writing records and reading them back, catching up the path lines of a
 * preview file for a map of moves, completing a journal left on disk, and finding preview and
 * journal files below a folder. Each test runs in a fresh temporary directory mapped as drive d,
 * with admin and p subfolders, so paths written as d:\... resolve to host files. A journal is
 * begun with the list of preview files it covers, and records are appended in the order the run
 * performs its steps. completeRenameJournal then finishes or takes back those steps and removes
 * the journal.
 */
#include "fileops/rename_catch_up.h"
#include "fileops/rename_journal.h"
#include "fileops/rename_recovery.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zv;

namespace {

// fs is built from drives in its initializer, so drives must stay declared before it; the letter d
// is only mapped later, in SetUp.
struct Journal : ::testing::Test {
    QTemporaryDir dir;
    DriveMap drives;
    FileSystem fs{drives};
    AliasTable aliases;
    // The preview file every journal here belongs to; its journal lives beside it with
    // .rename-journal appended, as the first test checks.
    const QString frg = "d:\\admin\\t.frg";

    void SetUp() override {
        drives.map('d', dir.path());
        QDir().mkpath(dir.path() + "/admin");
        QDir().mkpath(dir.path() + "/p");
    }
    // rel uses forward slashes below the temporary root; a failed open only ends this helper, and
    // the test goes on.
    void put(const QString& rel, const QByteArray& bytes) {
        QFile f(dir.path() + "/" + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray get(const QString& rel) const {
        QFile f(dir.path() + "/" + rel);
        // "(missing)" makes a vanished file compare unequal to any expected content, even empty
        // content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    bool there(const QString& rel) const { return QFile::exists(dir.path() + "/" + rel); }
};

} // namespace

// The preview list given to begin is not a record: the four appends give four records, read back
// in the order written.
TEST_F(Journal, RecordsReadBackAndATornLastLineIsNoRecord) {
    RenameJournal j(fs, frg);
    EXPECT_EQ(j.path(), "d:\\admin\\t.frg.rename-journal");
    ASSERT_EQ(j.begin({frg}), 0);
    ASSERT_EQ(j.appendAside("d:\\p\\b.jpg", "d:\\p\\b.jpg_sv", "d:\\p\\c.jpg"), 0);
    ASSERT_EQ(j.appendMove("d:\\p\\a.jpg", "d:\\p\\b.jpg"), 0);
    ASSERT_EQ(j.appendFailed(), 0);
    ASSERT_EQ(j.appendWritten(frg, "abc"), 0);
    // Appends a move line with no line end, as a process killed in the middle of a write would
    // leave it; read must drop it, so the count stays four.
    QFile raw(dir.path() + "/admin/t.frg.rename-journal");
    ASSERT_TRUE(raw.open(QIODevice::Append));
    raw.write("move\td:\\p\\x.jpg\td:\\p\\y"); // killed while this was written
    raw.close();

    const auto c = RenameJournal::read(fs, j.path());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->previewFiles, QStringList{frg});
    ASSERT_EQ(c->records.size(), 4);
    EXPECT_EQ(c->records[0].kind, RenameRecord::Kind::Aside);
    EXPECT_EQ(c->records[0].to, "d:\\p\\b.jpg_sv");
    EXPECT_EQ(c->records[0].target, "d:\\p\\c.jpg");
    EXPECT_EQ(c->records[1].kind, RenameRecord::Kind::Move);
    EXPECT_EQ(c->records[1].from, "d:\\p\\a.jpg");
    EXPECT_EQ(c->records[2].kind, RenameRecord::Kind::Failed);
    EXPECT_EQ(c->records[3].hash, "abc");
    // remove reports 0 and the journal file is gone afterwards.
    EXPECT_EQ(j.remove(), 0);
    EXPECT_FALSE(j.exists());
}

TEST_F(Journal, CatchUpChangesOnlyThePathsOfMovedPictures) {
    aliases.add("fo", "d:\\p");
    // The lines mix CRLF, LF and a bare CR line end, and the last has none; A.JPG matches a.jpg
    // despite its case, and %fo% expands to d:\p so b.jpg matches. A path inside keys, a #name
    // line, a.jpg_x and a.jpg in another folder all stay, so only 2 lines change.
    const QByteArray before = "#name Test\r\n"
                              "path=d:\\p\\A.JPG,keys=:a:,lev=1\r\n"
                              "  path=%fo%\\b.jpg,keys=:b:\n"
                              "path=d:\\p\\c.jpg,keys=:c:\r"
                              "path=d:\\p\\a.jpg_x,keys=:path=d:\\p\\a.jpg:\r\n"
                              "#name d:\\p\\a.jpg\r\n"
                              "\r\n"
                              "path=d:\\q\\a.jpg";
    // The new names keep their own letter case (N1, n2), and the alias prefix %fo% is kept in the
    // changed line.
    PathMoves moves{{"d:\\p\\a.jpg", "d:\\p\\N1.jpg"}, {"d:\\p\\b.jpg", "d:\\p\\n2.jpg"}};
    const CaughtUp up = catchUpBytes(before, moves, aliases);
    EXPECT_EQ(up.changedLines, 2);
    EXPECT_EQ(up.bytes, QByteArray("#name Test\r\n"
                                   "path=d:\\p\\N1.jpg,keys=:a:,lev=1\r\n"
                                   "  path=%fo%\\n2.jpg,keys=:b:\n"
                                   "path=d:\\p\\c.jpg,keys=:c:\r"
                                   "path=d:\\p\\a.jpg_x,keys=:path=d:\\p\\a.jpg:\r\n"
                                   "#name d:\\p\\a.jpg\r\n"
                                   "\r\n"
                                   "path=d:\\q\\a.jpg"));
    // Non-ASCII text keeps its encoding: UTF-8 stays UTF-8, the code page stays the code page.
    const QByteArray utf8 = QString("#name Über\r\npath=d:\\p\\a.jpg,keys=:ä:\r\n").toUtf8();
    EXPECT_EQ(catchUpBytes(utf8, moves, aliases).bytes,
              QString("#name Über\r\npath=d:\\p\\N1.jpg,keys=:ä:\r\n").toUtf8());
    // The literal is split after the escape because a hex escape would go on through b and e,
    // which are hex digits.
    const QByteArray ansi("#name \xdc"
                          "ber\r\npath=d:\\p\\a.jpg,keys=:\xe4:\r\n");
    EXPECT_EQ(catchUpBytes(ansi, moves, aliases).bytes,
              QByteArray("#name \xdc"
                         "ber\r\npath=d:\\p\\N1.jpg,keys=:\xe4:\r\n"));
}

// The journal says a went to b after b went aside and on to c; the files already show that end
// state and the preview file holds the caught-up text.
TEST_F(Journal, AFinishedRunIsWrittenOnceEvenWhenTheJournalOutlivesTheWrite) {
    put("p/b.jpg", "B");
    put("admin/t.frg", "#name T\r\npath=d:\\p\\a.jpg,keys=:a:\r\npath=d:\\p\\b.jpg,keys=:b:\r\n");
    // a -> b: b went aside, then went on to c.
    RenameJournal j(fs, frg);
    ASSERT_EQ(j.begin({frg}), 0);
    j.appendAside("d:\\p\\b.jpg", "d:\\p\\b.jpg_sv", "d:\\p\\c.jpg");
    j.appendMove("d:\\p\\a.jpg", "d:\\p\\b.jpg");
    j.appendMove("d:\\p\\b.jpg_sv", "d:\\p\\c.jpg");
    // After the moves c holds b's old content and b holds a's; a.jpg was never written, as if
    // already moved.
    put("p/c.jpg", "B");
    put("p/b.jpg", "A");
    const QByteArray caughtUp =
        "#name T\r\npath=d:\\p\\b.jpg,keys=:a:\r\npath=d:\\p\\c.jpg,keys=:b:\r\n";
    // The file was written, the journal not yet removed: completing it again changes nothing.
    j.appendWritten(frg, RenameJournal::hashOf(caughtUp));
    put("admin/t.frg", caughtUp);
    const RenameCompletion done = completeRenameJournal(fs, aliases, j.path(), true);
    EXPECT_EQ(done.error, 0);
    EXPECT_EQ(done.changedLines, 0);
    EXPECT_EQ(get("admin/t.frg"), caughtUp);
    EXPECT_FALSE(j.exists());
    // The reported moves start at the original names: the aside step through b.jpg_sv is folded
    // into b.jpg to c.jpg.
    EXPECT_EQ(done.moves.value("d:\\p\\a.jpg"), "d:\\p\\b.jpg");
    EXPECT_EQ(done.moves.value("d:\\p\\b.jpg"), "d:\\p\\c.jpg");
}

// A move whose source still exists and whose target does not was never done, so no line follows
// it.
TEST_F(Journal, AMoveRecordedButNotDoneMovesNoLine) {
    put("p/a.jpg", "A");
    put("admin/t.frg", "path=d:\\p\\a.jpg,keys=:a:\r\n");
    RenameJournal j(fs, frg);
    ASSERT_EQ(j.begin({frg}), 0);
    j.appendMove("d:\\p\\a.jpg", "d:\\p\\x.jpg"); // killed before the move
    const RenameCompletion done = completeRenameJournal(fs, aliases, j.path(), true);
    EXPECT_EQ(done.changedLines, 0);
    EXPECT_EQ(get("admin/t.frg"), "path=d:\\p\\a.jpg,keys=:a:\r\n");
    // A change of letter case only: the name on disk tells whether it happened.
    put("p/a.jpg", "A");
    RenameJournal k(fs, frg);
    ASSERT_EQ(k.begin({frg}), 0);
    k.appendMove("d:\\p\\a.jpg", "d:\\p\\A.jpg");
    ASSERT_TRUE(QFile::rename(dir.path() + "/p/a.jpg", dir.path() + "/p/A.jpg"));
    fs.forgetListings();
    EXPECT_EQ(completeRenameJournal(fs, aliases, k.path(), true).changedLines, 1);
    EXPECT_EQ(get("admin/t.frg"), "path=d:\\p\\A.jpg,keys=:a:\r\n");
}

// In both parts a1 went aside to a1.jpg_sv, planned to become a2; only the picture that then took
// a1's name differs.
TEST_F(Journal, AParkedPhotoGoesOnOrBackAndTheBlockingMoveIsTakenBack) {
    // p, a1, a2 renamed from a1 on: killed after p took a1's name. a1_sv can neither go on to
    // a2 (still the original) nor back to a1 (p's now): p's move is taken back.
    put("p/a1.jpg_sv", "A1");
    put("p/a1.jpg", "P");
    put("p/a2.jpg", "A2");
    put("admin/t.frg",
        "path=d:\\p\\p.jpg,keys=:\r\npath=d:\\p\\a1.jpg,keys=:\r\npath=d:\\p\\a2.jpg,keys=:\r\n");
    RenameJournal j(fs, frg);
    ASSERT_EQ(j.begin({frg}), 0);
    j.appendAside("d:\\p\\a1.jpg", "d:\\p\\a1.jpg_sv", "d:\\p\\a2.jpg");
    j.appendMove("d:\\p\\p.jpg", "d:\\p\\a1.jpg");
    const RenameCompletion done = completeRenameJournal(fs, aliases, j.path(), true);
    EXPECT_EQ(done.error, 0);
    // All three photos are back under their original names and the preview file is unchanged,
    // since p's move was taken back.
    EXPECT_EQ(get("p/p.jpg"), "P");
    EXPECT_EQ(get("p/a1.jpg"), "A1");
    EXPECT_EQ(get("p/a2.jpg"), "A2");
    EXPECT_FALSE(there("p/a1.jpg_sv"));
    EXPECT_EQ(
        get("admin/t.frg"),
        "path=d:\\p\\p.jpg,keys=:\r\npath=d:\\p\\a1.jpg,keys=:\r\npath=d:\\p\\a2.jpg,keys=:\r\n");

    // a2, a1 renamed from a1 on: killed after a2 took a1's name; a1's planned name a2 is free.
    put("p/a1.jpg_sv", "A1");
    put("p/a1.jpg", "A2");
    // Clears what the first part left: a2.jpg must be free for a1.jpg_sv to go on, and p.jpg is
    // not in this preview.
    QFile::remove(dir.path() + "/p/a2.jpg");
    QFile::remove(dir.path() + "/p/p.jpg");
    fs.forgetListings();
    put("admin/t.frg", "path=d:\\p\\a2.jpg,keys=:\r\npath=d:\\p\\a1.jpg,keys=:\r\n");
    RenameJournal k(fs, frg);
    ASSERT_EQ(k.begin({frg}), 0);
    k.appendAside("d:\\p\\a1.jpg", "d:\\p\\a1.jpg_sv", "d:\\p\\a2.jpg");
    k.appendMove("d:\\p\\a2.jpg", "d:\\p\\a1.jpg");
    // Both lines change: a2's to a1 and a1's to a2, after the parked photo went on to its planned
    // name.
    EXPECT_EQ(completeRenameJournal(fs, aliases, k.path(), true).changedLines, 2);
    EXPECT_EQ(get("p/a1.jpg"), "A2");
    EXPECT_EQ(get("p/a2.jpg"), "A1");
    EXPECT_EQ(get("admin/t.frg"), "path=d:\\p\\a1.jpg,keys=:\r\npath=d:\\p\\a2.jpg,keys=:\r\n");
}

// Matches the suffix ignoring case (b.FRG), recurses into subfolders, and needs the name to end in
// it, so c.frg.bak and the journal are not .frg files.
TEST_F(Journal, FilesBelowFindsJournalsInSubfolders) {
    put("admin/a.frg", "x");
    QDir().mkpath(dir.path() + "/admin/frg/sub");
    put("admin/frg/sub/b.FRG", "x");
    put("admin/frg/sub/b.FRG.rename-journal", "x");
    put("admin/frg/c.frg.bak", "x");
    EXPECT_EQ(filesBelow(fs, "d:\\admin", ".frg"),
              (QStringList{"d:\\admin\\a.frg", "d:\\admin\\frg\\sub\\b.FRG"}));
    EXPECT_EQ(filesBelow(fs, "d:\\admin", ".rename-journal"),
              QStringList{"d:\\admin\\frg\\sub\\b.FRG.rename-journal"});
}
