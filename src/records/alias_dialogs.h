#pragma once

#include <QString>

namespace zv {

class Workspace;

// The file path for a path that may begin with an alias reference. A reference to an alias
// that is not defined asks the user to define it, skip the picture or stop. Returns the empty
// text for a picture that cannot be found or is to be skipped.
QString PathFromAlias(Workspace& p, const QString& path);

// Lets the user pick a directory for alias `name` (entry `index`, or a new alias when the name
// is not in the table); returns whether the alias was defined.
bool aliasPathDialog(Workspace& p, const QString& name, int index, const QString& startDir);

// Rebuilds the alias box from the alias table.
void refreshAliasBox(Workspace& p);

} // namespace zv
