// The steps that work the program's controls: click, key, select, menu, resize and grab.
#include "app/ui/program.h"
#include "app/ui/scenario_runner.h"
#include "app/ui/tfoto.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSpinBox>

namespace zv {

// A name with a slash means "window/control": the first top-level widget with that object name is
// searched recursively. If that window lacks the control, the result is null and no other lookup
// is tried.
QWidget* ScenarioRunner::findWidget(const QString& name) const {
    const int slash = name.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        const QString window = name.left(slash);
        const QString control = name.mid(slash + 1);
        for (QWidget* w : QApplication::allWidgets())
            if (w->isWindow() && w->objectName() == window)
                return w->findChild<QWidget*>(control);
        return nullptr;
    }
    // Without a slash, the main window matches its own name first, then its direct children, and
    // only then deeper children.
    if (program_->foto().objectName() == name)
        return &program_->foto();
    if (auto* w = program_->foto().findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
        return w;
    // Controls of the main window first, then windows by name, then anything.
    for (QWidget* w : program_->foto().findChildren<QWidget*>(name))
        if (w->window() == &program_->foto())
            return w;
    // Top-level windows named this way are preferred over any other widget that happens to share
    // the name.
    for (QWidget* w : QApplication::allWidgets())
        if (w->isWindow() && w->objectName() == name)
            return w;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == name)
            return w;
    // Null when no widget anywhere in the application carries the name.
    return nullptr;
}

bool ScenarioRunner::grab(const QString& name, const QString& file, QString* error) {
    QWidget* target = findWidget(name);
    if (!target) {
        *error = QStringLiteral("no control %1").arg(name);
        return false;
    }
    // QWidget::grab() renders the widget itself, so hidden and offscreen windows work too.
    const QString host = hostPath(file);
    // Parent directories are created first, so a file in a new subdirectory can still be written.
    QDir().mkpath(QFileInfo(host).absolutePath());
    // The image is saved as PNG whatever extension the file name has. Only a failed save produces
    // the error.
    if (target->grab().save(host, "PNG"))
        return true;
    *error = QStringLiteral("cannot write %1").arg(file);
    return false;
}

QAction* ScenarioRunner::findAction(const QString& name, QMenu** owner) const {
    // Menus under the main window are searched first, then every QMenu among all the application's
    // widgets, which also covers popups owned elsewhere. The first action with a matching object
    // name wins.
    for (QMenu* m : program_->foto().findChildren<QMenu*>())
        for (QAction* a : m->actions())
            if (a->objectName() == name) {
                *owner = m;
                return a;
            }
    for (QWidget* w : QApplication::allWidgets())
        if (auto* m = qobject_cast<QMenu*>(w))
            for (QAction* a : m->actions())
                if (a->objectName() == name) {
                    *owner = m;
                    return a;
                }
    // On failure *owner is left as it was, so callers start it at null.
    return nullptr;
}

