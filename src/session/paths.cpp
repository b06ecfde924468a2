/*
 * String helpers for configured paths. expandDev and rerootAdmin return lower case, devForm
 * compares without case, and isDirectory asks the file system.
 */
#include "session/paths.h"

namespace zv::paths {

QString expandDev(const QString& text, const QString& dev) {
    QString t = text.toLower();
    if (t.startsWith(QLatin1String("%dev%")))
        t = dev + t.mid(5);
    return t;
}

QString rerootAdmin(const QString& text, const QString& adminDir) {
    const QString t = text.toLower();
    // The added backslash lets ".\admin" itself match as well.
    if (!(t + QLatin1Char('\\')).startsWith(QLatin1String(".\\admin\\")))
        return t;
    const QString admin = adminDir.toLower();
    const int p = admin.indexOf(QLatin1String("\\admin\\"));
    if (p < 0)
        return t;
    // adminDir "C:\Prog\Admin\Sub" with ".\admin\x.ini": p is 7, giving "c:\prog\" plus
    // "admin\x.ini".
    return admin.left(p + 1) + t.mid(2);
}

bool isDirectory(const FileSystem& fs, const QString& text) {
    if (text.isEmpty())
        return false;
    const QString probe =
        text.endsWith(QLatin1Char('\\')) ? text + QLatin1Char('.') : text + QStringLiteral("\\.");
    return fs.dirExists(probe.toLower());
}

QString devForm(const QString& path, const QString& dev) {
    if (!dev.isEmpty() && path.startsWith(dev, Qt::CaseInsensitive))
        return QStringLiteral("%dev%") + path.mid(dev.size());
    return path;
}

} // namespace zv::paths
