#pragma once

#include <QString>

class QMenu;
class QWidget;

namespace zv {

class Workspace;

// The key pool's menu and the key file commands of the main window.

// Builds the key menu (its items by name) as a child of the main window.
QMenu* buildKeyMenu(Workspace& p, QWidget* owner);
// Sets the items' visibility for the selected key and opens the menu.
void regkeylabMouseUp(Workspace& p, QMenu* menu);
// A pool entry clicked with Ctrl held goes into the key target box.
void keyselectboxClick(Workspace& p, const QString& key, bool ctrl);

void editKeyFile(Workspace& p);
// Loads a key file into the pool, replacing it or adding to it.
void loadKeyFile(Workspace& p, bool replace);
// "Keys in File abspeichern": only for a current preview with keys in the pool.
void saveKeysMenu(Workspace& p);

} // namespace zv
