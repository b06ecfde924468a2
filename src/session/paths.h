#pragma once

#include "platform/file_system.h"

#include <QString>

// Path operations on the program's settings: the "%dev%" drive prefix, paths given relative to
// the admin directory (".\admin\..."), and the directory test.
namespace zv::paths {

// Lower case; a leading "%dev%" becomes dev.
QString expandDev(const QString& text, const QString& dev);
// Lower case; ".\admin\..." is re-rooted onto the directory that holds adminDir's "admin\".
QString rerootAdmin(const QString& text, const QString& adminDir);
// False for an empty text; otherwise whether the text names an existing directory.
bool isDirectory(const FileSystem& fs, const QString& text);
// A leading dev replaced by "%dev%", as paths are written to the configuration file.
QString devForm(const QString& path, const QString& dev);

} // namespace zv::paths
