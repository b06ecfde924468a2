/*
 * Reads and writes the line format of .frg preview files and derives the admin directory and file
 * name of a preview. classifyPreviewLine is the one rule used both by readPreviewLines and by
 * PreviewDocument, so a line is taken the same way when read and when composed again.
 */
#include "catalogue/preview_file.h"

#include "catalogue/preview_document.h"

#include <QSet>

namespace zv {

namespace {

const QString kNameMarker = QStringLiteral("#name ");

} // namespace

PreviewLineKind classifyPreviewLine(const QString& line) {
    // The path= check comes first, so a picture whose path holds the marker is not a name line.
    // Elsewhere the marker may stand mid-line, as in "old #name Trip".
    if (!line.startsWith(QLatin1String("path=")) && line.contains(kNameMarker))
        return PreviewLineKind::Name;
    return line.size() > 3 ? PreviewLineKind::Registration : PreviewLineKind::Ignored;
}

void readPreviewLines(const QStringList& fileLines, const QString& filePath, QString& name,
                      QStringList& sourceList) {
    if (fileLines.isEmpty())
        return;
    // Set before the loop, so any name line overrides the path and the last of several wins.
    name = filePath;
    // A set keeps the duplicate check cheap for catalogues of many thousand lines.
    QSet<QString> known;
    known.reserve(sourceList.size() + fileLines.size());
    for (const QString& line : sourceList)
        known.insert(line);
    for (const QString& raw : fileLines) {
        const QString line = unindented(raw);
        switch (classifyPreviewLine(line)) {
        case PreviewLineKind::Name:
            // Everything after the first marker: "x #name Trip 2" gives "Trip 2".
            name = line.mid(line.indexOf(kNameMarker) + kNameMarker.size());
            break;
        case PreviewLineKind::Registration:
            if (!known.contains(line)) {
                known.insert(line);
                sourceList.append(line);
            }
            break;
        case PreviewLineKind::Ignored:
            break;
        }
    }
}

QStringList composePreviewLines(const QString& name, const QStringList& regLines) {
    QString oneLineName = name;
    oneLineName.replace(QLatin1Char('\r'), QLatin1Char(' '));
    oneLineName.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QStringList lines;
    lines.reserve(regLines.size() + 2);
    lines.append(kNameMarker + oneLineName);
    lines.append(regLines);
    lines.append(QString());
    return lines;
}

QString adminDirFromPreviewPath(const QString& filePath) {
    const qsizetype lastBackslash = filePath.lastIndexOf(QLatin1Char('\\'));
    if (lastBackslash < 0)
        return {};
    const QString dir = filePath.left(lastBackslash);
    const QString admin = QStringLiteral("\\admin\\");
    const qsizetype at = dir.indexOf(admin);
    return at < 0 ? QString() : dir.left(at + admin.size());
}

QString withFrgExtension(const QString& name) {
    // A name that carries ".frg" anywhere (urlaub.frg, urlaub.frg.alt) is taken as the user typed
    // it; only the letter case is not held against it.
    if (name.contains(QLatin1String(".frg"), Qt::CaseInsensitive))
        return name;
    return name + QStringLiteral(".frg");
}

} // namespace zv
