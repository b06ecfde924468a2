#pragma once

#include <QString>

namespace zv {

// Prepares a small archive to try the program with: zentro.ini, admin\frg with a preview file
// naming a few pictures that are generated here, and admin\fky. Existing files are kept.
bool makeDemoArchive(const QString& hostDir);

} // namespace zv
