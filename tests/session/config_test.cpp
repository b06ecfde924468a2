#include "platform/safe_write.h"
#include "platform/text_file.h"
#include "session/config.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zv;

namespace {

struct ConfigTest : ::testing::Test {
    QTemporaryDir dir;
    DriveMap drives;
    FileSystem fs{drives};
    AppState st;
    // Slot 0, the template, is also the current slot before any preview.
    PreviewContext slot0;
    Config config{st, fs, slot0, slot0};

    void SetUp() override {
        drives.map('d', dir.path());
        QDir().mkpath(dir.path() + "/run/admin/frg");
        st.runDir = "d:\\run";
        st.dev = "d:";
        st.settings.adminDir = "d:\\run\\admin\\";
        st.screenWidthLimit = 1024 * 9 / 10;
        st.screenHeight = 768;
    }
    void ini(const QByteArray& text) {
        QFile f(dir.path() + "/run/zentro.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray iniBytes() const {
        QFile f(dir.path() + "/run/zentro.ini");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void touch(const QString& rel) {
        QDir().mkpath(QFileInfo(dir.path() + "/" + rel).absolutePath());
        QFile f(dir.path() + "/" + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    bool editorFound() const { return Config::defaultEditor(drives) != Config::kWindowsEditor; }
};

} // namespace

TEST_F(ConfigTest, MissingFileReadsAsDefaults) {
    const ConfigCheck check = config.read();
    EXPECT_FALSE(check.fileExists);
    if (editorFound()) {
        EXPECT_EQ(check.errorCount, 0) << check.errorList.toStdString();
    }
    EXPECT_EQ(st.anzPrev, 5);
    EXPECT_EQ(st.settings.imageSize, 70);
    EXPECT_EQ(slot0.frgDir, "d:\\run\\admin\\");
    EXPECT_EQ(st.settings.keyFile, "d:\\run\\admin\\fky\\zentro.fky");
    EXPECT_EQ(st.settings.picTree, "d:");
    EXPECT_EQ(st.settings.aliasString, ":dev:");
    EXPECT_EQ(st.aliases.count(), 1);
    EXPECT_EQ(st.settings.mainx, 100);
}

TEST_F(ConfigTest, WrongValuesAreReplacedAndListed) {
    ini("[common]\r\nanzprev=40\r\nimagesize=10\r\nmainx=5000\r\nmainy=-7\r\n"
        "[frg]\r\nregfile=d:\\elsewhere\\a.frg\r\nfrgdir=d:\\run\\admin\\fehlt\r\n");
    const ConfigCheck check = config.read();
    EXPECT_TRUE(check.fileExists);
    EXPECT_TRUE(check.errorList.startsWith("anzprev imagesize ")) << check.errorList.toStdString();
    EXPECT_TRUE(check.errorList.contains("frgdir regfile "));
    EXPECT_EQ(st.anzPrev, 15);
    EXPECT_EQ(st.settings.imageSize, 70);
    EXPECT_EQ(st.settings.mainx, 621) << "clamped to the screen without a report";
    EXPECT_EQ(st.settings.mainy, 0) << "a negative place is clamped like a too large one";
    EXPECT_EQ(st.settings.regFile, "");
    EXPECT_EQ(slot0.frgDir, st.settings.adminDir);

    const QString question = Config::errorQuestion(check);
    EXPECT_EQ(question.split("\r\n").size(), 5);
    EXPECT_TRUE(question.startsWith("Fehler in Konfigurationsdatei d:\\run\\zentro.ini:\r\n"
                                    "Falsche Angaben für \"anzprev imagesize "));
    EXPECT_TRUE(question.endsWith("Ignorieren:\tWeiter mit Standards für falsche Angaben"));
    st.anzPrev = 0;
    ini("[common]\r\nanzprev=0\r\n");
    EXPECT_TRUE(config.read().errorList.startsWith("anzprev "));
}

TEST_F(ConfigTest, DevPrefixIsExpandedOnReadAndRestoredOnWrite) {
    touch("tools/edit.exe");
    ini("[common]\r\neditor=%dev%\\tools\\edit.exe\r\n[frg]\r\nregfile=.\\admin\\frg\\u.frg\r\n");
    touch("run/admin/frg/u.frg");
    config.read();
    EXPECT_EQ(st.settings.editor, "d:\\tools\\edit.exe");
    EXPECT_EQ(st.settings.regFile, "d:\\run\\admin\\frg\\u.frg") << "stored re-rooted";
    ASSERT_EQ(config.write(), 0);
    const QByteArray written = iniBytes();
    EXPECT_TRUE(written.contains("editor=%dev%\\tools\\edit.exe\r\n")) << written.constData();
    EXPECT_TRUE(written.contains("regfile=%dev%\\run\\admin\\frg\\u.frg\r\n"));
    EXPECT_TRUE(written.contains("dev=%dev%\r\n"));
}

TEST_F(ConfigTest, AliasListKeepsOnlyExistingDirectories) {
    QDir().mkpath(dir.path() + "/Fotos");
    ini("[pic]\r\nalias=:dev:fotos:scans:\r\nfotos=d:\\fotos\r\nscans=d:\\scans\r\n"
        "pictree=%fotos%\r\npicdir=%fotos%\\fehlt\r\n");
    const ConfigCheck check = config.read();
    EXPECT_TRUE(check.errorList.contains("scans ")) << check.errorList.toStdString();
    EXPECT_TRUE(check.errorList.contains("picdir "));
    EXPECT_EQ(st.settings.aliasString, ":dev:fotos:");
    ASSERT_EQ(st.aliases.count(), 2);
    EXPECT_EQ(st.aliases.dir(1), "d:\\fotos");
    EXPECT_EQ(st.settings.picTree, "d:\\fotos");
    EXPECT_EQ(slot0.picDir, "d:\\fotos") << "a wrong picdir falls back to the tree";

    ini("[pic]\r\nalias=dev\r\n");
    EXPECT_TRUE(config.read().errorList.contains("alias "));
    EXPECT_EQ(st.aliases.count(), 1);
    EXPECT_EQ(st.settings.aliasString, ":dev:");
}

// A drive not mounted today, or a value that names no directory ("\\", empty): the alias is
// reported, unused, and stays in zentro.ini as written through any number of starts.
TEST_F(ConfigTest, AnAliasThatCannotBeUsedTodayIsKeptAsWritten) {
    QDir().mkpath(dir.path() + "/fotos");
    const QByteArray text = "[pic]\r\nalias=:dev:fotos:scans:leer:bilder:\r\nfotos=\\\r\n"
                            "scans=q:\\scans\r\nleer=\r\nbilder=d:\\fotos\r\n";
    ini(text);
    const ConfigCheck check = config.read();
    for (const char* name : {"fotos ", "scans ", "leer "})
        EXPECT_TRUE(check.errorList.contains(name)) << name << check.errorList.toStdString();
    EXPECT_EQ(st.settings.aliasString, ":dev:bilder:");
    EXPECT_EQ(st.aliases.indexOf("fotos"), -1);
    for (int start = 0; start < 2; ++start) {
        ASSERT_EQ(config.write(), 0);
        const QByteArray written = iniBytes();
        EXPECT_TRUE(written.contains("alias=:dev:bilder:fotos:scans:leer:\r\n"))
            << written.toStdString();
        EXPECT_TRUE(written.contains("fotos=\\\r\n"));
        EXPECT_TRUE(written.contains("scans=q:\\scans\r\n"));
        EXPECT_TRUE(written.contains("leer=\r\n"));
        config.read();
        EXPECT_EQ(st.settings.aliasString, ":dev:bilder:");
    }
}

TEST_F(ConfigTest, WritingKeepsUnknownKeysAndComments) {
    ini("; Zentrovia settings\r\n[common]\r\n; how many slots\r\nANZPREV=3\r\nmyown=42\r\n"
        "[pic]\r\nalias=:dev:\r\n[extra]\r\nfoo=bar\r\n");
    config.read();
    st.anzPrev = 7;
    st.settings.mainx = 250;
    ASSERT_EQ(config.write(), 0);
    const QByteArray out = iniBytes();
    EXPECT_TRUE(out.startsWith("; Zentrovia settings\r\n")) << out.constData();
    EXPECT_TRUE(out.contains("; how many slots\r\nANZPREV=7\r\n"))
        << "replaced in place, key case kept";
    EXPECT_FALSE(out.contains("anzprev="));
    EXPECT_TRUE(out.contains("myown=42\r\n"));
    EXPECT_TRUE(out.contains("[extra]\r\nfoo=bar\r\n"));
    EXPECT_TRUE(out.contains("mainx=250\r\n"));
    EXPECT_TRUE(out.contains("ignore=0\r\n"));
    EXPECT_FALSE(out.contains("bildeditor")) << "an empty picture editor is not written";
    EXPECT_FALSE(out.contains("\n\n")) << "every line ends with CR LF";
}

TEST_F(ConfigTest, NumbersThatAreNoNumbersAreReported) {
    ini("[common]\r\nAnzPrev=abc\r\nimagesize=99999999999\r\nmainx=links\r\n");
    const ConfigCheck check = config.read();
    EXPECT_TRUE(check.errorList.contains("anzprev ")) << check.errorList.toStdString();
    EXPECT_TRUE(check.errorList.contains("imagesize "));
    EXPECT_TRUE(check.errorList.contains("mainx "));
    EXPECT_EQ(st.anzPrev, 5);
    EXPECT_EQ(st.settings.imageSize, 70);
}

TEST_F(ConfigTest, WrittenFileIsAcceptedAtTheNextStart) {
    // A start directory without an admin directory: what shut-down writes reads back clean.
    QDir(dir.path() + "/run/admin").removeRecursively();
    config.read();
    ASSERT_EQ(config.write(), 0);
    AppState again;
    again.runDir = st.runDir;
    again.dev = st.dev;
    again.settings.adminDir = st.settings.adminDir;
    again.screenWidthLimit = st.screenWidthLimit;
    again.screenHeight = st.screenHeight;
    PreviewContext secondSlot0;
    Config second{again, fs, secondSlot0, secondSlot0};
    const ConfigCheck check = second.read();
    if (editorFound()) {
        EXPECT_EQ(check.errorCount, 0) << check.errorList.toStdString();
    }
    EXPECT_FALSE(check.errorList.contains("frgdir"));
}

TEST_F(ConfigTest, WritingKeepsTheUsersFile) {
    // Lines without "=", comments, blank lines, LF ends and UTF-8 with a byte order mark stay.
    ini("\xEF\xBB\xBF; Einstellungen f\xC3\xBCr Zentrovia\n[common]\nanzprev=7\nnur ein Wort\n\n"
        "[pic]\nalias=:dev:\n");
    config.read();
    st.anzPrev = 9;
    ASSERT_EQ(config.write(), 0);
    const QByteArray out = iniBytes();
    EXPECT_TRUE(
        out.startsWith("\xEF\xBB\xBF; Einstellungen f\xC3\xBCr Zentrovia\n[common]\nanzprev=9\n"))
        << out.toStdString();
    EXPECT_TRUE(out.contains("\nnur ein Wort\n"));
    EXPECT_FALSE(out.contains("\r\n"));
    EXPECT_FALSE(out.contains("\n\n\n"));
    EXPECT_TRUE(out.contains("[frg]\nadmin="));
    // A new key joins its section before the blank line that ends it.
    const int common = out.indexOf("[common]");
    const int pic = out.indexOf("[pic]");
    EXPECT_LT(out.indexOf("imagesize="), pic);
    EXPECT_GT(out.indexOf("imagesize="), common);
    EXPECT_TRUE(out.contains("imagesize=70\n") && out.contains("\n\n[pic]"));
    EXPECT_FALSE(out.contains("\n\n[frg]"));
}

TEST_F(ConfigTest, AMissingPictureEditorIsReportedAndKept) {
    ini("[common]\r\nbildeditor=q:\\tools\\bildbearbeitung.exe\r\n");
    EXPECT_TRUE(config.read().errorList.contains("bildeditor "));
    EXPECT_TRUE(st.settings.bildeditorCommand.isEmpty()) << "nothing is started";
    ASSERT_EQ(config.write(), 0);
    EXPECT_TRUE(iniBytes().contains("bildeditor=q:\\tools\\bildbearbeitung.exe\r\n"))
        << iniBytes().toStdString();
    EXPECT_TRUE(config.read().errorList.contains("bildeditor ")) << "still reported, still kept";
}

TEST_F(ConfigTest, AFullDiskKeepsTheOldIniAndSaysSo) {
    const QByteArray old = "[common]\r\nanzprev=3\r\n";
    ini(old);
    config.read();
    st.anzPrev = 9;
    {
        io::ScopedWriteFault fault({20});
        EXPECT_EQ(config.write(), ENOSPC);
    }
    EXPECT_EQ(iniBytes(), old);
    EXPECT_EQ(QDir(dir.path() + "/run").entryList(QDir::Files), QStringList{"zentro.ini"});
}

// Found by the ini fuzz target: "[name" without "]" swallowed the next line into the section
// name, and every save wrote one more line.
TEST_F(ConfigTest, ASectionWithoutItsBracketEndsAtTheLineEnd) {
    ini("[pic]\r\nalias=:dev:\r\n[kaputt\r\nfoo=bar\r\n");
    config.read();
    ASSERT_EQ(config.write(), 0);
    const QByteArray once = iniBytes();
    config.read();
    ASSERT_EQ(config.write(), 0);
    EXPECT_EQ(iniBytes(), once);
    // The broken line stays as the user wrote it, and takes nothing with it.
    EXPECT_TRUE(once.contains("[kaputt\r\nfoo=bar\r\n")) << once.constData();
}

// Found by the ini fuzz target: an alias named "a=b" was written as key "a" and came back
// as one more line on every save.
TEST_F(ConfigTest, AnAliasNameThatCannotBeAKeyIsWrong) {
    QDir().mkpath(dir.path() + "/fotos");
    ini("[pic]\r\nalias=:dev:fotos:a=b:x%y:\r\nfotos=d:\\fotos\r\n");
    const ConfigCheck check = config.read();
    EXPECT_TRUE(check.errorList.contains("a=b ")) << check.errorList.toStdString();
    EXPECT_TRUE(check.errorList.contains("x%y "));
    EXPECT_EQ(st.settings.aliasString, ":dev:fotos:");
    ASSERT_EQ(config.write(), 0);
    const QByteArray once = iniBytes();
    config.read();
    ASSERT_EQ(config.write(), 0);
    EXPECT_EQ(iniBytes(), once);
}

// Found by the ini fuzz target: a NUL character ended the file for the parser.
TEST_F(ConfigTest, ANulCharacterDoesNotHideTheRestOfTheFile) {
    ini(QByteArray("[common]\r\nanzprev=3\0\0\r\nimagesize=90\r\n", 35));
    config.read();
    EXPECT_EQ(st.anzPrev, 3);
    EXPECT_EQ(st.settings.imageSize, 90);
}

// zentro.ini edited elsewhere while the program ran: what was changed there stays unless the
// program changed the same key, and a key changed on both sides is a conflict that the caller
// settles for one side. A file nobody touched is written as before.
TEST_F(ConfigTest, ChangesMadeOnDiskMeanwhileAreMergedKeyByKey) {
    ini("[common]\r\nanzprev=7\r\nimagesize=80\r\nmainx=10\r\n");
    config.read();
    st.anzPrev = 9;         // changed here only
    st.settings.mainx = 20; // changed here and there
    ini("[common]\r\nanzprev=7\r\nimagesize=120\r\nmainx=30\r\neigenes=1\r\n; von Hand\r\n");

    const ConfigSave ours = config.compose(true);
    EXPECT_EQ(ours.conflicts, QStringList{"mainx"});
    EXPECT_TRUE(ours.bytes.contains("anzprev=9\r\n"));
    EXPECT_TRUE(ours.bytes.contains("imagesize=120\r\n")) << "changed there only";
    EXPECT_TRUE(ours.bytes.contains("mainx=20\r\n"));
    EXPECT_TRUE(ours.bytes.contains("eigenes=1\r\n; von Hand\r\n"));

    const ConfigSave theirs = config.compose(false);
    EXPECT_EQ(theirs.conflicts, QStringList{"mainx"});
    EXPECT_TRUE(theirs.bytes.contains("mainx=30\r\n"));
    EXPECT_TRUE(theirs.bytes.contains("anzprev=9\r\n"));

    // After its own write the file is the program's again: nothing to merge.
    ASSERT_EQ(config.store(ours.bytes), 0);
    st.settings.mainx = 40;
    const ConfigSave again = config.compose(true);
    EXPECT_TRUE(again.conflicts.isEmpty());
    EXPECT_TRUE(again.bytes.contains("mainx=40\r\n"));
}

// A folder opened once (a picture folder, a fresh home) gets no zentro.ini unless a setting
// changed; moving a window is no reason. A folder that has one keeps getting it saved.
TEST_F(ConfigTest, AFolderWithoutIniGetsOneOnlyForAChangedSetting) {
    config.read();
    config.noteSettingsAtStart();
    st.settings.mainx = 321;
    st.settings.aboutx = 17;
    EXPECT_FALSE(config.worthWriting());
    st.settings.imageSize = 90;
    EXPECT_TRUE(config.worthWriting());
    ASSERT_EQ(config.write(), 0);
    EXPECT_TRUE(iniBytes().contains("imagesize=90"));
    EXPECT_TRUE(iniBytes().contains("mainx=321"));
}

TEST_F(ConfigTest, AFolderWithAnIniKeepsGettingItSaved) {
    ini("[common]\r\nanzprev=3\r\n");
    config.read();
    config.noteSettingsAtStart();
    EXPECT_TRUE(config.worthWriting());
    // Made by someone else while the program ran: it is there, so it is merged into.
    AppState other;
    other.runDir = st.runDir;
    PreviewContext freshSlot0;
    Config fresh{other, fs, freshSlot0, freshSlot0};
    QFile::remove(dir.path() + "/run/zentro.ini");
    fresh.read();
    fresh.noteSettingsAtStart();
    ini("; von Hand\r\n");
    EXPECT_TRUE(fresh.worthWriting());
}

// The main window's size is remembered beside its position; a file from before has none and
// the window keeps its design size; a size no screen has is wrong.
TEST_F(ConfigTest, TheMainWindowSizeIsRememberedBesideItsPosition) {
    ini("[common]\r\nmainx=99\r\nmainy=80\r\n");
    config.read();
    EXPECT_EQ(st.settings.mainw, 0);
    EXPECT_EQ(st.settings.mainh, 0);
    ASSERT_EQ(config.write(), 0);
    EXPECT_FALSE(iniBytes().contains("mainw"));
    st.settings.mainw = 640;
    st.settings.mainh = 700;
    ASSERT_EQ(config.write(), 0);
    AppState again;
    again.runDir = st.runDir;
    again.dev = st.dev;
    again.settings.adminDir = st.settings.adminDir;
    again.screenWidthLimit = st.screenWidthLimit;
    again.screenHeight = st.screenHeight;
    PreviewContext nextSlot0;
    Config next{again, fs, nextSlot0, nextSlot0};
    EXPECT_FALSE(next.read().errorList.contains("main"));
    EXPECT_EQ(again.settings.mainx, 99);
    EXPECT_EQ(again.settings.mainy, 80);
    EXPECT_EQ(again.settings.mainw, 640);
    EXPECT_EQ(again.settings.mainh, 700);

    ini("[common]\r\nmainw=-5\r\nmainh=300\r\n");
    const ConfigCheck check = next.read();
    EXPECT_TRUE(check.errorList.contains("mainw"));
    EXPECT_EQ(again.settings.mainw, 0);
    EXPECT_EQ(again.settings.mainh, 0);
}
