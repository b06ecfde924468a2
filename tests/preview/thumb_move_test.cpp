/*
 * Drives ThumbMove through the call order the grid's menu uses. A move or transfer is begun, the
 * source is named (and for a transfer also the slot), an insert may be requested, a target is
 * given, and the command is then ended or cancelled. step reports what is awaited next, while idle
 * and insertPending tell whether a source is still waiting.
 */
#include "preview/thumb_move.h"

#include <gtest/gtest.h>

using namespace zv;

// The steps the grid's menu takes: a move of one picture waits for the insert command, a move
// of a selection inserts at once, and a transfer remembers the slot it came from.
TEST(ThumbMoveTest, MoveOfOnePictureWaitsForTheInsert) {
    ThumbMove mv;
    EXPECT_TRUE(mv.idle());
    EXPECT_FALSE(mv.insertPending());
    mv.beginMove(3);
    // false means a single picture, so the step is Done and the source waits for a later insert
    // command.
    mv.takeMoveSource(3, false);
    EXPECT_EQ(mv.step(), ThumbMove::Step::Done);
    mv.endCommand();
    EXPECT_FALSE(mv.idle()) << "move and transfer stay hidden while a source waits";
    EXPECT_TRUE(mv.insertPending());
    EXPECT_EQ(mv.source(), 3);
    EXPECT_EQ(mv.sourceSlot(5), 5) << "a move stays in the current slot";

    mv.requestInsert();
    EXPECT_EQ(mv.step(), ThumbMove::Step::Insert);
    mv.target(7);
    EXPECT_EQ(mv.insertPosition(), 7);
    // finishMove followed by endCommand returns to the start: idle, no insert waiting, step
    // TakeSource.
    mv.finishMove();
    mv.endCommand();
    EXPECT_TRUE(mv.idle());
    EXPECT_FALSE(mv.insertPending());
    EXPECT_EQ(mv.step(), ThumbMove::Step::TakeSource);
}

TEST(ThumbMoveTest, MoveOfASelectionInsertsAtOnce) {
    ThumbMove mv;
    mv.beginMove(9);
    mv.takeMoveSource(2, true);
    EXPECT_EQ(mv.step(), ThumbMove::Step::Insert);
    EXPECT_EQ(mv.moveSource(), 2) << "the selection's first picture, not the clicked one";
}

TEST(ThumbMoveTest, TransferKeepsItsSlotAndPositionUntilCancelled) {
    ThumbMove mv;
    mv.beginTransfer(4);
    mv.takeTransferSlot(2);
    mv.takeTransferSource(4, false);
    EXPECT_EQ(mv.step(), ThumbMove::Step::Done);
    EXPECT_TRUE(mv.insertPending());
    EXPECT_EQ(mv.sourceSlot(6), 2) << "the insert names the slot the picture comes from";

    mv.requestInsert();
    mv.endCommand();
    mv.target(1);
    // advanceTarget moves the position from 1 to 2 for the next picture.
    mv.advanceTarget();
    EXPECT_EQ(mv.insertPosition(), 2) << "each inserted picture moves the position on";
    EXPECT_FALSE(mv.insertPending()) << "a transfer inserts once";
    EXPECT_FALSE(mv.idle());

    // cancel sets the position back to 0 but leaves the slot; beginMove then resets the slot and
    // the transfer source.
    mv.cancel();
    EXPECT_TRUE(mv.idle());
    EXPECT_EQ(mv.insertPosition(), 0);
    EXPECT_EQ(mv.transferSlot(), 2) << "only a new move forgets the transfer's slot";
    mv.beginMove(1);
    EXPECT_EQ(mv.transferSlot(), 0);
    EXPECT_EQ(mv.transferSource(), 0);
}

TEST(ThumbMoveTest, TransferOfASelectionWaitsForTheInsert) {
    ThumbMove mv;
    mv.beginTransfer(5);
    mv.takeTransferSlot(3);
    mv.takeTransferSource(2, true);
    EXPECT_EQ(mv.step(), ThumbMove::Step::Insert);
    EXPECT_EQ(mv.source(), 2);
}
