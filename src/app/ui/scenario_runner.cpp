#include "app/ui/scenario_runner.h"

#include "app/ui/program.h"
#include "app/ui/tfoto.h"
#include "app/ui/zapplication.h"
#include "imaging/jpeg_encoder.h"
#include "imaging/synthetic.h"
#include "platform/text_file.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTextStream>
#include <QThread>
#include <iostream>

namespace zv {

namespace {

constexpr int kIdleLimit = 100000;

void out(const QString& line) {
    std::cout << line.toStdString() << std::endl;
}

QString describeColour(const QColor& c) {
    return QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
}

QStringList describeMenu(QMenu* menu) {
    QStringList items;
    for (QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator())
            items << a->objectName() + QStringLiteral(" | ") + a->text();
    return items;
}

// The rest of a step line as it stands; surrounding double quotes are dropped.
QString unquoted(const QString& rest) {
    if (rest.size() >= 2 && rest.startsWith(QLatin1Char('"')) && rest.endsWith(QLatin1Char('"')))
        return rest.mid(1, rest.size() - 2);
    return rest;
}

// A control's rectangle in the coordinates of its top-level window.
QRect placeInWindow(const QWidget* w) {
    if (w->isWindow())
        return QRect(QPoint(0, 0), w->size());
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// Some part of the control lies outside one of its parents or outside its window, so that it
// cannot be seen or clicked there.
bool isClipped(const QWidget* w) {
    const QRect own = placeInWindow(w);
    for (const QWidget* a = w->parentWidget(); a; a = a->parentWidget()) {
        if (!placeInWindow(a).contains(own))
            return true;
        if (a->isWindow())
            break;
    }
    return false;
}

} // namespace

QStringList scenarioWords(const QString& line) {
    QStringList words;
    QString current;
    bool quoted = false;
    bool any = false;
    for (QChar c : line) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            any = true;
        } else if (c.isSpace() && !quoted) {
            if (any)
                words << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        words << current;
    return words;
}

ScenarioRunner::ScenarioRunner(const QString& scenarioFile, const QString& workDir)
    : file_(scenarioFile)
    , base_(workDir.isEmpty() ? QFileInfo(scenarioFile).absoluteDir() : QDir(workDir)) {
    desktop_.describeMenu = describeMenu;
}

ScenarioRunner::~ScenarioRunner() {
    if (auto* app = dynamic_cast<ZApplication*>(QCoreApplication::instance()))
        app->setBoundary(nullptr);
}

QString ScenarioRunner::hostPath(const QString& path) const {
    return QDir::cleanPath(base_.absoluteFilePath(path));
}

void ScenarioRunner::flush() {
    const QStringList& t = desktop_.transcript();
    for (; printed_ < t.size(); ++printed_)
        out(t[printed_]);
}

bool ScenarioRunner::checkFailures(QString* error) {
    const QStringList failures = desktop_.failures();
    if (failures.isEmpty())
        return true;
    *error = failures.join(QStringLiteral("; "));
    desktop_.clearFailures();
    return false;
}

int ScenarioRunner::run() {
    QFile f(file_);
    if (!f.open(QIODevice::ReadOnly)) {
        out(QStringLiteral("FAIL cannot read scenario %1").arg(file_));
        return 1;
    }
    const QStringList lines = text::splitLines(text::decode(f.readAll()));
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        out(QStringLiteral("## %1").arg(line));
        const QStringList words = scenarioWords(line);
        const int cut = line.indexOf(QRegularExpression(QStringLiteral("\\s")));
        const QString rest = cut < 0 ? QString() : line.mid(cut).trimmed();
        QString error;
        bool ok = true;
        if (program_ && program_->state.terminated && words[0] != QLatin1String("expect") &&
            words[0] != QLatin1String("expect-file") &&
            words[0] != QLatin1String("expect-missing") && words[0] != QLatin1String("dump")) {
            ok = false;
            error = QStringLiteral("the program has ended");
        } else {
            ok = step(words, rest, &error);
        }
        ok = checkFailures(ok ? &error : &error) && ok;
        flush();
        if (!ok) {
            out(QStringLiteral("FAIL line %1: %2: %3").arg(n + 1).arg(line, error));
            return 1;
        }
    }
    if (desktop_.pendingAnswers() > 0) {
        out(QStringLiteral("FAIL %1 queued answer(s) were never asked for")
                .arg(desktop_.pendingAnswers()));
        return 1;
    }
    out(QStringLiteral("PASS %1").arg(QFileInfo(file_).fileName()));
    return 0;
}

bool ScenarioRunner::step(const QStringList& w, const QString& rest, QString* error) {
    const QString cmd = w[0];
    // Files made by a step appear behind the program's back, possibly within the timestamp
    // tick of the program's last look at their directory.
    if (program_ && (cmd == QLatin1String("file") || cmd == QLatin1String("mkdir") ||
                     cmd == QLatin1String("remove") || cmd == QLatin1String("picture")))
        program_->fs.forgetListings();
    auto need = [&](int n) {
        if (w.size() >= n)
            return true;
        *error = QStringLiteral("too few arguments");
        return false;
    };
    if (cmd == QLatin1String("drive")) {
        if (!need(3))
            return false;
        if (program_) {
            *error = QStringLiteral("drives are mapped before start");
            return false;
        }
        QDir().mkpath(hostPath(w[2]));
        drives_.map(w[1][0], hostPath(w[2]));
        return true;
    }
    if (cmd == QLatin1String("start"))
        return need(2) && startProgram(w[1], error);
    if (cmd == QLatin1String("answer")) {
        if (!need(2))
            return false;
        if (w[1] == QLatin1String("text") || w[1] == QLatin1String("file")) {
            desktop_.queueText(w.value(2));
            return true;
        }
        if (w[1] == QLatin1String("cancel")) {
            desktop_.queueCancel();
            return true;
        }
        const auto b = buttonFromName(w[1]);
        if (!b) {
            *error = QStringLiteral("unknown button %1").arg(w[1]);
            return false;
        }
        desktop_.queueButton(*b);
        return true;
    }
    if (cmd == QLatin1String("autoanswer")) {
        if (!need(2))
            return false;
        if (w[1] != QLatin1String("on") && w[1] != QLatin1String("off")) {
            *error = QStringLiteral("autoanswer takes on or off");
            return false;
        }
        desktop_.setAutoAnswer(w[1] == QLatin1String("on"));
        return true;
    }
    if (cmd == QLatin1String("file")) {
        const QStringList args = scenarioWords(rest);
        return need(2) && writeFile(args.value(0), args.mid(1).join(QLatin1Char(' ')), error);
    }
    if (cmd == QLatin1String("mkdir")) {
        if (!need(2))
            return false;
        if (QDir().mkpath(hostPath(w[1])))
            return true;
        *error = QStringLiteral("cannot create %1").arg(w[1]);
        return false;
    }
    if (cmd == QLatin1String("remove")) {
        if (!need(2))
            return false;
        if (QFile::remove(hostPath(w[1])) || QDir().rmdir(hostPath(w[1])))
            return true;
        *error = QStringLiteral("cannot remove %1").arg(w[1]);
        return false;
    }
    if (cmd == QLatin1String("picture"))
        return need(3) && writePicture(w.mid(1), error);
    if (cmd == QLatin1String("wait-file"))
        return need(2) && waitFile(w[1], w.value(2, QStringLiteral("60")).toInt(), error);
    if (cmd == QLatin1String("expect"))
        return expect(unquoted(rest), error);
    if (cmd == QLatin1String("expect-not")) {
        // Nothing since the previous match contains the text.
        const QString text = unquoted(rest);
        const QStringList& t = desktop_.transcript();
        for (int i = expectFrom_; i < t.size(); ++i)
            if (t[i].indexOf(text, i == expectFrom_ ? expectColumn_ : 0) >= 0) {
                *error =
                    QStringLiteral("transcript since the previous expect has \"%1\"").arg(text);
                return false;
            }
        return true;
    }
    if (cmd == QLatin1String("expect-same")) {
        if (!need(3))
            return false;
        QFile a(hostPath(w[1]));
        QFile b(hostPath(w[2]));
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read %1 or %2").arg(w[1], w[2]);
            return false;
        }
        if (a.readAll() == b.readAll())
            return true;
        *error = QStringLiteral("%1 and %2 differ").arg(w[1], w[2]);
        return false;
    }
    if (cmd == QLatin1String("expect-missing")) {
        if (!need(2))
            return false;
        if (!QFileInfo::exists(hostPath(w[1])))
            return true;
        *error = QStringLiteral("%1 exists").arg(w[1]);
        return false;
    }
    if (cmd == QLatin1String("expect-file")) {
        const QStringList args = scenarioWords(rest);
        return need(2) && expectFile(args.value(0), args.mid(1).join(QLatin1Char(' ')), error);
    }
    if (!program_) {
        *error = QStringLiteral("no program started");
        return false;
    }
    if (cmd == QLatin1String("tick"))
        return tick(w.value(1, QStringLiteral("1")).toInt(), error);
    if (cmd == QLatin1String("idle"))
        return idle(error);
    if (cmd == QLatin1String("click") || cmd == QLatin1String("dblclick"))
        return need(2) && click(w.mid(1), cmd == QLatin1String("dblclick"), error);
    if (cmd == QLatin1String("key") || cmd == QLatin1String("keycode"))
        return need(3) &&
               key(w[1], w.mid(2).join(QLatin1Char(' ')), cmd == QLatin1String("keycode"), error);
    if (cmd == QLatin1String("select"))
        return need(2) && select(w[1], w.mid(2), error);
    if (cmd == QLatin1String("menu"))
        return need(2) && menu(w[1], error);
    if (cmd == QLatin1String("dump")) {
        if (!need(3))
            return false;
        if (w[1] == QLatin1String("slot")) {
            bool ok = false;
            const int slot = w[2].toInt(&ok);
            if (!ok || slot < 0 || slot >= kSlotCount) {
                *error = QStringLiteral("no slot %1").arg(w[2]);
                return false;
            }
            dumpSlot(slot);
            return true;
        }
        return dumpControl(w[2], error);
    }
    if (cmd == QLatin1String("grab"))
        return need(3) && grab(w[1], w[2], error);
    if (cmd == QLatin1String("quit"))
        return quit(error);
    if (cmd == QLatin1String("resize"))
        return need(4) && resize(w.mid(1), error);
    *error = QStringLiteral("unknown step");
    return false;
}

