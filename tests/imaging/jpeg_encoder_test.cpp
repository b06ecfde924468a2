// Tests for zv::imaging::encodeJpeg / writeJpegFile.

#include "imaging/jpeg_decoder.h"
#include "imaging/jpeg_encoder.h"
#include "imaging/orientation.h"
#include "imaging/synthetic.h"
#include "platform/safe_write.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zv::imaging;

namespace {

// Marker codes in order, from SOI up to and including SOS.
std::vector<int> markersOf(const QByteArray& jpeg) {
    // The result stays empty unless the data begins with the SOI marker FF D8.
    std::vector<int> out;
    const auto* p = reinterpret_cast<const unsigned char*>(jpeg.constData());
    if (jpeg.size() < 2 || p[0] != 0xFF || p[1] != 0xD8)
        return out;
    out.push_back(0xD8);
    qsizetype pos = 2;
    // The walk stops at SOS, at the first byte that is not FF, or when fewer than four bytes
    // remain. SOS itself is included in the list.
    while (pos + 4 <= jpeg.size() && p[pos] == 0xFF) {
        out.push_back(p[pos + 1]);
        if (p[pos + 1] == 0xDA)
            break;
        // Skips the two marker bytes plus the big-endian segment length, which already counts its
        // own two bytes.
        pos += 2 + (qsizetype(p[pos + 2]) << 8 | p[pos + 3]);
    }
    return out;
}

bool contains(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

QStringList entriesOf(const QString& dir) {
    // Includes hidden entries, so a leftover temporary file whose name starts with a dot would
    // still show up in the comparisons.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    // An unreadable or missing file gives an empty array, which then differs from any real content
    // in the comparisons.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(JpegEncoder, WritesAWellFormedJpeg) {
    const QImage image = makePhotoLikeImage(160, 120, 1);
    const QByteArray jpeg = encodeJpeg(image);
    // Anything under 100 bytes cannot hold the headers plus image data of a 160 x 120 picture.
    ASSERT_GT(jpeg.size(), 100);
    EXPECT_TRUE(jpeg.startsWith(QByteArray("\xFF\xD8", 2)));
    EXPECT_TRUE(jpeg.endsWith(QByteArray("\xFF\xD9", 2)));
    const std::vector<int> m = markersOf(jpeg);
    // With default options the file must have a JFIF APP0 segment, a baseline SOF0 and no Exif
    // APP1.
    EXPECT_TRUE(contains(m, 0xE0)) << "JFIF when there is no Exif";
    EXPECT_TRUE(contains(m, 0xC0)) << "baseline by default";
    EXPECT_FALSE(contains(m, 0xE1));
    const DecodeResult r = decodeJpeg(jpeg);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.image.size(), image.size());
}

TEST(JpegEncoder, QualityChangesTheSize) {
    const QImage image = makePhotoLikeImage(400, 300, 2);
    EncodeOptions low;
    low.quality = 30;
    EncodeOptions high;
    high.quality = 95;
    // Quality 30 must produce less than half the bytes of quality 95 for the same picture.
    EXPECT_LT(encodeJpeg(image, low).size() * 2, encodeJpeg(image, high).size());
    EncodeOptions silly;
    silly.quality = 1000; // clamped to 100
    // Out-of-range qualities must still encode rather than fail.
    EXPECT_FALSE(encodeJpeg(image, silly).isEmpty());
    silly.quality = -5; // clamped to 1
    EXPECT_FALSE(encodeJpeg(image, silly).isEmpty());
}

TEST(JpegEncoder, ProgressiveGrayscaleAndOrientationOptions) {
    const QImage image = makePhotoLikeImage(96, 64, 3);
    EncodeOptions o;
    o.progressive = true;
    o.grayscale = true;
    // Setting an orientation makes the encoder write Exif, which the next checks locate right
    // after SOI.
    o.orientation = 3;
    const QByteArray jpeg = encodeJpeg(image, o);
    const std::vector<int> m = markersOf(jpeg);
    ASSERT_GE(m.size(), 3u);
    // m[0] is always SOI, so m[1] is the first segment after it.
    EXPECT_EQ(m[1], 0xE1) << "the Exif APP1 follows SOI directly";
    EXPECT_FALSE(contains(m, 0xE0)) << "no JFIF next to Exif";
    EXPECT_TRUE(contains(m, 0xC2));
    EXPECT_EQ(readExifOrientation(jpeg), 3);
    const std::optional<JpegHeader> h = readJpegHeader(jpeg);
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->orientation, 3);
    const DecodeResult r = decodeJpeg(jpeg);
    ASSERT_TRUE(r.ok);
    const QRgb p = r.image.pixel(10, 10);
    // Equal channels at one sample pixel show that the grayscale option took effect.
    EXPECT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
}

