/*
 * Combines two preview line lists as union, common or minus of their pictures, where a picture is
 * its resolved, lower-cased path. Pictures indexes each input once. combinePreviews then walks S
 * in order and keeps one line per picture, its first, into which it merges the keys of all lines
 * of that picture. It also counts what came from each side and the repeats it dropped.
 */
#include "catalogue/preview_sets.h"

#include "catalogue/key_text.h"
#include "catalogue/preview_document.h"
#include "catalogue/preview_file.h"
#include "catalogue/regstring.h"

#include <QHash>

namespace zv {

namespace {

const QString kKeysField = QStringLiteral("keys=");

QStringList keysOf(const QString& line) {
    QStringList keys;
    for (const QString& k : collectKeys(regstringValue(kKeysField, unindented(line))))
        if (!k.isEmpty())
            keys << k;
    return keys;
}

// The pictures of one input: where each is named first, and the keys of all its lines.
struct Pictures {
    QStringList ids; // per line, empty for a line that names no picture
    QHash<QString, int> first;
    QHash<QString, QStringList> keys;
    int lastPicture = -1;

    Pictures(const QStringList& lines, const PicturePathResolve& resolve) {
        ids.reserve(lines.size());
        for (int i = 0; i < lines.size(); ++i) {
            const QString id = pictureIdentity(lines[i], resolve);
            ids << id;
            if (id.isEmpty())
                continue;
            lastPicture = i;
            if (!first.contains(id))
                first.insert(id, i);
            keys[id] << keysOf(lines[i]);
        }
    }
    bool isFirst(int i) const { return !ids[i].isEmpty() && first.value(ids[i]) == i; }
};

} // namespace

PicturePathResolve pictureResolver(const AliasTable& aliases, const FileSystem& fs) {
    // aliases and fs are captured by reference, so both must outlive the returned function.
    // Aliases are expanded first, and when toHost gives nothing the expanded path is used.
    return [&aliases, &fs](const QString& path) {
        const QString expanded = aliases.expandText(path);
        const QString host = fs.toHost(expanded);
        return host.isEmpty() ? expanded : host;
    };
}

QString pictureIdentity(const QString& line, const PicturePathResolve& resolve) {
    const QString text = unindented(line);
    if (!text.startsWith(QLatin1String("path=")))
        return {};
    const QString path = regstringValue(QStringLiteral("path="), text);
    if (path.isEmpty())
        return {};
    const QString resolved = resolve ? resolve(path) : path;
    return (resolved.isEmpty() ? path : resolved).toLower();
}

QString withMergedKeys(const QString& line, const QStringList& extra) {
    const QString text = unindented(line);
    const QString old = regstringValue(kKeysField, text);
    QString merged = old;
    for (const QString& key : extra)
        merged = insertKey(merged, key);
    // Returns the line unchanged, indentation included, when no key was new; otherwise the
    // rewritten unindented text.
    return merged == old ? line : withRegstringValue(kKeysField, text, merged);
}

PreviewSetResult combinePreviews(SetOperation op, const QStringList& s, const QStringList& t,
                                 const PicturePathResolve& resolve) {
    const Pictures ps(s, resolve);
    const Pictures pt(t, resolve);
    PreviewSetResult r;

    // One line per picture: the first line, with the keys of every line of that picture that
    // the result stands for.
    const auto pictureLine = [&r](const QString& line, const QStringList& keys) {
        const QString merged = withMergedKeys(line, keys);
        if (merged != line)
            ++r.keysMerged;
        ++r.pictures;
        return merged;
    };
    const auto takeS = [&](int i) {
        const QString& id = ps.ids[i];
        QStringList keys = ps.keys.value(id);
        if (op != SetOperation::Minus)
            keys << pt.keys.value(id);
        ++r.fromS;
        r.lines << pictureLine(s[i], keys);
    };

    const auto takeNewOfT = [&] {
        for (int j = 0; j < t.size(); ++j)
            if (pt.isFirst(j) && !ps.first.contains(pt.ids[j])) {
                ++r.fromT;
                r.lines << pictureLine(t[j], pt.keys.value(pt.ids[j]));
            }
    };

    // Lines of T's new pictures go after S's last picture, before what S has below it.
    qsizetype insertAt = ps.lastPicture + 1;
    if (ps.lastPicture < 0) {
        insertAt = 0;
        for (int i = 0; i < s.size(); ++i)
            if (unindented(s[i]).size() > 3)
                insertAt = i + 1;
    }
    for (int i = 0; i < s.size(); ++i) {
        if (op == SetOperation::Union && i == insertAt)
            takeNewOfT();
        const QString& id = ps.ids[i];
        if (id.isEmpty()) {
            const bool isName = classifyPreviewLine(unindented(s[i])) == PreviewLineKind::Name;
            // Non-picture lines of S are copied for union and minus; common keeps only name lines.
            if (op != SetOperation::Common || isName)
                r.lines << s[i];
            continue;
        }
        if (!ps.isFirst(i)) {
            ++r.duplicates;
            continue;
        }
        const bool inT = pt.first.contains(id);
        // Union takes every first picture line of S, common those also in T, and minus those not
        // in T; minus leaves T's keys out.
        if (op == SetOperation::Union || (op == SetOperation::Common) == inT)
            takeS(i);
    }
    // insertAt equals s.size() when S's last picture or long line is its last line, so T's new
    // pictures are appended after the loop.
    if (op == SetOperation::Union && insertAt >= s.size())
        takeNewOfT();
    if (op == SetOperation::Union)
        for (int j = 0; j < t.size(); ++j)
            if (!pt.ids[j].isEmpty() && !pt.isFirst(j))
                ++r.duplicates;
    // The result always ends with one empty line, as a preview file does.
    if (r.lines.isEmpty() || !r.lines.last().isEmpty())
        r.lines << QString();
    return r;
}

bool setOperationFromName(const QString& name, SetOperation* op) {
    if (name == QLatin1String("union"))
        *op = SetOperation::Union;
    else if (name == QLatin1String("common"))
        *op = SetOperation::Common;
    else if (name == QLatin1String("minus"))
        *op = SetOperation::Minus;
    else
        return false;
    return true;
}

} // namespace zv