bool ScenarioRunner::startProgram(const QString& dir, QString* error) {
    if (program_) {
        *error = QStringLiteral("already started");
        return false;
    }
    const QString host = hostPath(dir);
    QDir().mkpath(host);
    const QString logical = drives_.toLogical(host);
    if (logical.isEmpty()) {
        *error = QStringLiteral("%1 lies on no mapped drive").arg(host);
        return false;
    }
    program_ = std::make_unique<Program>(drives_, desktop_, logical, true);
    if (auto* app = dynamic_cast<ZApplication*>(QCoreApplication::instance()))
        app->setBoundary(&program_->boundary);
    bool ok = program_->boundary.run([this] { program_->startUp(); });
    for (int i = 0; ok && i < 100 && program_->state.initPending && !program_->state.terminated;
         ++i)
        ok = tick(1, error);
    QCoreApplication::processEvents();
    return ok;
}

bool ScenarioRunner::tick(int n, QString* error) {
    for (int i = 0; i < n && !program_->state.terminated; ++i) {
        program_->boundary.run([this] { program_->foto().auxTick(); });
        QCoreApplication::processEvents();
        if (!desktop_.failures().isEmpty())
            return checkFailures(error);
    }
    return true;
}

bool ScenarioRunner::idle(QString* error) {
    for (int i = 0; i < kIdleLimit; ++i) {
        if (program_->state.terminated)
            return true;
        if (!program_->foto().hasPendingWork() && program_->state.auxPhase == 0 && i > 0)
            return true;
        if (!tick(1, error))
            return false;
    }
    *error = QStringLiteral("still busy after %1 ticks").arg(kIdleLimit);
    return false;
}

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
    if (program_->foto().objectName() == name)
        return &program_->foto();
    if (auto* w = program_->foto().findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
        return w;
    // Controls of the main window first, then windows by name, then anything.
    for (QWidget* w : program_->foto().findChildren<QWidget*>(name))
        if (w->window() == &program_->foto())
            return w;
    for (QWidget* w : QApplication::allWidgets())
        if (w->isWindow() && w->objectName() == name)
            return w;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == name)
            return w;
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
    QDir().mkpath(QFileInfo(host).absolutePath());
    if (target->grab().save(host, "PNG"))
        return true;
    *error = QStringLiteral("cannot write %1").arg(file);
    return false;
}

