/*
 * Plans a picture export as string work only, with no file access of its own. numberInitial offers
 * an answer, parseNumbering turns the reply into a Numbering, and copies names each picture's
 * target through namePrefix. batchLines turns the copies and a list of removals into cmd.exe
 * lines. It quotes each path through batchArgument, or writes a remLine in place of a command
 * whose path it cannot quote. nameRefusal and placeRefusal check a chosen name and directory on
 * their own, and freeExportName probes names through the caller's predicate.
 */
#include "fileops/export_plan.h"

#include "platform/logical_path.h"

#include <QRegularExpression>

namespace zv::exportplan {

namespace {

const QChar kQuote = QLatin1Char('"');

QString quoted(const QString& s) {
    return kQuote + s + kQuote;
}

// A path as one argument of a cmd.exe command: in double quotes, "%" doubled so no variable
// is expanded; nothing when no quoting can hold it (a double quote or a control character).
std::optional<QString> batchArgument(const QString& path) {
    // Inside double quotes, a double quote would end the quoting and a line break would end the
    // batch line, so such a path gets no argument at all.
    for (const QChar c : path)
        if (c == kQuote || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return std::nullopt;
    QString escaped = path;
    escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return quoted(escaped);
}

// A comment line that cmd.exe reads as nothing else, whatever the names in it hold.
QString remLine(const QString& what, const QString& paths) {
    QString text = paths;
    // Each double quote, control character and operator of & | < > ^ becomes "?", so "a&b" reads
    // "rem what: a?b".
    for (QChar& c : text)
        if (c == kQuote || c.unicode() < 0x20 || c.unicode() == 0x7f ||
            QStringLiteral("&|<>^").contains(c))
            c = QLatin1Char('?');
    text.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QStringLiteral("rem ") + what + QStringLiteral(": ") + text;
}

bool isBelow(const QString& path, const QString& dir) {
    if (dir.isEmpty())
        return false;
    // The added slash keeps siblings out: "/a/bc" is not below "/a/b", and "/a/b" itself is not
    // below it either.
    const QString prefix = dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
    return path.startsWith(prefix);
}

// path is dir itself or one of the directories above it.
bool isSameOrAbove(const QString& path, const QString& dir) {
    // The swapped call asks whether dir lies below path. An empty dir matches nothing, so an unset
    // place refuses nothing.
    return !dir.isEmpty() && (path == dir || isBelow(dir, path));
}

QString count(int n) {
    // Two zeros go before the count, so 12 gives "0012" and 150 gives "00150".
    return QStringLiteral("00") + QString::number(n);
}

} // namespace

QString numberCaption(int n) {
    return QStringLiteral("Präfix + Increment für ") + count(n) + QStringLiteral(" Export-Objekte");
}

QString numberPrompt(int n) {
    return QStringLiteral("Präfix exp + höchste Zahl = ") + quoted(numberInitial(n));
}

QString numberInitial(int n) {
    return QStringLiteral("exp-") + count(n) + QLatin1Char('-');
}

std::optional<Numbering> parseNumbering(const QString& answer, int n) {
    if (n < 1)
        return std::nullopt;
    // first < 1 refuses an answer without "-" (-1) or one starting with it (0, which would leave
    // an empty prefix). Text after the second "-" is ignored.
    const int first = answer.indexOf(QLatin1Char('-'));
    if (first < 1)
        return std::nullopt;
    const int second = answer.indexOf(QLatin1Char('-'), first + 1);
    if (second < 0)
        return std::nullopt;
    const QString highest = answer.mid(first + 1, second - first - 1);
    if (highest.isEmpty())
        return std::nullopt;
    // Only 0 to 9 pass, so "+12" is refused here, and toInt can then fail only on a value too
    // large for an int.
    for (const QChar c : highest)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const int h = highest.toInt(&ok);
    if (!ok)
        return std::nullopt;
    // The division rounds down: "exp-0025-" with n = 12 gives step 2, numbers 2 to 24 and width 4.
    // With n = 12 the step must be 1 to 11, so "exp-0144-" (step 12) is refused.
    const int step = h / n;
    // One picture has no second number to stay below; any step from 1 serves it.
    if (step <= 0 || (step >= n && n > 1))
        return std::nullopt;
    return Numbering{answer.left(first + 1), step, int(highest.size())};
}

QString namePrefix(const Numbering& numbering, int k) {
    // The product is taken in 64 bits, so k times step cannot overflow. The width is a minimum and
    // a longer number is not cut. Prefix "exp-", step 2, width 4 and k 3 give "exp-0006-".
    const qint64 number = qint64(k) * numbering.step;
    return numbering.prefix +
           QStringLiteral("%1").arg(number, numbering.width, 10, QLatin1Char('0')) +
           QLatin1Char('-');
}

QList<Copy> copies(const QStringList& sourcePaths, const QString& exportDir,
                   const Numbering& numbering) {
    QList<Copy> result;
    result.reserve(sourcePaths.size());
    // k starts at 1, so the first picture gets one step rather than zero. With a step of at least
    // 1 every number differs, so equal file names from two sources still get distinct targets.
    for (int k = 1; k <= sourcePaths.size(); ++k) {
        const QString& source = sourcePaths[k - 1];
        const QString name = namePrefix(numbering, k) + lpath::fileName(source).toLower();
        result.append({source, lpath::join(exportDir, name)});
    }
    return result;
}

QStringList batchLines(const QString& exportDir, const QStringList& removals,
                       const QList<Copy>& copies) {
    QStringList lines;
    const auto dir = batchArgument(exportDir);
    // Every other path lies inside the export directory, so in this case the batch holds only this
    // comment and no command.
    if (!dir) {
        lines << remLine(QStringLiteral("Export-Verzeichnis nicht für cmd.exe geeignet"),
                         exportDir);
        return lines;
    }
    lines << QStringLiteral("if not exist ") + *dir + QStringLiteral(" (mkdir ") + *dir +
                 QLatin1Char(')');
    for (const QString& name : removals) {
        const QString path = lpath::join(exportDir, name);
        const auto arg = batchArgument(path);
        lines << (arg ? QStringLiteral("del /Q ") + *arg
                      : remLine(QStringLiteral("nicht gelöscht, Name nicht für cmd.exe geeignet"),
                                path));
    }
    for (const Copy& c : copies) {
        const auto source = batchArgument(c.source);
        const auto target = batchArgument(c.target);
        // An empty file name marks a picture that was not found, and it is reported as missing
        // before any quoting is looked at.
        if (lpath::fileName(c.source).isEmpty())
            lines << remLine(QStringLiteral("Bild nicht gefunden für"), c.target);
        else if (!source || !target)
            lines << remLine(QStringLiteral("nicht kopiert, Name nicht für cmd.exe geeignet"),
                             c.source + QStringLiteral(" -> ") + c.target);
        else
            lines << QStringLiteral("copy ") + *source + QLatin1Char(' ') + *target;
    }
    return lines;
}

std::optional<QString> nameRefusal(const QString& name) {
    // The first rule broken gives the refusal, so "a:b|c" is refused for its colon. Any "..", also
    // one inside "a..b", is refused.
    if (name.contains(QLatin1Char(':')))
        return QStringLiteral("kein Laufwerk, nur ein Name");
    if (name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/')))
        return QStringLiteral("kein Pfad mit \\ oder /, nur ein Name");
    if (name.contains(QLatin1String("..")))
        return QStringLiteral("\"..\" ist nicht erlaubt");
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("Steuerzeichen sind in Dateinamen nicht erlaubt");
        if (QStringLiteral("<>\"|?*").contains(c))
            return QStringLiteral("das Zeichen %1 ist in Dateinamen nicht erlaubt").arg(c);
    }
    if (name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char('.')))
        return QStringLiteral("ein Name endet nicht mit Leerzeichen oder Punkt");
    // Case and extension are ignored: "CON" and "nul.txt" match, "console" does not.
    static const QRegularExpression device(
        QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    if (device.match(name).hasMatch())
        return QStringLiteral("%1 ist ein Gerätename").arg(name);
    return std::nullopt;
}

std::optional<QString> placeRefusal(const QString& exportDir, const Protected& places) {
    if (exportDir.isEmpty())
        return QStringLiteral("ist nicht erreichbar");
    if (isSameOrAbove(exportDir, places.startDir))
        return QStringLiteral("ist das Startverzeichnis oder liegt darüber");
    // Only the admin directory is protected below as well. An export inside the start directory, a
    // picture directory or a catalogue directory passes.
    if (isSameOrAbove(exportDir, places.adminDir) || isBelow(exportDir, places.adminDir))
        return QStringLiteral("gehört zum Verwaltungsverzeichnis %1").arg(places.adminDir);
    for (const QString& dir : places.pictureDirs)
        if (isSameOrAbove(exportDir, dir))
            return QStringLiteral("enthält Bilder der Vorschau (%1)").arg(dir);
    for (const QString& dir : places.catalogueDirs)
        if (isSameOrAbove(exportDir, dir))
            return QStringLiteral("enthält Vorschau- oder Key-Files (%1)").arg(dir);
    return std::nullopt;
}

std::optional<QString> freeExportName(const std::function<bool(const QString&)>& exists) {
    // Names are tried in order, so the lowest free number wins.
    for (int i = 1; i <= 1000; ++i) {
        const QString name = QStringLiteral("export%1").arg(i);
        if (!exists(name))
            return name;
    }
    return std::nullopt;
}

} // namespace zv::exportplan
