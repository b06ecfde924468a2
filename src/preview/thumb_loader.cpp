/*
 * Decodes thumbnails on a thread pool, keeping one entry per candidate index under a mutex. A new
 * path or size for an index cancels the old job through its shared flag and gives the new one a
 * fresh generation. A worker stores its result only if its entry still has that generation and was
 * not cancelled, then wakes waiters and queues decoded() to the loader's thread. decodeNow() does
 * each job's work: open, cache lookup, the camera's thumbnail, a full read and a decode.
 */
#include "preview/thumb_loader.h"

#include "platform/regular_file.h"

#include <QMetaObject>
#include <QRunnable>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace zv {

ThumbLoader::ThumbLoader(const FileSystem& fs, QObject* parent)
    : QObject(parent)
    , fs_(fs) {
    // At least one worker even when the ideal count comes back as 0 or less.
    pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

ThumbLoader::~ThumbLoader() {
    // Cancelling first lets queued jobs skip decoding; waiting is needed because every job
    // captures this and locks mutex_.
    clear();
    pool_.waitForDone();
}

namespace {

// The freedesktop cache's part of one thumbnail: which flavour, and this version of the file.
struct CacheUse {
    const imaging::ThumbCache* cache = nullptr;
    imaging::ThumbCache::Flavor flavor{};
    QString host;
    qint64 mtime = 0;
    qint64 size = 0;

    // Side length the decoder also renders for the cache; 0 asks for none when there is no cache
    // or it cannot be written.
    int sideToKeep() const {
        return cache && cache->writable() ? imaging::ThumbCache::pixels(flavor) : 0;
    }
    void keep(const imaging::Thumbnail& t) const {
        if (cache && !t.cacheImage.isNull())
            cache->store(host, mtime, size, t.cacheImage, t.pictureSize, flavor);
    }
};

// Reads from fd onto bytes until it holds limit bytes or the file ends; 0 or an errno code.
int readUpTo(int fd, qint64 limit, QByteArray& bytes) {
    char buffer[65536];
    while (bytes.size() < limit) {
        // At most 64 KiB per call, never more than the bytes still missing up to limit, so the
        // read stops at limit exactly.
        const qint64 want = std::min<qint64>(qint64(sizeof buffer), limit - bytes.size());
        const ssize_t n = ::read(fd, buffer, size_t(want));
        if (n < 0 && errno == EINTR)
            continue;
        // A failure with errno 0 still reports EIO, so 0 always means success; end of file is not
        // an error.
        if (n < 0)
            return errno == 0 ? EIO : errno;
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    return 0;
}

} // namespace

ThumbLoader::Result ThumbLoader::decodeNow(const FileSystem& fs, const QString& logicalPath, int S,
                                           const std::atomic_bool* cancel,
                                           const imaging::ThumbCache* cache) {
    Result r;
    const QString host = fs.toHost(logicalPath);
    int code = 0;
    QString error;
    io::RegularFile file = io::RegularFile::open(host, io::kMaxPictureFileBytes, &code, &error);
    if (!file.isOpen()) {
        // A file that is gone is Missing; any open failure other than the ones below is a
        // ReadError carrying its errno.
        if (code == ENOENT) {
            r.outcome = Outcome::Missing;
        } else if (code == EINVAL || code == EFBIG) {
            // A FIFO, a device or a giant is no picture: reported like a damaged one.
            r.outcome = Outcome::DecodeError;
            r.thumbnail.error = error;
        } else {
            r.outcome = Outcome::ReadError;
            r.errorCode = code;
        }
        return r;
    }
    CacheUse use;
    // The cache is used only when S maps to one of its flavours; otherwise use stays empty,
    // sideToKeep() is 0 and nothing is stored.
    if (const auto flavor = imaging::ThumbCache::flavorFor(S); cache && flavor) {
        // The open file's own times: no second look at the name.
        use = {cache, *flavor, host, file.mtime(), file.size()};
        // A hit counts only if it converts into a usable thumbnail at S; otherwise the file is
        // read as if there were no entry.
        if (auto hit = cache->load(use.host, use.mtime, use.flavor, use.size)) {
            r.thumbnail = imaging::thumbnailFromCache(std::move(hit->image), hit->pictureSize, S);
            if (r.thumbnail.ok)
                return r;
        }
        // A failure recorded for this same mtime and size is returned without reading the file
        // again.
        if (auto reason = cache->failure(use.host, use.mtime, use.size)) {
            r.outcome = Outcome::DecodeError;
            r.thumbnail = {};
            r.thumbnail.error = *reason;
            return r;
        }
    }
    // Most camera pictures carry a thumbnail in their first few kilobytes; the rest of the
    // file is read only when it has to be decoded.
    QByteArray bytes;
    int readCode = readUpTo(file.fd(), imaging::kJpegHeadBytes, bytes);
    if (readCode == 0) {
        // Not written to the cache: the camera's thumbnail is as quick to read again as a
        // cache entry, and writing one would cost more than everything else for it.
        if (auto fromCamera = imaging::makeExifThumbnail(bytes, S)) {
            r.thumbnail = std::move(*fromCamera);
            return r;
        }
        // bytes still holds the head, so this call appends only the rest, up to the picture limit.
        readCode = readUpTo(file.fd(), io::kMaxPictureFileBytes, bytes);
    }
    // Covers a failure of either read.
    if (readCode != 0) {
        r.outcome = Outcome::ReadError;
        r.errorCode = readCode;
        return r;
    }
    try {
        r.thumbnail = imaging::decodeThumbnail(bytes, S, cancel, use.sideToKeep());
    } catch (const std::exception& e) {
        r.thumbnail = imaging::Thumbnail();
        r.thumbnail.error = QString::fromLocal8Bit(e.what());
    }
    if (r.thumbnail.ok) {
        use.keep(r.thumbnail);
        // The cache image is dropped once stored, so the result carries only what the cell needs.
        r.thumbnail.cacheImage = QImage();
    } else {
        r.outcome = Outcome::DecodeError;
        // A cancelled decode says nothing about the file, so it is not recorded as a failure.
        if (use.cache && !r.thumbnail.cancelled)
            use.cache->storeFailure(use.host, use.mtime, use.size, r.thumbnail.error);
    }
    return r;
}

void ThumbLoader::request(int index, const QString& logicalPath, int S) {
    QMutexLocker lock(&mutex_);
    const auto it = entries_.constFind(index);
    if (it != entries_.constEnd() && it->path == logicalPath && it->size == S)
        return;
    // A different path or size replaces the entry; the old job is told to stop, and its result
    // fails the generation check.
    if (it != entries_.constEnd())
        it->cancel->store(true);
    Entry e;
    e.path = logicalPath;
    e.size = S;
    e.generation = ++generation_;
    e.cancel = std::make_shared<std::atomic_bool>(false);
    entries_.insert(index, e);
    ++pending_;
    const quint64 generation = e.generation;
    const auto cancel = e.cancel;
    // The job captures a copy of the file system and of the cache pointer, so a later
    // setThumbCache does not affect it.
    const FileSystem fs = fs_;
    pool_.start([this, index, generation, cancel, fs, cache = cache_, logicalPath, S] {
        Result r;
        // Nothing may leave a pool thread: an exception there ends the program.
        try {
            // A job cancelled before it starts skips decoding and stores nothing.
            if (!cancel->load())
                r = decodeNow(fs, logicalPath, S, cancel.get(), cache.get());
        } catch (...) {
            r = Result();
            r.outcome = Outcome::DecodeError;
            r.thumbnail.error = QStringLiteral("Out of memory");
        }
        {
            QMutexLocker lock(&mutex_);
            // pending_ falls for every job that ran, whether its result is kept or not.
            --pending_;
            auto found = entries_.find(index);
            // A result for a replaced, dropped or cleared entry, or a cancelled one, is thrown
            // away without a signal.
            if (found == entries_.end() || found->generation != generation || cancel->load())
                return;
            found->ready = true;
            found->result = std::move(r);
            finished_.wakeAll();
        }
        // Queued and outside the lock, so decoded() runs on the loader's thread and its slots may
        // call back into the loader.
        QMetaObject::invokeMethod(this, &ThumbLoader::decoded, Qt::QueuedConnection);
    });
}

ThumbLoader::State ThumbLoader::state(int index, const QString& logicalPath, int S) const {
    QMutexLocker lock(&mutex_);
    const auto it = entries_.constFind(index);
    // An index requested for another path or size is Unknown as well.
    if (it == entries_.constEnd() || it->path != logicalPath || it->size != S)
        return State::Unknown;
    return it->ready ? State::Ready : State::Pending;
}

std::optional<ThumbLoader::Result> ThumbLoader::take(int index, const QString& logicalPath, int S) {
    QMutexLocker lock(&mutex_);
    auto it = entries_.find(index);
    if (it == entries_.end() || !it->ready || it->path != logicalPath || it->size != S)
        return std::nullopt;
    Result r = std::move(it->result);
    // Taking removes the entry, so a second take returns nothing until the candidate is requested
    // again.
    entries_.erase(it);
    return r;
}

ThumbLoader::Result ThumbLoader::await(int index, const QString& logicalPath, int S) {
    for (;;) {
        if (auto r = take(index, logicalPath, S))
            return std::move(*r);
        // request() does nothing when the same request stands; the 100 ms bound means a wake meant
        // for another index or one missed before the wait costs at most that long before the next
        // take.
        request(index, logicalPath, S);
        QMutexLocker lock(&mutex_);
        const auto it = entries_.constFind(index);
        if (it != entries_.constEnd() && it->path == logicalPath && it->size == S && !it->ready)
            finished_.wait(&mutex_, 100);
    }
}

void ThumbLoader::dropBefore(int index) {
    QMutexLocker lock(&mutex_);
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Each key below index is cancelled and erased; later ones stay.
        if (it.key() < index) {
            it->cancel->store(true);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void ThumbLoader::clear() {
    // requestedUpTo_ belongs to the GUI thread and is reset outside the lock; pending_ is left
    // alone because running jobs still decrement it.
    requestedUpTo_ = 0;
    QMutexLocker lock(&mutex_);
    for (auto& e : entries_)
        e.cancel->store(true);
    entries_.clear();
}

int ThumbLoader::pendingCount() const {
    QMutexLocker lock(&mutex_);
    return pending_;
}

} // namespace zv
