#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Replacing a file so that a save either completes or leaves the old file as it was.
//
// The bytes go to a new file beside the target. Every write is checked (a short write is
// continued, a failed one ends the save), the file is flushed to the disk with fsync, renamed
// over the target, and the directory is synced so the rename itself survives a crash. On any
// failure the temporary file is removed and the target keeps its old content. Buffered
// writers report success before the disk was asked for space; here nothing is reported as
// written before fsync said so.
namespace zv::io {

// Deliberate failures for tests: the file layer behaves as if the disk filled up after
// `failAfterBytes` bytes (counted over all writes while the fault is set), or fsync of the file
// or of its directory failed.
struct WriteFault {
    qint64 failAfterBytes = -1; // -1: writes do not fail
    int writeError = 28;        // ENOSPC
    bool failSync = false;      // fsync of the file fails with EIO
    bool failDirSync = false;   // fsync of the directory after the rename fails with EIO
};
void setWriteFault(const std::optional<WriteFault>& fault);

// Sets a fault for the lifetime of the object.
class ScopedWriteFault {
public:
    explicit ScopedWriteFault(const WriteFault& fault) { setWriteFault(fault); }
    ~ScopedWriteFault() { setWriteFault(std::nullopt); }
    ScopedWriteFault(const ScopedWriteFault&) = delete;
    ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;
};

// The file a write to hostPath lands in: a symbolic link (or a chain of them) is followed to
// its final target, so that saving through a link replaces the linked file and keeps the link.
// A path that is no link is returned unchanged.
QString finalTarget(const QString& hostPath);

// One replacement of a host file (through a symbolic link, of the file it names). Each call returns
// 0 or an errno code; after the first failure every later call returns that code. Destroying it
// without a successful commit() removes the temporary file.
class AtomicFile {
public:
    explicit AtomicFile(const QString& hostTarget);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    int open();
    int write(const char* data, qint64 size);
    int write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Syncs, renames over the target and syncs the directory.
    int commit();
    void discard();

private:
    int failWith(int code);

    QString target_;
    QString temp_;
    int fd_ = -1;
    int error_ = 0;
    bool committed_ = false;
};

// Writes bytes as the new content of a host file; 0 or an errno code.
int replaceFile(const QString& hostTarget, const QByteArray& bytes);

} // namespace zv::io
