#pragma once

#include "platform/dir_cache.h"
#include "platform/drive_map.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace zv {

struct FileStat {
    qint64 size = 0;
    QDateTime modified;
};

// File services over logical paths. A lookup that misses resolves the path component by
// component without regard to case, because the catalogue stores lower-case paths while host
// names keep their case. New files and directories get the name exactly as given.
// Relative logical paths are taken relative to the current directory. Directory listings for
// those lookups are cached (see DirListingCache); copies share the cache, and every change
// made through this class refreshes the listing of the directory it touched.
class FileSystem {
public:
    explicit FileSystem(const DriveMap& drives);

    const DriveMap& drives() const { return drives_; }

    void setCurrentDir(const QString& logicalDir);
    QString currentDir() const { return currentDir_; }
    QString absolute(const QString& logical) const;

    // The host path of a logical path; components that do not exist are kept as given.
    // Empty when the drive is not mapped.
    QString toHost(const QString& logical) const;
    QString toLogical(const QString& hostPath) const { return drives_.toLogical(hostPath); }

    bool fileExists(const QString& logical) const;
    bool dirExists(const QString& logical) const;
    bool exists(const QString& logical) const { return fileExists(logical) || dirExists(logical); }
    // Whether both paths name the same file on disk (as lookups find them).
    bool sameFile(const QString& a, const QString& b) const;
    std::optional<FileStat> stat(const QString& logical) const;

    // Each returns 0 on success, otherwise an errno-style code.
    int makeDir(const QString& logical);
    // Moves a file to a new name, given exactly as its last component is to read. Never
    // replaces anything: EEXIST when a file has that name, or a name that differs from it only
    // in letter case (a lookup would find that file), unless it is the file being moved, whose
    // name then changes its case. A file that appears at the target between a check and the
    // move is not replaced either.
    int rename(const QString& from, const QString& to);
    // Copies through a temporary file in the target directory that is renamed over the target
    // only when every byte was written, so a failed copy never leaves a half-written target.
    int copyFile(const QString& from, const QString& to);
    int remove(const QString& logical);
    // Moves a file into the desktop's trash (the freedesktop trash of its volume), where the
    // user can take it back; nothing is removed when that fails.
    int moveToTrash(const QString& logical);

    // Attribute bits as the catalogue's tools know them.
    static constexpr int kAttrReadOnly = 0x01;
    static constexpr int kAttrHidden = 0x02;
    static constexpr int kAttrSystem = 0x04; // neither a regular file nor a directory
    static constexpr int kAttrDirectory = 0x10;
    static constexpr int kAttrArchive = 0x20; // a regular file
    // Whether the file has every attribute of mask; a file that cannot be examined has only
    // the empty mask.
    bool hasAttr(const QString& logical, int mask) const;

    std::optional<QByteArray> readAll(const QString& logical, int* errorCode = nullptr) const;
    // Writes to a temporary file beside the target and renames it over the target on success;
    // on failure the old file is left untouched.
    int writeAllAtomic(const QString& logical, const QByteArray& bytes);

    // The file box listing of a directory: "[..]" for the parent (not at a drive root),
    // subdirectories as "[name]", then the files whose names match one of the patterns of a
    // ";*.frg;"-style mask (case-insensitive). Names as they are on disk, sorted without regard
    // to case within each group.
    QStringList fileBoxListing(const QString& logicalDir, const QString& mask) const;

    // Directory listings read so far for lookups that ignore case.
    int dirListingsRead() const { return dirCache_->listingsRead(); }
    // Forget every cached listing (entries changed behind the program's back in a way the
    // directory's modification time cannot show).
    void forgetListings() { dirCache_->clear(); }

private:
    QString resolveExisting(const QString& host, const QString& component) const;
    // toHost for a path whose directory exists as written (no "." or ".." in it); nothing
    // when the component walk is needed.
    std::optional<QString> resolveLastComponent(const QString& root,
                                                const QStringList& comps) const;
    // Runs op, a change of the program's own to the entries of hostDir (0 on success), and
    // tells the listing cache which names left and which entered.
    int changeIn(const QString& hostDir, const QStringList& gone, const QStringList& added,
                 const std::function<int()>& op);

    const DriveMap& drives_;
    QString currentDir_;
    std::shared_ptr<DirListingCache> dirCache_;
};

} // namespace zv
