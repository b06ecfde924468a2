#include "catalogue/path_moves.h"

#include "catalogue/preview_file.h"
#include "catalogue/regstring.h"
#include "platform/text_file.h"

namespace zv {

namespace {

// Where the value of "path=" stands in a registration string: at its start or after a comma.
std::pair<qsizetype, qsizetype> pathSpan(const QString& line) {
    const QString field = QStringLiteral("path=");
    qsizetype at = line.indexOf(field);
    while (at > 0 && line.at(at - 1) != QLatin1Char(','))
        at = line.indexOf(field, at + 1);
    if (at < 0)
        return {-1, -1};
    const qsizetype start = at + field.size();
    const qsizetype comma = line.indexOf(QLatin1Char(','), start);
    return {start, comma < 0 ? line.size() : comma};
}

// The line with its picture moved, or empty when it names no moved picture.
QString movedLine(const QString& line, const PathMoves& moves, const AliasTable& aliases) {
    qsizetype indent = 0;
    while (indent < line.size() &&
           (line[indent] == QLatin1Char(' ') || line[indent] == QLatin1Char('\t')))
        ++indent;
    const QString text = line.mid(indent);
    if (classifyPreviewLine(text) != PreviewLineKind::Registration)
        return QString();
    const auto [start, end] = pathSpan(text);
    if (start < 0)
        return QString();
    const QString stored = text.mid(start, end - start);
    const auto alias = aliases.matchReference(stored);
    const QString resolved = alias ? alias->path : stored;
    const auto it = moves.constFind(resolved.toLower());
    if (it == moves.constEnd())
        return QString();
    QString form = it.value();
    if (alias) {
        const QString aliased =
            aliases.setAliasInLine(QStringLiteral("path=") + form, alias->index);
        if (!aliased.isEmpty())
            form = regstringValue(QStringLiteral("path="), aliased);
    }
    const QString changed = line.left(indent) + text.left(start) + form + text.mid(end);
    return changed == line ? QString() : changed;
}

} // namespace

QString lineAfterMoves(const QString& line, const PathMoves& moves, const AliasTable& aliases) {
    const QString changed = movedLine(line, moves, aliases);
    return changed.isEmpty() ? line : changed;
}

CaughtUp catchUpBytes(const QByteArray& bytes, const PathMoves& moves, const AliasTable& aliases) {
    CaughtUp out;
    if (moves.isEmpty()) {
        out.bytes = bytes;
        return out;
    }
    const bool utf8 = text::isUtf8Text(bytes);
    out.bytes.reserve(bytes.size() + 64);
    // Both encodings keep CR and LF as single bytes, so lines are cut out of the bytes and
    // only a changed line is decoded and encoded again.
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    auto take = [&](qsizetype end) {
        const QByteArray raw = bytes.mid(start, end - start);
        const QString line = utf8 ? QString::fromUtf8(raw) : text::decode(raw);
        const QString changed = movedLine(line, moves, aliases);
        if (changed.isEmpty()) {
            out.bytes += raw;
            return;
        }
        out.bytes += utf8 ? changed.toUtf8() : text::encode(changed);
        ++out.changedLines;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\n' && c != '\r')
            continue;
        take(i);
        qsizetype eolEnd = i + 1;
        if (c == '\r' && eolEnd < n && bytes[eolEnd] == '\n')
            ++eolEnd;
        out.bytes += bytes.mid(i, eolEnd - i);
        i = eolEnd - 1;
        start = eolEnd;
    }
    if (start < n)
        take(n);
    return out;
}

namespace {

// A move of the picture at path to a name no picture has: a line changes only when it names it.
PathMoves probe(const QString& path) {
    return {{path.toLower(), path + QLatin1Char('\x01')}};
}

} // namespace

bool lineNamesPicture(const QString& line, const QString& path, const AliasTable& aliases) {
    return !path.isEmpty() && !movedLine(line, probe(path), aliases).isEmpty();
}

bool bytesNamePicture(const QByteArray& bytes, const QString& path, const AliasTable& aliases) {
    return !path.isEmpty() && catchUpBytes(bytes, probe(path), aliases).changedLines > 0;
}

} // namespace zv
