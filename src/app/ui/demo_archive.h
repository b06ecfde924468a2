#pragma once

#include <QString>

namespace zv {

// Prepares an archive to try every part of the program with: 40 photo-like pictures in three
// folders, named and tagged as cameras do (upper-case names, Exif dates, embedded thumbnails,
// some held upright), three preview files (one reaching its pictures through an alias), a key
// file, an overview file and zentro.ini. Made once: a complete archive is left as it is.
bool makeDemoArchive(const QString& hostDir);

} // namespace zv
