#include "imaging/jpeg_encoder.h"
#include "imaging/synthetic.h"
#include "preview/thumb_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zv;

namespace {

struct Loader : ::testing::Test {
    QTemporaryDir dir;
    DriveMap drives;
    std::unique_ptr<FileSystem> fs;
    void SetUp() override {
        drives.map('d', dir.path());
        fs = std::make_unique<FileSystem>(drives);
    }
    void picture(const QString& name, int w, int h) {
        QString error;
        ASSERT_TRUE(imaging::writeJpegFile(dir.path() + "/" + name,
                                           imaging::makePhotoLikeImage(w, h, 7), {}, &error));
    }
    // Waits (serving events) until the candidate is no longer pending.
    static void settle(ThumbLoader& loader, int index, const QString& path, int s) {
        QElapsedTimer t;
        t.start();
        while (loader.state(index, path, s) == ThumbLoader::State::Pending && t.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
};

} // namespace

TEST_F(Loader, DecodesAheadAndHandsEachThumbnailOverOnce) {
    picture("a.jpg", 800, 600);
    picture("b.jpg", 600, 800);
    ThumbLoader loader(*fs);
    loader.request(0, "d:\\a.jpg", 70);
    loader.request(1, "d:\\B.JPG", 70);
    loader.request(1, "d:\\B.JPG", 70); // asking again starts no second decode
    settle(loader, 0, "d:\\a.jpg", 70);
    settle(loader, 1, "d:\\B.JPG", 70);
    EXPECT_EQ(loader.state(0, "d:\\a.jpg", 90), ThumbLoader::State::Unknown)
        << "another cell size is another thumbnail";
    auto a = loader.take(0, "d:\\a.jpg", 70);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->outcome, ThumbLoader::Outcome::Ok);
    EXPECT_EQ(a->thumbnail.image.size(), QSize(62, 52));
    EXPECT_FALSE(loader.take(0, "d:\\a.jpg", 70).has_value()) << "taken once only";
    auto b = loader.take(1, "d:\\B.JPG", 70);
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->thumbnail.image.size(), QSize(52, 62));
    EXPECT_EQ(loader.pendingCount(), 0);
}

TEST_F(Loader, MissingAndBrokenFilesAreResultsNotCrashes) {
    QFile broken(dir.path() + "/kaputt.jpg");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("no jpeg at all");
    broken.close();
    EXPECT_EQ(ThumbLoader::decodeNow(*fs, "d:\\fehlt.jpg", 70).outcome,
              ThumbLoader::Outcome::Missing);
    const auto r = ThumbLoader::decodeNow(*fs, "d:\\kaputt.jpg", 70);
    EXPECT_EQ(r.outcome, ThumbLoader::Outcome::DecodeError);
    EXPECT_FALSE(r.thumbnail.error.isEmpty());
}

TEST_F(Loader, DroppedAndClearedRequestsNeverReturn) {
    for (int i = 0; i < 6; ++i)
        picture(QString("p%1.jpg").arg(i), 1600, 1200);
    ThumbLoader loader(*fs);
    for (int i = 0; i < 6; ++i)
        loader.request(i, QString("d:\\p%1.jpg").arg(i), 70);
    loader.dropBefore(3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(loader.state(i, QString("d:\\p%1.jpg").arg(i), 70), ThumbLoader::State::Unknown);
    loader.clear();
    QElapsedTimer t;
    t.start();
    while (loader.pendingCount() > 0 && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    for (int i = 3; i < 6; ++i)
        EXPECT_FALSE(loader.take(i, QString("d:\\p%1.jpg").arg(i), 70).has_value())
            << "a cleared request is thrown away even when its decode finished";
    // A request for the same candidate with another path replaces the old one.
    loader.request(4, "d:\\p5.jpg", 70);
    settle(loader, 4, "d:\\p5.jpg", 70);
    EXPECT_TRUE(loader.take(4, "d:\\p5.jpg", 70).has_value());
}
