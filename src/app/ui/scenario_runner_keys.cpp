#include "app/ui/program.h"
#include "app/ui/scenario_runner.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

// Qt's own test library offers a key to the shortcut map this way before it sends the key
// press; a shortcut that takes it consumes the key.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods, const QString& text,
                                               bool autorep, ushort count);

namespace zv {

bool ScenarioRunner::shortcut(const QString& name, const QString& keys, QString* error) {
    QWidget* target = findWidget(name);
    if (!target) {
        *error = QStringLiteral("no control %1").arg(name);
        return false;
    }
    const QKeySequence sequence = QKeySequence::fromString(keys, QKeySequence::PortableText);
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown) {
        *error = QStringLiteral("unknown keys %1").arg(keys);
        return false;
    }
    const QKeyCombination combination = sequence[0];
    const int k = combination.key();
    const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
    // A key press reaches the shortcuts of the window that is active, as on a desktop.
    QWidget* window = target->window();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    QCoreApplication::processEvents();
    bool taken = false;
    program_->boundary.run([&] {
        taken = qt_sendShortcutOverrideEvent(target, 0, k, mods, QString(), false, 1);
        // Without a window manager the window may not have become active: its own shortcut
        // for these keys is then taken as the desktop would.
        for (QShortcut* s : window->findChildren<QShortcut*>()) {
            if (taken)
                break;
            auto* owner = qobject_cast<QWidget*>(s->parent());
            if (owner && owner->window() == window && s->isEnabled() && s->key() == sequence) {
                taken = true;
                Q_EMIT s->activated();
            }
        }
        if (!taken) {
            QKeyEvent press(QEvent::KeyPress, k, mods);
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, k, mods);
            QApplication::sendEvent(target, &release);
        }
    });
    QCoreApplication::processEvents();
    return true;
}

} // namespace zv
