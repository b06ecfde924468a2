#include "preview/thumb_loader.h"

#include <QFile>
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
    QFile file(host);
    if (host.isEmpty() || !file.exists()) {
        r.outcome = Outcome::Missing;
        return r;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        r.outcome = Outcome::ReadError;
        r.errorCode = EACCES;
        return r;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        r.outcome = Outcome::ReadError;
        r.errorCode = EIO;
        return r;
    }
    r.thumbnail = imaging::makeThumbnail(bytes, S, cancel);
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
        if (!cancel->load())
            r = decodeNow(fs, logicalPath, S, cancel.get());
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
