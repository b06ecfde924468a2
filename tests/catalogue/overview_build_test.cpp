/*
 * Tests OverviewBuild, a step machine the caller drives by reporting events. The events are
 * prepared, walkStarted, found with each path length, listed, collected, then takeNextToFormat and
 * formatted per entry, and finally reported. collecting() brings a fresh build to its collecting
 * step so the stop tests start there. resume(true) acts as a stop: it jumps to Format when entries
 * were found, to Report when none were, and does nothing before the build started.
 */
#include "catalogue/overview_build.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// A build walked up to its collecting step.
OverviewBuild collecting() {
    OverviewBuild b;
    b.prepared();
    b.walkStarted();
    return b;
}

} // namespace

TEST(OverviewBuildTest, RunsThroughItsStepsAndLinesUpBehindTheLongestPath) {
    OverviewBuild b;
    EXPECT_FALSE(b.running());
    b.prepared();
    EXPECT_TRUE(b.running());
    b.walkStarted();
    // The largest reported length, 30, is the column the name lines are lined up behind.
    b.found(12);
    b.found(30);
    b.found(7);
    b.listed();
    b.collected(false, true);
    EXPECT_EQ(b.step(), OverviewBuild::Collect) << "the walk goes on";
    b.collected(true, true);
    EXPECT_EQ(b.step(), OverviewBuild::Format);
    EXPECT_EQ(b.longest(), 30);

    // Entries are handed out by index in order. With three entries, formatted(false, 3) leaves
    // Format only after the last index has been taken.
    EXPECT_EQ(b.takeNextToFormat(), 0);
    EXPECT_EQ(b.takeNextToFormat(), 1);
    b.formatted(false, 3);
    EXPECT_EQ(b.step(), OverviewBuild::Format) << "one entry is left";
    EXPECT_TRUE(b.moreToFormat(3));
    EXPECT_EQ(b.takeNextToFormat(), 2);
    b.formatted(false, 3);
    EXPECT_EQ(b.step(), OverviewBuild::Report);
    b.reported();
    EXPECT_FALSE(b.running());
}

TEST(OverviewBuildTest, StopSkipsToTheNameLinesOrTheReport) {
    OverviewBuild nothing = collecting();
    nothing.resume(true);
    EXPECT_EQ(nothing.step(), OverviewBuild::Report) << "nothing found: straight to the report";

    OverviewBuild some = collecting();
    some.found(5);
    some.listed();
    some.resume(true);
    EXPECT_EQ(some.step(), OverviewBuild::Format) << "what was found still gets its names";
    // After a stop, a formatted call flagged as stopped goes straight to the report.
    some.formatted(true, 10);
    EXPECT_EQ(some.step(), OverviewBuild::Report);

    OverviewBuild idle;
    idle.resume(true);
    EXPECT_EQ(idle.step(), OverviewBuild::Prepare) << "a stop before the start changes nothing";
}

TEST(OverviewBuildTest, ANewWalkForgetsTheLastOne) {
    OverviewBuild b = collecting();
    b.found(40);
    b.listed();
    b.collected(true, true);
    b.takeNextToFormat();
    b.takeNextToFormat();
    // restart clears the found entries, the longest length and the format position, so the next
    // walk starts as if it were the first.
    b.restart();
    EXPECT_FALSE(b.running());
    b.prepared();
    b.walkStarted();
    b.resume(true);
    EXPECT_EQ(b.step(), OverviewBuild::Report) << "the list counts as empty again";
    EXPECT_EQ(b.longest(), 0);
    b.collected(true, true);
    EXPECT_EQ(b.takeNextToFormat(), 0) << "the name lines start at the first entry again";
}
