#pragma once

#include <Qt>

namespace zv {

class Workspace;

// "speichern": the registration panel's values become the current picture's registration
// line in the preview (not in any file until the preview is saved).
void takelabelMouseUp(Workspace& p, Qt::MouseButton button);
// " reg level": empties the registration level.
void reglevellabMouseUp(Workspace& p);

} // namespace zv
