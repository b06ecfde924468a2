#pragma once

#include <Qt>

class QMenu;
class QWidget;

namespace zv {

class Workspace;

// The preview list and the overview list of the main window: their popup menus, their files,
// and the build of the overview list from the admin tree.
QMenu* buildPrevListMenu(Workspace& p, QWidget* owner);
QMenu* buildFrgListMenu(Workspace& p, QWidget* owner);
// Left button: shows the list; right button: shows it and opens its menu above the label.
void prevlistlabelMouseUp(Workspace& p, QMenu* menu, Qt::MouseButton button);
void frglistlabelMouseUp(Workspace& p, QMenu* menu, Qt::MouseButton button);
// A release with exactly Alt held leaves the overview list without a current entry.
void frgListBoxMouseUp(Workspace& p, Qt::KeyboardModifiers modifiers);
// One step of the overview list's build (aux phase 12); the commands start it at step 0.
void CreateFRGList(Workspace& p);
bool overviewBuildRunning(Workspace& p);

} // namespace zv
