// Tests for taking the camera's embedded thumbnail instead of decoding the picture.

#include "imaging/exif.h"
#include "imaging/jpeg_encoder.h"
#include "imaging/synthetic.h"
#include "imaging/thumbnail.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <exiv2/exiv2.hpp>

#include <gtest/gtest.h>

using namespace zv::imaging;

namespace {

// Left half red, right half blue: shows which way a picture was turned.
QImage halves(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
    return image;
}

QByteArray jpeg(const QImage& image, int orientation = 0, const QImage& thumbnail = {},
                bool bigEndian = true) {
    EncodeOptions options;
    options.orientation = orientation;
    options.exifBigEndian = bigEndian;
    if (!thumbnail.isNull())
        options.exifThumbnail = encodeJpeg(thumbnail);
    return encodeJpeg(image, options);
}

// What cameras do: the thumbnail is the picture made small.
QByteArray cameraJpeg(QSize size, int orientation, QSize thumbSize = {160, 120}) {
    const QImage picture = halves(size);
    return jpeg(picture, orientation, picture.scaled(thumbSize));
}

bool isRed(QRgb p) {
    return qRed(p) > 180 && qBlue(p) < 80;
}
bool isBlue(QRgb p) {
    return qBlue(p) > 180 && qRed(p) < 80;
}

} // namespace

TEST(ExifThumbnailFits, OnlyAThumbnailOfThisVeryPictureAtTheCellSize) {
    const QSize thumb(160, 120);
    EXPECT_TRUE(exifThumbnailFits({4000, 3000}, thumb, 1, 70));
    EXPECT_TRUE(exifThumbnailFits({4000, 3000}, thumb, 6, 70)) << "both turn alike";
    EXPECT_TRUE(exifThumbnailFits({4000, 3010}, thumb, 1, 70)) << "within a pixel at S";
    EXPECT_TRUE(exifThumbnailFits({4000, 3000}, thumb, 1, 160)) << "160 x 120 cover 152 x 120";
    EXPECT_FALSE(exifThumbnailFits({4000, 3000}, thumb, 1, 170)) << "too small for the cell";
    // 16:9 letterboxed into a 4:3 thumbnail.
    EXPECT_FALSE(exifThumbnailFits({4000, 2250}, thumb, 1, 70));
    // Cropped, or turned by a program that kept the camera's thumbnail.
    EXPECT_FALSE(exifThumbnailFits({3000, 3000}, thumb, 1, 70));
    EXPECT_FALSE(exifThumbnailFits({3000, 4000}, thumb, 1, 70));
    EXPECT_FALSE(exifThumbnailFits({4000, 2900}, thumb, 1, 70));
    // Shrunk below its old thumbnail: that thumbnail cannot be of this picture.
    EXPECT_FALSE(exifThumbnailFits({120, 90}, thumb, 1, 20));
    EXPECT_FALSE(exifThumbnailFits({4000, 3000}, {0, 0}, 1, 70));
}

TEST(ExifThumbnail, TurnedUprightAndPlacedLikeTheDecode) {
    for (const bool bigEndian : {true, false}) {
        SCOPED_TRACE(bigEndian ? "MM" : "II");
        const QImage picture = halves({800, 600});
        const QByteArray file = jpeg(picture, 6, picture.scaled(160, 120), bigEndian);
        const Thumbnail fromCamera = makeThumbnail(file, 70);
        ASSERT_TRUE(fromCamera.ok);
        EXPECT_TRUE(fromCamera.fromExif);
        const Thumbnail decoded = decodeThumbnail(file, 70);
        ASSERT_TRUE(decoded.ok);
        EXPECT_FALSE(decoded.fromExif);
        EXPECT_EQ(fromCamera.decodedWidth, decoded.decodedWidth);
        EXPECT_EQ(fromCamera.decodedHeight, decoded.decodedHeight);
        EXPECT_EQ(fromCamera.image.size(), decoded.image.size());
        EXPECT_EQ(fromCamera.image.size(), QSize(52, 62)) << "portrait after orientation 6";
        // Turned a quarter clockwise: the red left half is now on top.
        const QImage& img = fromCamera.image;
        EXPECT_TRUE(isRed(img.pixel(img.width() / 2, 3)));
        EXPECT_TRUE(isBlue(img.pixel(img.width() / 2, img.height() - 4)));
    }
}

