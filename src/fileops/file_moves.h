#pragma once

#include "fileops/rename_catch_up.h"
#include "fileops/rename_journal.h"
#include "platform/file_system.h"

#include <QList>
#include <QString>
#include <optional>

namespace zv {

// A picture file moved to a new name, as a series rename did it and as it can be taken back
// or done again later.
struct FileMove {
    QString from;
    QString to;
    // A file moved out of the way: journalled as parked, with the name it is to go on to
    // (empty for a stranger that stays aside).
    bool aside = false;
    QString target;
    // The file as it was moved (a move keeps size and date): under its name later, a file of
    // another size or date is another photo.
    std::optional<FileStat> stat;
    // The name the file had on disk before the move, and the name it gets there when that is
    // spelled otherwise than `to` (lookups ignore case; the catalogue keeps its own spelling
    // in `from` and `to`, which the preview's lines follow).
    QString fromName;
    QString toName;
};

// Moves one file, journalled first when a journal is given; a failed move is journalled as
// such. 0 or the error of the journal or the move. The seam is told `step` after the move.
int moveJournalled(FileSystem& fs, const FileMove& move, RenameJournal* journal,
                   const CrashSeam& seam = {}, const char* step = "moved");

// The moves that take a series of moves back: newest first, each the other way. A file taken
// back to a name it leaves again later in the series (a parked "_sv" name) is journalled as
// parked, with the name it goes on to, so that a completion after a crash takes it on or back.
QList<FileMove> reversedMoves(const QList<FileMove>& moves);

// Why the moves cannot all be done, one after the other, with the files as they are now: a
// file is missing or is not the photo that was moved, or a name is taken. Empty when they
// can. Nothing moves: the check walks the names as the moves would change them.
QString refusalOfMoves(const FileSystem& fs, const QList<FileMove>& moves);

struct MovesDone {
    int done = 0;  // how many of the moves happened, from the first
    int error = 0; // the error of the move that did not, 0 when all did
};

// Does the moves in order, each journalled first; stops at the first that fails.
MovesDone performMoves(FileSystem& fs, const QList<FileMove>& moves, RenameJournal* journal,
                       const CrashSeam& seam = {});

// Where the first count moves took each picture they moved: old path in lower case -> now.
PathMoves composedMoves(const QList<FileMove>& moves, int count);

} // namespace zv
