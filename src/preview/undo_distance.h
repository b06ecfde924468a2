#pragma once

#include <cstdlib>

namespace zv {

// How many counted changes a preview stands away from the state it was saved in, as its undo
// history moves. Each step of the history counts as many changes as the operation counted when
// it was done (a sort counts one per line), so a step done and undone again leaves the counter
// where it was. The position is the sum of the steps done less those undone; along one line of
// history it grows with the stack's index, so the distance to the saved state is the
// difference of the two positions.
//
// A new step done after undoing past the saved state cuts that state off: it cannot be reached
// again, and from then on the distance never falls to zero until the preview is saved.
struct UndoDistance {
    int position = 0;
    int cleanPosition = 0;
    bool cleanLost = false;
    int lostDistance = 0;
    int lostAt = 0;

    int distance() const {
        return cleanLost ? lostDistance + std::abs(position - lostAt)
                         : std::abs(position - cleanPosition);
    }
    // Before a new step is pushed: the steps above the current one are dropped with it.
    void beforePush() {
        if (!cleanLost && position < cleanPosition) {
            lostDistance = distance();
            lostAt = position;
            cleanLost = true;
        }
    }
    void step(int weight) { position += weight; }
    void markClean() {
        cleanPosition = position;
        cleanLost = false;
    }
};

} // namespace zv
