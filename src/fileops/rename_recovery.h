#pragma once

#include "catalogue/alias_table.h"
#include "fileops/rename_catch_up.h"
#include "fileops/rename_journal.h"
#include "platform/file_system.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace zv {

// Where every picture moved by the records from `first` on is now: old resolved path in lower
// case -> current path. A record whose move did not happen (marked failed, or the last record
// when its source is still in place) moves nothing.
PathMoves composeMoves(const FileSystem& fs, const QList<RenameRecord>& records, int first = 0);

struct RenameCompletion {
    int error = 0;        // errno of a journal or preview file that could not be handled
    QString failedFile;   // the file of that error
    int changedLines = 0; // lines of the journal's preview files that now name another path
    int filesMoved = 0;   // photos moved while the journal was completed
    QStringList previewFiles;
    PathMoves moves;                     // every picture the journal moved, old -> now
    QHash<QString, QByteArray> contents; // preview file -> the bytes now in it
};

// Completes a rename journal and removes it. After a crash (unpark) a photo parked under a
// "_sv" name goes on to the name the run planned for it when that is free, else back to its
// own name; when neither is free the latest moves are taken back until it can. Then the
// journal's preview files follow the photos: a file that already caught up (its content is
// the one a record names) only follows the moves made after that. The journal stays when a
// preview file could not be written.
RenameCompletion completeRenameJournal(FileSystem& fs, const AliasTable& aliases,
                                       const QString& journalPath, bool unpark,
                                       const CrashSeam& seam = {});

} // namespace zv
