#include "platform/edit_marker.h"
#include "platform/file_snapshot.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

using namespace zv;

namespace {

struct Snapshots : ::testing::Test {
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
    // Sets the modification time back to what it was, as a coarse network clock would show it.
    void setTime(const QString& name, time_t t) {
        utimbuf times{t, t};
        ASSERT_EQ(::utime(QFile::encodeName(host(name)).constData(), &times), 0);
    }
};

} // namespace

// A change is a change of the bytes: the same size and the same time with other bytes is one,
// a new time over the same bytes is none, and a file that appears or goes is one.
TEST_F(Snapshots, TheContentDecidesNotTheTime) {
    put("k.fky", "Berg\r\n");
    setTime("k.fky", 1000000);
    FileSnapshots book;
    book.record(fs, "d:\\k.fky", FileSnapshot::take(fs, "d:\\k.fky"));
    EXPECT_FALSE(book.changedOnDisk(fs, "d:\\K.FKY"));

    put("k.fky", "Berg\r\n");
    EXPECT_FALSE(book.changedOnDisk(fs, "d:\\k.fky")) << "rewritten with the same bytes";

    put("k.fky", "Bern\r\n");
    setTime("k.fky", 1000000);
    EXPECT_TRUE(book.changedOnDisk(fs, "d:\\k.fky")) << "same size and time, other bytes";

    book.recordBytes(fs, "d:\\k.fky", "Bern\r\n");
    EXPECT_FALSE(book.changedOnDisk(fs, "d:\\k.fky"));
    ASSERT_TRUE(QFile::remove(host("k.fky")));
    EXPECT_TRUE(book.changedOnDisk(fs, "d:\\k.fky")) << "removed";

    book.record(fs, "d:\\n.ini", FileSnapshot::missing());
    EXPECT_FALSE(book.changedOnDisk(fs, "d:\\n.ini"));
    put("n.ini", "[common]\r\n");
    EXPECT_TRUE(book.changedOnDisk(fs, "d:\\n.ini")) << "appeared";
    EXPECT_FALSE(book.changedOnDisk(fs, "d:\\never.txt")) << "never read: nothing to compare";
}

// Markers: one's own marker and that of a dead process here are no obstacle (the dead one is
// removed); a running process here and a recent one elsewhere are; another machine's marker
// older than a day may be removed.
TEST(EditMarker, WhoseMarkerStandsInTheWay) {
    const QDateTime now = QDateTime::fromString("2026-12-09T10:00:00Z", Qt::ISODate);
    const MarkerOwner me{"box", "ann", 100, now};
    auto alive = [](qint64 pid) { return pid == 200; };
    EXPECT_EQ(judgeMarker({"box", "ann", 100, now.addDays(-5)}, me, now, alive), MarkerState::Free);
    EXPECT_EQ(judgeMarker({"box", "bob", 200, now}, me, now, alive), MarkerState::Live);
    EXPECT_EQ(judgeMarker({"box", "bob", 300, now}, me, now, alive), MarkerState::Stale);
    EXPECT_EQ(judgeMarker({"nas", "bob", 100, now.addSecs(-3600)}, me, now, alive),
              MarkerState::Live);
    EXPECT_EQ(judgeMarker({"nas", "bob", 100, now.addDays(-2)}, me, now, alive), MarkerState::Old);
    EXPECT_EQ(judgeMarker({"nas", "bob", 100, QDateTime()}, me, now, alive), MarkerState::Old);

    const MarkerOwner back = *MarkerOwner::parse(MarkerOwner{"nas", "bob", 42, now}.format());
    EXPECT_EQ(back.host, "nas");
    EXPECT_EQ(back.user, "bob");
    EXPECT_EQ(back.pid, 42);
    EXPECT_EQ(back.time, now);
    EXPECT_FALSE(MarkerOwner::parse("garbage"));
    EXPECT_TRUE(processAlive(::getpid()));
}

// One marker per file however many slots hold it; it goes with the last of them, and only when
// it is still this process's own.
TEST_F(Snapshots, MarkersDoNotPileUpAndOnlyOwnOnesAreRemoved) {
    put("a.frg", "#name A\r\n");
    put("b.frg", "#name B\r\n");
    const QString marker = host("a.frg.lock");
    {
        EditMarkers markers(fs);
        ASSERT_EQ(markers.hold(1, "d:\\a.frg"), 0);
        ASSERT_EQ(markers.hold(1, "d:\\a.frg"), 0);
        ASSERT_EQ(markers.hold(2, "d:\\a.frg"), 0);
        EXPECT_EQ(markers.held(1).size(), 1);
        EXPECT_EQ(markers.look("d:\\a.frg"), MarkerState::Free) << "our own";
        markers.release(1);
        EXPECT_TRUE(QFileInfo::exists(marker)) << "slot 2 still holds it";
        markers.release(2);
        EXPECT_FALSE(QFileInfo::exists(marker));

        // Another instance's marker, placed while we held the file, stays.
        ASSERT_EQ(markers.hold(3, "d:\\b.frg"), 0);
        const MarkerOwner other{"box", "bob", 200, QDateTime::currentDateTimeUtc()};
        put("b.frg.lock", other.format());
        markers.setAlive([](qint64 pid) { return pid == 200; });
        MarkerOwner found;
        EXPECT_EQ(markers.look("d:\\b.frg", &found), MarkerState::Live);
        EXPECT_EQ(found.user, "bob");
        markers.release(3);
        EXPECT_TRUE(QFileInfo::exists(host("b.frg.lock")));

        // A dead process's marker on this machine is removed on sight.
        put("a.frg.lock",
            MarkerOwner{QSysInfo::machineHostName(), "bob", 300, QDateTime::currentDateTimeUtc()}
                .format());
        EXPECT_EQ(markers.look("d:\\a.frg"), MarkerState::Free);
        EXPECT_FALSE(QFileInfo::exists(marker));
        ASSERT_EQ(markers.hold(4, "d:\\a.frg"), 0);
        EXPECT_TRUE(QFileInfo::exists(marker));
    }
    EXPECT_FALSE(QFileInfo::exists(marker)) << "the program's end lets every file go";
}
