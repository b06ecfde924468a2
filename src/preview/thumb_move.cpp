/*
 * Holds the one pending thumbnail move or transfer as a small state machine. The begin calls set a
 * source and reset the step to TakeSource. The take calls record the source picture and slot, and
 * choose whether the next command inserts or is done. target and advanceTarget keep the insert
 * position. finishMove or cancel clear what is waiting.
 */
#include "preview/thumb_move.h"

namespace zv {

void ThumbMove::beginMove(int picture) {
    moveSource_ = picture;
    transferSource_ = 0;
    transferSlot_ = 0;
    step_ = Step::TakeSource;
}

// Unlike beginMove, this keeps transferSlot_, which takeTransferSlot sets afterwards.
void ThumbMove::beginTransfer(int picture) {
    moveSource_ = 0;
    transferSource_ = picture;
    step_ = Step::TakeSource;
}

void ThumbMove::cancel() {
    // The step and the transfer's slot are left as they are; only the source and position are
    // cleared.
    moveSource_ = transferSource_ = insertPosition_ = 0;
}

void ThumbMove::takeMoveSource(int picture, bool insertNow) {
    moveSource_ = picture;
    step_ = insertNow ? Step::Insert : Step::Done;
}

void ThumbMove::takeTransferSlot(int slot) {
    transferSlot_ = slot;
    step_ = Step::Insert;
}

void ThumbMove::takeTransferSource(int picture, bool selection) {
    transferSource_ = picture;
    // With a selection, the step stays as it was.
    if (!selection)
        step_ = Step::Done;
}

void ThumbMove::target(int position) {
    insertPosition_ = position;
}

void ThumbMove::finishMove() {
    insertPosition_ = moveSource_ = 0;
    step_ = Step::Done;
}

bool ThumbMove::insertPending() const {
    // A transfer waits until its first insert: afterwards the position stays set.
    return (moveSource_ >= 1 && transferSource_ == 0) ||
           (moveSource_ == 0 && transferSource_ >= 1 && insertPosition_ == 0);
}

} // namespace zv
