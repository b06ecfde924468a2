#pragma once

#include "platform/desktop.h"
#include "session/app_state.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zv {

// The one message routine and the small shared conversions and program start.
class Messages {
public:
    Messages(AppState& state, Desktop& desktop)
        : state_(state)
        , desktop_(desktop) {}

    // Shows procName and text; lets the user silence further non-stoppable messages; a
    // stoppable message offers Abbrechen, which sets the stop flag.
    void reportError(const QString& procName, const QString& text, bool stoppable = false);

    // A modal question with busy set for its duration.
    Button ask(MsgType type, const QString& text, const Buttons& buttons);
    // An input box with busy set for its duration; nothing when it was cancelled.
    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& initial);

    // A choice among items with busy set for its duration; the chosen index, nothing when it
    // was cancelled.
    std::optional<int> choose(const QString& caption, const QString& prompt,
                              const QStringList& items);

    // The decimal value of text, or -1 after reporting a text that is not a number.
    int strToIntChecked(const QString& text);

    // Starts `command` (a program and the fixed arguments its configuration gives it) with
    // each of `paths` as one more argument, without waiting. A path must be an absolute
    // logical path, so that no file name can pass for an option. The line as a person reads
    // it (all elements joined by blanks) has at most 254 characters; a longer one raises the
    // range error. Failures are reported; returns whether the program started.
    bool wexec(const QStringList& command, const QStringList& paths, bool show);

private:
    AppState& state_;
    Desktop& desktop_;
};

// Splits c:\a\b.jpg into dir c:\a and name b.jpg. False (and both unchanged) when there is no
// backslash after the first character or nothing follows the last one.
bool splitPath(const QString& path, QString& name, QString& dir);

} // namespace zv
