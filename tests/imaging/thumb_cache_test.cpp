// Tests for the desktop's shared thumbnail cache.

#include "imaging/thumb_cache.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zv::imaging;

namespace {

struct Cache : ::testing::Test {
    QTemporaryDir dir;
    QString root() const { return dir.path() + "/thumbnails"; }
    ThumbCache cache{root(), "zentrovia-test"};
    const QString picture = "/fotos/Urlaub 2003/IMG_0001.JPG";

    static QImage sample(int w, int h) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(qRgb(200, 40, 40));
        return image;
    }
    QStringList filesIn(const QString& sub) const {
        return QDir(root() + sub).entryList(QDir::Files | QDir::Hidden);
    }
};

} // namespace

TEST_F(Cache, NamesAndUrisAreTheDesktopsOwn) {
    EXPECT_EQ(ThumbCache::fileUri("/tmp/a b/ä.jpg"), "file:///tmp/a%20b/%C3%A4.jpg");
    // The example the freedesktop thumbnail standard gives.
    EXPECT_EQ(
        QFileInfo(cache.pathFor("/home/jens/photos/me.png", ThumbCache::Flavor::Normal)).fileName(),
        "c6ee772d9e49320e97ec29a7eb5b1697.png");
    EXPECT_TRUE(cache.pathFor(picture, ThumbCache::Flavor::Large).startsWith(root() + "/large/"));
    EXPECT_EQ(ThumbCache::flavorFor(70), ThumbCache::Flavor::Normal);
    EXPECT_EQ(ThumbCache::flavorFor(128), ThumbCache::Flavor::Normal);
    EXPECT_EQ(ThumbCache::flavorFor(129), ThumbCache::Flavor::Large);
    EXPECT_EQ(ThumbCache::flavorFor(256), ThumbCache::Flavor::Large);
    EXPECT_FALSE(ThumbCache::flavorFor(257));
}

TEST_F(Cache, AnEntryHoldsOnlyForTheVersionItWasMadeFrom) {
    ASSERT_TRUE(cache.store(picture, 1057000000, 4711, sample(500, 375), {4000, 3000},
                            ThumbCache::Flavor::Normal));
    const auto hit = cache.load(picture, 1057000000, ThumbCache::Flavor::Normal);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->image.size(), QSize(128, 96));
    EXPECT_EQ(hit->pictureSize, QSize(4000, 3000));
    EXPECT_FALSE(cache.load(picture, 1057000001, ThumbCache::Flavor::Normal))
        << "the picture changed since";
    EXPECT_FALSE(cache.load(picture, 1057000000, ThumbCache::Flavor::Large));
    EXPECT_TRUE(cache.load(picture, 1057000000, ThumbCache::Flavor::Normal, 4711));
    EXPECT_FALSE(cache.load(picture, 1057000000, ThumbCache::Flavor::Normal, 4712))
        << "replaced within the same second";

    // What other programs read: the keys the freedesktop standard names.
    const QImage png(cache.pathFor(picture, ThumbCache::Flavor::Normal), "png");
    EXPECT_EQ(png.text("Thumb::URI"), ThumbCache::fileUri(picture));
    EXPECT_EQ(png.text("Thumb::MTime"), "1057000000");
    EXPECT_EQ(png.text("Thumb::Size"), "4711");

    // An entry at the right name that was made for another file does not count.
    const QString other = "/fotos/other.jpg";
    QDir().mkpath(QFileInfo(cache.pathFor(other, ThumbCache::Flavor::Normal)).absolutePath());
    ASSERT_TRUE(QFile::copy(cache.pathFor(picture, ThumbCache::Flavor::Normal),
                            cache.pathFor(other, ThumbCache::Flavor::Normal)));
    EXPECT_FALSE(cache.load(other, 1057000000, ThumbCache::Flavor::Normal));

    // Garbage at the name is no entry either.
    QFile junk(cache.pathFor("/fotos/junk.jpg", ThumbCache::Flavor::Normal));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("\x89PNG not really");
    junk.close();
    EXPECT_FALSE(cache.load("/fotos/junk.jpg", 0, ThumbCache::Flavor::Normal));
}

TEST_F(Cache, WritesArePrivateAndAtomic) {
    ASSERT_TRUE(cache.store(picture, 1, 1, sample(300, 200), {}, ThumbCache::Flavor::Large));
    const QString path = cache.pathFor(picture, ThumbCache::Flavor::Large);
    // The owner, group and other bits (Qt adds the bits of the current user).
    const auto modeOf = [](const QString& p) { return QFile::permissions(p) & 0x7077; };
    EXPECT_EQ(modeOf(path), QFile::ReadOwner | QFile::WriteOwner) << "mode 0600";
    EXPECT_EQ(modeOf(root() + "/large"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
        << "mode 0700";
    EXPECT_EQ(filesIn("/large").size(), 1) << "no temporary file left behind";

    // A write that cannot be put in place leaves no temporary file behind.
    const QString blocked = "/fotos/blocked.jpg";
    ASSERT_TRUE(QDir().mkpath(cache.pathFor(blocked, ThumbCache::Flavor::Large)));
    EXPECT_FALSE(cache.store(blocked, 1, 1, sample(300, 200), {}, ThumbCache::Flavor::Large));
    EXPECT_EQ(filesIn("/large"), QStringList{QFileInfo(path).fileName()});
}

TEST_F(Cache, NothingIsWrittenThatWouldNotServe) {
    EXPECT_FALSE(cache.store(picture, 1, 1, sample(200, 150), {}, ThumbCache::Flavor::Large))
        << "too small for 256 pixels";
    cache.setWritable(false);
    EXPECT_FALSE(cache.store(picture, 1, 1, sample(500, 375), {}, ThumbCache::Flavor::Normal));
    EXPECT_FALSE(cache.storeFailure(picture, 1, 1, "broken"));
    EXPECT_FALSE(QDir(root()).exists());
}

TEST_F(Cache, FailuresAreRememberedPerProgramAndVersion) {
    EXPECT_FALSE(cache.failure(picture, 5));
    ASSERT_TRUE(cache.storeFailure(picture, 5, 99, "Not a JPEG file"));
    EXPECT_EQ(filesIn("/fail/zentrovia-test").size(), 1);
    EXPECT_EQ(cache.failure(picture, 5), QString("Not a JPEG file"));
    EXPECT_FALSE(cache.failure(picture, 6)) << "a new version is tried again";
    EXPECT_FALSE(cache.load(picture, 5, ThumbCache::Flavor::Normal));
    // Another program's failures say nothing about us.
    ThumbCache other(root(), "zentrovia-other");
    EXPECT_FALSE(other.failure(picture, 5));
}
