/*
 * Turns preview-menu commands into line edits and German messages. The set-operation helpers
 * gather a preview's input lines, map a menu choice to a SetOperation, strip name lines from a
 * result and word its outcome. importKeywords runs a caller-supplied LineImporter over the shown
 * lines. It writes each changed line back into the preview, its source list and its thumbnail
 * record, and collects a KeywordImportReport. keywordImportText turns that report into one
 * message, rewording known problems through problemText.
 */
#include "preview/line_commands.h"

#include "catalogue/preview_document.h"
#include "catalogue/preview_file.h"
#include "preview/preview.h"

#include <QRegularExpression>

namespace zv {

namespace {

// The line break and indent that set each further message line apart beneath the first.
const QString kIndent = QStringLiteral("\r\n   ");
// A message box is no log: beyond this many unreadable sources only their number is told.
constexpr int kProblemsShown = 10;

QString vorschau(int s) {
    return QStringLiteral("Vorschau %1").arg(s);
}

} // namespace

QStringList setInput(const PictureList& pics) {
    return pics.shownLines() + pics.kept;
}

QStringList setOperationChoices(int t) {
    return {QStringLiteral("vereinigen"), QStringLiteral("gemeinsame Bilder"),
            QStringLiteral("ohne die Bilder von %1").arg(vorschau(t))};
}

SetOperation setOperationAt(int index) {
    // Indices follow setOperationChoices: 0 union, 1 common pictures, 2 minus. Any other index,
    // including -1, falls back to Union.
    switch (index) {
    case 1:
        return SetOperation::Common;
    case 2:
        return SetOperation::Minus;
    default:
        return SetOperation::Union;
    }
}

QStringList linesForNewPreview(const QStringList& result) {
    QStringList lines;
    for (const QString& line : result) {
        const QString text = unindented(line);
        // The check uses the unindented text, but a kept line is stored with its indentation.
        if (text.isEmpty() || classifyPreviewLine(text) == PreviewLineKind::Name)
            continue;
        lines << line;
    }
    return lines;
}

QString setOperationText(SetOperation op, int s, int t) {
    switch (op) {
    case SetOperation::Union:
        return QStringLiteral("%1 vereinigt mit %2").arg(vorschau(s), vorschau(t));
    case SetOperation::Common:
        return QStringLiteral("Gemeinsame Bilder von %1 und %2").arg(vorschau(s), vorschau(t));
    case SetOperation::Minus:
        break;
    }
    // The Minus wording is returned after the switch, so this return also covers any value outside
    // the three cases.
    return QStringLiteral("%1 ohne die Bilder von %2").arg(vorschau(s), vorschau(t));
}

QString setResultText(SetOperation op, int s, int t, int target, const PreviewSetResult& r) {
    const QString what = setOperationText(op, s, t);
    QString text = QStringLiteral("%1: %2 Bild(er) in %3 (%4 aus %5, %6 aus %7)")
                       .arg(what)
                       .arg(r.pictures)
                       .arg(vorschau(target))
                       .arg(r.fromS)
                       .arg(vorschau(s))
                       .arg(r.fromT)
                       .arg(vorschau(t));
    // The merge and duplicate lines appear only for counts above zero; the note that the target is
    // unnamed is always added.
    if (r.keysMerged > 0)
        text += kIndent +
                QStringLiteral("%1 Zeile(n) mit den Schlüsseln beider Zeilen desselben Bildes")
                    .arg(r.keysMerged);
    if (r.duplicates > 0)
        text += kIndent + QStringLiteral("%1 doppelte Zeile(n) zusammengefasst").arg(r.duplicates);
    text += kIndent + QStringLiteral("%1 hat noch keinen Namen; gespeichert wird sie beim "
                                     "Abspeichern")
                          .arg(vorschau(target));
    return text;
}

KeywordImportReport importKeywords(Preview& preview, const LineImporter& import) {
    KeywordImportReport r;
    for (int i = 0; i < preview.shownCount(); ++i) {
        const QString line = preview.shownAt(i);
        // Only lines starting with "path=" once unindented are given to the importer.
        if (!unindented(line).startsWith(QLatin1String("path=")))
            continue;
        QStringList problems;
        const keywords::LineImport li = import(line, &problems);
        // Problems are collected before the unchanged check, so unreadable sources are reported
        // even for lines left as they were.
        r.problems << problems;
        if (!li.changed() || li.line == line)
            continue;
        // A mapped keyword is told where it was taken (or dropped as blank) now, not on every
        // later run that meets it again in a line that holds it already.
        for (const keywords::Mapping& m : li.mappings)
            if ((m.to.isEmpty() || li.keysAdded.contains(m.to)) && !r.mappings.contains(m))
                r.mappings << m;
        preview.replaceLine(i, li.line);
        // The source list and the thumbnail records hold the line too: a later refresh or a
        // delete by thumbnail looks for it there.
        const int inSource = i < preview.source.size() && preview.source[i] == line
                                 ? i
                                 : int(preview.source.indexOf(line));
        if (inSource >= 0)
            preview.source[inSource] = li.line;
        // Thumbnail records are 1-based, so line i belongs to thumb(i + 1), and it is rewritten
        // only while it still holds the old line.
        if (i + 1 <= preview.allocatedThumbs() && preview.thumb(i + 1).regString == line)
            preview.thumb(i + 1).regString = li.line;
        ++preview.changes;
        ++r.lines;
        r.keysAdded += int(li.keysAdded.size());
        // Keys are listed once each, ignoring case, while keysAdded counts every addition on every
        // line.
        for (const QString& key : li.keysAdded)
            if (!r.keys.contains(key, Qt::CaseInsensitive))
                r.keys << key;
        r.levels += li.levelSet ? 1 : 0;
        r.dates += li.dateSet ? 1 : 0;
    }
    return r;
}

QString problemText(const QString& problem) {
    struct Wording {
        const char* pattern; // the reason at the end, after the file and ": "
        const char* german;
    };
    static const Wording wordings[] = {
        {": cannot be examined$", ": nicht prüfbar"},
        {": is a link, not read$", ": ist eine Verknüpfung, nicht gelesen"},
        {": is no plain file, not read$", ": ist keine gewöhnliche Datei, nicht gelesen"},
        {": larger than (\\d+) bytes, not read$", ": größer als \\1 Bytes, nicht gelesen"},
        {": (its XMP )?declares a DTD, not read$", ": XMP mit DTD, nicht gelesen"},
        {": not readable as XMP( \\(.*\\))?$", ": kein lesbares XMP"},
        {": metadata not readable \\((.*)\\)$", ": Metadaten nicht lesbar (\\1)"},
        {": cannot be read: (.*)$", ": nicht lesbar (\\1)"},
    };
    for (const Wording& w : wordings) {
        // Patterns are tried in order, and the first that matches rewrites the reason; capture
        // groups carry numbers and inner messages across. For example, "x.jpg: larger than 500
        // bytes, not read" becomes "x.jpg: größer als 500 Bytes, nicht gelesen".
        const QRegularExpression re(QString::fromUtf8(w.pattern));
        if (re.match(problem).hasMatch())
            return QString(problem).replace(re, QString::fromUtf8(w.german));
    }
    return problem;
}

QString keywordImportText(int s, const KeywordImportReport& r) {
    QString text;
    // With no changed line the message says nothing new was found, yet mappings and problems are
    // still appended below it.
    if (r.lines == 0) {
        text = QStringLiteral("%1: keine neuen Schlüssel, Level oder Daten in XMP gefunden")
                   .arg(vorschau(s));
    } else {
        QStringList what{QStringLiteral("%1 Schlüssel hinzugefügt").arg(r.keysAdded)};
        if (r.levels > 0)
            what << QStringLiteral("Level in %1 Zeile(n) gesetzt").arg(r.levels);
        if (r.dates > 0)
            what << QStringLiteral("Datum in %1 Zeile(n) gesetzt").arg(r.dates);
        text = QStringLiteral("%1: Schlüssel aus XMP übernommen").arg(vorschau(s)) + kIndent +
               QStringLiteral("%1 Zeile(n) geändert: ").arg(r.lines) +
               what.join(QStringLiteral(", "));
    }
    for (const keywords::Mapping& m : r.mappings)
        text +=
            kIndent +
            (m.to.isEmpty()
                 ? QStringLiteral("Schlüsselwort \"%1\" ist leer, nicht übernommen").arg(m.from)
                 : QStringLiteral("Schlüsselwort \"%1\" übernommen als \"%2\"").arg(m.from, m.to));
    if (!r.problems.isEmpty()) {
        text += kIndent + QStringLiteral("Nicht lesbar, die Zeile des Bildes bleibt, wie sie ist:");
        // With 13 problems, the first 10 are listed, followed by "… und 3 weitere".
        for (int i = 0; i < std::min(int(r.problems.size()), kProblemsShown); ++i)
            text += kIndent + problemText(r.problems[i]);
        if (r.problems.size() > kProblemsShown)
            text += kIndent +
                    QStringLiteral("… und %1 weitere").arg(r.problems.size() - kProblemsShown);
    }
    // The note that only the preview will change is added only when some line changed.
    if (r.lines > 0)
        text += kIndent + QStringLiteral("Bilder und XMP-Dateien bleiben unberührt; die Vorschau "
                                         "wird erst beim Abspeichern geschrieben");
    return text;
}

} // namespace zv