TEST(ExifThumbnail, RefusedThumbnailsFallBackToTheDecode) {
    // Letterboxed 16:9, and one left over from before the picture was cropped to a square.
    const QImage wide = halves({1600, 900});
    QImage letterboxed(160, 120, QImage::Format_RGB32);
    letterboxed.fill(Qt::black);
    QPainter(&letterboxed).drawImage(0, 15, wide.scaled(160, 90));
    const QByteArray cases[] = {jpeg(wide, 1, letterboxed),
                                jpeg(halves({900, 900}), 1, halves({1200, 900}).scaled(160, 120)),
                                cameraJpeg({4000, 3000}, 1).left(500) /* head cut short */};
    for (const QByteArray& file : cases) {
        EXPECT_FALSE(makeExifThumbnail(file, 70).has_value());
    }
    const Thumbnail t = makeThumbnail(cases[0], 70);
    ASSERT_TRUE(t.ok);
    EXPECT_FALSE(t.fromExif);
    EXPECT_EQ(t.image.size(), QSize(62, 39)) << "placed as 16:9";
    EXPECT_FALSE(makeExifThumbnail(cameraJpeg({800, 600}, 1), 200).has_value())
        << "a 160 px thumbnail is too small for a 200 px cell";
}

TEST(ExifThumbnail, DamagedSegmentsNeverReadOutOfRange) {
    const QByteArray good = cameraJpeg({640, 480}, 8);
    ASSERT_TRUE(makeExifThumbnail(good, 70).has_value());
    // Every cut of the head, and every single damaged byte of the Exif segment: no crash,
    // and a result only when the segment still makes sense.
    for (int n = 0; n < 8000 && n < good.size(); n += 13)
        (void)makeExifThumbnail(good.left(n), 70);
    for (int i = 4; i < 60; ++i) {
        QByteArray bad = good;
        bad[i] = char(0xFF);
        (void)makeExifThumbnail(bad, 70);
        (void)readJpegHead(bad);
    }
    // A thumbnail length past the end of the segment is not taken.
    QByteArray payload = makeExifPayload(1, QByteArray(100, 'x'));
    ASSERT_FALSE(payload.isEmpty());
    EXPECT_GE(parseExifPayload(reinterpret_cast<const unsigned char*>(payload.constData()),
                               std::size_t(payload.size()))
                  .thumbOffset,
              0);
    EXPECT_LT(parseExifPayload(reinterpret_cast<const unsigned char*>(payload.constData()),
                               std::size_t(payload.size() - 1))
                  .thumbOffset,
              0);
}

TEST(ExifThumbnail, ARepeatedOrientationTakesTheFirstEntry) {
    // A damaged directory that names the orientation twice: the first entry is the camera's,
    // the second a stray copy; a reader that lets the last one win turns the picture wrongly.
    const unsigned char ifd[] = {'E', 'x',  'i',  'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0,    2,
                                 0,   0x12, 0x01, 3,   0, 1, 0,   0,   0,  6, 0, 0, 0, 0x12, 0x01,
                                 3,   0,    1,    0,   0, 0, 8,   0,   0,  0, 0, 0, 0, 0};
    EXPECT_EQ(parseExifPayload(ifd, sizeof ifd).orientation, 6);
}

// The date a camera records sits in its own directory; our reader still finds the orientation
// and the thumbnail behind it, and Exiv2, as other photo tools, reads the date.
TEST(ExifDate, WrittenAsCamerasDoAndReadByOthers) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/IMG_0001.JPG";
    const QImage image = makePhotoLikeImage(400, 300, 3);
    EncodeOptions thumb;
    QString error;
    EncodeOptions options;
    options.orientation = 6;
    options.exifThumbnail = encodeJpeg(image.scaled(160, 120), thumb, &error);
    options.exifDateTime = "2003:09:20 14:05:00";
    ASSERT_TRUE(writeJpegFile(path, image, options, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const JpegHead head = readJpegHead(f.readAll());
    EXPECT_EQ(head.orientation, 6);
    EXPECT_FALSE(head.thumbnail.isEmpty());

    auto picture = Exiv2::ImageFactory::open(path.toStdString());
    picture->readMetadata();
    const auto it = picture->exifData().findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"));
    ASSERT_NE(it, picture->exifData().end());
    EXPECT_EQ(it->toString(), "2003:09:20 14:05:00");
}
