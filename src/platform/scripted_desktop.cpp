/*
 * Stands in for the desktop in tests: each dialog call first writes a header line with its
 * arguments to the transcript, then answers automatically, from the front of the answer queue, or
 * with a fallback after recording a failure. Automatic answers apply only while auto-answer is on
 * and the queue is empty, so queued answers always come first. An answer taken from the queue is
 * consumed even when it does not fit the dialog, so one wrong answer shifts every later dialog's
 * answer by one. Popups, beeps, program starts and help requests are only logged; no window or
 * process is touched.
 */
#include "platform/scripted_desktop.h"

#include "platform/text_file.h"

namespace zv {

namespace {
// Wraps the text in double quotes as it stands, so an empty caption or file name still shows in
// the transcript as "".
QString quoted(const QString& s) {
    return QLatin1Char('"') + s + QLatin1Char('"');
}
} // namespace

// Pops the oldest queued answer; an empty queue gives nullopt, which every dialog treats as no
// fitting answer.
std::optional<ScriptedDesktop::Answer> ScriptedDesktop::take() {
    if (answers_.empty())
        return std::nullopt;
    Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

// The message goes into the transcript one entry per line, each behind "  | ", so a text with CR
// LF ends stays readable.
void ScriptedDesktop::addText(const QString& text) {
    for (const QString& line : text::splitLines(text))
        transcript_ << QStringLiteral("  | ") + line;
}

// The failure goes both into the list a test checks and inline into the transcript, so it shows
// where in the run it happened.
void ScriptedDesktop::fail(const QString& what) {
    failures_ << what;
    transcript_ << QStringLiteral("  !! ") + what;
}

Button ScriptedDesktop::messageBox(MsgType type, const QString& text, const Buttons& buttons) {
    QStringList names;
    for (Button b : buttons)
        names << buttonName(b);
    transcript_ << QStringLiteral("MESSAGE %1 [%2]").arg(msgCaption(type), names.join(u'|'));
    addText(text);
    if (autoAnswer()) {
        // With [Yes|No|Cancel] this picks Yes; with [No|Cancel] it picks No, the first; an empty
        // button list gives None.
        const Button b = buttons.contains(Button::Ok)    ? Button::Ok
                         : buttons.contains(Button::Yes) ? Button::Yes
                                                         : buttons.value(0, Button::None);
        transcript_ << QStringLiteral("  -> auto ") + buttonName(b);
        return b;
    }
    const auto answer = take();
    const Button* b = answer ? std::get_if<Button>(&*answer) : nullptr;
    // A Button answer that is not among this box's buttons, or a text or Cancel answer, counts as
    // no fitting answer.
    if (b && buttons.contains(*b)) {
        transcript_ << QStringLiteral("  -> ") + buttonName(*b);
        return *b;
    }
    fail(QStringLiteral("no fitting answer for message box: %1").arg(text.simplified()));
    // The reverse order of the automatic choice: with [Yes|No|Cancel] the fallback is Cancel, with
    // [Ok|No] it is No.
    const Button fallback = buttons.contains(Button::Cancel) ? Button::Cancel
                            : buttons.contains(Button::No)   ? Button::No
                                                             : buttons.value(0, Button::None);
    transcript_ << QStringLiteral("  -> ") + buttonName(fallback);
    return fallback;
}

std::optional<QString> ScriptedDesktop::inputBox(const QString& caption, const QString& prompt,
                                                 const QString& initial) {
    transcript_ << QStringLiteral("INPUT %1 %2 initial=%3")
                       .arg(quoted(caption), quoted(prompt), quoted(initial));
    if (autoAnswer()) {
        transcript_ << QStringLiteral("  -> auto ") + quoted(initial);
        return initial;
    }
    const auto answer = take();
    if (answer && std::holds_alternative<QString>(*answer)) {
        const QString t = std::get<QString>(*answer);
        transcript_ << QStringLiteral("  -> ") + quoted(t);
        return t;
    }
    if (answer && std::holds_alternative<Cancel>(*answer)) {
        transcript_ << QStringLiteral("  -> cancel");
        return std::nullopt;
    }
    fail(QStringLiteral("no text answer for input box: %1 / %2").arg(caption, prompt));
    transcript_ << QStringLiteral("  -> cancel");
    return std::nullopt;
}

std::optional<int> ScriptedDesktop::chooseItem(const QString& caption, const QString& prompt,
                                               const QStringList& items) {
    transcript_ << QStringLiteral("CHOICE %1 %2").arg(quoted(caption), quoted(prompt));
    for (const QString& item : items)
        transcript_ << QStringLiteral("  * ") + item;
    // With an empty item list the automatic answer does not apply; the queue is empty then, so the
    // call ends in the failure path.
    if (autoAnswer() && !items.isEmpty()) {
        transcript_ << QStringLiteral("  -> auto ") + quoted(items.first());
        return 0;
    }
    const auto answer = take();
    if (answer && std::holds_alternative<QString>(*answer)) {
        const QString t = std::get<QString>(*answer);
        // A text that matches no item is not taken as a cancel but reaches the failure below; with
        // duplicate items the first index is returned.
        const int i = items.indexOf(t);
        if (i >= 0) {
            transcript_ << QStringLiteral("  -> ") + quoted(t);
            return i;
        }
    }
    if (answer && std::holds_alternative<Cancel>(*answer)) {
        transcript_ << QStringLiteral("  -> cancel");
        return std::nullopt;
    }
    fail(QStringLiteral("no fitting answer for choice: %1 / %2").arg(caption, prompt));
    transcript_ << QStringLiteral("  -> cancel");
    return std::nullopt;
}

std::optional<QString> ScriptedDesktop::fileDialog(const char* kind,
                                                   const FileDialogRequest& request) {
    transcript_ << QStringLiteral("%1 %2 filter=%3 dir=%4 file=%5")
                       .arg(QLatin1String(kind), quoted(request.title), quoted(request.filter),
                            quoted(request.initialDir), quoted(request.fileName));
    if (autoAnswer()) {
        transcript_ << QStringLiteral("  -> auto ") + quoted(request.fileName);
        return request.fileName;
    }
    const auto answer = take();
    if (answer && std::holds_alternative<QString>(*answer)) {
        const QString t = std::get<QString>(*answer);
        transcript_ << QStringLiteral("  -> ") + quoted(t);
        return t;
    }
    if (answer && std::holds_alternative<Cancel>(*answer)) {
        transcript_ << QStringLiteral("  -> cancel");
        return std::nullopt;
    }
    fail(QStringLiteral("no file answer for dialog: %1").arg(request.title));
    transcript_ << QStringLiteral("  -> cancel");
    return std::nullopt;
}

std::optional<QString> ScriptedDesktop::openFileDialog(const FileDialogRequest& request) {
    return fileDialog("OPEN", request);
}

std::optional<QString> ScriptedDesktop::saveFileDialog(const FileDialogRequest& request) {
    return fileDialog("SAVE", request);
}

// Only records the menu and its position; the menu is never shown or run, and lastPopup() hands it
// back.
void ScriptedDesktop::popupMenu(QMenu* menu, const QPoint& screenPos) {
    lastPopup_ = menu;
    transcript_ << QStringLiteral("POPUP at %1,%2").arg(screenPos.x()).arg(screenPos.y());
    if (describeMenu)
        for (const QString& item : describeMenu(menu))
            transcript_ << QStringLiteral("  ") + item;
}

void ScriptedDesktop::beep() {
    transcript_ << QStringLiteral("BEEP");
}

StartResult ScriptedDesktop::startProgram(const QString& program, const QStringList& arguments,
                                          bool show) {
    // One pair of brackets per argument, so a scenario sees exactly what the process gets.
    QString line = QStringLiteral("START %1 %2").arg(show ? "shown" : "hidden", program);
    for (const QString& arg : arguments)
        line += QStringLiteral(" [%1]").arg(arg);
    transcript_ << line;
    // No process is started; the result is whatever setStartResult stored.
    return startResult_;
}

bool ScriptedDesktop::openHelp(const QString& logicalPath) {
    transcript_ << QStringLiteral("HELP ") + logicalPath;
    return true;
}

} // namespace zv
