#include "platform/safe_write.h"

#include "platform/stale_temps.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv::io {

namespace {

QMutex faultMutex;
std::optional<WriteFault> activeFault;
qint64 faultBytesWritten = 0;

// How many of `size` bytes the injected fault lets through; sets *error when it cuts.
qint64 allowedBytes(qint64 size, int* error) {
    QMutexLocker lock(&faultMutex);
    if (!activeFault || activeFault->failAfterBytes < 0)
        return size;
    const qint64 left = std::max<qint64>(0, activeFault->failAfterBytes - faultBytesWritten);
    if (size <= left) {
        faultBytesWritten += size;
        return size;
    }
    faultBytesWritten += left;
    *error = activeFault->writeError;
    return left;
}

bool syncFails() {
    QMutexLocker lock(&faultMutex);
    return activeFault && activeFault->failSync;
}

bool dirSyncFails() {
    QMutexLocker lock(&faultMutex);
    return activeFault && activeFault->failDirSync;
}

// Writes everything or returns the errno of the write that failed; short writes go on.
int writeFully(int fd, const char* data, qint64 size) {
    int injected = 0;
    const qint64 allowed = allowedBytes(size, &injected);
    qint64 done = 0;
    while (done < allowed) {
        const ssize_t n = ::write(fd, data + done, size_t(allowed - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno != 0 ? errno : EIO;
        }
        if (n == 0)
            return ENOSPC;
        done += n;
    }
    return injected;
}

int syncFd(int fd) {
    if (syncFails())
        return EIO;
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

int syncDirectory(const QString& dir) {
    if (dirSyncFails())
        return EIO;
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int rc = 0;
    if (::fsync(fd) != 0 && errno != EINVAL) // some file systems cannot sync a directory
        rc = errno;
    ::close(fd);
    return rc;
}

} // namespace

QString finalTarget(const QString& hostPath) {
    QString path = hostPath;
    // As many links as the kernel itself follows before it gives up with ELOOP.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        QByteArray buffer(4096, '\0');
        const ssize_t n =
            ::readlink(QFile::encodeName(path).constData(), buffer.data(), size_t(buffer.size()));
        if (n <= 0 || n >= buffer.size())
            return path;
        const QString link = QFile::decodeName(buffer.left(n));
        // A relative link is relative to the directory of the link, not to ours; ".." is
        // left for the kernel, which knows whether that directory is itself a link.
        path = link.startsWith(QLatin1Char('/'))
                   ? link
                   : path.left(path.lastIndexOf(QLatin1Char('/')) + 1) + link;
    }
    return path;
}

void setWriteFault(const std::optional<WriteFault>& fault) {
    QMutexLocker lock(&faultMutex);
    activeFault = fault;
    faultBytesWritten = 0;
}

AtomicFile::AtomicFile(const QString& hostTarget)
    : target_(hostTarget.isEmpty() ? hostTarget : finalTarget(hostTarget)) {}

AtomicFile::~AtomicFile() {
    discard();
}

int AtomicFile::failWith(int code) {
    error_ = code;
    discard();
    return code;
}

int AtomicFile::open() {
    if (error_ != 0 || fd_ >= 0)
        return error_;
    if (target_.isEmpty())
        return failWith(ENOENT);
    const QFileInfo info(target_);
    if (info.isDir())
        return failWith(EISDIR);
    // A file its owner made read-only is not replaced behind their back: renaming over it
    // needs only the directory's permission, so its own is checked here (even for root, as a
    // read-only attribute is respected everywhere else).
    struct stat existing {};
    const QByteArray target = QFile::encodeName(target_);
    if (::stat(target.constData(), &existing) == 0 &&
        (::access(target.constData(), W_OK) != 0 || (existing.st_mode & 0222) == 0))
        return failWith(EACCES);
    removeStaleTempsOnce(info.absolutePath(), atomicTempPattern());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate =
            QStringLiteral("%1.%2.tmp")
                .arg(target_)
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        const int fd = ::open(QFile::encodeName(candidate).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            fd_ = fd;
            temp_ = candidate;
            break;
        }
        if (errno != EEXIST)
            return failWith(errno);
    }
    if (fd_ < 0)
        return failWith(EEXIST);
    // A replaced file keeps its permissions.
    struct stat old;
    if (::stat(QFile::encodeName(target_).constData(), &old) == 0)
        ::fchmod(fd_, old.st_mode & 07777);
    return 0;
}

int AtomicFile::write(const char* data, qint64 size) {
    if (error_ != 0)
        return error_;
    if (fd_ < 0)
        return failWith(EBADF);
    if (const int rc = writeFully(fd_, data, size))
        return failWith(rc);
    return 0;
}

int AtomicFile::commit() {
    if (error_ != 0)
        return error_;
    if (fd_ < 0)
        return failWith(EBADF);
    if (const int rc = syncFd(fd_))
        return failWith(rc);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        return failWith(errno != 0 ? errno : EIO);
    if (::rename(QFile::encodeName(temp_).constData(), QFile::encodeName(target_).constData()) != 0)
        return failWith(errno);
    committed_ = true;
    temp_.clear();
    // The content is safe; a directory that cannot be synced still loses nothing that was
    // there before, but the caller learns that the rename may not last.
    return syncDirectory(QFileInfo(target_).absolutePath());
}

void AtomicFile::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!committed_ && !temp_.isEmpty()) {
        ::unlink(QFile::encodeName(temp_).constData());
        temp_.clear();
    }
}

int replaceFile(const QString& hostTarget, const QByteArray& bytes) {
    AtomicFile file(hostTarget);
    if (const int rc = file.open())
        return rc;
    if (const int rc = file.write(bytes))
        return rc;
    return file.commit();
}

} // namespace zv::io
