#pragma once

namespace zv {

// A move of thumbnails within a preview, or a transfer from one preview into another, waiting
// for its insert position. There is one for the whole program: a transfer is started in one
// slot's grid and ends in another's. Pictures are numbered from 1; 0 stands for none.
class ThumbMove {
public:
    // What the next move or transfer command does: take its source, insert, or nothing more
    // (a source without a selection waits for the insert command).
    enum class Step { TakeSource, Insert, Done };

    // The menu's move (within the slot) or transfer (into another slot) of a picture. A move
    // forgets the slot a transfer came from.
    void beginMove(int picture);
    void beginTransfer(int picture);
    // The menu's insert: the next command inserts at the picture it is given.
    void requestInsert() { step_ = Step::Insert; }
    // Forgets what was waiting (the source and the position); the transfer's slot stays.
    void cancel();

    // The move's source: the selection's first picture (inserted at once), or the picture
    // alone (waiting for the insert command).
    void takeMoveSource(int picture, bool insertNow);
    // The transfer's source slot, then its source picture: the selection's first picture, or
    // the picture alone.
    void takeTransferSlot(int slot);
    void takeTransferSource(int picture, bool selection);
    // The insert position, and one step on for each picture a transfer inserted.
    void target(int position);
    void advanceTarget() { ++insertPosition_; }
    // A move is through: nothing waits any more.
    void finishMove();
    // The command is through; the next one takes a source again.
    void endCommand() { step_ = Step::TakeSource; }

    Step step() const { return step_; }
    int moveSource() const { return moveSource_; }
    int transferSource() const { return transferSource_; }
    int transferSlot() const { return transferSlot_; }
    int insertPosition() const { return insertPosition_; }
    // Neither a move nor a transfer waits: both may be started.
    bool idle() const { return moveSource_ == 0 && transferSource_ == 0; }
    // A source waits for the insert command.
    bool insertPending() const;
    // The waiting picture, and the slot it is in (the transfer's, else `current`).
    int source() const { return moveSource_ + transferSource_; }
    int sourceSlot(int current) const { return transferSlot_ != 0 ? transferSlot_ : current; }

private:
    int moveSource_ = 0;
    int transferSource_ = 0;
    int insertPosition_ = 0;
    int transferSlot_ = 0;
    Step step_ = Step::TakeSource;
};

} // namespace zv