QAction* ScenarioRunner::findAction(const QString& name, QMenu** owner) const {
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
    return nullptr;
}

bool ScenarioRunner::click(const QStringList& args, bool doubleClick, QString* error) {
    QWidget* target = findWidget(args[0]);
    if (!target) {
        *error = QStringLiteral("no control %1").arg(args[0]);
        return false;
    }
    if (!target->isVisible()) {
        *error = QStringLiteral("%1 is not visible").arg(args[0]);
        return false;
    }
    Qt::MouseButton button = Qt::LeftButton;
    Qt::KeyboardModifiers mods;
    int item = -1;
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
    QPoint pos = target->rect().center();
    QRect itemRect;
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
        if (!view || !view->model() || item >= view->model()->rowCount()) {
            *error = QStringLiteral("%1 has no item %2").arg(args[0]).arg(item);
            return false;
        }
        const QModelIndex index = view->model()->index(item, 0);
        view->scrollTo(index);
        receiver = view->viewport();
        pos = view->visualRect(index).center();
    } else if (auto* view = qobject_cast<QAbstractItemView*>(target)) {
        receiver = view->viewport();
        pos = QPoint(2, receiver->height() - 2);
    }
    const QPointF local(pos);
    const QPointF global(receiver->mapToGlobal(pos));
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent e(type, local, global, button, buttons, mods);
        QApplication::sendEvent(receiver, &e);
    };
    send(QEvent::MouseButtonPress, button);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    if (doubleClick) {
        send(QEvent::MouseButtonDblClick, button);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
    QCoreApplication::processEvents();
    return true;
}

