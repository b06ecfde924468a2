#pragma once

// Decodes the one large picture of the picture window on a worker thread, so that the
// window stays responsive and its caption can show the progress.
//
// All signals arrive on the loader's own thread (the GUI thread) and only for the newest
// request: once a request is superseded (a newer load() or loadNow()) or cancelled, nothing
// more is emitted for it, even when its worker had already finished. Per request the order
// is always started, progress (strictly increasing, at most one per whole percent, 100 last
// on success), finished exactly once - also for failures.

#include "imaging/jpeg_decoder.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <memory>
#include <optional>

namespace zv::imaging {

// The header of a host file, read by a worker thread while the caller waits: the thread that
// draws windows never reads a picture file itself.
std::optional<JpegHeader> readJpegHeaderOnWorker(const QString& hostPath);

class PictureLoader : public QObject {
    Q_OBJECT
public:
    explicit PictureLoader(QObject* parent = nullptr);
    // Cancels the running request and waits for the worker to stop.
    ~PictureLoader() override;

    // Starts decoding a host file at scale 1/scaleDenom (see DecodeOptions::scaleDenom) and
    // cancels the running request. Returns the request's id: 1, 2, 3, ... per loader,
    // counting loadNow() requests too.
    quint64 load(const QString& hostPath, int scaleDenom);
    // Drops the running request, if any; it will not report anything more.
    void cancel();
    // A request has been made and has not yet finished or been dropped.
    bool busy() const { return current_ != nullptr; }
    // Decodes on the calling thread, which must be the loader's thread, and cancels a
    // running request. Emits the same signals synchronously, in the same order; a slot that
    // cancels or supersedes this request stops the decode (the result is then cancelled).
    DecodeResult loadNow(const QString& hostPath, int scaleDenom);

Q_SIGNALS:
    void started(quint64 id);
    void progress(quint64 id, int percent);
    void finished(quint64 id, const zv::imaging::DecodeResult& result);

private:
    struct Request;
    std::shared_ptr<Request> beginRequest();
    bool isCurrent(const Request& request) const { return current_.get() == &request; }
    void decodeOnWorker(const std::shared_ptr<Request>& request, const QString& hostPath,
                        int scaleDenom);
    void deliverStarted(const Request& request);
    void deliverProgress(Request& request);
    void deliverFinished(Request& request, const DecodeResult& result);

    QThreadPool worker_;
    std::shared_ptr<Request> current_; // touched on the loader's thread only
    quint64 lastId_ = 0;
};

} // namespace zv::imaging
