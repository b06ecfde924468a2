#include "platform/dir_cache.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <sys/stat.h>

namespace zv {

namespace {

// Far more directories than one archive build touches; past it the cache starts afresh
// instead of growing without bound over a long session.
constexpr int kMaxDirectories = 512;

QString normalDir(const QString& hostDir) {
    if (hostDir.size() > 1 && hostDir.endsWith(QLatin1Char('/')))
        return hostDir.chopped(1);
    return hostDir;
}

} // namespace

bool DirListingCache::readStamp(const QString& hostDir, Stamp* out) {
    struct stat st {};
    if (::stat(QFile::encodeName(hostDir).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    out->mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    out->inode = quint64(st.st_ino);
    out->device = quint64(st.st_dev);
    return true;
}

DirListingCache::Listing DirListingCache::readListing(const QString& hostDir, const Stamp& stamp) {
    Listing listing;
    listing.stamp = stamp;
    const qint64 nowNs = QDateTime::currentMSecsSinceEpoch() * 1000000;
    // Two seconds: the coarsest timestamps in use (FAT) have that granularity.
    listing.racy = nowNs - stamp.mtimeNs < 2000000000;
    QDirIterator it(hostDir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString name = it.nextFileInfo().fileName();
        Entry& entry = listing.byFolded[name.toCaseFolded()];
        if (entry.count++ == 0 || name < entry.name)
            entry.name = name;
    }
    return listing;
}

QString DirListingCache::find(const QString& hostDir, const QString& name) {
    const QString dir = normalDir(hostDir);
    Stamp stamp;
    if (!readStamp(dir, &stamp))
        return QString();
    const QString key = name.toCaseFolded();
    QMutexLocker lock(&mutex_);
    auto it = dirs_.find(dir);
    if (it != dirs_.end() && it->stamp == stamp) {
        const auto hit = it->byFolded.constFind(key);
        if (hit != it->byFolded.constEnd())
            return hit->name;
        if (!it->racy)
            return QString();
    }
    if (it == dirs_.end() && dirs_.size() >= kMaxDirectories)
        dirs_.clear();
    // Listing under the lock keeps it to one listing per directory when the thumbnail
    // workers and the GUI thread ask about the same directory at once.
    ++listingsRead_;
    Listing& listing = dirs_[dir] = readListing(dir, stamp);
    return listing.byFolded.value(key).name;
}

void DirListingCache::ownChange(const QString& hostDir, const Stamp& before,
                                const QStringList& gone, const QStringList& added) {
    const QString dir = normalDir(hostDir);
    Stamp after;
    const bool isDir = readStamp(dir, &after);
    QMutexLocker lock(&mutex_);
    auto it = dirs_.find(dir);
    if (it == dirs_.end())
        return;
    if (!isDir || !(it->stamp == before)) {
        dirs_.erase(it);
        return;
    }
    for (const QString& name : gone) {
        auto entry = it->byFolded.find(name.toCaseFolded());
        if (entry == it->byFolded.end())
            continue;
        if (--entry->count == 0) {
            it->byFolded.erase(entry);
        } else if (entry->name == name) {
            // Another name of the same letters remains; which one comes first is not known.
            dirs_.erase(it);
            return;
        }
    }
    for (const QString& name : added) {
        Entry& entry = it->byFolded[name.toCaseFolded()];
        if (entry.count++ == 0 || name < entry.name)
            entry.name = name;
    }
    it->stamp = after;
    it->racy = false;
}

void DirListingCache::invalidate(const QString& hostDir) {
    QMutexLocker lock(&mutex_);
    dirs_.remove(normalDir(hostDir));
}

void DirListingCache::clear() {
    QMutexLocker lock(&mutex_);
    dirs_.clear();
}

int DirListingCache::listingsRead() const {
    QMutexLocker lock(&mutex_);
    return listingsRead_;
}

} // namespace zv
