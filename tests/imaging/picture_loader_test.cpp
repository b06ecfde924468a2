// Tests for decoding the picture window's picture in the background.

#include "imaging/jpeg_encoder.h"
#include "imaging/picture_loader.h"
#include "imaging/synthetic.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace zv::imaging;

namespace {

struct Event {
    char kind; // 's'tarted, 'p'rogress, 'f'inished
    quint64 id;
    int percent = 0;
    DecodeResult result = {};
};

// Records the loader's signals in order; also fails on any emitted off the GUI thread.
class Recorder {
public:
    explicit Recorder(PictureLoader& loader) {
        QObject::connect(&loader, &PictureLoader::started, &context_, [this](quint64 id) {
            add({'s', id});
        });
        QObject::connect(&loader, &PictureLoader::progress, &context_,
                         [this](quint64 id, int percent) {
                             add({'p', id, percent});
                         });
        QObject::connect(&loader, &PictureLoader::finished, &context_,
                         [this](quint64 id, const DecodeResult& r) {
                             add({'f', id, 0, r});
                         });
    }
    // Spins the event loop until a signal of `kind` for `id` came (progress: one of at least
    // `percent`); the generous timeout only guards against hangs.
    bool waitFor(quint64 id, char kind = 'f', int percent = 0) {
        awaited_ = {kind, id, percent};
        QEventLoop loop;
        loop_ = &loop;
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        if (!seen())
            loop.exec();
        loop_ = nullptr;
        return seen();
    }
    bool finished(quint64 id) const { return count(id, 'f') == 1; }
    int count(quint64 id, char kind, qsizetype from = 0) const {
        return int(std::count_if(events.begin() + from, events.end(), [&](const Event& e) {
            return e.id == id && (kind == '*' || e.kind == kind);
        }));
    }
    QList<Event> events;

private:
    void add(Event e) {
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        events.append(e);
        if (loop_ && seen())
            loop_->quit();
    }
    bool seen() const {
        return std::any_of(events.begin(), events.end(), [this](const Event& e) {
            return e.id == awaited_.id && e.kind == awaited_.kind && e.percent >= awaited_.percent;
        });
    }
    Event awaited_{'f', 0};
    QObject context_;
    QEventLoop* loop_ = nullptr;
};

// The sequence of one successful request: started, strictly increasing progress up to
// 100, finished - nothing else.
void expectCompleteSequence(const QList<Event>& events, quint64 id) {
    QList<Event> own;
    for (const Event& e : events)
        if (e.id == id)
            own.append(e);
    ASSERT_GE(own.size(), 3);
    EXPECT_EQ(own.front().kind, 's');
    EXPECT_EQ(own.back().kind, 'f');
    for (qsizetype i = 1; i + 1 < own.size(); ++i) {
        EXPECT_EQ(own[i].kind, 'p');
        if (i > 1) {
            EXPECT_GT(own[i].percent, own[i - 1].percent);
        }
    }
    EXPECT_EQ(own[own.size() - 2].percent, 100);
}

class PictureLoaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(writeJpegFile(big(), makePhotoLikeImage(4000, 3000, 7), {}));
        ASSERT_TRUE(writeJpegFile(small(), makePhotoLikeImage(641, 480, 8), {}));
        QFile text(path("notes.jpg"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a picture\n");
    }
    static void TearDownTestSuite() { dir_.reset(); }
    static QString path(const QString& name) { return dir_->filePath(name); }
    static QString big() { return path("big.jpg"); }
    static QString small() { return path("small.jpg"); }
    static inline std::unique_ptr<QTemporaryDir> dir_;
};

} // namespace

TEST_F(PictureLoaderTest, DecodesInTheBackgroundAtTheRequestedScale) {
    PictureLoader loader;
    Recorder rec(loader);
    const quint64 id = loader.load(small(), 2);
    EXPECT_TRUE(loader.busy());
    ASSERT_TRUE(rec.waitFor(id));
    EXPECT_FALSE(loader.busy());
    QCoreApplication::sendPostedEvents(); // nothing of it may trail behind `finished`
    expectCompleteSequence(rec.events, id);
    const DecodeResult& r = rec.events.back().result;
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.image.size(), QSize(321, 240));
    EXPECT_EQ(QSize(r.fullWidth, r.fullHeight), QSize(641, 480));
}

TEST_F(PictureLoaderTest, SupersededAndCancelledRequestsNeverReport) {
    PictureLoader loader;
    Recorder rec(loader);
    // Superseded before its decode began, while decoding, and cancelled while decoding.
    const quint64 queued = loader.load(big(), 1);
    const quint64 running = loader.load(big(), 1);
    EXPECT_GT(running, queued);
    ASSERT_TRUE(rec.waitFor(running, 'p', 10));
    const quint64 cancelled = loader.load(big(), 1);
    ASSERT_TRUE(rec.waitFor(cancelled, 'p', 10));
    loader.cancel();
    EXPECT_FALSE(loader.busy());
    const qsizetype afterCancel = rec.events.size();
    // The one worker takes requests in order, so the last one finishing drains the others.
    const quint64 last = loader.load(small(), 8);
    ASSERT_TRUE(rec.waitFor(last));
    EXPECT_EQ(rec.count(queued, '*'), 0);
    EXPECT_FALSE(rec.finished(running));
    EXPECT_EQ(rec.count(cancelled, '*', afterCancel), 0);
    expectCompleteSequence(rec.events, last);
}

TEST_F(PictureLoaderTest, FailuresFinishWithAnError) {
    PictureLoader loader;
    Recorder rec(loader);
    for (const QString& file : {path("missing.jpg"), path("notes.jpg")}) {
        SCOPED_TRACE(file.toStdString());
        const quint64 id = loader.load(file, 1);
        ASSERT_TRUE(rec.waitFor(id));
        const DecodeResult& r = rec.events.back().result;
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.cancelled);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(rec.count(id, 's'), 1);
        if (file.endsWith("missing.jpg")) {
            EXPECT_TRUE(r.error.contains("missing.jpg"));
        }
    }
}

TEST_F(PictureLoaderTest, LoadNowReportsSynchronouslyAndDropsTheRunningRequest) {
    PictureLoader loader;
    Recorder rec(loader);
    const quint64 background = loader.load(big(), 1);
    const DecodeResult r = loader.loadNow(small(), 1);
    const quint64 id = rec.events.front().id;
    EXPECT_GT(id, background);
    expectCompleteSequence(rec.events, id);
    EXPECT_EQ(rec.events.back().result.image, r.image);
    EXPECT_EQ(r.image.size(), QSize(641, 480));
    EXPECT_FALSE(loader.busy());

    // A slot cancelling it mid-decode stops it: no finished, a cancelled result.
    QObject::connect(&loader, &PictureLoader::progress, &loader, [&] { loader.cancel(); });
    EXPECT_TRUE(loader.loadNow(big(), 1).cancelled);
    EXPECT_EQ(rec.events.back().kind, 'p');
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(rec.count(background, '*'), 0);
}

TEST_F(PictureLoaderTest, DestructionDuringADecodeIsSafe) {
    for (bool waitForDecode : {false, true}) {
        auto loader = std::make_unique<PictureLoader>();
        Recorder rec(*loader);
        const quint64 id = loader->load(big(), 1);
        if (waitForDecode) {
            ASSERT_TRUE(rec.waitFor(id, 'p', 10));
        }
        loader.reset();
        QCoreApplication::sendPostedEvents();
        EXPECT_FALSE(rec.finished(id));
    }
}
