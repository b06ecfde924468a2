#pragma once

#include <QString>
#include <QStringList>

// Paths inside the program keep the catalogue's form: a drive letter with colon and
// backslash-separated components (d:\foto\admin\frg\urlaub.frg). These helpers work on that
// text only; mapping to host directories is the DriveMap's job.
namespace zv::lpath {

bool isAbsolute(const QString& path);
// "d:" for "d:\foto"; empty when the path has no drive.
QString drive(const QString& path);
// dir + "\" + name, without doubling a backslash that dir already ends with.
QString join(const QString& dir, const QString& name);
// Everything before the last backslash (no trailing backslash, except that a drive root keeps
// "d:"); empty when there is no backslash.
QString directory(const QString& path);
// Everything after the last backslash (the whole text when there is none).
QString fileName(const QString& path);
// The extension from the last dot of the file name on, including the dot; empty if none.
QString extension(const QString& path);
QString withoutTrailingBackslash(const QString& path);
// Splits the part after the drive into components, skipping empty ones.
QStringList components(const QString& path);

} // namespace zv::lpath
