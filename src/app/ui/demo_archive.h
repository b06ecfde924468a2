#pragma once

#include <QString>

namespace zv {

// Prepares an archive to try every part of the program with: 40 photo-like pictures in three
// folders, named and tagged as cameras do (upper-case names, Exif dates, embedded thumbnails,
// some held upright), three preview files (one reaching its pictures through an alias), a key
// file, an overview file and zentro.ini. Made once: a complete archive is left as it is.
// Never written over anything of the user's: a directory that is not empty is refused unless a
// demo was made there before, and then only the files that demo wrote may be replaced (its mark
// lists them). The refusal is told on the error output.
bool makeDemoArchive(const QString& hostDir);

// Why the demo may not be written into hostDir; empty when it may.
QString demoRefusal(const QString& hostDir);

} // namespace zv
