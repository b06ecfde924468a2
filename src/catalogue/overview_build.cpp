/*
 * Moves the OverviewBuild step from the build's events; walkStarted resets the longest path and
 * the empty flag for a new collection.
 */
#include "catalogue/overview_build.h"

#include <algorithm>

namespace zv {

// In Prepare a stop request is ignored.
void OverviewBuild::resume(bool stopRequested) {
    if (step_ != Prepare && stopRequested)
        step_ = listEmpty_ ? Report : Format;
}

void OverviewBuild::walkStarted() {
    longest_ = 0;
    listEmpty_ = true;
    step_ = Collect;
}

void OverviewBuild::found(int pathLength) {
    longest_ = std::max(longest_, pathLength);
}

void OverviewBuild::collected(bool walkFinished, bool entries) {
    formatPos_ = 0;
    if (walkFinished)
        step_ = entries ? Format : Report;
}

void OverviewBuild::formatted(bool stopped, int count) {
    if (stopped || formatPos_ >= count)
        step_ = Report;
}

} // namespace zv
