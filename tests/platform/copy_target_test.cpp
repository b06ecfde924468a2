/*
 * Checks how copyCase classifies a copy target and how freeName finds an unused name, using files
 * under a temporary directory mapped as drive d.
 */
#include "platform/copy_target.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zv;

namespace {

struct CopyTarget : ::testing::Test {
    QTemporaryDir dir;
    DriveMap drives;
    FileSystem fs{drives};
    void SetUp() override { drives.map('d', dir.path()); }
    void write(const QString& rel, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(dir.path() + "/" + rel).absolutePath());
        QFile f(dir.path() + "/" + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

} // namespace

TEST_F(CopyTarget, TellsAnotherPhotoFromTheSameOne) {
    write("a/IMG_0001.JPG", "photo one");
    write("b/IMG_0001.JPG", "photo one");
    write("c/IMG_0001.JPG", "photo two");
    write("d/IMG_0001.JPG", "photo onf"); // same size, other bytes
    // Fresh means no target; Same needs identical bytes. A different length, or equal length with
    // other bytes, gives Differs.
    EXPECT_EQ(copyCase(fs, "d:\\a\\img_0001.jpg", "d:\\e\\img_0001.jpg"), CopyCase::Fresh);
    EXPECT_EQ(copyCase(fs, "d:\\a\\img_0001.jpg", "d:\\b\\img_0001.jpg"), CopyCase::Same);
    EXPECT_EQ(copyCase(fs, "d:\\a\\img_0001.jpg", "d:\\c\\img_0001.jpg"), CopyCase::Differs);
    EXPECT_EQ(copyCase(fs, "d:\\a\\img_0001.jpg", "d:\\d\\img_0001.jpg"), CopyCase::Differs);
    // A directory of the target's name is no place for the copy either.
    EXPECT_EQ(copyCase(fs, "d:\\a\\img_0001.jpg", "d:\\a"), CopyCase::Differs);
}

TEST_F(CopyTarget, FreeNameSkipsTakenOnesWhateverTheirCase) {
    write("c/urlaub.jpg", "x");
    write("c/URLAUB_1.JPG", "x");
    // Taken names are matched without regard to case, so urlaub.jpg and URLAUB_1.JPG make the next
    // suffix _2. A name without an extension just gets _1 appended.
    EXPECT_EQ(freeName(fs, "d:\\c\\urlaub.jpg"), "d:\\c\\urlaub_2.jpg");
    EXPECT_EQ(freeName(fs, "d:\\c\\ohne"), "d:\\c\\ohne_1");
}
