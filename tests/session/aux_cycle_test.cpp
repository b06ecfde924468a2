/*
 * Checks AuxCycle, which runs one job of an AuxJobs on each tick(), against a job set that only
 * logs what ran. The fixture builds the state, a scripted desktop with its Messages, and the jobs,
 * then hands them all to the cycle. Each test ticks the cycle a set number of times and compares
 * the log, the phase counter and the desktop transcript.
 */
#include "platform/scripted_desktop.h"
#include "session/aux_cycle.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// Records which job ran on which tick.
struct RecordingJobs : AuxJobs {
    QStringList log;
    bool slideshow = false;
    void initFun() override { log << "init"; }
    bool slideshowAt100ms() const override { return slideshow; }
    void slideshowStep() override { log << "slide"; }
    void reselectRegLine() override { log << "1"; }
    void rememberWindowPositions() override { log << "3"; }
    void registrationStep() override { log << "7"; }
    void loadingStep() override { log << "8"; }
    void colourSlotLabels() override { log << "9"; }
    void followMainWindowState() override { log << "10"; }
    void colourStopLabel() override { log << "11"; }
    void overviewBuildStep() override { log << "12"; }
    void renameStep() override { log << "13"; }
    void colourIndicatorLabels() override { log << "14"; }
};

// Members are initialised in declaration order, and messages and aux hold references to members
// above them, so this order must stay.
struct AuxTest : ::testing::Test {
    AppState state;
    ScriptedDesktop desktop;
    Messages messages{state, desktop};
    RecordingJobs jobs;
    AuxCycle aux{state, messages, jobs};
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            aux.tick();
    }
};

} // namespace

TEST_F(AuxTest, PhasesRunInOrderWithOneIdleTickPerCycle) {
    state.curPrev = 1;
    // Seventy-five ticks are five cycles of fifteen, so each once-per-cycle job logs five times
    // and the phase ends back at 0.
    ticks(15 * 5);
    // Phase 1 acts every fifth time it comes round; the other jobs once per cycle.
    EXPECT_EQ(jobs.log.count("1"), 1);
    EXPECT_EQ(jobs.log.count("8"), 5);
    EXPECT_EQ(jobs.log.count("14"), 5);
    // Ten entries from the first "3" cover one whole cycle and the start of the next, with nothing
    // logged between "14" and the next "3".
    const QStringList cycle = jobs.log.mid(jobs.log.indexOf("3"), 10);
    EXPECT_EQ(cycle, QStringList({"3", "7", "8", "9", "10", "11", "12", "13", "14", "3"}));
    EXPECT_EQ(aux.phase(), 0);
}

TEST_F(AuxTest, BusyHoldsEveryJobButThePhaseCount) {
    state.initPending = true;
    state.busy = true;
    jobs.slideshow = true;
    ticks(30);
    EXPECT_TRUE(jobs.log.isEmpty());
    EXPECT_EQ(aux.phase(), 30) << "the phase still advances while busy";
    state.busy = false;
    aux.restart();
    // With initPending cleared, init does not run; the single entry shows the slideshow goes ahead
    // while phase 1 still waits.
    state.initPending = false;
    aux.tick();
    EXPECT_EQ(jobs.log, QStringList({"slide"})) << "phase 1 waits for a current slot";
}

TEST_F(AuxTest, PendingEditsStartTheEditorOnce) {
    state.settings.editor = "z:\\usr\\bin\\vim -p";
    state.settings.editorCommand = {"z:\\usr\\bin\\vim", "-p"};
    aux.editConfiguration("z:\\run\\zentro.ini");
    // The quotes in this name must reach the editor inside one argument, after the configured -p,
    // and must not split it into more arguments.
    aux.editFile("z:\\run\\admin\\frg\\a\" \"+:!touch pwned5\" \"b.frg");
    EXPECT_TRUE(aux.editPending());
    ticks(30);
    const QStringList starts = desktop.transcript().filter("START");
    EXPECT_EQ(starts, QStringList({"START shown z:\\usr\\bin\\vim [-p] [z:\\run\\zentro.ini]",
                                   "START shown z:\\usr\\bin\\vim [-p] "
                                   "[z:\\run\\admin\\frg\\a\" \"+:!touch pwned5\" \"b.frg]"}));
    EXPECT_FALSE(aux.editPending());

    aux.editFile(QString()); // a cancelled file dialog: the editor alone
    ticks(30);
    // value(2) is the third start, after the two above.
    EXPECT_EQ(desktop.transcript().filter("START").value(2), "START shown z:\\usr\\bin\\vim [-p]");
}
