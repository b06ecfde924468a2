#include "preview/thumb_loader.h"

#include "platform/regular_file.h"

#include <QMetaObject>
#include <QRunnable>
#include <QThread>
#include <cerrno>

namespace zv {

ThumbLoader::ThumbLoader(const FileSystem& fs, QObject* parent)
    : QObject(parent)
    , fs_(fs) {
    pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

ThumbLoader::~ThumbLoader() {
    clear();
    pool_.waitForDone();
}

ThumbLoader::Result ThumbLoader::decodeNow(const FileSystem& fs, const QString& logicalPath, int S,
                                           const std::atomic_bool* cancel) {
    Result r;
    const QString host = fs.toHost(logicalPath);
    int code = 0;
    QString error;
    const auto bytes = io::readRegularFile(host, io::kMaxPictureFileBytes, &code, &error);
    if (!bytes) {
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
    try {
        r.thumbnail = imaging::makeThumbnail(*bytes, S, cancel);
    } catch (const std::exception& e) {
        r.thumbnail = imaging::Thumbnail();
        r.thumbnail.error = QString::fromLocal8Bit(e.what());
    }
    if (!r.thumbnail.ok)
        r.outcome = Outcome::DecodeError;
    return r;
}

void ThumbLoader::request(int index, const QString& logicalPath, int S) {
    QMutexLocker lock(&mutex_);
    const auto it = entries_.constFind(index);
    if (it != entries_.constEnd() && it->path == logicalPath && it->size == S)
        return;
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
    const FileSystem fs = fs_;
    pool_.start([this, index, generation, cancel, fs, logicalPath, S] {
        Result r;
        // Nothing may leave a pool thread: an exception there ends the program.
        try {
            if (!cancel->load())
                r = decodeNow(fs, logicalPath, S, cancel.get());
        } catch (...) {
            r = Result();
            r.outcome = Outcome::DecodeError;
            r.thumbnail.error = QStringLiteral("Out of memory");
        }
        {
            QMutexLocker lock(&mutex_);
            --pending_;
            auto found = entries_.find(index);
            if (found == entries_.end() || found->generation != generation || cancel->load())
                return;
            found->ready = true;
            found->result = std::move(r);
        }
        QMetaObject::invokeMethod(this, &ThumbLoader::decoded, Qt::QueuedConnection);
    });
}

ThumbLoader::State ThumbLoader::state(int index, const QString& logicalPath, int S) const {
    QMutexLocker lock(&mutex_);
    const auto it = entries_.constFind(index);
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
    entries_.erase(it);
    return r;
}

void ThumbLoader::dropBefore(int index) {
    QMutexLocker lock(&mutex_);
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it.key() < index) {
            it->cancel->store(true);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void ThumbLoader::clear() {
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
