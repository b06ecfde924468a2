/*
 * Tests the export job, which copies pictures named by drive paths into an export directory. The
 * job keeps a record of what it wrote, so a later run can remove those copies. A later run removes
 * only files the record still vouches for. It never overwrites a file that is already there, and
 * it reports copies that fail. It honours a stop flag and can also run as a worker that signals
 * its end.
 */
#include "fileops/export_job.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zv;

namespace {

// The temporary root serves as drive d, so every "d:\..." path lands inside it.
struct Export : ::testing::Test {
    QTemporaryDir root;
    DriveMap drives;
    FileSystem fs{drives};
    std::atomic_bool stop{false};
    void SetUp() override {
        drives.map('d', root.path());
        QDir().mkpath(root.path() + "/run");
    }
    void write(const QString& rel, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(root.path() + "/" + rel).absolutePath());
        QFile f(root.path() + "/" + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    bool has(const QString& rel) const { return QFileInfo::exists(root.path() + "/" + rel); }
    // The first source differs in case from the file on disk, yet it is still copied.
    QList<exportplan::Copy> twoCopies(const QString& dir) const {
        return {{"d:\\bilder\\IMG_1.jpg", dir + "\\exp-1-img_1.jpg"},
                {"d:\\bilder\\img_2.jpg", dir + "\\exp-2-img_2.jpg"}};
    }
};

} // namespace

TEST_F(Export, RemovesOnlyWhatAnEarlierExportWroteAndLeftAsItWas) {
    write("bilder/IMG_1.JPG", "eins");
    write("bilder/img_2.jpg", "zwei");
    write("run/export/album/behalten.jpg", "in einem Unterverzeichnis");
    write("run/export/fremd.jpg", "hat jemand hineingelegt");
    const QString dir = "d:\\run\\export";
    const QString host = root.path() + "/run/export";
    // A first export has no earlier copies to remove.
    auto out = ExportJob::run(fs, dir, {}, twoCopies(dir), stop, nullptr);
    ASSERT_EQ(out.copied, 2);
    // The record lists both copies as unchanged, and it lists the subdirectory and the placed file
    // as foreign.
    auto earlier = exportmanifest::inspect(host);
    EXPECT_TRUE(earlier.hasRecord);
    ASSERT_EQ(earlier.unchanged.size(), 2);
    EXPECT_EQ(QSet<QString>(earlier.foreign.begin(), earlier.foreign.end()),
              QSet<QString>({"album", "fremd.jpg"}));

    // The user edits one copy: it is theirs now. The other one goes with the next export.
    write("run/export/exp-2-img_2.jpg", "bearbeitet und größer");
    // The earlier list still names the edited copy, so the run checks each entry against the disk
    // again before removing it: exp-2 is kept and exp-1 goes.
    out = ExportJob::run(fs, dir, earlier.unchanged,
                         {{"d:\\bilder\\img_2.jpg", dir + "\\exp-9-img_2.jpg"}}, stop, nullptr);
    EXPECT_EQ(out.copied, 1);
    EXPECT_FALSE(has("run/export/exp-1-img_1.jpg"));
    // Removed into the desktop's trash, with the record of where it came from.
    const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash";
    QFile trashed(trash + "/files/exp-1-img_1.jpg");
    ASSERT_TRUE(trashed.open(QIODevice::ReadOnly)) << "not in the trash";
    EXPECT_EQ(trashed.readAll(), "eins");
    QFile info(trash + "/info/exp-1-img_1.jpg.trashinfo");
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    EXPECT_TRUE(info.readAll().contains("/run/export/exp-1-img_1.jpg"));
    EXPECT_TRUE(has("run/export/exp-2-img_2.jpg"));
    EXPECT_TRUE(has("run/export/fremd.jpg"));
    EXPECT_TRUE(has("run/export/album/behalten.jpg"));
    // The new record lists only the copy this run made.
    earlier = exportmanifest::inspect(host);
    ASSERT_EQ(earlier.unchanged.size(), 1);
    EXPECT_EQ(earlier.unchanged[0].name, "exp-9-img_2.jpg");
}

TEST_F(Export, ARecordNeverReachesPhotosOrCatalogueFiles) {
    // A record that names the photo folder's files (written by hand, or by another program,
    // or an export directory that became the photo folder) removes nothing it cannot vouch for.
    write("bilder/IMG_1.JPG", "eins");
    write("bilder/img_2.jpg", "zwei");
    write("run/admin/frg/urlaub.frg", "#name Urlaub");
    QFile::link(root.path() + "/run/admin/frg/urlaub.frg", root.path() + "/bilder/link.frg");
    const QString host = root.path() + "/bilder";
    // The record names a photo in the folder, a path climbing out with "..", and a symbolic link.
    const QByteArray forged = exportmanifest::compose(
        {{"IMG_1.JPG", 999, 1}, {"../run/admin/frg/urlaub.frg", 12, 1}, {"link.frg", 0, 0}});
    write("bilder/.zentrovia-export", forged);
    const auto dir = exportmanifest::inspect(host);
    EXPECT_TRUE(dir.unchanged.isEmpty());
    // Even when the entries are handed straight to the run, nothing is removed and no error is
    // raised.
    const auto out = ExportJob::run(fs, "d:\\bilder", {{"IMG_1.JPG", 999, 1}, {"link.frg", 0, 0}},
                                    {}, stop, nullptr);
    EXPECT_TRUE(out.errors.isEmpty());
    EXPECT_TRUE(has("bilder/IMG_1.JPG"));
    EXPECT_TRUE(has("bilder/link.frg"));
    EXPECT_TRUE(has("run/admin/frg/urlaub.frg"));
}

TEST_F(Export, ACopyNeverReplacesAFileThatIsThere) {
    write("bilder/IMG_1.JPG", "eins");
    write("bilder/img_2.jpg", "zwei");
    write("run/x/exp-1-img_1.jpg", "ein fremdes Bild gleichen Namens");
    // One copy is made, and the one whose target exists is reported instead.
    const auto out = ExportJob::run(fs, "d:\\run\\x", {}, twoCopies("d:\\run\\x"), stop, nullptr);
    EXPECT_EQ(out.copied, 1);
    ASSERT_EQ(out.errors.size(), 1);
    EXPECT_TRUE(out.errors[0].contains("nicht überschrieben"));
    QFile kept(root.path() + "/run/x/exp-1-img_1.jpg");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "ein fremdes Bild gleichen Namens");
}

