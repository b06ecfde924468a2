#pragma once

#include "platform/file_system.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

namespace zv {

// What a file held when the program last read or wrote it: its size, modification time and a
// hash of its bytes. Another program (or this one on another machine, through a shared
// drive) may change the file meanwhile; a save compares the file on disk with this record
// before it writes. The content decides: network file systems keep coarse or cached times,
// so a time alone can neither prove nor rule out a change.
class FileSnapshot {
public:
    // Nothing recorded: a file the program never looked at.
    FileSnapshot() = default;
    // The file as these bytes; stat is what the file system said about it, if anything.
    static FileSnapshot ofBytes(const QByteArray& bytes, const std::optional<FileStat>& stat);
    // The file was not there.
    static FileSnapshot missing();
    // Reads the file now; a file that cannot be read is recorded as missing. bytes, when
    // given, receives what was read.
    static FileSnapshot take(const FileSystem& fs, const QString& logical,
                             QByteArray* bytes = nullptr);

    bool isRecorded() const { return recorded_; }
    bool exists() const { return exists_; }
    qint64 size() const { return size_; }
    QDateTime modified() const { return modified_; }
    QByteArray hash() const { return hash_; }

    // Whether the file this snapshot describes now holds something else than the file
    // recorded here (appeared, disappeared, or other bytes). Two records of the same bytes
    // are equal whatever their times say.
    bool sameContent(const FileSnapshot& other) const;

private:
    bool recorded_ = false;
    bool exists_ = false;
    qint64 size_ = 0;
    QDateTime modified_;
    QByteArray hash_;
};

// The files of one kind the program has read, each with its snapshot, so that a later save
// can tell whether the file changed on disk in between. Keyed by the file the path names on
// disk, so two spellings of one file share their record.
class FileSnapshots {
public:
    void record(const FileSystem& fs, const QString& logical, const FileSnapshot& snapshot);
    // Records bytes as the file's content now (after reading it, or after writing it).
    void recordBytes(const FileSystem& fs, const QString& logical, const QByteArray& bytes);
    FileSnapshot recorded(const FileSystem& fs, const QString& logical) const;
    void forget(const FileSystem& fs, const QString& logical);
    // True when a record exists and the file on disk no longer matches it.
    bool changedOnDisk(const FileSystem& fs, const QString& logical) const;

private:
    static QString key(const FileSystem& fs, const QString& logical);
    QHash<QString, FileSnapshot> files_;
};

} // namespace zv
