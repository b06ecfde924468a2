#pragma once

#include "imaging/thumb_cache.h"
#include "imaging/thumbnail.h"
#include "platform/file_system.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QThreadPool>
#include <QWaitCondition>
#include <atomic>
#include <memory>
#include <optional>

namespace zv {

// Decodes thumbnails on a worker pool ahead of the preview engine's cursor. Requests are keyed
// by the candidate's index in the source list; the GUI thread asks whether a candidate's
// thumbnail is ready and takes it, and never waits for the pool.
class ThumbLoader : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Ok, Missing, ReadError, DecodeError };
    struct Result {
        Outcome outcome = Outcome::Ok;
        int errorCode = 0; // for ReadError
        imaging::Thumbnail thumbnail;
    };
    enum class State { Unknown, Pending, Ready };

    explicit ThumbLoader(const FileSystem& fs, QObject* parent = nullptr);
    ~ThumbLoader() override;

    // The desktop's thumbnail cache to read (and, when it is writable, fill) for cells it
    // serves; none by default.
    void setThumbCache(std::shared_ptr<const imaging::ThumbCache> cache) { cache_ = cache; }
    const imaging::ThumbCache* thumbCache() const { return cache_.get(); }

    // Starts decoding the picture of candidate `index` for cells of size S, unless that
    // candidate is already requested for the same path and size.
    void request(int index, const QString& logicalPath, int S);
    State state(int index, const QString& logicalPath, int S) const;
    // The result for the candidate when it is ready; the loader forgets it.
    std::optional<Result> take(int index, const QString& logicalPath, int S);
    // The result for the candidate, requested when it was not, waited for when it is not
    // ready: the caller's thread never reads the picture or its cache entry itself.
    Result await(int index, const QString& logicalPath, int S);
    // Drops every request for candidates before `index` (they are no longer needed).
    void dropBefore(int index);
    // The end of the candidates already requested ahead of a cursor, so that each step asks
    // only for the new ones instead of the whole window again; clear() resets it to 0.
    int requestedUpTo() const { return requestedUpTo_; }
    void setRequestedUpTo(int end) { requestedUpTo_ = end; }
    // Cancels everything; results still being decoded are thrown away.
    void clear();
    int pendingCount() const;
    // Decodes on the calling thread; used when no request was made ahead. A valid cache
    // entry is taken instead of decoding; a thumbnail decoded from the picture (not one
    // taken from its EXIF block) or a failure is written to the cache from here, the thread
    // that made it.
    static Result decodeNow(const FileSystem& fs, const QString& logicalPath, int S,
                            const std::atomic_bool* cancel = nullptr,
                            const imaging::ThumbCache* cache = nullptr);

Q_SIGNALS:
    // Emitted (on the loader's thread, queued from the workers) when a decode has finished.
    void decoded();

private:
    struct Entry {
        QString path;
        int size = 0;
        quint64 generation = 0;
        bool ready = false;
        Result result;
        std::shared_ptr<std::atomic_bool> cancel;
    };

    FileSystem fs_;
    std::shared_ptr<const imaging::ThumbCache> cache_;
    QThreadPool pool_;
    mutable QMutex mutex_;
    QWaitCondition finished_; // a worker stored a result
    QHash<int, Entry> entries_;
    quint64 generation_ = 0;
    int pending_ = 0;
    int requestedUpTo_ = 0; // GUI thread only
};

} // namespace zv
