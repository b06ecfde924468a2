/*
 * Checks ThumbLoader in both of its modes. In one, queued requests are keyed by candidate index,
 * path and cell size, decoded off the caller, polled with state and collected with take. In the
 * other, decodeNow returns an outcome at once. The fixture maps drive d to a temporary folder, so
 * paths like d:\\a.jpg reach the files that picture writes there as synthetic JPEG photos.
 * Finished decodes arrive through events, so settle pumps the event loop until a request stops
 * being pending, giving up after 20 seconds. The cache tests root an imaging::ThumbCache inside
 * the same folder.
 */
#include "imaging/jpeg_encoder.h"
#include "imaging/synthetic.h"
#include "preview/thumb_loader.h"

#include <QCoreApplication>
#include <QDateTime>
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
    // The FileSystem is created only after drive d points at the temporary folder, so it never
    // sees the map without that drive.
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
        // Polls with the same index, path and size the request used; a mismatch in any of them
        // reads as Unknown rather than Pending and would end the wait at once.
        while (loader.state(index, path, s) == ThumbLoader::State::Pending && t.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
};

} // namespace

// Both pictures are requested at cell size 70: the 800x600 landscape comes back as 62x52 and the
// 600x800 portrait as 52x62, so the orientation survives the scaling.
TEST_F(Loader, DecodesAheadAndHandsEachThumbnailOverOnce) {
    picture("a.jpg", 800, 600);
    picture("b.jpg", 600, 800);
    ThumbLoader loader(*fs);
    loader.request(0, "d:\\a.jpg", 70);
    // The upper-case name still reaches b.jpg through the drive mapping, as the decoded 52x62
    // result below bears out.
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
    // With both results taken nothing is left pending, although index 1 was requested twice.
    EXPECT_EQ(loader.pendingCount(), 0);
}

// decodeNow reports failures as outcomes: a path with no file gives Missing, and a file holding
// plain text gives DecodeError with a non-empty message.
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
    // dropBefore(3) forgets candidates 0 to 2 at once; 3 to 5 stay until clear.
    loader.dropBefore(3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(loader.state(i, QString("d:\\p%1.jpg").arg(i), 70), ThumbLoader::State::Unknown);
    loader.clear();
    QElapsedTimer t;
    t.start();
    // The wait lets any decode already running finish, so the check below also covers results that
    // came in after clear.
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

// With a cache, the first decode writes a Normal-flavour entry for the host file and hands over
// the picture without its cache copy. The second decode is served from that entry with the same
// size and decoded width.
TEST_F(Loader, TheDesktopCacheServesOnlyTheVersionItWasMadeFrom) {
    const QString host = dir.path() + "/a.jpg";
    picture("a.jpg", 1600, 1200);
    imaging::ThumbCache cache(dir.path() + "/cache/thumbnails", "zentrovia-test");
    const auto decoded = ThumbLoader::decodeNow(*fs, "d:\\a.jpg", 70, nullptr, &cache);
    ASSERT_EQ(decoded.outcome, ThumbLoader::Outcome::Ok);
    EXPECT_FALSE(decoded.thumbnail.fromCache);
    EXPECT_TRUE(decoded.thumbnail.cacheImage.isNull()) << "handed over without the cache copy";
    EXPECT_TRUE(QFile::exists(cache.pathFor(host, imaging::ThumbCache::Flavor::Normal)));

    const auto cached = ThumbLoader::decodeNow(*fs, "d:\\a.jpg", 70, nullptr, &cache);
    ASSERT_EQ(cached.outcome, ThumbLoader::Outcome::Ok);
    EXPECT_TRUE(cached.thumbnail.fromCache);
    EXPECT_EQ(cached.thumbnail.image.size(), decoded.thumbnail.image.size());
    EXPECT_EQ(cached.thumbnail.decodedWidth, decoded.thumbnail.decodedWidth);

    // Replaced by a portrait picture: the old entry no longer counts.
    picture("a.jpg", 1200, 1600);
    QFile f(host);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Moving the modification time a minute ahead makes sure it differs from the one the first
    // entry was made from, even if the rewrite falls within the same clock tick.
    ASSERT_TRUE(
        f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    f.close();
    const auto renewed = ThumbLoader::decodeNow(*fs, "d:\\a.jpg", 70, nullptr, &cache);
    ASSERT_EQ(renewed.outcome, ThumbLoader::Outcome::Ok);
    EXPECT_FALSE(renewed.thumbnail.fromCache);
    // The portrait is decoded afresh at 52x62, and that decode replaces the entry, so the next
    // call is a cache hit again.
    EXPECT_EQ(renewed.thumbnail.image.size(), QSize(52, 62));
    EXPECT_TRUE(ThumbLoader::decodeNow(*fs, "d:\\a.jpg", 70, nullptr, &cache).thumbnail.fromCache);

    // Cells above 256 pixels have no flavour: the cache is not asked.
    EXPECT_FALSE(
        ThumbLoader::decodeNow(*fs, "d:\\a.jpg", 300, nullptr, &cache).thumbnail.fromCache);
}

// A file that fails to decode leaves a marker at failPathFor, and a later call answers DecodeError
// with the original error text.
TEST_F(Loader, APictureThatCannotBeDecodedIsRememberedAsAFailure) {
    const QString host = dir.path() + "/kaputt.jpg";
    QFile bad(host);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("this is no JPEG");
    bad.close();
    imaging::ThumbCache cache(dir.path() + "/cache/thumbnails", "zentrovia-test");
    const auto first = ThumbLoader::decodeNow(*fs, "d:\\kaputt.jpg", 70, nullptr, &cache);
    EXPECT_EQ(first.outcome, ThumbLoader::Outcome::DecodeError);
    ASSERT_TRUE(QFile::exists(cache.failPathFor(host)));
    const auto again = ThumbLoader::decodeNow(*fs, "d:\\kaputt.jpg", 70, nullptr, &cache);
    EXPECT_EQ(again.outcome, ThumbLoader::Outcome::DecodeError);
    EXPECT_EQ(again.thumbnail.error, first.thumbnail.error) << "the reason is kept";

    // A cache that may not be written is only read.
    imaging::ThumbCache readOnly(dir.path() + "/other/thumbnails", "zentrovia-test");
    // With writing turned off, the cache is neither filled by the good picture nor marked by the
    // broken one, and its folder is never created; both decodes still report their usual outcomes.
    readOnly.setWritable(false);
    picture("b.jpg", 1600, 1200);
    EXPECT_EQ(ThumbLoader::decodeNow(*fs, "d:\\b.jpg", 70, nullptr, &readOnly).outcome,
              ThumbLoader::Outcome::Ok);
    EXPECT_EQ(ThumbLoader::decodeNow(*fs, "d:\\kaputt.jpg", 70, nullptr, &readOnly).outcome,
              ThumbLoader::Outcome::DecodeError);
    EXPECT_FALSE(QDir(dir.path() + "/other").exists());
}
