#include "fileops/file_moves.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zv;

namespace {

struct Moves : ::testing::Test {
    QTemporaryDir dir;
    DriveMap drives;
    FileSystem fs{drives};

    void SetUp() override { drives.map('d', dir.path()); }
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(dir.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        fs.forgetListings(); // another program's change, maybe in the same clock tick as ours
    }
    QStringList names() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
    FileMove move(const QString& from, const QString& to) {
        return {"d:\\" + from, "d:\\" + to, false, QString(), fs.stat("d:\\" + from)};
    }
};

} // namespace

// Taking moves back is checked as a whole before anything moves: a file gone, another photo
// under a name (another size) or a name taken refuses it, and the disk stays as it was.
TEST_F(Moves, TakingBackIsRefusedWholeWhenTheDiskChanged) {
    write("a.jpg", "aaa");
    write("b.jpg", "bb");
    // A swap through a parked name, as a series rename does it.
    QList<FileMove> run{move("a.jpg", "a.jpg_sv"), move("b.jpg", "a.jpg"),
                        move("a.jpg_sv", "b.jpg")};
    run[2].stat = run[0].stat; // the photo parked first
    ASSERT_EQ(performMoves(fs, run, nullptr).error, 0);
    const QList<FileMove> back = reversedMoves(run);
    ASSERT_EQ(back.size(), 3);
    EXPECT_TRUE(back[0].aside);
    EXPECT_EQ(back[0].target, "d:\\a.jpg");
    EXPECT_FALSE(back[2].aside);
    EXPECT_EQ(refusalOfMoves(fs, back), QString());

    write("a.jpg_sv", "in the way");
    EXPECT_EQ(refusalOfMoves(fs, back), "d:\\a.jpg_sv ist belegt");
    QFile::remove(dir.path() + "/a.jpg_sv");
    fs.forgetListings();

    // b.jpg (the photo once called a.jpg) replaced by another photo of another size.
    QFile::remove(dir.path() + "/b.jpg");
    write("b.jpg", "other photo");
    EXPECT_EQ(refusalOfMoves(fs, back), "d:\\b.jpg ist nicht mehr die umbenannte Datei");
    QFile::remove(dir.path() + "/b.jpg");
    fs.forgetListings();
    EXPECT_EQ(refusalOfMoves(fs, back), "d:\\b.jpg fehlt");
    EXPECT_EQ(names(), QStringList({"a.jpg"}));
}

// The names come back as they were on disk, and a move that fails stops the series there.
TEST_F(Moves, TakenBackTheFilesGetTheirNamesAsTheyWereOnDisk) {
    write("IMG_1.JPG", "1");
    FileMove m = move("img_1.jpg", "x1.jpg");
    m.fromName = "IMG_1.JPG";
    ASSERT_EQ(performMoves(fs, {m}, nullptr).error, 0);
    const QList<FileMove> back = reversedMoves({m});
    EXPECT_EQ(back[0].to, "d:\\img_1.jpg"); // the lines keep the catalogue's spelling
    ASSERT_EQ(refusalOfMoves(fs, back), QString());
    EXPECT_EQ(performMoves(fs, back, nullptr).error, 0);
    EXPECT_EQ(names(), QStringList({"IMG_1.JPG"}));

    write("c.jpg", "c");
    write("x1.jpg", "taken meanwhile");
    const MovesDone done =
        performMoves(fs, {move("c.jpg", "d.jpg"), move("IMG_1.JPG", "x1.jpg")}, nullptr);
    EXPECT_EQ(done.done, 1);
    EXPECT_EQ(done.error, EEXIST);
    const PathMoves moved = composedMoves(reversedMoves({m}) + QList<FileMove>{m}, 2);
    EXPECT_EQ(moved.value("d:\\x1.jpg"), "d:\\x1.jpg");
}
