/*
 * Deletes temporary files left by interrupted saves: the name must match the given pattern, and
 * the entry must be a regular file owned by the effective user and older than the minimum age.
 * removeStaleTempsOnce keeps a process-wide set of pattern-and-directory keys under a mutex, so
 * each pair is scanned at most once per run.
 */
#include "platform/stale_temps.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSet>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace zv::io {

const QRegularExpression& atomicTempPattern() {
    // Only the kinds of file the program writes atomically: its catalogue and settings, the
    // pictures it copies, sidecars, export records and batch files, edit markers.
    static const QRegularExpression re(
        QStringLiteral("^.+\\.(?i:frg|fky|txt|ini|jpg|jpeg|xmp|bat|lock|konflikt|zentrovia-export)"
                       "\\.[0-9a-f]{8}\\.tmp$"));
    return re;
}

const QRegularExpression& thumbTempPattern() {
    static const QRegularExpression re(QStringLiteral("^[0-9a-f]{32}\\.png\\.[A-Za-z0-9]{6}$"));
    return re;
}

int removeStaleTemps(const QString& hostDir, const QRegularExpression& pattern,
                     qint64 minAgeSeconds) {
    if (hostDir.isEmpty())
        return 0;
    const QDir dir(hostDir);
    const qint64 now = qint64(std::time(nullptr));
    int removed = 0;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!pattern.match(name).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        // lstat does not follow links, so a link named like a temporary fails S_ISREG and stays. A
        // modification time in the future gives a negative age and is skipped; with the default
        // 600 seconds, a file changed 599 seconds ago stays.
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || now - qint64(st.st_mtime) < minAgeSeconds)
            continue;
        if (::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

void removeStaleTempsOnce(const QString& hostDir, const QRegularExpression& pattern) {
    static QMutex mutex;
    static QSet<QString> done;
    const QString key = pattern.pattern() + QLatin1Char('\n') + hostDir;
    {
        QMutexLocker lock(&mutex);
        if (done.contains(key))
            return;
        // The key is marked before the scan, which runs outside the lock, so a concurrent caller
        // returns at once; a scan that removed nothing is not repeated either.
        done.insert(key);
    }
    removeStaleTemps(hostDir, pattern);
}

} // namespace zv::io
