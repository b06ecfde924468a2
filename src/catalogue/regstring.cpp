/*
 * Reads, replaces and builds the comma-separated fields of registration lines, and turns date
 * texts such as 2003sep20 into a sortable number or into the year, month and day parts of a date
 * row. regstringValue and withRegstringValue use the same scan for a field, so the value one reads
 * is the value the other replaces. Numeric parts go through the caller's conversion when one is
 * given. Without one, QString::toInt is used, with -1 on failure, which matches what the checked
 * conversion returns.
 */
#include "catalogue/regstring.h"

namespace zv {

namespace {

// A null conversion falls back to plain toInt, mapping failure to -1 so callers see the same
// result either way.
int convert(const QString& text, const IntConversion& toInt) {
    if (toInt)
        return toInt(text);
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : -1;
}

// An empty part counts 0 without calling the conversion, so a missing day or year triggers no
// report.
int numberOrZero(const QString& text, const IntConversion& toInt) {
    return text.isEmpty() ? 0 : convert(text, toInt);
}

} // namespace

const QStringList& monthNames() {
    static const QStringList names{"jan", "feb", "mar", "apr", "may", "jun",
                                   "jul", "aug", "sep", "oct", "nov", "dec"};
    return names;
}

QString regstringValue(const QString& fieldWithEquals, const QString& line) {
    if (fieldWithEquals.isEmpty())
        return {};
    qsizetype at = line.indexOf(fieldWithEquals);
    while (at > 0 && line.at(at - 1) != QLatin1Char(','))
        at = line.indexOf(fieldWithEquals, at + 1);
    if (at < 0)
        return {};
    const qsizetype start = at + fieldWithEquals.size();
    const qsizetype comma = line.indexOf(QLatin1Char(','), start);
    return comma < 0 ? line.mid(start) : line.mid(start, comma - start);
}

QString withRegstringValue(const QString& fieldWithEquals, const QString& line,
                           const QString& value) {
    qsizetype at = line.indexOf(fieldWithEquals);
    while (at > 0 && line.at(at - 1) != QLatin1Char(','))
        at = line.indexOf(fieldWithEquals, at + 1);
    // A missing keys= goes before the first comma, right after the path: "path=a.jpg,lev=3"
    // becomes "path=a.jpg,keys=:x:,lev=3". Other fields, or any field on a line without a comma,
    // are appended at the end.
    if (at < 0) {
        const QString field = QLatin1Char(',') + fieldWithEquals + value;
        const qsizetype pathEnd = line.indexOf(QLatin1Char(','));
        if (fieldWithEquals != QLatin1String("keys=") || pathEnd < 0)
            return line + field;
        return line.left(pathEnd) + field + line.mid(pathEnd);
    }
    const qsizetype start = at + fieldWithEquals.size();
    qsizetype end = line.indexOf(QLatin1Char(','), start);
    if (end < 0)
        end = line.size();
    // Only the text between the field name and the next comma, or the line end, is replaced. The
    // other fields keep their order.
    return line.left(start) + value + line.mid(end);
}

QString composeRegstring(const QString& path, const QString& keys, const QString& level,
                         const QString& date) {
    return QStringLiteral("path=") + path + QStringLiteral(",keys=") + keys +
           QStringLiteral(",lev=") + level + QStringLiteral(",date=") + date;
}

bool isStorablePath(const QString& path) {
    return !path.contains(QLatin1Char(',')) && !path.contains(QLatin1Char('\r')) &&
           !path.contains(QLatin1Char('\n'));
}

QString directoryListingLine(const QString& path) {
    return QStringLiteral("path=") + path + QStringLiteral(",keys=:showpic:,lev=,date=");
}

int dateVal(const QString& dateText, const IntConversion& toInt) {
    const int year = numberOrZero(dateText.mid(0, 4), toInt);
    const int month = monthPosition(dateText.mid(4, 3)) + 1; // not a month: -1 + 1 = 0
    const int day = numberOrZero(dateText.mid(7, 2), toInt);
    // Example: 2003sep20 gives year 2003, month 8+1 = 9, day 20, so 20030000 + 900 + 20 =
    // 20030920.
    return year * 10000 + month * 100 + day;
}

int monthPosition(const QString& text) {
    return int(monthNames().indexOf(text));
}

int yearPosition(const QString& text, const IntConversion& toInt) {
    return numberOrZero(text, toInt);
}

int dayPosition(const QString& text, const IntConversion& toInt) {
    return numberOrZero(text, toInt);
}

std::array<QString, 3> dateRowParts(const QString& text) {
    if (text.size() == 9)
        return {text.left(4), text.mid(4, 3), text.mid(7, 2)};
    // Up to four leading digits form the year, the letters after them the month, and the rest the
    // day. "2003sep" splits into "2003", "sep", "" and "sep" into "", "sep", "".
    qsizetype i = 0;
    while (i < text.size() && i < 4 && text[i].isDigit())
        ++i;
    qsizetype j = i;
    while (j < text.size() && text[j].isLetter())
        ++j;
    return {text.left(i), text.mid(i, j - i), text.mid(j)};
}

} // namespace zv
