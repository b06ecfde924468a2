/*
 * Pure text operations on drive-letter, backslash-separated paths; none of them touches the disk
 * or the drive mapping.
 */
#include "platform/logical_path.h"

namespace zv::lpath {

bool isAbsolute(const QString& path) {
    // A letter and a colon are enough, so "d:foto" counts as absolute even without a backslash
    // after the colon.
    return path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter();
}

QString drive(const QString& path) {
    return isAbsolute(path) ? path.left(2) : QString();
}

QString join(const QString& dir, const QString& name) {
    if (dir.isEmpty())
        return name;
    if (dir.endsWith(QLatin1Char('\\')))
        return dir + name;
    return dir + QLatin1Char('\\') + name;
}

QString directory(const QString& path) {
    const int p = path.lastIndexOf(QLatin1Char('\\'));
    if (p < 0)
        return QString();
    // For "d:\foto" the last backslash is at index 2, giving "d:"; "d:\" gives "d:" as well.
    return path.left(p);
}

QString fileName(const QString& path) {
    const int p = path.lastIndexOf(QLatin1Char('\\'));
    return p < 0 ? path : path.mid(p + 1);
}

QString extension(const QString& path) {
    const QString name = fileName(path);
    const int p = name.lastIndexOf(QLatin1Char('.'));
    // Only the last component is searched, so "d:\a.b\c" has no extension.
    return p < 0 ? QString() : name.mid(p);
}

QString withoutTrailingBackslash(const QString& path) {
    if (path.endsWith(QLatin1Char('\\')))
        return path.left(path.size() - 1);
    return path;
}

QStringList components(const QString& path) {
    const QString rest = isAbsolute(path) ? path.mid(2) : path;
    // For "d:\foto\\frg\" the drive is dropped and the empty pieces are skipped, leaving foto and
    // frg.
    return rest.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

} // namespace zv::lpath
