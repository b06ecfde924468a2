#include "imaging/picture_loader.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QMetaObject>
#include <QMetaType>

#include <atomic>

namespace zv::imaging {

std::optional<JpegHeader> readJpegHeaderOnWorker(const QString& hostPath) {
    return QtConcurrent::run([hostPath] { return readJpegHeader(hostPath); }).result();
}

// One request's state, shared between the loader and the worker decoding it.
struct PictureLoader::Request {
    explicit Request(quint64 requestId)
        : id(requestId) {}

    const quint64 id;
    std::atomic_bool cancel{false};
    // Progress throttling: the worker only stores the newest percent and posts a delivery
    // when none is outstanding, so a busy GUI thread gets one event, not a backlog of them.
    std::atomic_int pendingPercent{-1};
    std::atomic_bool deliveryPosted{false};
    int emittedPercent = -1; // loader's thread only
};

PictureLoader::PictureLoader(QObject* parent)
    : QObject(parent) {
    qRegisterMetaType<zv::imaging::DecodeResult>();
    // One picture at a time: a newer request waits only for the cancelled one to stop.
    worker_.setMaxThreadCount(1);
}

PictureLoader::~PictureLoader() {
    cancel();
    worker_.clear();
    // Deliveries still posted to us are discarded by ~QObject; after this wait the worker
    // posts nothing more.
    worker_.waitForDone();
}

std::shared_ptr<PictureLoader::Request> PictureLoader::beginRequest() {
    cancel();
    current_ = std::make_shared<Request>(++lastId_);
    return current_;
}

void PictureLoader::cancel() {
    if (!current_)
        return;
    current_->cancel.store(true);
    current_.reset();
}

quint64 PictureLoader::load(const QString& hostPath, int scaleDenom) {
    std::shared_ptr<Request> request = beginRequest();
    // Superseded requests that never started need not occupy the worker.
    worker_.clear();
    worker_.start(
        [this, request, hostPath, scaleDenom] { decodeOnWorker(request, hostPath, scaleDenom); });
    return request->id;
}

void PictureLoader::decodeOnWorker(const std::shared_ptr<Request>& request, const QString& hostPath,
                                   int scaleDenom) {
    if (request->cancel.load())
        return;
    QMetaObject::invokeMethod(
        this, [this, request] { deliverStarted(*request); }, Qt::QueuedConnection);

    DecodeOptions options;
    options.scaleDenom = scaleDenom;
    options.cancel = &request->cancel;
    options.progress = [this, request](int percent) {
        request->pendingPercent.store(percent);
        if (request->deliveryPosted.exchange(true))
            return; // the posted one will pick it up
        QMetaObject::invokeMethod(
            this, [this, request] { deliverProgress(*request); }, Qt::QueuedConnection);
    };
    DecodeResult result;
    // Nothing may leave a worker thread: an exception there ends the program.
    try {
        result = decodeJpeg(hostPath, options);
    } catch (...) {
        result = DecodeResult();
        result.error = QStringLiteral("Out of memory");
    }
    if (result.cancelled)
        return;
    QMetaObject::invokeMethod(
        this, [this, request, result = std::move(result)] { deliverFinished(*request, result); },
        Qt::QueuedConnection);
}

void PictureLoader::deliverStarted(const Request& request) {
    if (isCurrent(request))
        Q_EMIT started(request.id);
}

void PictureLoader::deliverProgress(Request& request) {
    // Cleared before reading, so a percent stored after the read posts a new delivery.
    request.deliveryPosted.store(false);
    const int percent = request.pendingPercent.load();
    if (!isCurrent(request) || percent <= request.emittedPercent)
        return;
    request.emittedPercent = percent;
    Q_EMIT progress(request.id, percent);
}

void PictureLoader::deliverFinished(Request& request, const DecodeResult& result) {
    // Deliveries arrive in posting order, so the last percent is normally out already;
    // this only makes sure nothing of it could trail behind `finished`.
    deliverProgress(request);
    if (!isCurrent(request))
        return;
    // Not busy any more while the slots run, so they may start the next picture at once.
    current_.reset();
    Q_EMIT finished(request.id, result);
}

DecodeResult PictureLoader::loadNow(const QString& hostPath, int scaleDenom) {
    const std::shared_ptr<Request> request = beginRequest();
    Q_EMIT started(request->id);

    DecodeOptions options;
    options.scaleDenom = scaleDenom;
    options.cancel = &request->cancel;
    options.progress = [this, &request](int percent) {
        if (isCurrent(*request))
            Q_EMIT progress(request->id, percent);
    };
    DecodeResult result = decodeJpeg(hostPath, options);
    if (isCurrent(*request)) {
        current_.reset();
        Q_EMIT finished(request->id, result);
    }
    return result;
}

} // namespace zv::imaging
