/*
 * DateState keeps the date mode, one position per up-down and the last registration date. setMode
 * stores any integer, modeValid accepts only 0 to 2, and leaveNoNegativeMode resets only negative
 * modes to 0.
 */
#include "panels/date_state.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(DateStateTest, OnlyTheThreeRowsAreModesAndNoneBelowZeroSurvivesTheStart) {
    DateState d;
    EXPECT_EQ(d.mode(), 0) << "the registration row is active at start";
    for (int m : {0, 1, 2}) {
        d.setMode(m);
        EXPECT_TRUE(d.modeValid()) << m;
    }
    d.setMode(3);
    EXPECT_FALSE(d.modeValid()) << "a stored mode out of range names no row";
    d.leaveNoNegativeMode();
    EXPECT_EQ(d.mode(), 3) << "only a negative mode is put right";
    d.setMode(-1);
    EXPECT_FALSE(d.modeValid());
    d.leaveNoNegativeMode();
    EXPECT_EQ(d.mode(), 0);
}

TEST(DateStateTest, ARefusedPositionClearsOnlyItsOwnUpDown) {
    DateState d;
    d.acceptPosition(0, 2003);
    d.acceptPosition(1, 8);
    // Refusing position 1 zeroes that position and leaves position 0 at 2003.
    d.refusePosition(1);
    EXPECT_EQ(d.position(0), 2003);
    EXPECT_EQ(d.position(1), 0);
    d.rememberRegDate("2003sep20");
    EXPECT_EQ(d.lastRegDate(), "2003sep20");
}
