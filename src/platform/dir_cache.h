#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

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
    void clear();
    // How many directory listings were read so far (for tests and the benchmark).
    int listingsRead() const;

private:
    struct Stamp {
        qint64 mtimeNs = -1;
        quint64 inode = 0;
        quint64 device = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Listing {
        Stamp stamp;
        // Listed right after the directory's last change: an entry made later in that
        // timestamp tick would leave the stamp unchanged, so a miss is not trusted.
        bool racy = false;
        QHash<QString, QString> byFolded;
    };

    static bool readStamp(const QString& hostDir, Stamp* out);
    static Listing readListing(const QString& hostDir, const Stamp& stamp);

    mutable QMutex mutex_;
    QHash<QString, Listing> dirs_;
    int listingsRead_ = 0;
};

} // namespace zv
