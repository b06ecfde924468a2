/*
 * Tests the registration line, whose path, keys, lev and date fields describe one picture, in both
 * directions. compose_regstring reads the data, filter and date panels into a line, and
 * decompose_regstring writes a line back into those controls and the related state. getPicpath
 * resolves a line's path, including %alias% prefixes, and asks through the desktop queue when an
 * alias is unknown. DateVal turns a date field into a number. Each test starts the program with
 * preview 1 current.
 */
#include "panels/data_panel.h"
#include "panels/date_panel.h"
#include "panels/filter_panel.h"
#include "panels/list_area.h"
#include "records/alias_dialogs.h"
#include "records/regstring_controls.h"
#include "support/program_fixture.h"

#include <QLineEdit>

using namespace zv;

namespace {
struct Registration : zv::testing::ProgramFixture {
    void SetUp() override {
        start();
        program->state.curPrev = 1;
    }
    TFoto& f() { return program->foto(); }
    DatePanel& date() { return program->datePanel(); }
};
} // namespace

TEST_F(Registration, ComposeTakesTheControlsAsTheyStand) {
    EXPECT_EQ(compose_regstring(*program), "") << "no path, no line";
    program->dataPanel().rgKeybox()->setEditText(":See:");
    program->filterPanel().rglevelbox()->setCurrentIndex(2);
    date().row(0)[0]->setEditText("2003");
    date().row(0)[1]->setEditText("sep");
    date().row(0)[2]->setEditText("20");
    // Keys, level and date are set, but without a path the line stays empty.
    EXPECT_EQ(compose_regstring(*program), "");
    // Here the level box at index 2 gives lev=3 and the three date boxes join to 2003sep20. The
    // path is lower-cased, with its drive replaced by %dev%.
    program->dataPanel().pathBox(1)->setEditText("D:\\Fotos\\IMG_1.JPG");
    // The drive itself is the alias dev, so the line moves with the drive.
    EXPECT_EQ(compose_regstring(*program),
              "path=%dev%\\fotos\\img_1.jpg,keys=:See:,lev=3,date=2003sep20");
    // The alias with the longest directory is used.
    program->state.aliases.add("fotos", "d:\\fotos");
    // d:\\fotos is longer than the directory behind dev, so %fotos% now stands for the whole
    // folder.
    EXPECT_EQ(compose_regstring(*program),
              "path=%fotos%\\img_1.jpg,keys=:See:,lev=3,date=2003sep20");
}

// A comma in the path would split the line, so compose raises prompts, answered here by Ok and
// Yes, and returns an empty line.
TEST_F(Registration, ComposeRefusesPathsThatWouldCorruptTheLine) {
    program->dataPanel().pathBox(1)->setEditText("d:\\a,b\\x.jpg");
    desktop.queueButton(Button::Ok);
    desktop.queueButton(Button::Yes);
    EXPECT_EQ(compose_regstring(*program), "");
    EXPECT_TRUE(transcript().contains("enthält Komma oder Zeilenumbruch"));
}

TEST_F(Registration, DecomposeFillsTheRegistrationControls) {
    writeHost("fotos/a.jpg", "x");
    // The fields come in reverse order here; decompose finds each one by its name.
    decompose_regstring(*program, "date=2003sep20,lev=7,keys=:see:berg:,path=d:\\fotos\\a.jpg");
    AppState& st = program->state;
    EXPECT_EQ(st.registration.picturePath(), "d:\\fotos\\a.jpg");
    EXPECT_EQ(program->dataPanel().pathBox(1)->currentText(), "d:\\fotos\\a.jpg");
    // picDir takes the picture's folder.
    EXPECT_EQ(program->pics(1).settings().picDir, "d:\\fotos");
    EXPECT_EQ(program->dataPanel().rgKeybox()->currentText(), ":see:berg:");
    // The key pool holds the keys sorted, while the preview's key list keeps the order of the
    // line.
    EXPECT_EQ(st.keyPool.entries(), QStringList({"berg", "see"}));
    EXPECT_EQ(program->pics(1).previewKeys, QStringList({"see", "berg"}));
    ASSERT_EQ(program->filterPanel().rglevelbox()->count(), 6)
        << "an unknown level is added as a sixth item";
    EXPECT_EQ(program->filterPanel().rglevelbox()->currentText(), "7");
    EXPECT_EQ(date().row(0)[0]->currentText() + date().row(0)[1]->currentText() +
                  date().row(0)[2]->currentText(),
              "2003sep20");
    EXPECT_EQ(program->pics(1).settings().regDate, "2003sep20");
    EXPECT_EQ(date().upDownYear()->value(), 2003);
    // September gives 8, so the month up-down counts from zero, while year and day keep their
    // plain values.
    EXPECT_EQ(date().upDownMonth()->value(), 8);
    EXPECT_EQ(date().upDownDay()->value(), 20);

    // Empty fields clear the controls; the up-downs stay where they were.
    decompose_regstring(*program, "path=d:\\fotos\\a.jpg,keys=,lev=,date=");
    // Empty keys, level and date clear their boxes and the stored date, but the year up-down keeps
    // 2003.
    EXPECT_EQ(program->dataPanel().rgKeybox()->currentText(), "");
    EXPECT_EQ(program->filterPanel().rglevelbox()->currentText(), "");
    EXPECT_EQ(date().row(0)[0]->currentText(), "");
    EXPECT_EQ(date().upDownYear()->value(), 2003);
    EXPECT_EQ(st.registration.date(), "");
}

