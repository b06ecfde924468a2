/*
 * Runs periodic background work one phase per tick: the start-up job and the slideshow and
 * file-box steps on every tick, then the current phase's job, then any directory request. The tick
 * after phase 14 resets to 0 and runs no phase job, so a cycle is 15 ticks.
 */
#include "session/aux_cycle.h"

namespace zv {

void AuxCycle::tick() {
    if (state_.initPending && !state_.busy)
        jobs_.initFun();
    ++phase_;
    // The phase has already moved, so a modal question only shifts the point where the cycle
    // resumes.
    if (state_.busy)
        return;
    if (jobs_.slideshowAt100ms())
        jobs_.slideshowStep();
    if (jobs_.fileBoxClickPending())
        jobs_.advanceFileBoxClick();
    if (phase_ >= kPhases) {
        phase_ = 0;
    } else {
        runPhase(phase_);
    }
    jobs_.applyDirectoryRequest();
}

void AuxCycle::runPhase(int phase) {
    switch (phase) {
    case 1:
        // The counter only moves while a slot other than 0 is current, so the reselect runs on
        // every fifth such cycle.
        if (state_.curPrev >= 1 && ++phase1Count_ >= 5) {
            phase1Count_ = 0;
            jobs_.reselectRegLine();
        }
        break;
    case 3:
        jobs_.rememberWindowPositions();
        break;
    case 4:
        startEditor(pendingEdit1_);
        break;
    case 5:
        startEditor(pendingEdit2_);
        break;
    case 7:
        jobs_.registrationStep();
        break;
    case 8:
        jobs_.loadingStep();
        break;
    case 9:
        jobs_.colourSlotLabels();
        break;
    case 10:
        jobs_.followMainWindowState();
        break;
    case 11:
        jobs_.colourStopLabel();
        break;
    case 12:
        jobs_.overviewBuildStep();
        break;
    case 13:
        jobs_.renameStep();
        break;
    case 14:
        jobs_.colourIndicatorLabels();
        break;
    default:
        break; // phases 2 and 6 have no job
    }
}

void AuxCycle::startEditor(std::optional<QString>& pending) {
    if (!pending)
        return;
    // An empty path starts the editor without a file argument.
    const QStringList files = pending->isEmpty() ? QStringList() : QStringList{*pending};
    // Cleared first: a start that is refused must not be retried on every cycle.
    pending.reset();
    const QStringList command = state_.settings.editorCommand.isEmpty()
                                    ? QStringList{state_.settings.editor}
                                    : state_.settings.editorCommand;
    messages_.wexec(command, files, true);
}

} // namespace zv
