/*
 * Keeps the changes counter in step with the undo stack: each step moves the distance from the
 * saved state, and only that distance's change reaches the counter.
 */
#include "preview/preview.h"

namespace zv {

void Preview::pushUndo(QUndoCommand* command) {
    distance_.beforePush();
    undo_.push(command);
}

void Preview::undoStep(int weight) {
    const int before = distance_.distance();
    distance_.step(weight);
    const int delta = distance_.distance() - before;
    if (delta != 0)
        changes += delta;
}

void Preview::markSaved() {
    distance_.markClean();
    undo_.setClean();
}

void Preview::dropUndo() {
    undo_.clear();
    distance_ = UndoDistance();
}

} // namespace zv
