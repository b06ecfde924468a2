#include "platform/command_line.h"
#include "platform/scripted_desktop.h"
#include "session/error_boundary.h"
#include "session/messages.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {
struct MessagesTest : ::testing::Test {
    AppState state;
    ScriptedDesktop desktop;
    Messages messages{state, desktop};
    QString transcript() const { return desktop.transcript().join('\n'); }
};
} // namespace

TEST_F(MessagesTest, ReportShowsProcedureAndTextAndCanBeSilenced) {
    desktop.queueButton(Button::Ok);
    desktop.queueButton(Button::No);
    messages.reportError("checkFile", "\"x.txt\" ist kein Bildfile");
    EXPECT_TRUE(transcript().contains("  | checkFile:\n  |    \"x.txt\" ist kein Bildfile"));
    EXPECT_TRUE(transcript().contains("Fehler weiter bestaetigen?"));
    EXPECT_FALSE(state.confirmErrors);
    EXPECT_FALSE(state.busy);

    // Silenced: only the beep remains for ordinary reports ...
    const int before = desktop.transcript().size();
    messages.reportError("checkFile", "noch einer");
    EXPECT_EQ(desktop.transcript().mid(before), QStringList({"BEEP"}));
    // ... while a stoppable one is still asked, and Abbrechen sets the stop flag.
    desktop.queueButton(Button::Cancel);
    messages.reportError("loadPreview", "Kein Speicher", true);
    EXPECT_TRUE(state.stopFlag);
    desktop.queueButton(Button::Ok);
    messages.reportError("loadPreview", "Kein Speicher", true);
    EXPECT_FALSE(state.stopFlag) << "OK clears the stop flag";
    EXPECT_TRUE(desktop.failures().isEmpty());
}

TEST_F(MessagesTest, EmptyProcedureNameShowsTheTextAlone) {
    desktop.queueButton(Button::Ok);
    desktop.queueButton(Button::Yes);
    EXPECT_EQ(messages.strToIntChecked("12a"), -1);
    EXPECT_TRUE(desktop.transcript().contains(
        QString::fromUtf8("  | Wandlung von \"12a\" nach Integer nicht möglich")));
    EXPECT_TRUE(state.confirmErrors) << "Ja keeps errors confirmed";
    const int before = desktop.transcript().size();
    EXPECT_EQ(messages.strToIntChecked("-1"), -1);
    EXPECT_EQ(messages.strToIntChecked("2003"), 2003);
    EXPECT_EQ(desktop.transcript().size(), before) << "valid numbers are not reported";
}

TEST_F(MessagesTest, CommandLinesUpTo254CharactersStart) {
    ErrorBoundary boundary(state, desktop);
    const QString program = "z:\\usr\\bin\\" + QString(234, 'x');
    EXPECT_TRUE(messages.wexec({program}, {"d:\\a.jpg"}, true)); // 245 + 1 + 8 = 254 characters
    EXPECT_TRUE(transcript().contains("START shown " + program + " [d:\\a.jpg]"));
    desktop.queueButton(Button::Ok);
    EXPECT_FALSE(boundary.run([&] { messages.wexec({program}, {"d:\\ab.jpg"}, true); }));
    EXPECT_TRUE(transcript().contains(QString::fromUtf8("Fehler bei Bereichsprüfung")));
    EXPECT_FALSE(transcript().contains("[d:\\ab.jpg]"));
    // A program path with blanks is written in quotes on a command line: 254 characters as
    // displayed are 256 as the line holds them.
    const QString spaced = "z:\\programme\\mein editor\\" + QString(220, 'x');
    desktop.queueButton(Button::Ok);
    EXPECT_FALSE(boundary.run([&] { messages.wexec({spaced}, {"d:\\a.jpg"}, true); }));
    EXPECT_FALSE(transcript().contains("START shown " + spaced));

    desktop.setStartResult({false, 2});
    desktop.queueButton(Button::Ok);
    desktop.queueButton(Button::Yes);
    EXPECT_FALSE(messages.wexec({"fehlt.exe"}, {}, false));
    EXPECT_TRUE(transcript().contains("Winexec Error 2"));
    desktop.setStartResult({false, 0});
    desktop.queueButton(Button::Ok);
    desktop.queueButton(Button::Yes);
    EXPECT_FALSE(messages.wexec({"fehlt.exe", "x"}, {}, false));
    EXPECT_TRUE(transcript().contains(
        QString::fromUtf8("Winexec-Kommando \"fehlt.exe x\" nicht ausführbar")));
}

