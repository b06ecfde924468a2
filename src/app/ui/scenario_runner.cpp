/*
 * Reads a scenario file and runs each line as one step against a Program built on the runner's own
 * scripted desktop and drive map. run echoes the step and dispatches it through step. It then
 * collects the desktop's failures and prints the transcript lines added since the last flush; the
 * first failing step ends the run with 1. Setup steps such as drive, file, mkdir and picture work
 * before start, and drive works only then. Steps that drive windows need a started program.
 * Because the program is created as scripted, tick and idle advance its aux cycle by hand.
 */
#include "app/ui/scenario_runner.h"

#include "app/ui/program.h"
#include "app/ui/tfoto.h"
#include "app/ui/zapplication.h"
#include "platform/text_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>
#include <QTextStream>
#include <iostream>

namespace zv {

namespace {

// Upper bound on the ticks idle waits before it reports the program as still busy.
constexpr int kIdleLimit = 100000;

void out(const QString& line) {
    std::cout << line.toStdString() << std::endl;
}

// Given to the scripted desktop to describe a menu: one "objectName | text" entry for each visible
// action that is not a separator.
QStringList describeMenu(QMenu* menu) {
    QStringList items;
    for (QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator())
            items << a->objectName() + QStringLiteral(" | ") + a->text();
    return items;
}

// The rest of a step line as it stands; surrounding double quotes are dropped.
QString unquoted(const QString& rest) {
    // "\"a b\"" becomes a b, while a lone quote, being shorter than two characters, is kept as it
    // stands.
    if (rest.size() >= 2 && rest.startsWith(QLatin1Char('"')) && rest.endsWith(QLatin1Char('"')))
        return rest.mid(1, rest.size() - 2);
    return rest;
}

} // namespace

// Quotes switch quoting on and off and are not kept. Words are cut on blanks outside quotes, so
// ab"c d"e gives the single word abc de. Because a quote counts as content, answer text "" gives
// three words, the last one empty.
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
    // The last word has no blank after it and is added here.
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
    // The destructor body runs before program_ is destroyed, so the application stops pointing at
    // the program's boundary before that boundary goes away.
    if (auto* app = dynamic_cast<ZApplication*>(QCoreApplication::instance()))
        app->setBoundary(nullptr);
}

QString ScenarioRunner::hostPath(const QString& path) const {
    // absoluteFilePath leaves an absolute path as it is, and cleanPath resolves "..": with base
    // /s, "../x" gives /x.
    return QDir::cleanPath(base_.absoluteFilePath(path));
}

void ScenarioRunner::flush() {
    const QStringList& t = desktop_.transcript();
    // printed_ remembers how far the transcript has been printed, so each line is printed once.
    for (; printed_ < t.size(); ++printed_)
        out(t[printed_]);
}

bool ScenarioRunner::checkFailures(QString* error) {
    const QStringList failures = desktop_.failures();
    if (failures.isEmpty())
        return true;
    *error = failures.join(QStringLiteral("; "));
    // Cleared so that the same failures are not reported again at the next step.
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
        // rest is everything after the first blank, trimmed, with quotes and inner spacing kept.
        // For expect "a  b" it is "\"a  b\"", which unquoted turns into a  b with both spaces,
        // whereas the words would lose the quoting.
        const int cut = line.indexOf(QRegularExpression(QStringLiteral("\\s")));
        const QString rest = cut < 0 ? QString() : line.mid(cut).trimmed();
        QString error;
        bool ok = true;
        // A trimmed, non-empty line always yields at least one word, so words[0] exists. After the
        // program has ended, only expect, expect-file, expect-missing and dump may run.
        if (program_ && program_->state.terminated && words[0] != QLatin1String("expect") &&
            words[0] != QLatin1String("expect-file") &&
            words[0] != QLatin1String("expect-missing") && words[0] != QLatin1String("dump")) {
            ok = false;
            error = QStringLiteral("the program has ended");
        } else {
            ok = step(words, rest, &error);
        }
        ok = checkFailures(ok ? &error : &error) && ok;
        // The transcript is printed before any FAIL line, so the output leading up to a failure
        // stays visible.
        flush();
        if (!ok) {
            // The number is one-based and counts every line of the file, including blank lines and
            // comments.
            out(QStringLiteral("FAIL line %1: %2: %3").arg(n + 1).arg(line, error));
            return 1;
        }
    }
    // Answers that were queued but never used fail the run even when every step passed.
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
    // n counts the command word as well: need(3) asks for two arguments.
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
        // The host directory is created first, and the drive letter is the first character of the
        // word.
        QDir().mkpath(hostPath(w[2]));
        drives_.map(w[1][0], hostPath(w[2]));
        return true;
    }
    if (cmd == QLatin1String("start"))
        return need(2) && startProgram(w[1], error);
    if (cmd == QLatin1String("answer")) {
        if (!need(2))
            return false;
        // text, file and choice all queue the same reply; without a value, value(2) queues an
        // empty string.
        if (w[1] == QLatin1String("text") || w[1] == QLatin1String("file") ||
            w[1] == QLatin1String("choice")) {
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
        // The path is the first word of rest, and the content is the other words joined by single
        // blanks, so runs of blanks outside quotes collapse to one.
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
        // A file is tried first; rmdir then removes the path only if it is an empty directory.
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
        // On the line of the previous match, the search starts at the column after that match, so
        // the matched text itself is not counted again.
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
    // Every step below needs a started program.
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
    if (cmd == QLatin1String("shortcut"))
        return need(3) && shortcut(w[1], w[2], error);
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
            // Any dump other than dump slot N names its control in the third word, and the second
            // word is not looked at.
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
    if (cmd == QLatin1String("close"))
        return need(2) && closeWindow(w[1], error);
    *error = QStringLiteral("unknown step");
    return false;
}

bool ScenarioRunner::startProgram(const QString& dir, QString* error) {
    if (program_) {
        *error = QStringLiteral("already started");
        return false;
    }
    const QString host = hostPath(dir);
    // The start directory is created if missing, but it must still lie on a mapped drive.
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
    // Start-up may leave initialisation pending. Up to 100 ticks finish it, stopping early on
    // termination or on a failure.
    for (int i = 0; ok && i < 100 && program_->state.initPending && !program_->state.terminated;
         ++i)
        ok = tick(1, error);
    QCoreApplication::processEvents();
    return ok;
}

bool ScenarioRunner::tick(int n, QString* error) {
    // The loop stops early once the program has ended. A failure seen after any tick ends the
    // loop, and checkFailures returns false and clears the failures.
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
        // The condition i > 0 forces at least one tick, even when the program already looks idle.
        if (!program_->foto().hasPendingWork() && program_->foto().auxCycle().phase() == 0 && i > 0)
            return true;
        if (!tick(1, error))
            return false;
    }
    *error = QStringLiteral("still busy after %1 ticks").arg(kIdleLimit);
    return false;
}

bool ScenarioRunner::quit(QString* error) {
    // The step succeeds whether or not closing ends the program; later steps see that through
    // state.terminated.
    program_->boundary.run([this] { program_->foto().close(); });
    QCoreApplication::processEvents();
    return true;
}

} // namespace zv