bool ScenarioRunner::click(const QStringList& args, bool doubleClick, QString* error) {
    // args[0] names the control. The later words pick the mouse button, add modifiers, or with
    // "item N" choose an item. The words are not case-sensitive, and an unknown word fails the
    // step before any event is sent.
    QWidget* target = findWidget(args[0]);
    if (!target) {
        *error = QStringLiteral("no control %1").arg(args[0]);
        return false;
    }
    // Hidden controls are refused here, unlike in grab, which renders them anyway.
    if (!target->isVisible()) {
        *error = QStringLiteral("%1 is not visible").arg(args[0]);
        return false;
    }
    Qt::MouseButton button = Qt::LeftButton;
    Qt::KeyboardModifiers mods;
    int item = -1;
    // "item" as the last word, with no number after it, falls through to the unknown-word error.
    // "item x" gives item 0, because toInt returns 0 for text that is not a number.
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args[i].toLower();
        if (a == QLatin1String("right"))
            button = Qt::RightButton;
        else if (a == QLatin1String("middle"))
            button = Qt::MiddleButton;
        else if (a == QLatin1String("left"))
            button = Qt::LeftButton;
        else if (a == QLatin1String("shift"))
            mods |= Qt::ShiftModifier;
        else if (a == QLatin1String("ctrl"))
            mods |= Qt::ControlModifier;
        else if (a == QLatin1String("alt"))
            mods |= Qt::AltModifier;
        else if (a == QLatin1String("item") && i + 1 < args.size())
            item = args[++i].toInt();
        else {
            *error = QStringLiteral("unknown click word %1").arg(args[i]);
            return false;
        }
    }
    QWidget* receiver = target;
    // Without an item, the press lands at the centre of the control.
    QPoint pos = target->rect().center();
    QRect itemRect;
    // A widget that declares an invokable itemRect(int) is asked for the rectangle through the
    // meta-object system. An empty rectangle means it has no such item.
    if (item >= 0 && target->metaObject()->indexOfMethod("itemRect(int)") >= 0) {
        // A painted list of items (the thumbnail grid) names its items' rectangles itself.
        QMetaObject::invokeMethod(target, "itemRect", Q_RETURN_ARG(QRect, itemRect),
                                  Q_ARG(int, item));
        if (itemRect.isEmpty()) {
            *error = QStringLiteral("%1 has no item %2").arg(args[0]).arg(item);
            return false;
        }
        pos = itemRect.center();
    } else if (item >= 0) {
        auto* view = qobject_cast<QAbstractItemView*>(target);
        // Item numbers count the rows of column 0 from 0. A widget that is no item view, or has no
        // model, fails the step like an item that is out of range.
        if (!view || !view->model() || item >= view->model()->rowCount()) {
            *error = QStringLiteral("%1 has no item %2").arg(args[0]).arg(item);
            return false;
        }
        const QModelIndex index = view->model()->index(item, 0);
        // Scrolling to the item first makes its visualRect lie inside the viewport, so the click
        // hits it.
        view->scrollTo(index);
        // Item views take mouse events on their viewport. The receiver therefore changes, and the
        // position is given in viewport coordinates.
        receiver = view->viewport();
        pos = view->visualRect(index).center();
    } else if (auto* view = qobject_cast<QAbstractItemView*>(target)) {
        receiver = view->viewport();
        // A plain click on a list lands two pixels in from the bottom-left corner of its viewport,
        // for example at 2,98 for a viewport 100 pixels high.
        pos = QPoint(2, receiver->height() - 2);
    }
    const QPointF local(pos);
    const QPointF global(receiver->mapToGlobal(pos));
    // The local and global positions are fixed once, so every event of the click reports the same
    // point and the same modifiers.
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent e(type, local, global, button, buttons, mods);
        QApplication::sendEvent(receiver, &e);
    };
    // The press reports the button as held, and the release reports no buttons held, as a real
    // release does.
    send(QEvent::MouseButtonPress, button);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    if (doubleClick) {
        // A double click adds a double-click event and a second release after the first pair, the
        // order in which Qt delivers a real double click.
        send(QEvent::MouseButtonDblClick, button);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    // Events posted by the handlers are handled before the next step checks the program.
    QCoreApplication::processEvents();
    return true;
}

bool ScenarioRunner::key(const QString& name, const QString& text, bool keycode, QString* error) {
    // Key events go straight to the control with no modifiers, so no shortcut map is consulted.
    QWidget* target = findWidget(name);
    if (!target) {
        *error = QStringLiteral("no control %1").arg(name);
        return false;
    }
    auto send = [target](int k, const QString& t) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, t);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, t);
        QApplication::sendEvent(target, &release);
    };
    if (keycode) {
        // With keycode set, the text names exactly one key from this table. Each key carries the
        // text that a real press would carry, and the arrow keys carry none.
        static const QMap<QString, QPair<int, QString>> keys = {
            {QStringLiteral("Return"), {Qt::Key_Return, QStringLiteral("\r")}},
            {QStringLiteral("Backspace"), {Qt::Key_Backspace, QStringLiteral("\b")}},
            {QStringLiteral("Escape"), {Qt::Key_Escape, QString(QChar(27))}},
            {QStringLiteral("Left"), {Qt::Key_Left, QString()}},
            {QStringLiteral("Right"), {Qt::Key_Right, QString()}},
            {QStringLiteral("Delete"), {Qt::Key_Delete, QString(QChar(127))}}};
        const auto it = keys.find(text);
        if (it == keys.end()) {
            *error = QStringLiteral("unknown key %1").arg(text);
            return false;
        }
        send(it->first, it->second);
    } else {
        // Without keycode, each character becomes a press and a release. Letters map to the
        // Qt::Key_A range whatever their case, so "b" and "B" both send Key_B, each with its own
        // character as text. Any other character uses its Unicode value as the key code.
        for (QChar c : text) {
            const int k = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode();
            send(k, QString(c));
        }
    }
    QCoreApplication::processEvents();
    return true;
}

