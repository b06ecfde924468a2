#pragma once

#include <functional>

class QWidget;

namespace zv {

// Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo, while window (or one of its controls that does
// not take the keys itself, as a text box does) has the focus. step is called with false to
// undo and true to redo.
void installUndoKeys(QWidget* window, const std::function<void(bool redo)>& step);

} // namespace zv
