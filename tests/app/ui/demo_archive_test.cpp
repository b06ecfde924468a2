#include "app/ui/demo_archive.h"
#include "cat/tool.h"
#include "imaging/jpeg_decoder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zv;

// The demo is an archive a newcomer can try everything on, and the catalogue tool finds it
// clean: every picture there, every alias defined.
TEST(DemoArchive, ACleanCameraArchiveMadeOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(makeDemoArchive(dir.path()));
    QStringList pictures;
    for (QDirIterator it(dir.path() + "/bilder", {"*.JPG"}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        pictures << it.next();
    EXPECT_EQ(pictures.size(), 40);
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/admin/fky/zentro.fky"));
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/admin/frglist/frglist.txt"));

    QString out;
    QString err;
    QTextStream o(&out);
    QTextStream e(&err);
    cat::Invocation inv{{"check", dir.path() + "/admin"}, dir.path(), QString()};
    EXPECT_EQ(cat::run(inv, o, e), 0) << out.toStdString() << err.toStdString();
    o.flush();
    EXPECT_TRUE(out.contains("3 preview file(s)")) << out.toStdString();

    // A second start finds it complete and leaves the user's changes alone.
    QFile ini(dir.path() + "/zentro.ini");
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("[common]\r\nmainx=5\r\n");
    ini.close();
    ASSERT_TRUE(makeDemoArchive(dir.path()));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("mainx=5"));
}

namespace {

// How much bluer than red a band of rows is, on average: the sky is strongly blue, the
// ground green or brown.
double blueness(const QImage& image, int firstRow, int rows) {
    double sum = 0;
    for (int y = firstRow; y < firstRow + rows; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            sum += qBlue(p) - qRed(p);
        }
    return sum / (double(rows) * image.width());
}

} // namespace

// A picture held upright is stored on its side and tagged; decoded the way the program shows
// it, the sky of every demo picture is at the top, whatever the tag.
TEST(DemoArchive, EveryPictureShowsTheSkyAtTheTop) {
    QTemporaryDir dir;
    ASSERT_TRUE(makeDemoArchive(dir.path()));
    QSet<int> orientations;
    for (QDirIterator it(dir.path() + "/bilder", {"*.JPG"}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        imaging::DecodeOptions options;
        options.scaleDenom = 8;
        const imaging::DecodeResult r = imaging::decodeJpeg(path, options);
        ASSERT_TRUE(r.ok) << path.toStdString();
        orientations << r.orientation;
        const QImage& image = r.image;
        const int band = image.height() / 10;
        const double top = blueness(image, 0, band);
        EXPECT_GT(top, 40) << path.toStdString() << " orientation " << r.orientation;
        EXPECT_GT(top, blueness(image, image.height() - band, band) + 40)
            << path.toStdString() << " orientation " << r.orientation;
        // Held upright means taller than wide once turned.
        EXPECT_EQ(r.orientation != 1, image.height() > image.width()) << path.toStdString();
    }
    EXPECT_TRUE(orientations.contains(6));
    EXPECT_TRUE(orientations.contains(8));
}

// A demo copied along with its checkout points at the old place; it is made anew where it is.
TEST(DemoArchive, AMovedDemoIsMadeAnewForItsPlace) {
    QTemporaryDir dir;
    ASSERT_TRUE(makeDemoArchive(dir.path() + "/alt"));
    ASSERT_TRUE(QDir().rename(dir.path() + "/alt", dir.path() + "/neu"));
    ASSERT_TRUE(makeDemoArchive(dir.path() + "/neu"));
    QFile ini(dir.path() + "/neu/zentro.ini");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.contains("\\neu\\admin\\")) << text.toStdString();
    EXPECT_FALSE(text.contains("\\alt\\")) << text.toStdString();
}

namespace {

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// Pointed at a user's own archive by mistake, the demo writes nothing: a directory that is not
// empty needs a demo's mark, and even then only what that demo wrote is replaced. A link where
// a demo file goes is never written through.
TEST(DemoArchive, NeverWritesOverTheUsersFiles) {
    QTemporaryDir dir;
    const QString own = dir.path() + "/archiv";
    writeFile(own + "/zentro.ini", "[frg]\nregfile=meine.frg\n");
    writeFile(own + "/bilder/Urlaub 2003/IMG_0101.JPG", "my photo");
    EXPECT_FALSE(makeDemoArchive(own));
    EXPECT_EQ(readFile(own + "/zentro.ini"), "[frg]\nregfile=meine.frg\n");
    EXPECT_EQ(readFile(own + "/bilder/Urlaub 2003/IMG_0101.JPG"), "my photo");
    EXPECT_FALSE(QFileInfo::exists(own + "/.zentrovia-demo"));
    EXPECT_FALSE(QFileInfo::exists(own + "/admin"));

    // A mark that does not list a file in the way does not make it the demo's.
    writeFile(own + "/.zentrovia-demo", "0\n" + own.toUtf8() + "\nzentro.ini\n");
    EXPECT_TRUE(demoRefusal(own).contains("IMG_0101.JPG gehört nicht zum Demo-Archiv"))
        << demoRefusal(own).toStdString();
    EXPECT_FALSE(makeDemoArchive(own));
    EXPECT_EQ(readFile(own + "/bilder/Urlaub 2003/IMG_0101.JPG"), "my photo");

    // A demo killed halfway (its mark still unfinished) is made again where it is.
    const QString demo = dir.path() + "/demo";
    ASSERT_TRUE(makeDemoArchive(demo));
    QByteArray mark = readFile(demo + "/.zentrovia-demo");
    mark[0] = '0';
    writeFile(demo + "/.zentrovia-demo", mark);
    QFile::remove(demo + "/zentro.ini");
    ASSERT_TRUE(makeDemoArchive(demo));
    EXPECT_TRUE(readFile(demo + "/zentro.ini").contains("[frg]"));

    // A link standing where the demo writes a picture.
    const QString picture = demo + "/bilder/Familie/IMG_0301.JPG";
    ASSERT_TRUE(QFile::remove(picture));
    ASSERT_TRUE(QFile::link(own + "/zentro.ini", picture));
    mark[0] = '0';
    writeFile(demo + "/.zentrovia-demo", mark);
    EXPECT_TRUE(demoRefusal(demo).endsWith("IMG_0301.JPG ist ein Verweis: kein Demo-Archiv "
                                           "geschrieben"));
    EXPECT_FALSE(makeDemoArchive(demo));
    EXPECT_EQ(readFile(own + "/zentro.ini"), "[frg]\nregfile=meine.frg\n");
}
