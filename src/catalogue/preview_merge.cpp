/*
 * Merges three versions of a preview's lines. Each list becomes occurrence-numbered keys, each key
 * is decided once from its base, our and their value, and the result is laid out in our order with
 * the lines only they added placed after the line they follow. pictureKey feeds keysOf, so the
 * Resolve given at construction decides which lines count as one picture.
 */
#include "catalogue/preview_merge.h"

#include "catalogue/preview_document.h"
#include "catalogue/preview_file.h"
#include "catalogue/regstring.h"

#include <QHash>
#include <QSet>

namespace zv {

namespace {

// Separates the parts of a key, so a line's text and its occurrence number stay apart.
const QChar kSep(0x1f);

using Values = QHash<QString, QString>;

Values valuesOf(const QStringList& keys, const QStringList& lines) {
    Values v;
    v.reserve(keys.size());
    for (int i = 0; i < keys.size(); ++i)
        v.insert(keys[i], lines[i]);
    return v;
}

std::optional<QString> lookup(const Values& v, const QString& key) {
    auto it = v.constFind(key);
    return it == v.constEnd() ? std::nullopt : std::optional<QString>(it.value());
}

} // namespace

PreviewMerge::PreviewMerge(Resolve resolve)
    : resolve_(std::move(resolve)) {}

QString PreviewMerge::pictureKey(const QString& line) const {
    const QString text = unindented(line);
    if (classifyPreviewLine(text) != PreviewLineKind::Registration)
        return QString();
    const QString path = regstringValue(QStringLiteral("path="), text);
    if (path.isEmpty())
        return QString();
    const QString resolved = resolve_ ? resolve_(path) : path;
    return (resolved.isEmpty() ? path : resolved).toLower();
}

QStringList PreviewMerge::keysOf(const QStringList& lines) const {
    QStringList keys;
    keys.reserve(lines.size());
    QHash<QString, int> seen;
    for (const QString& line : lines) {
        QString key;
        const QString picture = pictureKey(line);
        if (!picture.isEmpty())
            key = QStringLiteral("P") + kSep + picture;
        else if (classifyPreviewLine(unindented(line)) == PreviewLineKind::Name)
            key = QStringLiteral("N");
        else
            key = QStringLiteral("T") + kSep + line;
        // The n-th occurrence of a key gets suffix n. Two identical text lines give T…0 and T…1,
        // and each is matched with the same occurrence on the other sides.
        const int n = seen[key]++;
        keys << key + kSep + QString::number(n);
    }
    return keys;
}

PreviewMerge::Result PreviewMerge::merge(const QStringList& base, const QStringList& ours,
                                         const QStringList& theirs, Side winner) const {
    const QStringList baseKeys = keysOf(base);
    const QStringList ourKeys = keysOf(ours);
    const QStringList theirKeys = keysOf(theirs);
    const Values b = valuesOf(baseKeys, base);
    const Values o = valuesOf(ourKeys, ours);
    const Values t = valuesOf(theirKeys, theirs);

    Result result;
    // The line each key ends with; nullopt: the key has no line in the result.
    QHash<QString, std::optional<QString>> decided;
    auto decide = [&](const QString& key) {
        if (decided.contains(key))
            return;
        const auto bv = lookup(b, key);
        const auto ov = lookup(o, key);
        const auto tv = lookup(t, key);
        std::optional<QString> out;
        // Equal on both sides, absent included, takes that value. If only one side differs from
        // base, that side wins. Otherwise it is a conflict settled for winner, which includes a
        // line added differently on both sides, where base is absent.
        if (ov == tv) {
            out = ov;
        } else if (ov == bv) {
            out = tv;
            ++result.takenFromTheirs;
        } else if (tv == bv) {
            out = ov;
        } else {
            result.conflicts.append({bv, ov, tv});
            out = winner == Side::Ours ? ov : tv;
        }
        decided.insert(key, out);
    };
    // Each key is decided once; visiting base keys as well settles lines removed on both sides,
    // which stay absent.
    for (const QString& k : ourKeys)
        decide(k);
    for (const QString& k : theirKeys)
        decide(k);
    for (const QString& k : baseKeys)
        decide(k);

    auto present = [&](const QString& k) { return decided.value(k).has_value(); };
    auto lineOf = [&](const QString& k) { return *decided.value(k); };

    // Our order, with the lines only the other side has placed after the line they follow
    // there.
    QSet<QString> inOurs(ourKeys.cbegin(), ourKeys.cend());
    QHash<QString, QStringList> after;
    QStringList head;
    QString anchor;
    // anchor is the last of their keys that we also have and that survives. A key only they have
    // goes right after it, or to head if none precedes: theirs A X B against ours A B puts X after
    // A.
    for (const QString& k : theirKeys) {
        if (inOurs.contains(k)) {
            if (present(k))
                anchor = k;
            continue;
        }
        if (!present(k))
            continue;
        (anchor.isEmpty() ? head : after[anchor]) << k;
    }
    for (const QString& k : head)
        result.lines << lineOf(k);
    for (const QString& k : ourKeys) {
        if (present(k))
            result.lines << lineOf(k);
        for (const QString& a : after.value(k))
            result.lines << lineOf(a);
    }
    return result;
}

} // namespace zv
