#pragma once

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

namespace zv {

// Names on disk of host directories, keyed by their case-folded form, so that a lookup that
// ignores case costs one stat of the directory and a hash probe instead of a listing.
// A directory is listed on first use and again when its modification time (or identity)
// changes, or after invalidate(). Thread-safe; copies of a FileSystem share one cache.
class DirListingCache {
public:
    // The name on disk in `hostDir` that equals `name` without regard to case, or an empty
    // string. When several names differ only in case, the smallest in code-unit order wins.
    QString find(const QString& hostDir, const QString& name);
    // The program itself changed the entries of `hostDir`: list it again on next use.
    void invalidate(const QString& hostDir);

    // What a directory looked like: its modification time and identity.
    struct Stamp {
        qint64 mtimeNs = -1;
        quint64 inode = 0;
        quint64 device = 0;
        bool operator==(const Stamp&) const = default;
    };
    // The directory's stamp now; false when it is no directory.
    static bool readStamp(const QString& hostDir, Stamp* out);
    // The program itself changed `hostDir`, whose stamp was `before` just before: the names
    // in `gone` left it, those in `added` entered it. A listing that was current before
    // takes the change and stays current, so a long series of the program's own renames or
    // copies in one directory costs no listing each; any other listing is dropped. (A change
    // by another program in the very same timestamp tick as one of ours is seen with the
    // directory's next change.)
    void ownChange(const QString& hostDir, const Stamp& before, const QStringList& gone,
                   const QStringList& added);
    void clear();
    // How many directory listings were read so far (for tests and the benchmark).
    int listingsRead() const;

private:
    // The name on disk for a case-folded name, and how many names on disk fold to it.
    struct Entry {
        QString name;
        int count = 0;
    };
    struct Listing {
        Stamp stamp;
        // Listed right after the directory's last change: an entry made later in that
        // timestamp tick would leave the stamp unchanged, so a miss is not trusted.
        bool racy = false;
        QHash<QString, Entry> byFolded;
    };

    static Listing readListing(const QString& hostDir, const Stamp& stamp);

    mutable QMutex mutex_;
    QHash<QString, Listing> dirs_;
    int listingsRead_ = 0;
};

} // namespace zv
