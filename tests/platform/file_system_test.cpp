#include "platform/file_system.h"
#include "platform/logical_path.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zv;

namespace {

void touch(const QString& path, const QByteArray& content = "x") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

struct Drives : ::testing::Test {
    QTemporaryDir d, e;
    DriveMap map;
    FileSystem fs{map};
    void SetUp() override {
        map.map(QLatin1Char('d'), d.path());
        map.map(QLatin1Char('E'), e.path());
    }
};

} // namespace

TEST_F(Drives, LogicalPathsFindHostNamesWithoutRegardToCase) {
    touch(d.path() + "/Fotos/Urlaub 2003/IMG_0001.JPG");
    EXPECT_EQ(fs.toHost("d:\\fotos\\urlaub 2003\\img_0001.jpg"),
              d.path() + "/Fotos/Urlaub 2003/IMG_0001.JPG");
    EXPECT_TRUE(fs.fileExists("d:\\fotos\\urlaub 2003\\img_0001.jpg"));
    EXPECT_TRUE(fs.dirExists("D:\\FOTOS\\"));
    EXPECT_TRUE(fs.dirExists("d:\\fotos\\."));
    EXPECT_FALSE(fs.fileExists("d:\\fotos"));
    // A missing component keeps the rest as given, so new files get the name as typed.
    EXPECT_EQ(fs.toHost("d:\\fotos\\Neu\\A.jpg"), d.path() + "/Fotos/Neu/A.jpg");
    EXPECT_FALSE(fs.exists("d:\\fotos\\neu"));
    // An unmapped drive has no files at all.
    EXPECT_TRUE(fs.toHost("q:\\x").isEmpty());
    EXPECT_FALSE(fs.fileExists("q:\\x"));
}

// Lookups take a short cut when the directory is named as on disk; the answers must be the
// ones the walk through every component gives.
TEST_F(Drives, ShortCutsThroughTheDirectoryAgreeWithTheWalk) {
    touch(d.path() + "/fotos/IMG_0001.JPG");
    touch(d.path() + "/fotos/exact.jpg");
    touch(d.path() + "/Fotos2/Sub/b.jpg");
    EXPECT_EQ(fs.toHost("d:\\fotos\\exact.jpg"), d.path() + "/fotos/exact.jpg");
    EXPECT_EQ(fs.toHost("d:\\fotos\\img_0001.jpg"), d.path() + "/fotos/IMG_0001.JPG");
    EXPECT_EQ(fs.toHost("d:\\fotos\\neu.jpg"), d.path() + "/fotos/neu.jpg");
    EXPECT_EQ(fs.toHost("d:\\fotos"), d.path() + "/fotos");
    EXPECT_EQ(fs.toHost("d:\\FOTOS"), d.path() + "/fotos");
    // The directories differ in case: the walk resolves them.
    EXPECT_EQ(fs.toHost("d:\\fotos2\\sub\\b.jpg"), d.path() + "/Fotos2/Sub/b.jpg");
    EXPECT_EQ(fs.toHost("d:\\fotos2\\SUB"), d.path() + "/Fotos2/Sub");
    EXPECT_EQ(fs.toHost("d:\\fotos2\\sub\\neu\\c.jpg"), d.path() + "/Fotos2/Sub/neu/c.jpg");
    // A file where a directory would be is no directory to look into.
    EXPECT_EQ(fs.toHost("d:\\fotos\\exact.jpg\\x"), d.path() + "/fotos/exact.jpg/x");
    EXPECT_FALSE(fs.fileExists("d:\\fotos\\exact.jpg\\x"));
    EXPECT_EQ(fs.toHost("d:\\fotos\\..\\fotos2\\sub"), d.path() + "/Fotos2/Sub");
}

TEST_F(Drives, SeveralDrivesAndTheDefaultRoot) {
    touch(e.path() + "/b.jpg");
    EXPECT_TRUE(fs.fileExists("e:\\b.jpg"));
    EXPECT_FALSE(fs.fileExists("d:\\b.jpg"));
    EXPECT_EQ(map.drives(), QStringList({"d:", "e:", "z:"}));
    // The longest mapped root wins when host paths are turned back into logical ones.
    EXPECT_EQ(map.toLogical(e.path() + "/Sub/x.jpg"), "e:\\Sub\\x.jpg");
    EXPECT_EQ(map.toLogical("/etc/hosts"), "z:\\etc\\hosts");
    DriveMap other;
    QStringList errors;
    other.mapList("d=/media/archiv;bad;x=relative", &errors);
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(other.hostRoot('D'), QString("/media/archiv"));
    // A root is a directory, not a prefix: another archive beside it is not on its drive.
    EXPECT_EQ(other.toLogical("/media/archiv/urlaub.frg"), "d:\\urlaub.frg");
    EXPECT_EQ(other.toLogical("/media/archiv2/urlaub.frg"), "z:\\media\\archiv2\\urlaub.frg");
}

TEST_F(Drives, RelativePathsFollowTheCurrentDirectory) {
    touch(d.path() + "/Archiv/admin/frg/u.frg");
    fs.setCurrentDir("d:\\archiv");
    EXPECT_TRUE(fs.fileExists(".\\admin\\frg\\u.frg"));
    EXPECT_TRUE(fs.fileExists("admin\\frg\\..\\frg\\u.frg"));
    EXPECT_TRUE(fs.dirExists("\\archiv\\admin"));
}

