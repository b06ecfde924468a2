/*
 * Decides what copying a picture onto a target path would do, and finds an unused numbered name
 * beside that target. Both functions ask only the given FileSystem.
 */
#include "platform/copy_target.h"

#include "platform/logical_path.h"

namespace zv {

CopyCase copyCase(const FileSystem& fs, const QString& from, const QString& target) {
    if (!fs.fileExists(target))
        return fs.dirExists(target) ? CopyCase::Differs : CopyCase::Fresh;
    const auto a = fs.stat(from);
    const auto b = fs.stat(target);
    // A failed stat or a size mismatch decides the case before either file is read.
    if (!a || !b || a->size != b->size)
        return CopyCase::Differs;
    const auto bytesA = fs.readAll(from);
    const auto bytesB = fs.readAll(target);
    return bytesA && bytesB && *bytesA == *bytesB ? CopyCase::Same : CopyCase::Differs;
}

QString freeName(const FileSystem& fs, const QString& target) {
    const QString dir = lpath::directory(target);
    const QString name = lpath::fileName(target);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // dot > 0 treats a name that starts with its only dot as all stem. Example: img.jpg gives
    // img_1.jpg, and archive.tar.gz gives archive.tar_1.gz.
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    // No upper bound: the loop ends at the first name that fs.exists reports as absent.
    for (int i = 1;; ++i) {
        const QString candidate =
            lpath::join(dir, QStringLiteral("%1_%2%3").arg(stem).arg(i).arg(ext));
        if (!fs.exists(candidate))
            return candidate;
    }
}

} // namespace zv
