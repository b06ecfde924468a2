#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Opening files that the program reads whole or hands to a decoder. A name on disk can be a
// FIFO (opening it blocks until someone writes), a device or a link to one (/dev/zero never
// ends) or simply huge; none of these is read. Each is refused with a reason instead.
namespace zv::io {

// Larger picture files are not read: no camera writes a JPEG anywhere near this size.
inline constexpr qint64 kMaxPictureFileBytes = qint64(256) << 20;
// Larger text files (preview files, key files, lists, the configuration) are not read.
inline constexpr qint64 kMaxTextFileBytes = qint64(256) << 20;

// An open read-only descriptor of a regular file, closed by the destructor.
class RegularFile {
public:
    RegularFile() = default;
    ~RegularFile();
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    qint64 size() const { return size_; }
    // Modification time in seconds since the epoch, as the open file has it.
    qint64 mtime() const { return mtime_; }
    // Hands the descriptor over (for fdopen); the object no longer closes it.
    int release();

    // Opens hostPath when it is a regular file of at most maxBytes. On failure returns a
    // closed object and sets errorCode (an errno code: ENOENT, EACCES, EINVAL for something
    // that is not a regular file, EFBIG for a file over the limit) and error (a text with the
    // file's name), where not null.
    static RegularFile open(const QString& hostPath, qint64 maxBytes, int* errorCode = nullptr,
                            QString* error = nullptr);

private:
    int fd_ = -1;
    qint64 size_ = 0;
    qint64 mtime_ = 0;
};

// The whole content of a regular file of at most maxBytes; nullopt as for RegularFile::open,
// or EIO when reading fails.
std::optional<QByteArray> readRegularFile(const QString& hostPath, qint64 maxBytes,
                                          int* errorCode = nullptr, QString* error = nullptr);

} // namespace zv::io
