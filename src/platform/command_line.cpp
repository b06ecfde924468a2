/*
 * Turns configured editor values into a program and its arguments, and joins a program start back
 * into one line, either as given for display or quoted for counting a command line's length.
 */
#include "platform/command_line.h"

namespace zv {

QStringList splitCommandLine(const QString& commandLine) {
    QStringList args;
    QString current;
    bool quoted = false;
    // any records that a word has begun, so `a "" b` yields three arguments, the middle one empty,
    // while runs of blanks yield nothing.
    bool any = false;
    for (QChar c : commandLine) {
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            any = true;
        } else if (c == QLatin1Char(' ') && !quoted) {
            if (any)
                args << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        args << current;
    return args;
}

QStringList configuredCommand(const QString& value,
                              const std::function<bool(const QString&)>& exists) {
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return {};
    // The whole value is tried first, so an unquoted program path that contains blanks still
    // works.
    if (exists(trimmed))
        return {trimmed};
    const QStringList parts = splitCommandLine(trimmed);
    if (!parts.isEmpty() && exists(parts.first()))
        return parts;
    return {};
}

QString displayCommandLine(const QString& program, const QStringList& arguments) {
    QStringList all{program};
    all += arguments;
    return all.join(QLatin1Char(' '));
}

QString quotedCommandLine(const QString& program, const QStringList& arguments) {
    QStringList all{program};
    all += arguments;
    // Example: C:/Program Files/x.exe and an empty argument are wrapped in double quotes, while
    // plain words stay as they are.
    for (QString& a : all)
        if (a.isEmpty() || a.contains(QLatin1Char(' ')) || a.contains(QLatin1Char('\t')))
            a = QLatin1Char('"') + a + QLatin1Char('"');
    return all.join(QLatin1Char(' '));
}

} // namespace zv
