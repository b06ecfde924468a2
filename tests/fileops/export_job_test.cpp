#include "fileops/export_job.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zv;

namespace {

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
    QList<exportplan::Copy> twoCopies(const QString& dir) const {
        return {{"d:\\bilder\\IMG_1.jpg", dir + "\\exp-1-img_1.jpg"},
                {"d:\\bilder\\img_2.jpg", dir + "\\exp-2-img_2.jpg"}};
    }
};

} // namespace

TEST_F(Export, EmptiesOnlyFilesOfItsOwnDirectoryThenCopies) {
    write("bilder/IMG_1.JPG", "eins");
    write("bilder/img_2.jpg", "zwei");
    write("run/export/alt.jpg", "vom letzten Mal");
    write("run/export/album/behalten.jpg", "in einem Unterverzeichnis");
    const auto out = ExportJob::run(fs, "d:\\run\\export", "d:\\run", twoCopies("d:\\run\\export"),
                                    stop, nullptr);
    EXPECT_EQ(out.copied, 2);
    EXPECT_TRUE(out.errors.isEmpty());
    EXPECT_FALSE(has("run/export/alt.jpg"));
    EXPECT_TRUE(has("run/export/album/behalten.jpg"));
    EXPECT_TRUE(has("run/export/exp-1-img_1.jpg"));
    EXPECT_TRUE(has("run/export/exp-2-img_2.jpg"));
}

TEST_F(Export, NeverEmptiesADirectoryOutsideTheStartDirectory) {
    write("bilder/IMG_1.JPG", "eins");
    write("bilder/img_2.jpg", "zwei");
    write("fotos/wichtig.jpg", "nicht löschen");
    // The start directory itself is no export directory either.
    write("run/zentro.ini", "[frg]");
    for (const QString& dir : {QString("d:\\fotos"), QString("d:\\run")}) {
        const auto out = ExportJob::run(fs, dir, "d:\\run", twoCopies(dir), stop, nullptr);
        EXPECT_EQ(out.copied, 2);
    }
    EXPECT_TRUE(has("fotos/wichtig.jpg"));
    EXPECT_TRUE(has("run/zentro.ini"));
}

TEST_F(Export, ReportsCopiesThatFailAndStopsWhenAsked) {
    write("bilder/img_2.jpg", "zwei");
    auto out = ExportJob::run(fs, "d:\\run\\x", "d:\\run", twoCopies("d:\\run\\x"), stop, nullptr);
    EXPECT_EQ(out.copied, 1);
    ASSERT_EQ(out.errors.size(), 1);
    EXPECT_TRUE(out.errors[0].startsWith("d:\\bilder\\IMG_1.jpg nicht nach"));
    stop = true;
    out = ExportJob::run(fs, "d:\\run\\x", "d:\\run", twoCopies("d:\\run\\x"), stop, nullptr);
    EXPECT_TRUE(out.stopped);
    EXPECT_EQ(out.copied, 0);
}

TEST_F(Export, TheWorkerReportsItsEnd) {
    write("bilder/IMG_1.JPG", "eins");
    write("bilder/img_2.jpg", "zwei");
    ExportJob job;
    bool finished = false;
    QObject::connect(&job, &ExportJob::finished, [&] { finished = true; });
    ASSERT_TRUE(job.start(fs, "d:\\run\\e", "d:\\run", twoCopies("d:\\run\\e")));
    EXPECT_FALSE(job.start(fs, "d:\\run\\e", "d:\\run", {})) << "one export at a time";
    for (int i = 0; i < 1000 && !finished; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    EXPECT_TRUE(finished);
    EXPECT_FALSE(job.running());
    EXPECT_EQ(job.outcome().copied, 2);
}
