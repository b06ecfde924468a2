/*
 * Wraps the desktop's modal dialogs so that the shared busy flag is set while each dialog is open
 * and then put back to its earlier value, so a dialog opened while already busy leaves busy set.
 * reportError is the single error path: strToIntChecked and wexec report through it, and it alone
 * changes confirmErrors and stopFlag. splitPath is a plain string split that touches no shared
 * state.
 */
#include "session/messages.h"

#include "platform/command_line.h"
#include "platform/logical_path.h"

namespace zv {

namespace {
// Checked against the length of the quoted command line, so any quoting added to the arguments
// counts toward the limit.
constexpr int kCommandLineLimit = 254;
// Puts the text on its own indented line below the procedure name, as "wexec:", a line end, three
// blanks, then the text.
const QString kIndent = QStringLiteral("\r\n   ");
} // namespace

void Messages::reportError(const QString& procName, const QString& text, bool stoppable) {
    const QString message =
        procName.isEmpty() ? text : procName + QLatin1Char(':') + kIndent + text;
    // The beep comes before the confirmErrors test, so a silenced error still sounds.
    desktop_.beep();
    // Once confirmation is off, a non-stoppable error only beeps; a stoppable one is still shown
    // so that it can set the stop flag.
    if (!state_.confirmErrors && !stoppable)
        return;
    const bool wasBusy = state_.busy;
    state_.busy = true;
    if (stoppable) {
        const Button b = desktop_.messageBox(MsgType::Error, message, {Button::Ok, Button::Cancel});
        // Every stoppable report sets stopFlag anew: Ok clears a stop request left from before,
        // and Cancel sets it.
        state_.stopFlag = (b == Button::Cancel);
    } else {
        desktop_.messageBox(MsgType::Error, message, {Button::Ok});
        const Button again =
            desktop_.messageBox(MsgType::Error, QStringLiteral("Fehler weiter bestaetigen?"),
                                {Button::Yes, Button::No});
        // Any answer but Yes turns off the boxes for later non-stoppable errors.
        state_.confirmErrors = (again == Button::Yes);
    }
    state_.busy = wasBusy;
}

Button Messages::ask(MsgType type, const QString& text, const Buttons& buttons) {
    const bool wasBusy = state_.busy;
    state_.busy = true;
    const Button b = desktop_.messageBox(type, text, buttons);
    state_.busy = wasBusy;
    return b;
}

std::optional<QString> Messages::input(const QString& caption, const QString& prompt,
                                       const QString& initial) {
    const bool wasBusy = state_.busy;
    state_.busy = true;
    auto answer = desktop_.inputBox(caption, prompt, initial);
    state_.busy = wasBusy;
    return answer;
}

std::optional<int> Messages::choose(const QString& caption, const QString& prompt,
                                    const QStringList& items) {
    const bool wasBusy = state_.busy;
    state_.busy = true;
    auto answer = desktop_.chooseItem(caption, prompt, items);
    state_.busy = wasBusy;
    return answer;
}

int Messages::strToIntChecked(const QString& text) {
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    if (ok)
        return v;
    // Empty or non-numeric text lands here, and so does a number outside the int range.
    reportError(QString(),
                QStringLiteral("Wandlung von \"%1\" nach Integer nicht möglich").arg(text));
    return -1;
}

bool Messages::wexec(const QStringList& command, const QStringList& paths, bool show) {
    // An empty command gives an empty program, which makes startable false below.
    const QString program = command.value(0);
    const QStringList arguments = command.mid(1) + paths;
    const QString commandLine = displayCommandLine(program, arguments);
    const qsizetype length = quotedCommandLine(program, arguments).size();
    // The check comes before any start, so an over-long line starts nothing and is not passed to
    // reportError.
    if (length > kCommandLineLimit)
        throw RangeError(QStringLiteral("wexec: command line of %1 characters").arg(length));
    // A missing program or any relative path skips the start and leads to the "not executable"
    // report with the displayed line.
    bool startable = !program.isEmpty();
    for (const QString& path : paths)
        startable = startable && lpath::isAbsolute(path);
    const StartResult r =
        startable ? desktop_.startProgram(program, arguments, show) : StartResult{false, 0};
    if (r.started)
        return true;
    // Codes 1 to 31 are reported by number; 0, which includes the case where nothing was started,
    // and all other codes get the displayed command line.
    if (r.errorCode > 0 && r.errorCode < 32)
        reportError(QStringLiteral("wexec"), QStringLiteral("Winexec Error %1").arg(r.errorCode));
    else
        reportError(QStringLiteral("wexec"),
                    QStringLiteral("Winexec-Kommando \"%1\" nicht ausführbar").arg(commandLine));
    return false;
}

bool splitPath(const QString& path, QString& name, QString& dir) {
    const int p = path.lastIndexOf(QLatin1Char('\\'));
    // p > 1 in 1-based terms: the backslash is not the first character.
    if (p < 1 || p + 1 >= path.size())
        return false;
    dir = path.left(p);
    name = path.mid(p + 1);
    return true;
}

} // namespace zv
