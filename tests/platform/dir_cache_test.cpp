#include "platform/file_system.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using namespace zv;

namespace {

void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// Pins a directory's modification time, so the tests decide when it "changes".
void setDirTime(const QString& dir, qint64 secondsSinceEpoch, long nanoseconds = 0) {
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = secondsSinceEpoch;
    times[0].tv_nsec = times[1].tv_nsec = nanoseconds;
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(dir).constData(), times, 0), 0);
}

constexpr qint64 kLongAgo = 1000000000; // 2001
constexpr qint64 kLater = 1100000000;

struct CameraDir : ::testing::Test {
    QTemporaryDir root;
    DriveMap map;
    FileSystem fs{map};
    QString dir;
    void SetUp() override {
        map.map(QLatin1Char('d'), root.path());
        dir = root.path() + "/DCIM";
        for (int i = 1; i <= 40; ++i)
            touch(dir + QStringLiteral("/IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')));
        setDirTime(dir, kLongAgo);
    }
};

} // namespace

TEST_F(CameraDir, OneListingServesEveryLookupInTheDirectory) {
    for (int i = 1; i <= 40; ++i) {
        const QString name = QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'));
        ASSERT_EQ(fs.toHost("d:\\dcim\\" + name.toLower()), dir + "/" + name);
    }
    EXPECT_FALSE(fs.fileExists("d:\\dcim\\img_0041.jpg"));
    EXPECT_EQ(fs.dirListingsRead(), 2) << "the drive root and DCIM, each once";
    // Copies (the thumbnail workers hold one) share the listings.
    const FileSystem copy = fs;
    EXPECT_TRUE(copy.fileExists("d:\\dcim\\img_0007.jpg"));
    EXPECT_EQ(fs.dirListingsRead(), 2);
}

TEST_F(CameraDir, RenamesAndRemovalsByTheProgramAreSeenAtOnce) {
    ASSERT_TRUE(fs.fileExists("d:\\dcim\\img_0001.jpg"));
    // The directory's time is pinned again after every change: only the program's own
    // bookkeeping can tell the cache.
    ASSERT_EQ(fs.rename("d:\\dcim\\img_0001.jpg", "d:\\dcim\\Urlaub_0001.JPG"), 0);
    setDirTime(dir, kLongAgo);
    EXPECT_FALSE(fs.fileExists("d:\\dcim\\img_0001.jpg"));
    EXPECT_EQ(fs.toHost("d:\\dcim\\urlaub_0001.jpg"), dir + "/Urlaub_0001.JPG");

    // Into another directory: both ends are refreshed.
    ASSERT_EQ(fs.makeDir("d:\\Auswahl"), 0);
    ASSERT_TRUE(fs.dirExists("d:\\auswahl"));
    setDirTime(root.path() + "/Auswahl", kLongAgo);
    ASSERT_EQ(fs.rename("d:\\dcim\\img_0002.jpg", "d:\\auswahl\\IMG_0002.JPG"), 0);
    setDirTime(dir, kLongAgo);
    setDirTime(root.path() + "/Auswahl", kLongAgo);
    EXPECT_FALSE(fs.fileExists("d:\\dcim\\img_0002.jpg"));
    EXPECT_TRUE(fs.fileExists("d:\\auswahl\\img_0002.jpg"));

    ASSERT_EQ(fs.remove("d:\\dcim\\img_0003.jpg"), 0);
    touch(dir + "/Img_0003.jpeg");
    setDirTime(dir, kLongAgo);
    EXPECT_FALSE(fs.fileExists("d:\\dcim\\img_0003.jpg"));
    EXPECT_TRUE(fs.fileExists("d:\\dcim\\img_0003.jpeg"));

    ASSERT_EQ(fs.copyFile("d:\\dcim\\img_0004.jpg", "d:\\dcim\\KOPIE.JPG"), 0);
    setDirTime(dir, kLongAgo);
    EXPECT_EQ(fs.toHost("d:\\dcim\\kopie.jpg"), dir + "/KOPIE.JPG");
}

TEST_F(CameraDir, ChangesBehindTheProgramAreSeenByTheDirectoryTime) {
    ASSERT_TRUE(fs.fileExists("d:\\dcim\\img_0001.jpg"));
    ASSERT_TRUE(QFile::rename(dir + "/IMG_0001.JPG", dir + "/P_0001.JPG"));
    setDirTime(dir, kLongAgo);
    // Unchanged time, old listing: the cache does not look again (that is its purpose).
    EXPECT_FALSE(fs.fileExists("d:\\dcim\\p_0001.jpg"));
    setDirTime(dir, kLater);
    EXPECT_TRUE(fs.fileExists("d:\\dcim\\p_0001.jpg"));
    EXPECT_FALSE(fs.fileExists("d:\\dcim\\img_0001.jpg"));
}

TEST_F(CameraDir, AListingAsNewAsTheLastChangeDoesNotTrustItsMisses) {
    // Timestamps are coarse: a file made in the same tick as the listing leaves the
    // directory's time as it was.
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    setDirTime(dir, nowMs / 1000, long(nowMs % 1000) * 1000000);
    ASSERT_TRUE(fs.fileExists("d:\\dcim\\img_0001.jpg"));
    touch(dir + "/IMG_9999.JPG");
    setDirTime(dir, nowMs / 1000, long(nowMs % 1000) * 1000000);
    EXPECT_TRUE(fs.fileExists("d:\\dcim\\img_9999.jpg"));
}

// A series rename or an export changes one directory thousands of times; each change of the
// program's own is taken into the listing instead of costing a new one.
TEST_F(CameraDir, TheProgramsOwnChangesNeedNoNewListing) {
    ASSERT_TRUE(fs.fileExists("d:\\dcim\\img_0001.jpg"));
    const int before = fs.dirListingsRead();
    for (int i = 1; i <= 40; ++i) {
        const QString from = QStringLiteral("d:\\dcim\\img_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        const QString to = QStringLiteral("d:\\dcim\\Reise_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        EXPECT_FALSE(fs.fileExists(to)) << "a miss";
        ASSERT_EQ(fs.rename(from, to), 0);
        EXPECT_TRUE(fs.fileExists(to.toUpper()));
        EXPECT_FALSE(fs.fileExists(from));
    }
    ASSERT_EQ(fs.copyFile("d:\\dcim\\reise_0001.jpg", "d:\\dcim\\Kopie.JPG"), 0);
    EXPECT_TRUE(fs.fileExists("d:\\dcim\\kopie.jpg"));
    ASSERT_EQ(fs.remove("d:\\dcim\\kopie.jpg"), 0);
    EXPECT_FALSE(fs.fileExists("d:\\dcim\\kopie.jpg"));
    EXPECT_EQ(fs.dirListingsRead(), before);

    // Two names of the same letters: removing the one a lookup finds leaves the other.
    touch(dir + "/A.JPG");
    touch(dir + "/a.jpg");
    setDirTime(dir, kLater);
    ASSERT_EQ(fs.toHost("d:\\dcim\\a.JPG"), dir + "/A.JPG") << "the smaller name first";
    ASSERT_EQ(fs.remove("d:\\dcim\\A.JPG"), 0);
    EXPECT_EQ(fs.toHost("d:\\dcim\\A.jpG"), dir + "/a.jpg");
}
