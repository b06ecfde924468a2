// The real thing behind the write fault: a 64 KiB tmpfs that fills up. Needs the right to
// mount; skipped where that is not given.

#include "platform/file_system.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/mount.h>

using namespace zv;

namespace {

// Each test gets a fresh 64 KiB tmpfs mounted over a temporary directory and reached as drive d,
// so writes meet a real out-of-space error.
struct TinyDisk : ::testing::Test {
    QTemporaryDir d;
    bool mounted = false;
    DriveMap map;
    FileSystem fs{map};

    void SetUp() override {
        // When mounting fails the test is skipped and mounted stays false, so TearDown leaves the
        // directory alone. The drive is mapped only after a successful mount.
        if (::mount("tmpfs", QFile::encodeName(d.path()).constData(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "mounting a tmpfs is not permitted here";
        mounted = true;
        map.map(QLatin1Char('d'), d.path());
    }
    void TearDown() override {
        // The lazy detach runs before the fixture's members are destroyed, so QTemporaryDir then
        // removes the plain directory rather than the mounted filesystem.
        if (mounted)
            ::umount2(QFile::encodeName(d.path()).constData(), MNT_DETACH);
    }
    QByteArray get(const QString& name) const {
        QFile f(d.path() + QLatin1Char('/') + name);
        // "<missing>" makes a comparison fail visibly when the file is absent instead of matching
        // an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

} // namespace

TEST_F(TinyDisk, SavesThatDoNotFitFailAndKeepWhatWasThere) {
    const QStringList preview{"#name Urlaub", "path=d:\\p\\1.jpg,keys=,lev=,date="};
    ASSERT_EQ(text::writeLines(fs, "d:\\urlaub.frg", preview), 0);
    const QByteArray saved = get("urlaub.frg");

    // Fill the disk but for a few kilobytes.
    ASSERT_EQ(fs.writeAllAtomic("d:\\fill.bin", QByteArray(56 * 1024, 'f')), 0);

    // 56 KiB of filler leaves at most 8 KiB of the 64, so 16000 bytes cannot fit, and the earlier
    // preview must come back byte for byte.
    EXPECT_EQ(fs.writeAllAtomic("d:\\urlaub.frg", QByteArray(16000, 'x')), ENOSPC);
    EXPECT_EQ(get("urlaub.frg"), saved);
    ASSERT_EQ(fs.remove("d:\\fill.bin"), 0);

    ASSERT_EQ(fs.writeAllAtomic("d:\\bild.jpg", QByteArray(17500, 'j')), 0);
    // 17500 + 36864 bytes leave 65536 - 54364 = 11172 bytes, less the preview file, so a second
    // 17500-byte copy cannot fit.
    ASSERT_EQ(fs.writeAllAtomic("d:\\fill.bin", QByteArray(36 * 1024, 'f')), 0);
    EXPECT_EQ(fs.copyFile("d:\\bild.jpg", "d:\\kopie.jpg"), ENOSPC);
    EXPECT_FALSE(fs.exists("d:\\kopie.jpg"));
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files),
              QStringList({"bild.jpg", "fill.bin", "urlaub.frg"}))
        << "no temporary file is left on the full disk";
}