TEST(JpegEncoder, AcceptsAnyImageFormat) {
    const QImage base = makePhotoLikeImage(50, 40, 4);
    for (QImage::Format f :
         {QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888,
          QImage::Format_Grayscale8, QImage::Format_Indexed8, QImage::Format_Mono}) {
        const QByteArray jpeg = encodeJpeg(base.convertToFormat(f));
        ASSERT_FALSE(jpeg.isEmpty()) << f;
        EXPECT_EQ(decodeJpeg(jpeg).image.size(), QSize(50, 40)) << f;
    }
}

TEST(JpegEncoder, FailuresAreReportedNotFatal) {
    QString error;
    // A null image gives empty bytes and a message instead of ending the program.
    EXPECT_TRUE(encodeJpeg(QImage(), {}, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());

    error.clear();
    EncodeOptions badOrientation;
    // Exif orientation only runs from 1 to 8, so 9 must be refused.
    badOrientation.orientation = 9;
    EXPECT_TRUE(encodeJpeg(makePhotoLikeImage(8, 8, 1), badOrientation, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());

    // libjpeg's own error (wider than JPEG allows) comes back as a message.
    error.clear();
    QImage tooWide(70000, 1, QImage::Format_RGB32);
    tooWide.fill(Qt::red);
    EXPECT_TRUE(encodeJpeg(tooWide, {}, &error).isEmpty());
    // A width of 70000 exceeds the JPEG dimension limit, and the error libjpeg raises must come
    // back with its limit of 65500 in the text.
    EXPECT_TRUE(error.contains(QStringLiteral("65500"))) << error.toStdString();
}

TEST(JpegEncoder, WriteJpegFileWritesAndReplaces) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("picture.jpg");
    QString error;
    ASSERT_TRUE(writeJpegFile(path, makePhotoLikeImage(64, 48, 5), {}, &error))
        << error.toStdString();
    // After the first write the directory must hold only the target file.
    EXPECT_EQ(entriesOf(dir.path()), QStringList{"picture.jpg"});
    const QByteArray first = readAll(path);
    EXPECT_EQ(decodeJpeg(path).image.size(), QSize(64, 48));

    ASSERT_TRUE(writeJpegFile(path, makePhotoLikeImage(80, 60, 6), {}, &error));
    // The second write replaces the content with the 80 x 60 picture and leaves no temporary file
    // behind.
    EXPECT_EQ(entriesOf(dir.path()), QStringList{"picture.jpg"}) << "no temporary file left";
    EXPECT_NE(readAll(path), first);
    EXPECT_EQ(decodeJpeg(path).image.size(), QSize(80, 60));
}

TEST(JpegEncoder, FailedWriteLeavesTheTargetAlone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("keep.jpg");
    ASSERT_TRUE(writeJpegFile(path, makePhotoLikeImage(32, 32, 7), {}));
    const QByteArray before = readAll(path);

    QString error;
    // Two failed encodes must leave the existing file byte for byte as it was, with no extra
    // entries in the directory.
    EXPECT_FALSE(writeJpegFile(path, QImage(), {}, &error)); // encoding fails
    EXPECT_FALSE(error.isEmpty());
    QImage tooWide(70000, 1, QImage::Format_RGB32);
    tooWide.fill(Qt::blue);
    EXPECT_FALSE(writeJpegFile(path, tooWide, {}, &error));
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(entriesOf(dir.path()), QStringList{"keep.jpg"});

    error.clear();
    // A target whose parent directory does not exist must fail with a message and create nothing
    // in the temporary directory.
    EXPECT_FALSE(
        writeJpegFile(dir.filePath("no/such/dir/x.jpg"), makePhotoLikeImage(8, 8, 1), {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(entriesOf(dir.path()), QStringList{"keep.jpg"});
}

TEST(JpegEncoder, ADiskThatFillsUpIsAFailedWrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.jpg");
    ASSERT_TRUE(writeJpegFile(path, makePhotoLikeImage(32, 32, 7), {}));
    const QByteArray before = readAll(path);
    QString error;
    {
        // While the fault scope is active, the write must fail. After the scope ends, the error
        // must name the target, and the old file must stay intact with no leftovers.
        zv::io::ScopedWriteFault fault({100});
        EXPECT_FALSE(writeJpegFile(path, makePhotoLikeImage(64, 64, 8), {}, &error));
    }
    EXPECT_TRUE(error.contains("keep.jpg")) << error.toStdString();
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(entriesOf(dir.path()), QStringList{"keep.jpg"});
}
