#pragma once

#include "catalogue/alias_table.h"
#include "fileops/rename_journal.h"
#include "platform/file_system.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace zv {

// Pictures that moved: old resolved path in lower case -> the path the picture has now.
using PathMoves = QHash<QString, QString>;

struct CaughtUp {
    QByteArray bytes;
    int changedLines = 0;
};

// A preview file's bytes with every picture line whose path (aliases expanded, letter case
// ignored) names a moved picture now naming its new path, in the alias form the line used.
// Everything else stays byte for byte: other lines, line ends, indentation, the rest of a
// changed line.
CaughtUp catchUpBytes(const QByteArray& bytes, const PathMoves& moves, const AliasTable& aliases);

// One line after the moves; the line itself when it names no moved picture.
QString lineAfterMoves(const QString& line, const PathMoves& moves, const AliasTable& aliases);

// Rewrites a preview file on disk (atomically) when some of its lines name moved pictures. With
// a journal, the new content's fingerprint is recorded first, so a completion after a crash
// knows the file already caught up. 0 or an errno code; the lines changed and the bytes now
// in the file are handed back.
int catchUpFile(FileSystem& fs, const QString& file, const PathMoves& moves,
                const AliasTable& aliases, RenameJournal* journal, int* changed,
                QByteArray* nowInFile, const CrashSeam& seam = {});

// Files below a directory whose names end in suffix (e.g. ".frg"), as logical paths. Only
// real directories are walked, never links, and the walk stops after a generous number of
// entries: it runs at start and after every rename.
QStringList filesBelow(const FileSystem& fs, const QString& logicalDir, const QString& suffix);

} // namespace zv
