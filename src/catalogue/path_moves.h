#pragma once

#include "catalogue/alias_table.h"

#include <QByteArray>
#include <QHash>
#include <QString>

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

// Whether a registration line (or, for bytes, a line of a preview file) names the picture at
// path, aliases expanded and letter case ignored.
bool lineNamesPicture(const QString& line, const QString& path, const AliasTable& aliases);
bool bytesNamePicture(const QByteArray& bytes, const QString& path, const AliasTable& aliases);

} // namespace zv
