#pragma once

class QMenu;
class QWidget;

namespace zv {

class Program;

// The alias list's menu: new alias, remove, use in or resolve from the preview's picture
// paths, and a new directory for an alias.
QMenu* buildAliasMenu(Program& p, QWidget* owner);
// A release on the "Aliasliste" label shows the alias box; the right button opens the menu.
void aliaslistlabelMouseUp(Program& p, QMenu* menu, bool rightButton);
// Replaces every alias reference in the current preview's lines by its directory.
void allpicAlias2Path(Program& p);

} // namespace zv
