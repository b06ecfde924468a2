#pragma once

#include <QString>

namespace zv {

class Workspace;

// Makes a slot current; slot 0 gives the current slot up and makes the first other slot in use
// current. The caller's name only identifies the caller.
void setCurPrev(Workspace& p, int slot, const QString& caller);
// Brings the main window's preview controls up to date for the current slot.
void refreshPrevState(Workspace& p, const QString& caller);

} // namespace zv
