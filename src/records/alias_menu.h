#pragma once

class QMenu;
class QWidget;

namespace zv {

class Workspace;

// The alias list's menu: new alias, remove, use in or resolve from the preview's picture
// paths, and a new directory for an alias.
QMenu* buildAliasMenu(Workspace& p, QWidget* owner);
// A release on the "Aliasliste" label shows the alias box; the right button opens the menu.
void aliaslistlabelMouseUp(Workspace& p, QMenu* menu, bool rightButton);
// Replaces every alias reference in the current preview's lines by its directory.
void allpicAlias2Path(Workspace& p);

} // namespace zv
