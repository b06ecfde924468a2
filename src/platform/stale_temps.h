#pragma once

#include <QRegularExpression>
#include <QString>

// A save that is killed half-way leaves its temporary file behind (the target itself is never
// half-written). Such files are the program's own by their exact name pattern; the ones old
// enough that no save of this or another instance can still be writing them are removed, once
// per directory and run, before the program writes there.
namespace zv::io {

// The name of an atomic save's temporary: the target's name (a kind of file the program
// writes), a dot, eight hex digits, ".tmp".
const QRegularExpression& atomicTempPattern();
// The name of a thumbnail cache entry's temporary: a 32-digit hash, ".png.", six characters.
const QRegularExpression& thumbTempPattern();

// Temporaries younger than this may belong to a save still running.
inline constexpr qint64 kStaleTempSeconds = 10 * 60;

// Removes the regular files directly in hostDir whose names match pattern and that were last
// changed more than minAgeSeconds ago; links, directories and other names stay. The number
// removed.
int removeStaleTemps(const QString& hostDir, const QRegularExpression& pattern,
                     qint64 minAgeSeconds = kStaleTempSeconds);
// The same, the first time this run writes into hostDir with that pattern; later calls cost
// one look-up.
void removeStaleTempsOnce(const QString& hostDir, const QRegularExpression& pattern);

} // namespace zv::io
