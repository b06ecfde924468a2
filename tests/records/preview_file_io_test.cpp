/*
 * Exercises reading and writing preview .frg files through the program's own handlers,
 * regloadClick and regsaveAll, on slot 1. The fixture starts the whole program on a host folder
 * whose root is drive d. It answers dialogs from the queues filled by queueButton and queueText in
 * the order they are asked, and records prompts and messages in a transcript the tests match word
 * for word. fill builds a preview of n lines with chosen thumbnails selected, a name and a change
 * count of 4, so each test can tell whether the counter was reset or kept.
 */
#include "panels/list_area.h"
#include "records/preview_files.h"
#include "registration/ui/tsout.h"
#include "support/program_fixture.h"

using namespace zv;

namespace {

struct PreviewFileIo : zv::testing::ProgramFixture {
    void SetUp() override {
        QDir().mkpath(host("run/admin/frg"));
        start();
    }
    PictureList& pics() { return program->pics(1); }
    // A preview of n pictures in slot 1, pictures k in `marked` selected.
    void fill(int n, QList<int> marked = {}) {
        program->state.curPrev = 1;
        program->pics(1).settings().inUse = true;
        program->pics(1).settings().frgDir = "d:\\run\\admin\\frg\\";
        for (int i = 1; i <= n; ++i) {
            pics().appendShown(QString("path=d:\\p\\%1.jpg,keys=,lev=,date=").arg(i));
            // Thumbnail i belongs to line i, counting from 1, matching the numbers given in
            // marked.
            pics().thumb(i).selected = marked.contains(i);
        }
        pics().previewName = "Urlaub";
        pics().changes = 4;
    }
};

} // namespace

// a.frg uses bare CR line ends. The short line ab and the repeated path are dropped, and the name
// line names the preview, which leaves one source line. Because the file lies below admin\\, the
// admin folder setting moves to d:\\x\\foto\\admin\\.
TEST_F(PreviewFileIo, ReadingAcceptsAnyLineEndAndSkipsDuplicatesAndShortLines) {
    writeHost("x/foto/admin/frg/a.frg",
              "path=d:\\p\\1.jpg,keys=\rab\r#name Ferien 2003\rpath=d:\\p\\1.jpg,keys=\r");
    writeHost("b.frg", "xx#name Zweite\nx\npath=d:\\p\\2.jpg,keys=\n\n");
    pics().previewFilePath = "d:\\x\\foto\\admin\\frg\\a.frg";
    regloadClick(*program, 1);
    EXPECT_EQ(pics().previewName, "Ferien 2003");
    EXPECT_EQ(pics().source, QStringList({"path=d:\\p\\1.jpg,keys="}));
    EXPECT_EQ(program->state.settings.adminDir, "d:\\x\\foto\\admin\\");
    // A second file adds its pictures; its name line, even mid-line, names the preview.
    pics().previewFilePath = "d:\\b.frg";
    regloadClick(*program, 1);
    EXPECT_EQ(pics().previewName, "Zweite");
    EXPECT_EQ(pics().source.size(), 2);
    EXPECT_EQ(program->state.settings.adminDir, "d:\\x\\foto\\admin\\")
        << "only files below admin\\ move it";

    // c.frg has CRLF ends and no name line.
    writeHost("c.frg", "path=d:\\p\\3.jpg,keys=\r\n");
    pics().previewFilePath = "d:\\c.frg";
    regloadClick(*program, 1);
    EXPECT_EQ(pics().previewName, "d:\\c.frg") << "without a name line the path names it";
}

// Ten lines with 2, 5 and 9 marked. The queued answers pick No (the unmarked pictures), give the
// new name and a path without extension, and decline making it the standard preview.
TEST_F(PreviewFileIo, SavingTheUnmarkedPicturesWritesExactlyThoseLines) {
    fill(10, {2, 5, 9});
    desktop.queueButton(Button::No);
    desktop.queueText("Urlaub ohne Auswahl");
    desktop.queueText("d:\\run\\admin\\frg\\urlaub");
    desktop.queueButton(Button::No); // not the standard preview
    regsaveAll(*program, 1);
    EXPECT_TRUE(transcript().contains("  | Vorschau abspeichern (ausgewählt: 3)\n"
                                      "  | Ja:\tAusgewählte Items abspeichern\n"
                                      "  | Nein:\tNicht ausgewählte Items abspeichern\n"
                                      "  | Alle:\tAlle Items abspeichern"));
    EXPECT_TRUE(transcript().contains(
        "INPUT \"Registrierungsdaten abspeichern\" \"Neuer Vorschau-Name\" initial=\"Urlaub\""));
    EXPECT_TRUE(
        transcript().contains("SAVE \"Registrierungsdaten abspeichern: Vorschau-File\" "
                              "filter=\".frg-Dateien|*.frg\" dir=\"d:\\run\\admin\\frg\\\""));
    EXPECT_TRUE(transcript().contains(
        "  | 7 Item(s) abgespeichert für Vorschau 1\n"
        "  | Vorschau d:\\run\\admin\\frg\\urlaub.frg zur Standard-Vorschau machen?"));
    // The file starts with the name line, holds the seven unmarked lines in their shown order with
    // CRLF ends, and closes with one empty CRLF line; .frg was added to the typed path.
    QByteArray expected = "#name Urlaub ohne Auswahl\r\n";
    for (int i : {1, 3, 4, 6, 7, 8, 10})
        expected += QString("path=d:\\p\\%1.jpg,keys=,lev=,date=\r\n").arg(i).toLatin1();
    expected += "\r\n";
    EXPECT_EQ(readHost("run/admin/frg/urlaub.frg"), expected);
    // A successful save resets the counter and takes over the new name and path.
    EXPECT_EQ(pics().changes, 0);
    EXPECT_EQ(pics().previewName, "Urlaub ohne Auswahl");
    EXPECT_EQ(pics().previewFilePath, "d:\\run\\admin\\frg\\urlaub.frg");
    EXPECT_EQ(zv::testing::windowOf<TSout>(*program, "TSout1").tmpListBox()->count(), 9);
    EXPECT_EQ(pics().source.size(), 10) << "the source list follows the whole shown list";
}

