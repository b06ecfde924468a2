/*
 * Opens a host file read-only and keeps the descriptor only after fstat shows a regular file
 * within the byte limit, then reads such a file whole. RegularFile owns its descriptor: moves hand
 * it on and leave the source at -1, the destructor closes it, and release() gives it up. Errors
 * reach the caller through optional out-parameters as an errno code and a message naming the file.
 */
#include "platform/regular_file.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv::io {

namespace {

void setError(int code, const QString& text, int* errorCode, QString* error) {
    if (errorCode != nullptr)
        *errorCode = code;
    if (error != nullptr)
        *error = text;
}

} // namespace

RegularFile::~RegularFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(other.fd_)
    , size_(other.size_)
    , mtime_(other.mtime_) {
    // The moved-from object must not close the descriptor it gave away.
    other.fd_ = -1;
}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        size_ = other.size_;
        mtime_ = other.mtime_;
        other.fd_ = -1;
    }
    return *this;
}

int RegularFile::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

RegularFile RegularFile::open(const QString& hostPath, qint64 maxBytes, int* errorCode,
                              QString* error) {
    RegularFile f;
    if (hostPath.isEmpty()) {
        // An empty path is treated like a missing file.
        setError(ENOENT, QStringLiteral("No file name"), errorCode, error);
        return f;
    }
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused just below.
    const int fd = ::open(QFile::encodeName(hostPath).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int e = errno;
        setError(e,
                 QStringLiteral("Cannot open %1: %2")
                     .arg(hostPath, QString::fromLocal8Bit(std::strerror(e))),
                 errorCode, error);
        return f;
    }
    struct stat st;
    // fstat examines the file actually opened rather than the name; directories, FIFOs and
    // devices, and a failed fstat, all yield EINVAL.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        setError(EINVAL, QStringLiteral("%1 is not a regular file").arg(hostPath), errorCode,
                 error);
        return f;
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        setError(EFBIG,
                 QStringLiteral("%1 is too large (%2 bytes, at most %3)")
                     .arg(hostPath)
                     .arg(qint64(st.st_size))
                     .arg(maxBytes),
                 errorCode, error);
        return f;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    f.fd_ = fd;
    f.size_ = st.st_size;
    // Whole seconds only; the nanosecond part is dropped.
    f.mtime_ = st.st_mtim.tv_sec;
    return f;
}

std::optional<QByteArray> readRegularFile(const QString& hostPath, qint64 maxBytes, int* errorCode,
                                          QString* error) {
    RegularFile f = RegularFile::open(hostPath, maxBytes, errorCode, error);
    if (!f.isOpen())
        return std::nullopt;
    QByteArray data;
    // Sized from fstat at open time; for an empty file the loop never runs and an empty array is
    // returned.
    data.resize(f.size());
    qint64 done = 0;
    // What the file held when it was opened; a file that grows meanwhile is not followed.
    while (done < data.size()) {
        const ssize_t n = ::read(f.fd(), data.data() + done, size_t(data.size() - done));
        if (n < 0) {
            // An interrupted read is retried without advancing.
            if (errno == EINTR)
                continue;
            const int e = errno;
            setError(e,
                     QStringLiteral("Cannot read %1: %2")
                         .arg(hostPath, QString::fromLocal8Bit(std::strerror(e))),
                     errorCode, error);
            return std::nullopt;
        }
        // A file that shrank since it was opened ends the loop early, and the resize below keeps
        // only the bytes actually read.
        if (n == 0)
            break;
        done += n;
    }
    data.resize(done);
    return data;
}

} // namespace zv::io
