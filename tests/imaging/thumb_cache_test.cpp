// Tests for the desktop's shared thumbnail cache.

#include "imaging/png_walk.h"
#include "imaging/thumb_cache.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace zv::imaging;

namespace {

// Members are built in declaration order, so `dir` must stay above `cache`: the cache's root comes
// from `root()`, which reads `dir.path()`. Each test gets a fresh, empty temporary tree.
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
    // QDir::Hidden is included so that temporary files whose names start with a dot are counted as
    // well.
    QStringList filesIn(const QString& sub) const {
        return QDir(root() + sub).entryList(QDir::Files | QDir::Hidden);
    }
};

} // namespace

TEST_F(Cache, NamesAndUrisAreTheDesktopsOwn) {
    // The URI percent-encodes the space as %20 and each UTF-8 byte of the umlaut, C3 and A4.
    EXPECT_EQ(ThumbCache::fileUri("/tmp/a b/ä.jpg"), "file:///tmp/a%20b/%C3%A4.jpg");
    // The example the freedesktop thumbnail standard gives.
    EXPECT_EQ(
        QFileInfo(cache.pathFor("/home/jens/photos/me.png", ThumbCache::Flavor::Normal)).fileName(),
        "c6ee772d9e49320e97ec29a7eb5b1697.png");
    EXPECT_TRUE(cache.pathFor(picture, ThumbCache::Flavor::Large).startsWith(root() + "/large/"));
    // The boundaries are 128 and below for Normal, 129 to 256 for Large, and no flavour above 256,
    // so the result is empty.
    EXPECT_EQ(ThumbCache::flavorFor(70), ThumbCache::Flavor::Normal);
    EXPECT_EQ(ThumbCache::flavorFor(128), ThumbCache::Flavor::Normal);
    EXPECT_EQ(ThumbCache::flavorFor(129), ThumbCache::Flavor::Large);
    EXPECT_EQ(ThumbCache::flavorFor(256), ThumbCache::Flavor::Large);
    EXPECT_FALSE(ThumbCache::flavorFor(257));
}

TEST_F(Cache, AnEntryHoldsOnlyForTheVersionItWasMadeFrom) {
    // A 500 x 375 picture stored as Normal comes back as 128 x 96, which is 500 * 128 / 500 by 375
    // * 128 / 500, keeping the 4:3 shape with the long side at 128.
    ASSERT_TRUE(cache.store(picture, 1057000000, 4711, sample(500, 375), {4000, 3000},
                            ThumbCache::Flavor::Normal));
    const auto hit = cache.load(picture, 1057000000, ThumbCache::Flavor::Normal);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->image.size(), QSize(128, 96));
    EXPECT_EQ(hit->pictureSize, QSize(4000, 3000));
    EXPECT_FALSE(cache.load(picture, 1057000001, ThumbCache::Flavor::Normal))
        << "the picture changed since";
    EXPECT_FALSE(cache.load(picture, 1057000000, ThumbCache::Flavor::Large));
    // The optional last argument is compared with the stored file size, which catches a file
    // replaced within the same modification second.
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
    // The copy still carries the first picture's URI key, so `load` rejects it even though its
    // file name is the one `other` maps to.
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
    // A directory at the target path stops the finished file from being renamed into place, so
    // `store` fails. The listing then shows that only the earlier entry remains.
    ASSERT_TRUE(QDir().mkpath(cache.pathFor(blocked, ThumbCache::Flavor::Large)));
    EXPECT_FALSE(cache.store(blocked, 1, 1, sample(300, 200), {}, ThumbCache::Flavor::Large));
    EXPECT_EQ(filesIn("/large"), QStringList{QFileInfo(path).fileName()});
}

TEST_F(Cache, NothingIsWrittenThatWouldNotServe) {
    // A 200 x 150 picture cannot reach 256 on its long side, so no Large entry is written.
    EXPECT_FALSE(cache.store(picture, 1, 1, sample(200, 150), {}, ThumbCache::Flavor::Large))
        << "too small for 256 pixels";
    // With writing turned off, neither thumbnails nor failures are written, and not even the root
    // directory is created.
    cache.setWritable(false);
    EXPECT_FALSE(cache.store(picture, 1, 1, sample(500, 375), {}, ThumbCache::Flavor::Normal));
    EXPECT_FALSE(cache.storeFailure(picture, 1, 1, "broken"));
    EXPECT_FALSE(QDir(root()).exists());
}