bool ScenarioRunner::key(const QString& name, const QString& text, bool keycode, QString* error) {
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
        const int i = indexes.value(0).toInt();
        if (indexes.size() != 1 || i < 0 || i >= combo->count()) {
            *error = QStringLiteral("%1 has no item %2").arg(name, indexes.join(u' '));
            return false;
        }
        combo->setCurrentIndex(i);
        return true;
    }
    auto* view = qobject_cast<QAbstractItemView*>(findWidget(name));
    if (!view || !view->model()) {
        *error = QStringLiteral("%1 is no list box").arg(name);
        return false;
    }
    view->clearSelection();
    for (const QString& s : indexes) {
        const int i = s.toInt();
        if (i < 0 || i >= view->model()->rowCount()) {
            *error = QStringLiteral("%1 has no item %2").arg(name).arg(i);
            return false;
        }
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
    const bool mainMenu = program_->foto().menuBar()->actions().contains(owner->menuAction());
    if (!mainMenu) {
        if (desktop_.lastPopup() != owner || !action->isVisible()) {
            *error = QStringLiteral("%1 is not visible in the menu popped up last").arg(name);
            return false;
        }
    }
    if (!action->isEnabled()) {
        *error = QStringLiteral("%1 is disabled").arg(name);
        return false;
    }
    program_->boundary.run([action] { action->trigger(); });
    QCoreApplication::processEvents();
    return true;
}

bool ScenarioRunner::expect(const QString& text, QString* error) {
    // Expectations are ordered: each one searches from the line after the previous match.
    const QStringList& t = desktop_.transcript();
    for (int i = expectFrom_; i < t.size(); ++i) {
        const int from = i == expectFrom_ ? expectColumn_ : 0;
        const int at = t[i].indexOf(text, from);
        if (at >= 0) {
            expectFrom_ = i;
            expectColumn_ = at + int(text.size());
            return true;
        }
    }
    *error = QStringLiteral("transcript since the previous expect lacks \"%1\"").arg(text);
    return false;
}

bool ScenarioRunner::expectFile(const QString& path, const QString& text, QString* error) {
    if (text.isEmpty()) {
        // Without a text the step only asks that the file or directory exists.
        if (QFileInfo::exists(hostPath(path)))
            return true;
        *error = QStringLiteral("%1 does not exist").arg(path);
        return false;
    }
    QFile f(hostPath(path));
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    const QString content = text::decode(f.readAll());
    QString wanted = text;
    wanted.replace(QLatin1String("\\r"), QLatin1String("\r"))
        .replace(QLatin1String("\\n"), QLatin1String("\n"));
    if (content.contains(wanted))
        return true;
    *error = QStringLiteral("%1 lacks \"%2\"").arg(path, text);
    return false;
}

