#pragma once

#include "platform/file_system.h"

#include <QString>
#include <QStringList>

namespace zv {

// Files below a directory whose names end in suffix (e.g. ".frg"), as logical paths. Only
// real directories are walked, never links, and the walk stops after a generous number of
// entries: it runs at start and after every rename.
QStringList filesBelow(const FileSystem& fs, const QString& logicalDir, const QString& suffix);

} // namespace zv
