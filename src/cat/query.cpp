/*
 * Turns the query command's options into the window's FilterInput boxes and tests registration
 * lines against them with passesFilter. fromOptions normalises key lists through keyFilterText and
 * dates through dateText, so every accepted spelling ends up as the same box text. passes copies
 * the boxes and fills in the keys, date and level read from each line.
 */
#include "cat/query.h"

#include "catalogue/key_text.h"
#include "catalogue/regstring.h"

#include <QDate>
#include <QRegularExpression>

namespace zv::cat {

namespace {

// Level text that is not a number becomes -1 for passesFilter.
int plainInt(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? n : -1;
}

} // namespace

// Commas and colons both split, so "see, berg" and ":see:berg:" both give ":see:berg:". Pieces
// that are blank after trimming are dropped, and an option with no keys gives an empty string,
// which means no key filter.
QString keyFilterText(const QString& option) {
    QStringList keys;
    for (const QString& k :
         option.split(QRegularExpression(QStringLiteral("[,:]")), Qt::SkipEmptyParts))
        keys << k.trimmed();
    keys.removeAll(QString());
    return keys.isEmpty() ? QString()
                          : QLatin1Char(':') + keys.join(QLatin1Char(':')) + QLatin1Char(':');
}

std::optional<QString> dateText(const QString& option) {
    // Three spellings are tried in turn: year-month-day with dashes, eight digits, then the box
    // form of four digits, a three-letter month name and two digits.
    QDate date = QDate::fromString(option, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        date = QDate::fromString(option, QStringLiteral("yyyyMMdd"));
    if (!date.isValid()) {
        static const QRegularExpression own(QStringLiteral("^(\\d{4})([a-z]{3})(\\d{2})$"));
        const auto m = own.match(option.toLower());
        // monthPosition counts from 0, hence month + 1 below; an unknown name gives -1 and no
        // date.
        const int month = m.hasMatch() ? monthPosition(m.captured(2)) : -1;
        if (month < 0)
            return std::nullopt;
        // QDate rejects a day past the end of its month, so such text yields nothing rather than a
        // rolled-over date.
        date = QDate(m.captured(1).toInt(), month + 1, m.captured(3).toInt());
        if (!date.isValid())
            return std::nullopt;
    }
    // The year is padded to four digits and the day to two, with the month name from monthNames
    // between them, which is the inverse of the match above.
    return QStringLiteral("%1%2%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(monthNames().at(date.month() - 1))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

std::optional<QueryFilter> QueryFilter::fromOptions(const QMap<QString, QString>& options,
                                                    QString* error) {
    FilterInput in;
    // filtering is always set; an empty key text and an inactive range leave the filter to the
    // level alone.
    in.filtering = true;
    in.keyFilter = keyFilterText(options.value(QStringLiteral("--keys")));
    in.keys = parseFilterKeys(in.keyFilter);
    in.andKeys = parseFilterKeys(keyFilterText(options.value(QStringLiteral("--and-key"))));
    const bool from = options.contains(QStringLiteral("--from"));
    const bool to = options.contains(QStringLiteral("--to"));
    in.rangeActive = from || to;
    if (in.rangeActive) {
        // One end alone leaves the other open, which the window's rows cannot say.
        const auto lo =
            dateText(from ? options.value(QStringLiteral("--from")) : QStringLiteral("0001-01-01"));
        const auto hi =
            dateText(to ? options.value(QStringLiteral("--to")) : QStringLiteral("9999-12-31"));
        if (!lo || !hi) {
            *error = QStringLiteral("a date is written 2003-09-20 or 2003sep20");
            return std::nullopt;
        }
        in.loDate = *lo;
        in.hiDate = *hi;
    }
    if (options.contains(QStringLiteral("--level"))) {
        bool ok = false;
        const int level = options.value(QStringLiteral("--level")).toInt(&ok);
        // A negative or non-numeric level is refused; a valid one is stored as plain decimal text,
        // so "03" becomes "3".
        if (!ok || level < 0) {
            *error = QStringLiteral("--level takes a number");
            return std::nullopt;
        }
        in.levelFilter = QString::number(level);
    }
    return QueryFilter(in);
}

bool QueryFilter::passes(const QString& line) const {
    // A copy, so passes stays const and the same boxes serve every line.
    FilterInput in = boxes_;
    in.lineKeys = regstringValue(QStringLiteral("keys="), line);
    in.lineDate = regstringValue(QStringLiteral("date="), line);
    in.lineLevel = regstringValue(QStringLiteral("lev="), line);
    return passesFilter(in, plainInt);
}

QString queryHelp() {
    return QStringLiteral(
        "usage: zentrovia-cat query [--keys K] [--and-key K] [--from DATE] [--to DATE]\n"
        "                           [--level N] FILE.frg|DIR...\n"
        "Prints the registration lines that pass, as \"filtern+anzeigen\" shows them:\n"
        "  --keys K     lines with one of these keys (\"see,berg\"; \"berg*\" and \"*see\" match\n"
        "               beginnings and ends)\n"
        "  --and-key K  ... and also one of these\n"
        "  --from, --to the date lies in this range (2003-09-20 or 2003sep20; one end alone\n"
        "               leaves the other open); lines without a date do not pass\n"
        "  --level N    level at most N\n");
}

} // namespace zv::cat
