// Tests for decoding the picture window's picture in the background.

#include "imaging/jpeg_encoder.h"
#include "imaging/picture_loader.h"
#include "imaging/synthetic.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sys/stat.h>

using namespace zv::imaging;

namespace {

QString picture(const QString& name) {
    static QTemporaryDir dir;
    static const bool made = [] {
        QFile text(dir.filePath("notes.jpg"));
        return writeJpegFile(dir.filePath("big.jpg"), makePhotoLikeImage(4000, 3000, 7), {}) &&
               writeJpegFile(dir.filePath("small.jpg"), makePhotoLikeImage(641, 480, 8), {}) &&
               text.open(QIODevice::WriteOnly) && text.write("not a picture\n") > 0;
    }();
    EXPECT_TRUE(made);
    return dir.filePath(name);
}

// Records per request the signals ("s", "p", "f"), the percents and the result, and checks
// that every signal arrives on the GUI thread.
struct Recorder : QObject {
    explicit Recorder(PictureLoader& loader) {
        connect(&loader, &PictureLoader::started, this, [this](quint64 id) { log(id, 's'); });
        connect(&loader, &PictureLoader::progress, this, [this](quint64 id, int percent) {
            log(id, 'p');
            percents[id].append(percent);
        });
        connect(&loader, &PictureLoader::finished, this, [this](quint64 id, const DecodeResult& r) {
            log(id, 'f');
            results[id] = r;
        });
    }
    void log(quint64 id, char kind) {
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        trace[id] += QChar(kind);
    }
    // Runs the event loop until `id` finished, or reached `percent`; the generous deadline
    // only guards against hangs.
    bool waitFor(quint64 id, int percent = 101) {
        const auto done = [&] {
            return percent > 100 ? results.contains(id)
                                 : !percents[id].isEmpty() && percents[id].last() >= percent;
        };
        QDeadlineTimer deadline(120000);
        QTimer wake; // lets the deadline be checked when nothing arrives
        wake.start(100);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return done();
    }
    // Started, strictly increasing progress ending in 100, finished ok; nothing else.
    void expectComplete(quint64 id) {
        const QList<int>& p = percents[id];
        EXPECT_EQ(trace[id], "s" + QString(p.size(), 'p') + "f");
        EXPECT_EQ(std::adjacent_find(p.begin(), p.end(), std::greater_equal<>()), p.end());
        EXPECT_EQ(p.value(p.size() - 1), 100);
        EXPECT_TRUE(results[id].ok) << results[id].error.toStdString();
    }
    QHash<quint64, QString> trace;
    QHash<quint64, QList<int>> percents;
    QHash<quint64, DecodeResult> results;
};

} // namespace

TEST(PictureLoader, FinishesOnceForEveryOutcome) {
    PictureLoader loader;
    Recorder rec(loader);
    const quint64 id = loader.load(picture("small.jpg"), 2);
    EXPECT_TRUE(loader.busy());
    ASSERT_TRUE(rec.waitFor(id));
    EXPECT_FALSE(loader.busy());
    QCoreApplication::sendPostedEvents(); // nothing of it may trail behind `finished`
    rec.expectComplete(id);
    EXPECT_EQ(rec.results[id].image.size(), QSize(321, 240));
    EXPECT_EQ(QSize(rec.results[id].fullWidth, rec.results[id].fullHeight), QSize(641, 480));

    for (const char* name : {"missing.jpg", "notes.jpg"}) {
        const quint64 failing = loader.load(picture(name), 1);
        ASSERT_TRUE(rec.waitFor(failing));
        EXPECT_EQ(rec.trace[failing], "sf");
        EXPECT_FALSE(rec.results[failing].ok || rec.results[failing].cancelled);
        EXPECT_FALSE(rec.results[failing].error.isEmpty());
    }
    EXPECT_TRUE(rec.results[id + 1].error.contains("missing.jpg"));
}

TEST(PictureLoader, SupersededOrCancelledRequestsNeverReport) {
    PictureLoader loader;
    Recorder rec(loader);
    const quint64 superseded = loader.load(picture("big.jpg"), 1);
    ASSERT_TRUE(rec.waitFor(superseded, 10));
    const QString supersededSoFar = rec.trace[superseded];
    const quint64 cancelled = loader.load(picture("big.jpg"), 1);
    ASSERT_TRUE(rec.waitFor(cancelled, 10));
    loader.cancel();
    EXPECT_FALSE(loader.busy());
    const QString cancelledSoFar = rec.trace[cancelled];
    // A slot supersedes `decoded` at 100 %, when only its `finished` is still to come.
    quint64 last = 0;
    QObject::connect(&loader, &PictureLoader::progress, &rec, [&](quint64, int percent) {
        if (percent == 100 && last == 0)
            last = loader.load(picture("small.jpg"), 8);
    });
    const quint64 decoded = loader.load(picture("small.jpg"), 1);
    // The one worker takes requests in order: once `last` finished, all others are done.
    ASSERT_TRUE(rec.waitFor(decoded, 100) && rec.waitFor(last));
    EXPECT_EQ(rec.trace[superseded], supersededSoFar);
    EXPECT_EQ(rec.trace[cancelled], cancelledSoFar);
    EXPECT_FALSE(rec.trace[decoded].contains('f'));
    rec.expectComplete(last);
}

TEST(PictureLoader, LoadNowReportsSynchronouslyAndDropsTheRunningRequest) {
    PictureLoader loader;
    Recorder rec(loader);
    const quint64 background = loader.load(picture("big.jpg"), 1);
    const DecodeResult r = loader.loadNow(picture("small.jpg"), 1);
    rec.expectComplete(background + 1);
    EXPECT_EQ(rec.results[background + 1].image, r.image);
    EXPECT_EQ(r.image.size(), QSize(641, 480));
    // A slot cancelling it mid-decode stops it, and `finished` is not emitted.
    QObject::connect(&loader, &PictureLoader::progress, &rec, [&] { loader.cancel(); });
    EXPECT_TRUE(loader.loadNow(picture("big.jpg"), 1).cancelled);
    EXPECT_EQ(rec.trace[background + 2], "sp");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(rec.trace[background], "");
}

TEST(PictureLoader, DestructionDuringADecodeIsSafe) {
    auto loader = std::make_unique<PictureLoader>();
    Recorder rec(*loader);
    const quint64 id = loader->load(picture("big.jpg"), 1);
    ASSERT_TRUE(rec.waitFor(id, 10));
    loader.reset(); // cancels and waits for the worker, which may be anywhere in the decode
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(rec.trace[id].contains('f'));
}

// The picture window sizes itself from the header, read by a worker: the same header, and a
// FIFO at the picture's name is refused, not waited on.
TEST(PictureLoader, TheHeaderIsReadByAWorker) {
    const auto header = readJpegHeaderOnWorker(picture("small.jpg"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->uprightSize(), QSize(641, 480));
    EXPECT_FALSE(readJpegHeaderOnWorker(picture("notes.jpg")));
    const QString fifo = QFileInfo(picture("small.jpg")).absolutePath() + "/fifo.jpg";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(readJpegHeaderOnWorker(fifo));
}
