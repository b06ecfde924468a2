#pragma once

#include <QString>
#include <QStringList>

namespace zv {

// A preview file (.frg) holds a named selection of pictures:
//   #name <name>
//   <one registration string per line>
//   <one empty line>
// The text writer adds the CR LF line ends; these functions deal in lines.

enum class PreviewLineKind { Name, Registration, Ignored };
// How the reader takes a line (leading blanks and tabs already removed): a "#name " line, a
// registration string (longer than 3 characters), or a short line that is passed over. A line
// starting with "path=" is always a registration string, even if its path contains "#name ".
PreviewLineKind classifyPreviewLine(const QString& line);

// Reads the lines of one preview file into name and sourceList. Empty file: nothing changes.
// Otherwise name falls back to filePath unless a "#name " line names the file (the last one
// wins). Registration strings longer than 3 characters are appended to sourceList unless it
// already holds the same line; sourceList is not cleared, so several files can accumulate.
// Leading blanks and tabs of a line are not part of it.
void readPreviewLines(const QStringList& fileLines, const QString& filePath, QString& name,
                      QStringList& sourceList);

// Lines of a preview file. Line breaks in the name become blanks so it stays on its line.
QStringList composePreviewLines(const QString& name, const QStringList& regLines);

// The admin directory (with trailing backslash) a preview file lies below, e.g.
// x:\foto\admin\frg\u.frg -> x:\foto\admin\ ; empty when its directory is not below one.
QString adminDirFromPreviewPath(const QString& filePath);

// Appends ".frg" unless the name already contains it (in any case).
QString withFrgExtension(const QString& name);

} // namespace zv