bool ScenarioRunner::select(const QString& name, const QStringList& indexes, QString* error) {
    // An up-down takes the number as its position, as if it had been stepped there.
    if (auto* spin = qobject_cast<QSpinBox*>(findWidget(name))) {
        if (indexes.size() != 1) {
            *error = QStringLiteral("%1 takes one position").arg(name);
            return false;
        }
        program_->boundary.run([&] { spin->setValue(indexes[0].toInt()); });
        return true;
    }
    // A combo box's list: its item becomes the current one.
    if (auto* combo = qobject_cast<QComboBox*>(findWidget(name))) {
        // value(0) gives an empty string, and so 0, when no index is given. The size check that
        // follows refuses that case.
        const int i = indexes.value(0).toInt();
        if (indexes.size() != 1 || i < 0 || i >= combo->count()) {
            *error = QStringLiteral("%1 has no item %2").arg(name, indexes.join(u' '));
            return false;
        }
        // Choosing the item that is already current emits no change signal.
        combo->setCurrentIndex(i);
        return true;
    }
    auto* view = qobject_cast<QAbstractItemView*>(findWidget(name));
    if (!view || !view->model()) {
        *error = QStringLiteral("%1 is no list box").arg(name);
        return false;
    }
    // The selection is cleared before the first index is checked, so an invalid index later in the
    // list leaves the earlier ones selected.
    view->clearSelection();
    for (const QString& s : indexes) {
        const int i = s.toInt();
        if (i < 0 || i >= view->model()->rowCount()) {
            *error = QStringLiteral("%1 has no item %2").arg(name).arg(i);
            return false;
        }
        // Each index is added to the selection. It is then made current without touching the
        // selection again, so the last index given ends up as the current item.
        view->selectionModel()->select(view->model()->index(i, 0), QItemSelectionModel::Select);
        view->selectionModel()->setCurrentIndex(view->model()->index(i, 0),
                                                QItemSelectionModel::NoUpdate);
    }
    return true;
}

bool ScenarioRunner::menu(const QString& name, QString* error) {
    QMenu* owner = nullptr;
    QAction* action = findAction(name, &owner);
    if (!action) {
        *error = QStringLiteral("no menu item %1").arg(name);
        return false;
    }
    // owner is set here, because findAction found the action. Actions from menus on the main menu
    // bar can be triggered without a popup being open.
    const bool mainMenu = program_->foto().menuBar()->actions().contains(owner->menuAction());
    if (!mainMenu) {
        // An action of any other menu counts only if that menu is the popup the desktop showed
        // last and the action is visible in it.
        if (desktop_.lastPopup() != owner || !action->isVisible()) {
            *error = QStringLiteral("%1 is not visible in the menu popped up last").arg(name);
            return false;
        }
    }
    // A disabled action is reported as an error rather than triggered.
    if (!action->isEnabled()) {
        *error = QStringLiteral("%1 is disabled").arg(name);
        return false;
    }
    program_->boundary.run([action] { action->trigger(); });
    QCoreApplication::processEvents();
    return true;
}

bool ScenarioRunner::resize(const QStringList& args, QString* error) {
    QWidget* target = findWidget(args[0]);
    if (!target || !target->isWindow()) {
        *error = QStringLiteral("no window %1").arg(args[0]);
        return false;
    }
    bool okW = false;
    bool okH = false;
    // Both numbers must parse and be positive, so "800 0" or "800 abc" is refused. args must hold
    // at least three entries.
    const int width = args[1].toInt(&okW);
    const int height = args[2].toInt(&okH);
    if (!okW || !okH || width <= 0 || height <= 0) {
        *error = QStringLiteral("resize takes a width and a height");
        return false;
    }
    // As the window manager would: the window's limits apply and its resize handler runs.
    program_->boundary.run([&] { target->resize(width, height); });
    QCoreApplication::processEvents();
    return true;
}

bool ScenarioRunner::closeWindow(const QString& name, QString* error) {
    QWidget* target = findWidget(name);
    // Only top-level windows can be closed; a control inside a window is refused.
    if (!target || !target->isWindow()) {
        *error = QStringLiteral("no window %1").arg(name);
        return false;
    }
    // As the title bar's close button: the window's close handler may still refuse.
    program_->boundary.run([&] { target->close(); });
    QCoreApplication::processEvents();
    return true;
}

} // namespace zv
