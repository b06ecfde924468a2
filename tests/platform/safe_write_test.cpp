#include "platform/file_system.h"
#include "platform/safe_write.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zv;

namespace {

struct SafeWrite : ::testing::Test {
    QTemporaryDir d;
    DriveMap map;
    FileSystem fs{map};
    void SetUp() override { map.map(QLatin1Char('d'), d.path()); }

    QString host(const QString& name) const { return d.path() + QLatin1Char('/') + name; }
    void put(const QString& name, const QByteArray& bytes) {
        QFile f(host(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    QByteArray get(const QString& name) const {
        QFile f(host(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Nothing but the named files: no temporary file was left behind.
    QStringList entries() const { return QDir(d.path()).entryList(QDir::Files | QDir::Hidden); }
};

QByteArray pattern(int n) {
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char('a' + i % 26);
    return b;
}

} // namespace

// The faults of a full disk: the first byte, inside the first block, at a block boundary and
// one byte short of the end. Each must fail, name the cause and leave the old file whole.
TEST_F(SafeWrite, ADiskThatFillsUpAnywhereKeepsTheOldFile) {
    const QByteArray old = "old content\r\n";
    const QByteArray next = pattern(16000);
    for (qint64 limit : {0, 1, 4095, 4096, 15999}) {
        put("a.frg", old);
        {
            io::ScopedWriteFault fault({limit});
            EXPECT_EQ(fs.writeAllAtomic("d:\\a.frg", next), ENOSPC) << "limit " << limit;
        }
        EXPECT_EQ(get("a.frg"), old) << "limit " << limit;
        EXPECT_EQ(entries(), QStringList{"a.frg"}) << "limit " << limit;
    }
    {
        io::ScopedWriteFault fault({16000});
        EXPECT_EQ(fs.writeAllAtomic("d:\\a.frg", next), 0) << "exactly enough room";
    }
    EXPECT_EQ(get("a.frg"), next);
}

TEST_F(SafeWrite, AFailedSyncIsAFailedSave) {
    put("k.fky", "alt\r\n");
    io::ScopedWriteFault fault({-1, ENOSPC, true});
    EXPECT_EQ(text::writeLines(fs, "d:\\k.fky", {"neu"}), EIO);
    EXPECT_EQ(get("k.fky"), "alt\r\n");
    EXPECT_EQ(entries(), QStringList{"k.fky"});
}

TEST_F(SafeWrite, ANewFileThatCannotBeWrittenDoesNotAppear) {
    io::ScopedWriteFault fault({10});
    EXPECT_EQ(fs.writeAllAtomic("d:\\neu.txt", pattern(100)), ENOSPC);
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(fs.writeAllAtomic("d:\\fehlt\\neu.txt", "x"), ENOENT);
}

TEST_F(SafeWrite, ACopyCutShortLeavesNoHalfPicture) {
    const QByteArray picture = pattern(17500);
    put("bild.jpg", picture);
    put("ziel.jpg", "older copy");
    {
        io::ScopedWriteFault fault({16384});
        EXPECT_EQ(fs.copyFile("d:\\bild.jpg", "d:\\ziel.jpg"), ENOSPC);
        EXPECT_EQ(fs.copyFile("d:\\bild.jpg", "d:\\neu.jpg"), ENOSPC);
    }
    EXPECT_EQ(get("ziel.jpg"), "older copy");
    EXPECT_EQ(entries(), QStringList({"bild.jpg", "ziel.jpg"}));
    EXPECT_EQ(fs.copyFile("d:\\bild.jpg", "d:\\neu.jpg"), 0);
    EXPECT_EQ(get("neu.jpg"), picture);
}

TEST_F(SafeWrite, OnlyRegularFilesAreCopied) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(host("fifo.jpg")).constData(), 0600), 0);
    EXPECT_EQ(fs.copyFile("d:\\fifo.jpg", "d:\\kopie.jpg"), EINVAL) << "and does not hang";
    EXPECT_FALSE(QFile::exists(host("kopie.jpg")));
}

TEST_F(SafeWrite, AReplacedFileKeepsItsPermissions) {
    put("zentro.ini", "[common]\r\n");
    QFile::setPermissions(host("zentro.ini"), QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_EQ(io::replaceFile(host("zentro.ini"), "[frg]\r\n"), 0);
    const auto perms = QFile::permissions(host("zentro.ini"));
    EXPECT_TRUE(perms & QFile::WriteOwner);
    EXPECT_FALSE(perms & (QFile::ReadGroup | QFile::ReadOther));
    EXPECT_EQ(get("zentro.ini"), "[frg]\r\n");
}

// Replacing needs only the directory's permission; a file its owner made read-only (mode 444)
// must still not be replaced, and the refusal is the error the user knew ("E/A-Fehler 13").
TEST_F(SafeWrite, AWriteProtectedFileIsNotReplaced) {
    put("zentro.ini", "[common]\r\n");
    ::chmod(QFile::encodeName(host("zentro.ini")).constData(), 0444);
    EXPECT_EQ(io::replaceFile(host("zentro.ini"), "[frg]\r\n"), EACCES);
    EXPECT_EQ(fs.writeAllAtomic("d:\\zentro.ini", "[frg]\r\n"), EACCES);
    EXPECT_EQ(get("zentro.ini"), "[common]\r\n");
    EXPECT_EQ(entries(), QStringList{"zentro.ini"});
    ::chmod(QFile::encodeName(host("zentro.ini")).constData(), 0644);
    EXPECT_EQ(io::replaceFile(host("zentro.ini"), "[frg]\r\n"), 0);
}

// The rename of a save is durable only once its directory is synced: a failing directory sync
// is a failed save, not a success.
TEST_F(SafeWrite, AFailedDirectorySyncIsAFailedSave) {
    put("a.frg", "old\r\n");
    io::WriteFault f;
    f.failDirSync = true;
    io::ScopedWriteFault fault(f);
    EXPECT_EQ(fs.writeAllAtomic("d:\\a.frg", "new\r\n"), EIO);
    EXPECT_EQ(io::replaceFile(host("b.frg"), "new\r\n"), EIO);
    EXPECT_EQ(text::writeLines(fs, "d:\\c.fky", {"Berg"}), EIO);
}

// Saving through a symbolic link (also a chain of them, relative or absolute) replaces the file
// it names, in that file's directory, and keeps the link a link.
TEST_F(SafeWrite, SavingThroughALinkWritesItsTargetAndKeepsTheLink) {
    ASSERT_TRUE(QDir(d.path()).mkdir("real"));
    put("real/a.frg", "old\r\n");
    ASSERT_EQ(::symlink("real/a.frg", QFile::encodeName(host("hop.frg")).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(host("hop.frg")).constData(),
                        QFile::encodeName(host("a.frg")).constData()),
              0);
    ASSERT_EQ(fs.writeAllAtomic("d:\\a.frg", "new\r\n"), 0);
    EXPECT_EQ(get("real/a.frg"), "new\r\n");
    for (const char* link : {"a.frg", "hop.frg"})
        EXPECT_TRUE(QFileInfo(host(link)).isSymLink()) << link;
    EXPECT_EQ(QFileInfo(host("a.frg")).canonicalFilePath(),
              QFileInfo(host("real/a.frg")).canonicalFilePath());
    // No temporary file was left in either directory.
    EXPECT_EQ(QDir(host("real")).entryList(QDir::Files | QDir::Hidden), QStringList{"a.frg"});
    // A dangling link gets its target made.
    ASSERT_EQ(::symlink("real/new.frg", QFile::encodeName(host("n.frg")).constData()), 0);
    ASSERT_EQ(io::replaceFile(host("n.frg"), "x\r\n"), 0);
    EXPECT_EQ(get("real/new.frg"), "x\r\n");
    EXPECT_TRUE(QFileInfo(host("n.frg")).isSymLink());
}