bool ScenarioRunner::waitFile(const QString& path, int seconds, QString* error) {
    // Another process, started beside this one on the same work directory, makes the file
    // when it has done its part; until then the program goes on handling its events.
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(hostPath(path))) {
        if (clock.elapsed() > qint64(seconds) * 1000) {
            *error = QStringLiteral("%1 did not appear within %2 s").arg(path).arg(seconds);
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    if (program_)
        program_->fs.forgetListings();
    return true;
}

bool ScenarioRunner::writeFile(const QString& path, const QString& content, QString* error) {
    const QString host = hostPath(path);
    QDir().mkpath(QFileInfo(host).absolutePath());
    QFile f(host);
    QString text = content;
    text.replace(QLatin1String("\\n"), QLatin1String("\r\n"));
    if (f.open(QIODevice::WriteOnly) && f.write(text::encode(text)) >= 0)
        return true;
    *error = QStringLiteral("cannot write %1").arg(path);
    return false;
}

bool ScenarioRunner::writePicture(const QStringList& args, QString* error) {
    const QString host = hostPath(args[0]);
    const QStringList size = args[1].split(QLatin1Char('x'));
    const int w = size.value(0).toInt();
    const int h = size.value(1).toInt();
    if (w <= 0 || h <= 0) {
        *error = QStringLiteral("size %1 is not WIDTHxHEIGHT").arg(args[1]);
        return false;
    }
    imaging::EncodeOptions options;
    options.orientation = args.value(2).toInt();
    QDir().mkpath(QFileInfo(host).absolutePath());
    const QImage image = imaging::makeLabelledImage(
        w, h, QFileInfo(host).baseName(), QColor::fromHsv(int(qHash(host) % 360), 160, 200));
    return imaging::writeJpegFile(host, image, options, error);
}

void ScenarioRunner::dumpSlot(int slot) {
    PictureList& p = program_->pics(slot);
    desktop_.note(QStringLiteral("SLOT %1 name=\"%2\" file=\"%3\"")
                      .arg(slot)
                      .arg(p.previewName, p.previewFilePath));
    desktop_.note(QStringLiteral("  accepted=%1 loaded=%2 created=%3 changes=%4 cursor=%5 "
                                 "pending=%6 series=%7/%8 mode=%9")
                      .arg(p.acceptedCount)
                      .arg(p.loadedCount)
                      .arg(p.createdCount)
                      .arg(p.changes)
                      .arg(p.cursor)
                      .arg(p.pending)
                      .arg(p.seriesPos)
                      .arg(p.seriesEnd)
                      .arg(p.buildMode));
    QStringList marked;
    for (int k = 1; k <= p.allocatedThumbs(); ++k)
        if (p.thumb(k).selected)
            marked << QString::number(k);
    const SlideTimer& timer = program_->foto().slideTimer();
    desktop_.note(QStringLiteral("  slideshow running=%1 interval=%2")
                      .arg(timer.isActive())
                      .arg(timer.interval()));
    desktop_.note(QStringLiteral("  current item=%1 picture=%2 marked=%3 path=\"%4\"")
                      .arg(p.currentItem)
                      .arg(p.currentPicture)
                      .arg(marked.join(QLatin1Char(',')), p.currentPicturePath));
    for (const QString& s : p.shownLines())
        desktop_.note(QStringLiteral("  shown ") + s);
    for (const QString& s : p.source)
        desktop_.note(QStringLiteral("  source ") + s);
}

bool ScenarioRunner::dumpControl(const QString& name, QString* error) {
    QMenu* owner = nullptr;
    if (QAction* a = findAction(name, &owner)) {
        desktop_.note(QStringLiteral("CONTROL %1 text=\"%2\" visible=%3 checked=%4")
                          .arg(name, a->text())
                          .arg(a->isVisible())
                          .arg(a->isChecked()));
        return true;
    }
    QWidget* w = findWidget(name);
    if (!w) {
        *error = QStringLiteral("no control %1").arg(name);
        return false;
    }
    QString text;
    if (auto* l = qobject_cast<QLabel*>(w))
        text = l->text();
    else if (auto* c = qobject_cast<QComboBox*>(w))
        text = c->currentText();
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        text = e->text();
    else if (w->isWindow())
        text = w->windowTitle();
    const QPalette p = w->palette();
    const QRect g = placeInWindow(w);
    desktop_.note(QStringLiteral("CONTROL %1 text=\"%2\" visible=%3 background=%4 font=%5 "
                                 "hint=\"%6\" geometry=%7,%8,%9,%10 clipped=%11")
                      .arg(name, text)
                      .arg(w->isVisible())
                      .arg(describeColour(p.color(w->backgroundRole())),
                           describeColour(p.color(w->foregroundRole())), w->toolTip())
                      .arg(g.x())
                      .arg(g.y())
                      .arg(g.width())
                      .arg(g.height())
                      .arg(isClipped(w) ? 1 : 0));
    if (auto* c = qobject_cast<QComboBox*>(w))
        for (int i = 0; i < c->count(); ++i)
            desktop_.note(QStringLiteral("  item %1%2")
                              .arg(c->itemText(i),
                                   i == c->currentIndex() ? QStringLiteral(" *") : QString()));
    if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model())
        for (int i = 0; i < v->model()->rowCount(); ++i) {
            const QModelIndex idx = v->model()->index(i, 0);
            const bool sel = v->selectionModel() && v->selectionModel()->isSelected(idx);
            desktop_.note(QStringLiteral("  item %1%2")
                              .arg(idx.data().toString(), sel ? QStringLiteral(" *") : QString()));
        }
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

bool ScenarioRunner::quit(QString* error) {
    program_->boundary.run([this] { program_->foto().close(); });
    QCoreApplication::processEvents();
    return true;
}

} // namespace zv