TEST_F(Cache, FailuresAreRememberedPerProgramAndVersion) {
    // Failures are looked up by modification time, stored under fail/ plus the program name, and
    // never count as a thumbnail for `load`.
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

namespace {

// A PNG of w x h, its keys and then whatever chunk is appended before IEND.
QByteArray pngWithChunk(int w, int h, const QByteArray& type, quint32 claimedLength,
                        const QByteArray& data) {
    // Qt's PNG output ends with the 12-byte IEND chunk (length, type, CRC), so inserting at size -
    // 12 places the new chunk just before it. The length field is written big-endian from
    // `claimedLength`, independently of `data`, so it can disagree with the bytes that follow, and
    // the CRC is left as zeros.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    QByteArray chunk;
    for (int shift : {24, 16, 8, 0})
        chunk.append(char(claimedLength >> shift));
    chunk += type + data + QByteArray(4, '\0');
    png.insert(png.size() - 12, chunk);
    return png;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

TEST(PngWalk, LengthsAndSizesAreCheckedBeforeAnythingIsTaken) {
    const QByteArray good = pngWithChunk(128, 96, "tEXt", 12, QByteArray("Thumb::X\0abc", 12));
    const auto facts = walkPng(good, {128, 1000, 8});
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->width, 128);
    EXPECT_EQ(facts->text.value("Thumb::X"), "abc");
    // A text chunk that claims 1.8 GB in a file of a few hundred bytes.
    EXPECT_FALSE(walkPng(pngWithChunk(16, 16, "tEXt", 1845493774u, "Thumb::URI")));
    // Oversized dimensions in the header alone (5700 x 5700, 60000 x 2) are enough to refuse the
    // file.
    EXPECT_FALSE(walkPng(pngWithChunk(5700, 5700, "IDAT", 0, "")));
    EXPECT_FALSE(walkPng(pngWithChunk(60000, 2, "IDAT", 0, "")));
    // Dropping the last 6 bytes cuts IEND in half.
    EXPECT_FALSE(walkPng(good.left(good.size() - 6))) << "cut short";
    // A compressed text that inflates beyond its bound.
    QByteArray bomb("k\0\0", 3);
    bomb += qCompress(QByteArray(1 << 20, 'a')).mid(4);
    EXPECT_FALSE(walkPng(pngWithChunk(16, 16, "zTXt", quint32(bomb.size()), bomb)));
}

TEST_F(Cache, HostileEntriesAreMissesNeverHangsOrBombs) {
    const QString uri = ThumbCache::fileUri(picture);
    const QString normal = cache.pathFor(picture, ThumbCache::Flavor::Normal);
    // A FIFO at the entry and at the failure entry: opening it must not wait for a writer.
    QDir().mkpath(QFileInfo(normal).absolutePath());
    // Opening a FIFO for reading normally blocks until a writer appears, so this test would hang
    // if `load` or `failure` opened the entries plainly.
    ASSERT_EQ(::mkfifo(QFile::encodeName(normal).constData(), 0600), 0);
    const QString fail = cache.failPathFor(picture);
    QDir().mkpath(QFileInfo(fail).absolutePath());
    ASSERT_EQ(::mkfifo(QFile::encodeName(fail).constData(), 0600), 0);
    EXPECT_FALSE(cache.load(picture, 1, ThumbCache::Flavor::Normal));
    EXPECT_FALSE(cache.failure(picture, 1));
    // The FIFO is removed so that `writeFile` can put a regular file at the same name.
    QFile::remove(normal);

    // The bomb with otherwise valid keys.
    QByteArray keys = QByteArray("Thumb::URI\0", 11) + uri.toLatin1();
    writeFile(normal, pngWithChunk(128, 96, "tEXt", 1845493774u, "Thumb::MTime"));
    EXPECT_FALSE(cache.load(picture, 1, ThumbCache::Flavor::Normal));

    // Valid PNGs of sizes that do not serve the flavour or the picture.
    const auto entry = [&](int w, int h, QSize recorded) {
        // Storing first creates the directory and a valid entry. The hand-made PNG then replaces
        // it with a matching URI and MTime, so only its size decides whether it counts.
        ASSERT_TRUE(
            cache.store(picture, 1, 10, sample(400, 300), recorded, ThumbCache::Flavor::Normal));
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::blue);
        image.setText("Thumb::URI", uri);
        image.setText("Thumb::MTime", "1");
        if (recorded.isValid()) {
            image.setText("Thumb::Image::Width", QString::number(recorded.width()));
            image.setText("Thumb::Image::Height", QString::number(recorded.height()));
        }
        ASSERT_TRUE(image.save(normal, "png"));
    };
    // A 100 x 75 thumbnail fails for a 4000 x 3000 picture because neither side reaches 128. It
    // passes for a 100 x 75 picture, which cannot give more. A 96 x 128 thumbnail passes because
    // its long side is 128.
    entry(5700, 5700, {});
    EXPECT_FALSE(cache.load(picture, 1, ThumbCache::Flavor::Normal)) << "far too large";
    entry(128, 2, {400, 300});
    EXPECT_FALSE(cache.load(picture, 1, ThumbCache::Flavor::Normal)) << "a sliver";
    entry(100, 75, {4000, 3000});
    EXPECT_FALSE(cache.load(picture, 1, ThumbCache::Flavor::Normal)) << "smaller than 128";
    entry(100, 75, {100, 75});
    EXPECT_TRUE(cache.load(picture, 1, ThumbCache::Flavor::Normal)) << "as small as the picture";
    entry(96, 128, {4000, 3000});
    EXPECT_TRUE(cache.load(picture, 1, ThumbCache::Flavor::Normal)) << "held upright";
}

TEST_F(Cache, DirectoriesTheProgramDidNotMakeKeepTheirMode) {
    QTemporaryDir shared;
    // The shared directory is made readable and searchable by others, so any chmod of it to
    // owner-only would show up as changed permissions.
    ASSERT_TRUE(QFile::setPermissions(shared.path(), QFile::permissions(shared.path()) |
                                                         QFile::ReadOther | QFile::ExeOther));
    const auto before = QFile::permissions(shared.path());
    QDir().mkpath(root());
    // `normal` is a link to a directory the cache did not create, so storing through it must leave
    // that directory's mode alone.
    ASSERT_TRUE(QFile::link(shared.path(), root() + "/normal"));
    ASSERT_TRUE(cache.store(picture, 1, 1, sample(500, 375), {}, ThumbCache::Flavor::Normal));
    EXPECT_EQ(QFile::permissions(shared.path()), before);
}

// Other programs check an entry by its uncompressed keys; GIO (file choosers, file managers)
// reads tEXt only, so a long URI stored compressed made it throw the entry away.
TEST_F(Cache, OtherProgramsCanCheckTheEntriesWeWrite) {
    QTemporaryDir photos;
    // The long directory and file names with umlauts and spaces give a long percent-encoded URI.
    const QString dir = photos.path() + "/Bilder/Urlaub 2003 am Wörthersee mit Familie";
    QDir().mkpath(dir);
    const QString path = dir + "/IMG_0101 Überfahrt.JPG";
    ASSERT_TRUE(sample(400, 300).save(path, "jpg"));
    const QFileInfo info(path);
    // The cache sits in .cache/thumbnails next to the photo directory, which is the tree gio
    // searches once XDG_CACHE_HOME points at that .cache.
    ThumbCache real(dir + "/../.cache/thumbnails", "zentrovia-test");
    // The real modification time and size are stored so that gio's check against the file on disk
    // matches.
    ASSERT_TRUE(real.store(path, info.lastModified().toSecsSinceEpoch(), info.size(),
                           sample(400, 300), {400, 300}, ThumbCache::Flavor::Normal));
    QFile f(real.pathFor(path, ThumbCache::Flavor::Normal));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains("zTXt"));
    // In a tEXt chunk the keyword follows the chunk type directly, so the URI must appear as one
    // uncompressed byte run.
    EXPECT_TRUE(
        bytes.contains(QByteArray("tEXtThumb::URI\0", 15) + ThumbCache::fileUri(path).toLatin1()));
    if (QStandardPaths::findExecutable("gio").isEmpty())
        GTEST_SKIP() << "gio is not installed";
    QProcess gio;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CACHE_HOME", QDir::cleanPath(dir + "/../.cache"));
    gio.setProcessEnvironment(env);
    gio.start("gio", {"info", "-a", "thumbnail::is-valid", path});
    ASSERT_TRUE(gio.waitForFinished(10000));
    EXPECT_TRUE(gio.readAllStandardOutput().contains("thumbnail::is-valid: TRUE"));
}
