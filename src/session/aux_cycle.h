#pragma once

#include "session/app_state.h"
#include "session/messages.h"

namespace zv {

// The jobs the aux cycle performs. The main window implements them; the subsystems that are
// not built yet keep the empty defaults.
class AuxJobs {
public:
    virtual ~AuxJobs() = default;
    virtual void initFun() = 0;
    virtual bool slideshowAt100ms() const { return false; }
    virtual void slideshowStep() {}
    virtual bool fileBoxClickPending() const { return false; }
    virtual void advanceFileBoxClick() {}
    virtual void reselectRegLine() {}         // phase 1, every 5th time
    virtual void rememberWindowPositions() {} // phase 3
    virtual void registrationStep() {}        // phase 7
    virtual void loadingStep() {}             // phase 8
    virtual void colourSlotLabels() {}        // phase 9
    virtual void followMainWindowState() {}   // phase 10
    virtual void colourStopLabel() {}         // phase 11
    virtual void overviewBuildStep() {}       // phase 12
    virtual void renameStep() {}              // phase 13
    virtual void colourIndicatorLabels() {}   // phase 14
    virtual void applyDirectoryRequest() {}   // after every phase job
    // Whether any deferred work (builds, walks, runs, pending edits, decodes) is left.
    virtual bool hasPendingWork() const { return false; }
};

// One tick, one phase; 15 ticks make a cycle (phases 1..14 and one idle tick). While busy is
// set (a modal question is open) only the phase advances.
class AuxCycle {
public:
    static constexpr int kPhases = 15;

    AuxCycle(AppState& state, Messages& messages, AuxJobs& jobs)
        : state_(state)
        , messages_(messages)
        , jobs_(jobs) {}

    void tick();
    // The phase of the last tick (0 at the start of a cycle), and a new cycle from phase 0.
    int phase() const { return phase_; }
    void restart() { phase_ = 0; }
    // Files to open in the text editor on the next cycle (a logical path; empty to start the
    // editor without a file): zentro.ini, and any other file.
    void editConfiguration(const QString& path) { pendingEdit1_ = path; }
    void editFile(const QString& path) { pendingEdit2_ = path; }
    // Whether a tick would start an editor: pending edits count as work left.
    bool editPending() const { return pendingEdit1_.has_value() || pendingEdit2_.has_value(); }

private:
    void runPhase(int phase);
    void startEditor(std::optional<QString>& pending);

    AppState& state_;
    Messages& messages_;
    AuxJobs& jobs_;
    int phase_ = 0;
    int phase1Count_ = 0;
    std::optional<QString> pendingEdit1_;
    std::optional<QString> pendingEdit2_;
};

} // namespace zv
