/*
 * Builds records of a file's content (existence, size, modification time, SHA-256 of the bytes)
 * and keeps them in a hash keyed by the file's resolved host path. take reads through a
 * FileSystem, and a failed stat or read yields a missing record. changedOnDisk compares a stored
 * record with a fresh take by existence, size and hash; the modification times are not compared.
 */
#include "platform/file_snapshot.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace zv {

FileSnapshot FileSnapshot::ofBytes(const QByteArray& bytes, const std::optional<FileStat>& stat) {
    FileSnapshot s;
    s.recorded_ = true;
    s.exists_ = true;
    s.size_ = bytes.size();
    if (stat)
        s.modified_ = stat->modified;
    s.hash_ = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return s;
}

FileSnapshot FileSnapshot::missing() {
    FileSnapshot s;
    s.recorded_ = true;
    return s;
}

// Stat comes before read; a file that vanishes in between, or cannot be read, is recorded as
// missing.
FileSnapshot FileSnapshot::take(const FileSystem& fs, const QString& logical, QByteArray* bytes) {
    const auto stat = fs.stat(logical);
    if (!stat)
        return missing();
    const auto read = fs.readAll(logical);
    if (!read)
        return missing();
    if (bytes)
        *bytes = *read;
    return ofBytes(*read, stat);
}

// Two missing records match, while a missing and an existing one do not. Size is compared before
// the hash as the cheaper test.
bool FileSnapshot::sameContent(const FileSnapshot& other) const {
    if (exists_ != other.exists_)
        return false;
    return !exists_ || (size_ == other.size_ && hash_ == other.hash_);
}

// The directory is canonicalised and the name kept as written: with link -> /b, "/a/link/x.jpg"
// keys as "/b/x.jpg" whether x.jpg exists or not. Paths with no mapped drive use the lower-case
// absolute logical path. A directory that does not exist leaves the host path as the key.
QString FileSnapshots::key(const FileSystem& fs, const QString& logical) {
    const QString host = fs.toHost(logical);
    if (host.isEmpty())
        return fs.absolute(logical).toLower();
    // The same key whether the file is there or not (it may appear or go between a read and
    // a save): the directory resolved, the name as it is.
    const QFileInfo info(host);
    const QString dir = QFileInfo(info.absolutePath()).canonicalFilePath();
    return dir.isEmpty() ? host : dir + QLatin1Char('/') + info.fileName();
}

void FileSnapshots::record(const FileSystem& fs, const QString& logical,
                           const FileSnapshot& snapshot) {
    files_.insert(key(fs, logical), snapshot);
}

void FileSnapshots::recordBytes(const FileSystem& fs, const QString& logical,
                                const QByteArray& bytes) {
    record(fs, logical, FileSnapshot::ofBytes(bytes, fs.stat(logical)));
}

FileSnapshot FileSnapshots::recorded(const FileSystem& fs, const QString& logical) const {
    return files_.value(key(fs, logical));
}

void FileSnapshots::forget(const FileSystem& fs, const QString& logical) {
    files_.remove(key(fs, logical));
}

bool FileSnapshots::changedOnDisk(const FileSystem& fs, const QString& logical) const {
    const FileSnapshot then = recorded(fs, logical);
    // A file never recorded reports no change.
    return then.isRecorded() && !then.sameContent(FileSnapshot::take(fs, logical));
}

} // namespace zv
