#pragma once

#include <QString>

namespace zv {

class Workspace;

// Puts a preview file into the main window's preview list (and the current slot's copy of it);
// with replace set the list holds only this file afterwards.
void addPreviewFile(Workspace& p, const QString& path, bool replace);

} // namespace zv