TEST_F(Drives, DirectoriesRenamesAndCopies) {
    EXPECT_EQ(fs.makeDir("d:\\Neu"), 0);
    EXPECT_TRUE(QFileInfo(d.path() + "/Neu").isDir());
    EXPECT_NE(fs.makeDir("d:\\fehlt\\tiefer"), 0) << "only one level is made";

    touch(d.path() + "/Neu/a.jpg", "AAAA");
    touch(d.path() + "/Neu/b.jpg", "BB");
    EXPECT_NE(fs.rename("d:\\neu\\a.jpg", "d:\\neu\\b.jpg"), 0) << "a rename never overwrites";
    EXPECT_EQ(fs.rename("d:\\neu\\a.jpg", "d:\\neu\\c.jpg"), 0);
    EXPECT_TRUE(fs.fileExists("d:\\neu\\c.jpg"));

    EXPECT_EQ(fs.copyFile("d:\\neu\\c.jpg", "e:\\kopie.jpg"), 0);
    QFile copy(e.path() + "/kopie.jpg");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("AAAA"));
    // A failed copy leaves nothing behind in the target directory.
    EXPECT_NE(fs.copyFile("d:\\neu\\fehlt.jpg", "e:\\x.jpg"), 0);
    EXPECT_NE(fs.copyFile("d:\\neu\\c.jpg", "e:\\nicht\\da\\x.jpg"), 0);
    EXPECT_EQ(QDir(e.path()).entryList(QDir::Files), QStringList({"kopie.jpg"}));
}

TEST_F(Drives, FileBoxListingShowsDirectoriesThenMatchingFiles) {
    touch(d.path() + "/Pics/b.JPG");
    touch(d.path() + "/Pics/a.jpeg");
    touch(d.path() + "/Pics/notes.txt");
    touch(d.path() + "/Pics/Zoo/x.jpg");
    QDir().mkpath(d.path() + "/Pics/alt");
    EXPECT_EQ(fs.fileBoxListing("d:\\pics", ";*.jp*;"),
              QStringList({"[..]", "[alt]", "[Zoo]", "a.jpeg", "b.JPG"}));
    EXPECT_EQ(fs.fileBoxListing("d:\\pics", ";*.*;").size(), 6);
    EXPECT_EQ(fs.fileBoxListing("d:\\", ";*.frg;"), QStringList({"[Pics]"}))
        << "a drive root has no parent entry";
    EXPECT_TRUE(fs.fileBoxListing("d:\\fehlt", ";*.*;").isEmpty());
}

TEST(LogicalPath, Parts) {
    EXPECT_EQ(lpath::directory("c:\\a\\b.jpg"), "c:\\a");
    EXPECT_EQ(lpath::fileName("c:\\a\\b.jpg"), "b.jpg");
    EXPECT_EQ(lpath::extension("c:\\a.b\\c.JPEG"), ".JPEG");
    EXPECT_EQ(lpath::extension("c:\\a.b\\c"), "");
    EXPECT_EQ(lpath::extension("c:\\fotos\\urlaub.2003.jpg"), ".jpg");
    EXPECT_EQ(lpath::join("c:\\", "x"), "c:\\x");
    EXPECT_EQ(lpath::join("c:\\a", "x"), "c:\\a\\x");
}

TEST_F(Drives, RenamesTakeTheNameAsGivenAndNeverReplaceAnotherCase) {
    touch(d.path() + "/dcim/IMG_0001.JPG", "one");
    touch(d.path() + "/dcim/IMG_0002.JPG", "two");
    // A lookup finds IMG_0002.JPG for img_0002.jpg: that name is taken.
    EXPECT_EQ(fs.rename("d:\\dcim\\img_0001.jpg", "d:\\dcim\\img_0002.jpg"), EEXIST);
    // The picture's own name in another case is a real rename.
    EXPECT_EQ(fs.rename("d:\\dcim\\img_0001.jpg", "d:\\dcim\\Img_0001.jpg"), 0);
    EXPECT_EQ(QDir(d.path() + "/dcim").entryList(QDir::Files, QDir::Name | QDir::IgnoreCase),
              QStringList({"Img_0001.jpg", "IMG_0002.JPG"}));
    EXPECT_EQ(fs.rename("d:\\dcim\\img_0001.jpg", "d:\\dcim\\Img_0001.jpg"), 0) << "already so";
    EXPECT_EQ(fs.rename("d:\\dcim\\fehlt.jpg", "d:\\dcim\\x.jpg"), ENOENT);
    EXPECT_TRUE(fs.sameFile("d:\\dcim\\img_0001.jpg", "d:\\DCIM\\IMG_0001.JPG"));
    EXPECT_FALSE(fs.sameFile("d:\\dcim\\img_0001.jpg", "d:\\dcim\\img_0002.jpg"));
}

TEST_F(Drives, AttributesOfFilesAndDirectories) {
    touch(d.path() + "/a.jpg");
    EXPECT_TRUE(fs.hasAttr("d:\\a.jpg", FileSystem::kAttrArchive));
    EXPECT_FALSE(fs.hasAttr("d:\\a.jpg", FileSystem::kAttrDirectory));
    EXPECT_TRUE(fs.hasAttr("d:\\", FileSystem::kAttrDirectory));
    EXPECT_TRUE(fs.hasAttr("d:\\fehlt.jpg", 0));
    EXPECT_FALSE(fs.hasAttr("d:\\fehlt.jpg", FileSystem::kAttrArchive));
}
