/*
 * Binds the three undo and redo key combinations to one callback. Each shortcut is owned by the
 * window and passes its own redo flag to step, which each lambda holds by copy.
 */
#include "engine/undo_keys.h"

#include <QShortcut>
#include <QWidget>

namespace zv {

void installUndoKeys(QWidget* window, const std::function<void(bool redo)>& step) {
    const struct {
        const char* keys;
        bool redo;
    } bindings[] = {{"Ctrl+Z", false}, {"Ctrl+Y", true}, {"Ctrl+Shift+Z", true}};
    for (const auto& b : bindings) {
        auto* shortcut = new QShortcut(QKeySequence(QLatin1String(b.keys)), window);
        shortcut->setContext(Qt::WindowShortcut);
        const bool redo = b.redo;
        QObject::connect(shortcut, &QShortcut::activated, window, [step, redo] { step(redo); });
    }
}

} // namespace zv