TEST_F(Export, ReportsCopiesThatFailAndStopsWhenAsked) {
    write("bilder/img_2.jpg", "zwei");
    // A missing source costs only its own copy, and its error begins with the source path.
    auto out = ExportJob::run(fs, "d:\\run\\x", {}, twoCopies("d:\\run\\x"), stop, nullptr);
    EXPECT_EQ(out.copied, 1);
    ASSERT_EQ(out.errors.size(), 1);
    EXPECT_TRUE(out.errors[0].startsWith("d:\\bilder\\IMG_1.jpg nicht nach"));
    // With the flag set before the start, the run stops and copies nothing.
    stop = true;
    out = ExportJob::run(fs, "d:\\run\\x", {}, twoCopies("d:\\run\\x"), stop, nullptr);
    EXPECT_TRUE(out.stopped);
    EXPECT_EQ(out.copied, 0);
}

TEST_F(Export, TheWorkerReportsItsEnd) {
    write("bilder/IMG_1.JPG", "eins");
    write("bilder/img_2.jpg", "zwei");
    ExportJob job;
    bool finished = false;
    QObject::connect(&job, &ExportJob::finished, [&] { finished = true; });
    ASSERT_TRUE(job.start(fs, "d:\\run\\e", {}, twoCopies("d:\\run\\e")));
    EXPECT_FALSE(job.start(fs, "d:\\run\\e", {}, {})) << "one export at a time";
    // Events are processed so the finished signal can arrive, giving up after 1000 rounds of 2 ms
    // sleeps.
    for (int i = 0; i < 1000 && !finished; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    EXPECT_TRUE(finished);
    EXPECT_FALSE(job.running());
    EXPECT_EQ(job.outcome().copied, 2);
}