// With nothing marked the Yes/No/All choice is skipped, so the queue starts with the name. The
// typed path already contains .frg, and Yes stores it as the standard file and lists it.
TEST_F(PreviewFileIo, SavingAllWithoutMarksAsksNoChoiceAndCanBecomeStandard) {
    fill(2);
    desktop.queueText("Urlaub");
    desktop.queueText("d:\\run\\admin\\frg\\neu.frg.alt");
    desktop.queueButton(Button::Yes);
    regsaveAll(*program, 1);
    EXPECT_FALSE(transcript().contains("ausgewählt:"));
    EXPECT_TRUE(QFile::exists(host("run/admin/frg/neu.frg.alt"))) << "no second extension";
    EXPECT_EQ(program->state.settings.regFile, "d:\\run\\admin\\frg\\neu.frg.alt");
    ASSERT_EQ(program->listArea().previewList()->count(), 1);
    EXPECT_EQ(program->listArea().previewList()->item(0)->text(),
              "d:\\run\\admin\\frg\\neu.frg.alt");
}

// Cancel at the choice, then No when asked to close: nothing is written, and the preview stays
// with its count of 4.
TEST_F(PreviewFileIo, DecliningToSaveOffersToClose) {
    fill(3, {1});
    desktop.queueButton(Button::Cancel);
    desktop.queueButton(Button::No);
    regsaveAll(*program, 1);
    EXPECT_TRUE(transcript().contains("Vorschau schliessen?"));
    EXPECT_EQ(pics().changes, 4) << "kept when nothing was written and the preview stays";

    // Without a name, an empty name twice leads to the only way out.
    pics().previewName.clear();
    // For the nameless case the answers are All, an empty name, a cancelled second prompt, then
    // Yes to quit. That closes the preview and clears its counter.
    desktop.queueButton(Button::All);
    desktop.queueText("");
    desktop.queueCancel();
    desktop.queueButton(Button::Yes);
    regsaveAll(*program, 1);
    EXPECT_TRUE(transcript().contains("Name wird zur Erzeugung der Vorschau benötigt"));
    EXPECT_TRUE(transcript().contains("MESSAGE Bestätigung [Ja]\n  | Kein Vorschau-Name: Quit"));
    EXPECT_EQ(pics().shownCount(), 0) << "the preview was closed";
    EXPECT_EQ(pics().changes, 0);
}

// The new path names a missing folder, so the write fails and Ok acknowledges the message. The
// counter and the old file path stay, and busy is cleared again.
TEST_F(PreviewFileIo, AFailedWriteKeepsTheOldFileAndTheChanges) {
    fill(2);
    writeHost("run/admin/frg/alt.frg", "#name Alt\r\n");
    pics().previewFilePath = "d:\\run\\admin\\frg\\alt.frg";
    desktop.queueText("Urlaub");
    desktop.queueText("d:\\run\\fehlt\\neu.frg");
    desktop.queueButton(Button::Ok);
    desktop.queueButton(Button::Yes);
    regsaveAll(*program, 1);
    EXPECT_TRUE(transcript().contains("Vorschau-File d:\\run\\fehlt\\neu.frg nicht geschrieben"));
    EXPECT_EQ(pics().changes, 4);
    EXPECT_EQ(pics().previewFilePath, "d:\\run\\admin\\frg\\alt.frg");
    EXPECT_FALSE(program->state.busy);
}

// Closing the main window asks first to quit, then whether to save the changed preview 1.
// Declining the save still ends the program and writes zentro.ini.
TEST_F(PreviewFileIo, ShutDownAsksForEveryChangedPreview) {
    fill(1);
    desktop.queueButton(Button::Yes); // Zentrovia beenden?
    desktop.queueButton(Button::No);  // Vorschau 1 enthält 4 Änderung(en): abspeichern?
    program->foto().close();
    EXPECT_TRUE(transcript().contains("Vorschau 1 enthält 4 Änderung(en): abspeichern?"));
    EXPECT_TRUE(program->state.terminated);
    EXPECT_TRUE(QFile::exists(host("run/zentro.ini"))) << "written while the option is checked";
}