// A build shows line after line with the same keys and date; the boxes must end as if each
// line had been set afresh, whatever the user did to them in between.
TEST_F(Registration, ALineShownAgainLeavesTheBoxesAsSettingItAfreshWould) {
    writeHost("fotos/a.jpg", "x");
    const QString line = "path=d:\\fotos\\a.jpg,keys=:see:,lev=3,date=2003sep20";
    decompose_regstring(*program, line);
    const int keyEntries = program->dataPanel().rgKeybox()->count();
    QLineEdit* year = date().row(0)[0]->lineEdit();
    QLineEdit* keys = program->dataPanel().rgKeybox()->lineEdit();
    ASSERT_TRUE(year && keys);
    // Selecting the year text and moving the key cursor stand for what a user might do between two
    // lines.
    year->selectAll();
    keys->setCursorPosition(1);
    decompose_regstring(*program, line);
    EXPECT_EQ(year->text(), "2003");
    EXPECT_FALSE(year->hasSelectedText());
    // The cursor ends after the five characters of :see:, and no second key entry is added.
    EXPECT_EQ(keys->cursorPosition(), 5);
    EXPECT_EQ(program->dataPanel().rgKeybox()->count(), keyEntries);

    // Typed over with the same text: the edit is taken back, not left modified.
    keys->selectAll();
    // Typing the same keys over the old ones marks the edit modified; setting the line again must
    // take that back and leave no undo step.
    keys->insert(":see:");
    ASSERT_TRUE(keys->isModified());
    decompose_regstring(*program, line);
    EXPECT_FALSE(keys->isModified());
    EXPECT_FALSE(keys->isUndoAvailable());

    // Other keys change the history and the box's entries with it.
    decompose_regstring(*program, "path=d:\\fotos\\a.jpg,keys=:berg:,lev=3,date=2003sep20");
    // Different keys make a different entry current; going back to :see: makes its entry current
    // again.
    EXPECT_EQ(keys->text(), ":berg:");
    EXPECT_EQ(
        program->dataPanel().rgKeybox()->itemText(program->dataPanel().rgKeybox()->currentIndex()),
        ":berg:");
    decompose_regstring(*program, line);
    EXPECT_EQ(
        program->dataPanel().rgKeybox()->itemText(program->dataPanel().rgKeybox()->currentIndex()),
        ":see:");
}

// With the flag true, getPicpath returns empty both for a missing file and for a text file, and it
// clears the path box.
TEST_F(Registration, MissingAndUnknownPicturesGiveNoPath) {
    // A file that does not exist and a file that is no JPEG both give the empty marker.
    EXPECT_EQ(getPicpath(*program, "path=d:\\fotos\\fehlt.jpg,keys=", true), "");
    writeHost("fotos/notes.txt", "x");
    EXPECT_EQ(getPicpath(*program, "path=d:\\fotos\\notes.txt,keys=", true), "");
    EXPECT_EQ(program->dataPanel().pathBox(1)->currentText(), "");
}

TEST_F(Registration, UndefinedAliasAsksAndCanBeDefined) {
    writeHost("neu/bilder/a.jpg", "x");
    const QString line = "path=%urlaub%\\a.jpg,keys=,lev=,date=";
    // No skips the picture and records its path among the undefined ones.
    desktop.queueButton(Button::No);
    EXPECT_EQ(getPicpath(*program, line, false), "") << "No skips the picture";
    EXPECT_TRUE(transcript().contains(
        "  | Alias=\"urlaub\" in BildFile \"%urlaub%\\a.jpg\" nicht definiert\n  |    Weiter mit\n"
        "  |    Ja:      Pfad für Alias=\"urlaub\" definieren"));
    EXPECT_EQ(program->pics(1).undefinedPaths, QStringList({"%urlaub%\\a.jpg"}));

    // Cancel raises the stop flag, which the test lowers again before going on.
    desktop.queueButton(Button::Cancel);
    getPicpath(*program, line, false);
    EXPECT_TRUE(program->state.stopFlag) << "Cancel stops the running function";
    program->state.stopFlag = false;

    // Yes asks for a file in the alias folder, and only its folder d:\\neu\\bilder is used, so
    // dummy.jpg need not exist. The alias is appended after dev and becomes alias 1.
    desktop.queueButton(Button::Yes);
    desktop.queueText("d:\\neu\\bilder\\dummy.jpg");
    getPicpath(*program, line, false);
    EXPECT_FALSE(program->state.stopFlag);
    EXPECT_EQ(program->state.settings.aliasString, ":dev:urlaub:");
    EXPECT_EQ(getPicpath(*program, line, false), "d:\\neu\\bilder\\a.jpg");
    EXPECT_EQ(program->pics(1).settings().aliasIndex, 1);
    EXPECT_TRUE(program->listArea().aliasBox()->item(1)->text().endsWith(" alias=%urlaub%"));

    // With the alias defined, a missing file in its folder gives a message, answered by Ok and
    // Yes, and an empty path.
    desktop.queueButton(Button::Ok);
    desktop.queueButton(Button::Yes);
    EXPECT_EQ(getPicpath(*program, "path=%urlaub%\\fehlt.jpg,keys=", false), "");
    EXPECT_TRUE(transcript().contains(
        "PathFromAlias: Bildfile=d:\\neu\\bilder\\fehlt.jpg existiert nicht"));
}

// Dates map to yyyymmdd numbers: sep becomes 09, an unknown month word becomes 00, and an empty
// date gives 0.
TEST_F(Registration, DateNumbers) {
    EXPECT_EQ(DateVal(*program, "2003sep20"), 20030920);
    EXPECT_EQ(DateVal(*program, "20030000"), 20030000);
    EXPECT_EQ(DateVal(*program, ""), 0);
    EXPECT_EQ(DateVal(*program, "2003xyz01"), 20030001);
}
