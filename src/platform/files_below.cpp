/*
 * Walks a mapped directory tree and returns, as sorted logical paths, the regular files whose
 * names end in the suffix without regard to case.
 */
#include "platform/files_below.h"

#include <QDirIterator>

namespace zv {

namespace {
constexpr int kWalkLimit = 200000;
} // namespace

QStringList filesBelow(const FileSystem& fs, const QString& logicalDir, const QString& suffix) {
    QStringList out;
    const QString host = fs.toHost(logicalDir);
    if (host.isEmpty() || !fs.dirExists(logicalDir))
        return out;
    QDirIterator it(host, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    // The limit counts every entry visited, directories and non-matching files too, so a very
    // large tree yields a partial list.
    for (int seen = 0; it.hasNext() && seen < kWalkLimit; ++seen) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isFile() && !info.isSymLink() &&
            info.fileName().endsWith(suffix, Qt::CaseInsensitive))
            out << fs.toLogical(info.filePath());
    }
    out.sort(Qt::CaseInsensitive);
    return out;
}

} // namespace zv
