#include "fileops/export_plan.h"

#include "platform/logical_path.h"

namespace zv::exportplan {

namespace {

const QChar kQuote = QLatin1Char('"');

QString quoted(const QString& s) {
    return kQuote + s + kQuote;
}

QString count(int n) {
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
    const int first = answer.indexOf(QLatin1Char('-'));
    if (first < 1)
        return std::nullopt;
    const int second = answer.indexOf(QLatin1Char('-'), first + 1);
    if (second < 0)
        return std::nullopt;
    const QString highest = answer.mid(first + 1, second - first - 1);
    if (highest.isEmpty())
        return std::nullopt;
    for (const QChar c : highest)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const int h = highest.toInt(&ok);
    if (!ok)
        return std::nullopt;
    const int step = h / n;
    // One picture has no second number to stay below; any step from 1 serves it.
    if (step <= 0 || (step >= n && n > 1))
        return std::nullopt;
    return Numbering{answer.left(first + 1), step, int(highest.size())};
}

QString namePrefix(const Numbering& numbering, int k) {
    const qint64 number = qint64(k) * numbering.step;
    return numbering.prefix +
           QStringLiteral("%1").arg(number, numbering.width, 10, QLatin1Char('0')) +
           QLatin1Char('-');
}

QList<Copy> copies(const QStringList& sourcePaths, const QString& exportDir,
                   const Numbering& numbering) {
    QList<Copy> result;
    result.reserve(sourcePaths.size());
    for (int k = 1; k <= sourcePaths.size(); ++k) {
        const QString& source = sourcePaths[k - 1];
        const QString name = namePrefix(numbering, k) + lpath::fileName(source).toLower();
        result.append({source, lpath::join(exportDir, name)});
    }
    return result;
}

QStringList batchLines(const QString& exportDir, const QList<Copy>& copies) {
    QStringList lines;
    lines << QStringLiteral("if not exist ") + quoted(exportDir) + QStringLiteral(" (mkdir ") +
                 quoted(exportDir) + QLatin1Char(')');
    lines << QStringLiteral("del/Q ") + quoted(exportDir + QStringLiteral("\\*.*"));
    for (const Copy& c : copies)
        lines << QStringLiteral("copy ") + c.source + QLatin1Char(' ') + quoted(c.target);
    return lines;
}

std::optional<QString> freeExportName(const std::function<bool(const QString&)>& exists) {
    for (int i = 1; i <= 1000; ++i) {
        const QString name = QStringLiteral("export%1").arg(i);
        if (!exists(name))
            return name;
    }
    return std::nullopt;
}

} // namespace zv::exportplan
