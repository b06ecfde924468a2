#pragma once

#include <Qt>

namespace zv {

class Program;

// "speichern": the registration panel's values become the current picture's registration
// line in the preview (not in any file until the preview is saved).
void takelabelMouseUp(Program& p, Qt::MouseButton button);
// " reg level": empties the registration level.
void reglevellabMouseUp(Program& p);

} // namespace zv
