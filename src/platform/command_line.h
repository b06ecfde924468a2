#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace zv {

// Splits a configured command into program and fixed arguments: blanks separate, double
// quotes group (and are dropped), backslashes are ordinary characters. Only for the editor
// values of the configuration, split once when they are read; the files handed to a program
// are never part of a line that is split.
QStringList splitCommandLine(const QString& commandLine);

// The program and fixed arguments of a configured editor value. The whole value names the
// program when such a file exists (a path may contain blanks); otherwise its first word must
// exist. Empty when neither does.
QStringList configuredCommand(const QString& value,
                              const std::function<bool(const QString&)>& exists);

// The one line a person reads for a program start (messages, length limit): the elements
// joined by blanks, exactly as given.
QString displayCommandLine(const QString& program, const QStringList& arguments);
// The line as a Windows command line holds it, which is what its length limit counts: an
// element with a blank (or an empty one) stands in double quotes, as the user writes a
// program path with blanks in zentro.ini.
QString quotedCommandLine(const QString& program, const QStringList& arguments);

} // namespace zv
