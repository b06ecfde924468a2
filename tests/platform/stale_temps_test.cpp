/*
 * Checks that removeStaleTemps deletes from one directory only old regular files whose names match
 * the given pattern, and returns how many it removed. The test fills a temporary directory with
 * old and fresh files, look-alike names, a directory and a symbolic link, sweeps once with the
 * atomic-save pattern and once with the thumbnail pattern, and checks the counts and the
 * survivors.
 */
#include "platform/stale_temps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

using namespace zv::io;

namespace {

// An old file gets access time 0 and modification time 1000 seconds after the epoch, so any age
// limit counts it stale; otherwise it keeps the time of its writing.
void make(const QString& path, bool old) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    if (old) {
        struct utimbuf t {
            0, 1000
        };
        ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &t), 0);
    }
}

} // namespace

TEST(StaleTemps, OnlyOldFilesOfTheProgramsOwnPatternGo) {
    QTemporaryDir dir;
    const QString d = dir.path() + "/";
    make(d + "urlaub.frg.0a1b2c3d.tmp", true);  // a killed save
    make(d + "urlaub.frg.0a1b2c3e.tmp", false); // a save running now
    make(d + "urlaub.frg", true);               // the catalogue itself
    make(d + "IMG_0001.JPG", true);             // a photo
    make(d + "notizen.tmp", true);              // someone else's temporary
    make(d + "brief.doc.0a1b2c3d.tmp", true);   // another program's, of the same shape
    make(d + "urlaub.frg.0A1B2C3D.tmp", true);  // not our spelling
    make(d + "0123456789abcdef0123456789abcdef.png.Ab12Cd", true);
    // The directory and the link have the pattern's shape but must stay; the directory's time is
    // set to now once the link exists.
    QDir().mkdir(d + "ordner.frg.12345678.tmp");
    QFile::link(d + "IMG_0001.JPG", d + "IMG_0001.JPG.87654321.tmp");
    ::utime(QFile::encodeName(d + "ordner.frg.12345678.tmp").constData(), nullptr);

    // Of every old entry here, only the killed save goes.
    EXPECT_EQ(removeStaleTemps(dir.path(), atomicTempPattern()), 1);
    const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_FALSE(left.contains("urlaub.frg.0a1b2c3d.tmp"));
    for (const char* kept :
         {"urlaub.frg.0a1b2c3e.tmp", "urlaub.frg", "IMG_0001.JPG", "notizen.tmp",
          "brief.doc.0a1b2c3d.tmp", "urlaub.frg.0A1B2C3D.tmp", "ordner.frg.12345678.tmp",
          "IMG_0001.JPG.87654321.tmp", "0123456789abcdef0123456789abcdef.png.Ab12Cd"})
        EXPECT_TRUE(left.contains(kept)) << kept;

    EXPECT_EQ(removeStaleTemps(dir.path(), thumbTempPattern()), 1);
    EXPECT_TRUE(QFile::exists(d + "IMG_0001.JPG"));
}