// File names are data, not command lines: quotes, blanks, a leading "-" and shell characters
// all reach the program as one argument each, exactly as they were.
TEST_F(MessagesTest, FileNamesReachTheProgramAsOneArgumentEach) {
    const QString hostile = "d:\\admin\\a\" \"+:!touch pwned5\" \"b.frg";
    EXPECT_TRUE(
        messages.wexec({"z:\\usr\\bin\\vim", "-p"}, {hostile, "d:\\p\\-x --help.jpg"}, true));
    EXPECT_EQ(desktop.transcript().filter("START").value(0),
              "START shown z:\\usr\\bin\\vim [-p] [" + hostile + "] [d:\\p\\-x --help.jpg]");

    // A path that is not absolute could start with "-" and is not handed to any program.
    desktop.queueButton(Button::Ok);
    desktop.queueButton(Button::Yes);
    EXPECT_FALSE(messages.wexec({"z:\\usr\\bin\\vim"}, {"--cmd=x.jpg"}, true));
    EXPECT_EQ(desktop.transcript().filter("START").size(), 1);
}

TEST(CommandLine, AConfiguredEditorIsSplitOnlyWhereNoFileHasTheWholeName) {
    const QStringList files{"z:\\program files\\edit.exe", "z:\\usr\\bin\\vim"};
    auto exists = [&](const QString& f) { return files.contains(f); };
    EXPECT_EQ(configuredCommand("z:\\program files\\edit.exe", exists),
              QStringList{"z:\\program files\\edit.exe"});
    EXPECT_EQ(configuredCommand("z:\\usr\\bin\\vim -p \"-c set nu\"", exists),
              QStringList({"z:\\usr\\bin\\vim", "-p", "-c set nu"}));
    EXPECT_EQ(configuredCommand("\"z:\\program files\\edit.exe\" /x", exists),
              QStringList({"z:\\program files\\edit.exe", "/x"}));
    EXPECT_TRUE(configuredCommand("z:\\fehlt.exe -p", exists).isEmpty());
    EXPECT_TRUE(configuredCommand("  ", exists).isEmpty());
}

TEST_F(MessagesTest, BoundaryReportsIoErrorsAndRestoresBusy) {
    ErrorBoundary boundary(state, desktop);
    desktop.queueButton(Button::Ok);
    state.busy = false;
    EXPECT_FALSE(boundary.run([&] {
        state.busy = true; // an operation that opened a question and then failed
        throw IoError(13, "open");
    }));
    EXPECT_TRUE(transcript().contains("E/A-Fehler 13"));
    EXPECT_FALSE(state.busy);
    EXPECT_TRUE(boundary.run([] {}));
}

TEST(SplitPath, DirectoryAndName) {
    QString name = "n", dir = "d";
    EXPECT_TRUE(splitPath("c:\\a\\b.jpg", name, dir));
    EXPECT_EQ(dir, "c:\\a");
    EXPECT_EQ(name, "b.jpg");
    for (const char* bad : {"b.jpg", "\\b.jpg", "c:\\a\\"}) {
        name = "n";
        dir = "d";
        EXPECT_FALSE(splitPath(bad, name, dir)) << bad;
        EXPECT_EQ(name, "n");
        EXPECT_EQ(dir, "d");
    }
}

// A choice is answered by one of its items as written; any other text is no answer (the run
// fails with the choice's text instead of taking a wrong item), and busy is set only meanwhile.
TEST_F(MessagesTest, ChoiceTakesOneOfItsItemsByItsText) {
    const QStringList items{"vereinigen", "gemeinsame Bilder", "ohne die Bilder von Vorschau 2"};
    desktop.queueText("gemeinsame Bilder");
    EXPECT_EQ(messages.choose("Vorschau 1 verknüpfen", "Wie?", items), 1);
    EXPECT_FALSE(state.busy);
    desktop.queueCancel();
    EXPECT_EQ(messages.choose("Vorschau 1 verknüpfen", "Wie?", items), std::nullopt);
    EXPECT_TRUE(desktop.failures().isEmpty());

    desktop.queueText("vereinig");
    EXPECT_EQ(messages.choose("Vorschau 1 verknüpfen", "Wie?", items), std::nullopt);
    EXPECT_EQ(desktop.failures().size(), 1);
    EXPECT_TRUE(transcript().contains("CHOICE \"Vorschau 1 verknüpfen\" \"Wie?\"\n"
                                      "  * vereinigen\n  * gemeinsame Bilder"));

    desktop.setAutoAnswer(true);
    EXPECT_EQ(messages.choose("Vorschau 1 verknüpfen", "Wie?", items), 0);
}
