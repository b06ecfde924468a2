/*
 * Keeps a sorted map from lower-case drive letters to cleaned host directories. The constructor
 * fills in z: for the host root, and single "d=/path" mappings or ';'-separated lists of them add
 * to it. Lookups return one letter's root or list the letters, and toLogical goes the other way:
 * it picks the longest root that contains a host path and rewrites the rest with backslashes.
 * Every stored root passes through cleanRoot, so toLogical can rely on roots without a trailing
 * '/', except "/" itself.
 */
#include "platform/drive_map.h"

#include <QDir>

namespace zv {

namespace {
// Strips a trailing '/' only from roots longer than one character, so "/" stays "/", which
// toLogical tests for exactly.
QString cleanRoot(const QString& hostRoot) {
    QString root = QDir::cleanPath(hostRoot);
    if (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}
} // namespace

// map assigns by key, so a later "z=..." mapping replaces this default.
DriveMap::DriveMap() {
    map(QLatin1Char('z'), QStringLiteral("/"));
}

void DriveMap::map(QChar letter, const QString& hostRoot) {
    roots_[letter.toLower()] = cleanRoot(hostRoot);
}

// After trimming, the input must be a letter, then '=', then an absolute path: "d=/media/archiv"
// passes. "dd=/x" (the '=' at 2), "d=" (too short) and "d=media" (no leading '/') are refused.
bool DriveMap::mapDrive(const QString& mapping, QString* error) {
    const QString s = mapping.trimmed();
    const int eq = s.indexOf(QLatin1Char('='));
    if (eq != 1 || !s[0].isLetter() || s.size() < 3 || !s.mid(2).startsWith(QLatin1Char('/'))) {
        if (error)
            *error = QStringLiteral("Laufwerksangabe \"%1\" ungültig (Form: d=/pfad)").arg(mapping);
        return false;
    }
    map(s[0], s.mid(2));
    return true;
}

void DriveMap::mapList(const QString& mappings, QStringList* errors) {
    // SkipEmptyParts lets ";;" and a trailing ';' pass without errors, and a bad part does not
    // stop the parts after it.
    for (const QString& mapping : mappings.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString error;
        if (!mapDrive(mapping, &error) && errors)
            errors->append(error);
    }
}

std::optional<QString> DriveMap::hostRoot(QChar letter) const {
    const auto it = roots_.find(letter.toLower());
    if (it == roots_.end())
        return std::nullopt;
    return *it;
}

QStringList DriveMap::drives() const {
    QStringList result;
    // QMap iterates in key order, which gives the promised letter order.
    for (auto it = roots_.begin(); it != roots_.end(); ++it)
        result << QString(it.key()) + QLatin1Char(':');
    return result;
}

// With z -> "/" and d -> "/media/archiv", the path "/media/archiv/2020/a.jpg" lies inside both;
// d's root is longer (13 against 1), so the result is "d:\2020\a.jpg". The root + '/' test keeps
// "/media/archiv2" out of "/media/archiv".
QString DriveMap::toLogical(const QString& hostPath) const {
    const QString path = QDir::cleanPath(hostPath);
    QChar best;
    int bestLen = -1;
    for (auto it = roots_.begin(); it != roots_.end(); ++it) {
        const QString& root = it.value();
        const bool inside = root == QLatin1String("/")
                                ? path.startsWith(QLatin1Char('/'))
                                : (path == root || path.startsWith(root + QLatin1Char('/')));
        if (inside && root.size() > bestLen) {
            best = it.key();
            bestLen = root.size();
        }
    }
    if (bestLen < 0)
        return QString();
    const QString root = roots_.value(best);
    // When the path equals the root, mid(root.size() + 1) is empty, which gives "d:\".
    QString rest = root == QLatin1String("/") ? path.mid(1) : path.mid(root.size() + 1);
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QString(best) + QStringLiteral(":\\") + rest;
}

} // namespace zv
