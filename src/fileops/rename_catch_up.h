#pragma once

#include "catalogue/alias_table.h"
#include "catalogue/path_moves.h"
#include "fileops/rename_journal.h"
#include "platform/file_system.h"
#include "platform/files_below.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace zv {

// Rewrites a preview file on disk (atomically) when some of its lines name moved pictures. With
// a journal, the new content's fingerprint is recorded first, so a completion after a crash
// knows the file already caught up. 0 or an errno code; the lines changed and the bytes now
// in the file are handed back.
int catchUpFile(FileSystem& fs, const QString& file, const PathMoves& moves,
                const AliasTable& aliases, RenameJournal* journal, int* changed,
                QByteArray* nowInFile, const CrashSeam& seam = {});

} // namespace zv
