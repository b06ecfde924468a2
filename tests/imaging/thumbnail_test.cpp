// Tests for the grid thumbnails.

#include "imaging/jpeg_encoder.h"
#include "imaging/synthetic.h"
#include "imaging/thumbnail.h"

#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <gtest/gtest.h>

using namespace zv::imaging;

namespace {

// Checks each of the four fields on its own, so a failure names the field that is off instead of
// only reporting two placements as unequal.
void expectPlacement(const CellPlacement& p, int left, int top, int width, int height) {
    EXPECT_EQ(p.left, left);
    EXPECT_EQ(p.top, top);
    EXPECT_EQ(p.width, width);
    EXPECT_EQ(p.height, height);
}

// Sums each channel over every pixel in 64-bit counters, then divides by the pixel count with
// truncation; alpha is not looked at.
QRgb averageColour(const QImage& image) {
    qint64 r = 0, g = 0, b = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
        }
    const qint64 n = qint64(image.width()) * image.height();
    return qRgb(int(r / n), int(g / n), int(b / n));
}

// Returns the largest of the three absolute channel differences, so a tolerance applies to the
// worst channel and not to an average.
int channelDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Built on the first call and kept for the rest of the run, so every test that needs it shares one
// 4000 x 3000 picture.
const QImage& bigPicture() {
    static const QImage image = makePhotoLikeImage(4000, 3000, 31);
    return image;
}

} // namespace

// The expected values follow one rule: the long side gets the cell size minus 8 at offset 2, and
// the short side gets cell * short / long, placed at (cell - short) / 2 - 2. For 500 x 375 in a
// cell of 70: 70 * 375 / 500 = 52, top (70 - 52) / 2 - 2 = 7.
TEST(PlaceInCell, TheThreeReferenceCases) {
    SCOPED_TRACE("landscape 500 x 375");
    expectPlacement(placeInCell(70, 500, 375), 2, 7, 62, 52);
    // SCOPED_TRACE labels stay active until the end of the test, so a later failure also lists the
    // earlier labels.
    SCOPED_TRACE("portrait 375 x 500");
    expectPlacement(placeInCell(70, 375, 500), 7, 2, 52, 62);
    SCOPED_TRACE("square");
    // A square is placed like a landscape: width 62, height 70 * 500 / 500 = 70, top (70 - 70) / 2
    // - 2 = -2.
    expectPlacement(placeInCell(70, 500, 500), 2, -2, 62, 70);
    // Only the ratio of the sides counts, so a 1 x 1 picture lands exactly where 500 x 500 does.
    expectPlacement(placeInCell(70, 1, 1), 2, -2, 62, 70);
}

TEST(PlaceInCell, TruncatingDivisionEverywhere) {
    // 70 * 377 / 500 = 52.78 -> 52; (70 - 52) / 2 - 2 = 7
    expectPlacement(placeInCell(70, 500, 377), 2, 7, 62, 52);
    // 70 * 370 / 500 = 51.8 -> 51; (70 - 51) / 2 = 9.5 -> 9; top 7
    expectPlacement(placeInCell(70, 500, 370), 2, 7, 62, 51);
    // 70 * 360 / 500 = 50.4 -> 50; top 10 - 2 = 8
    expectPlacement(placeInCell(70, 500, 360), 2, 8, 62, 50);
    // 71 * 375 / 500 = 53.25 -> 53; (71 - 53) / 2 - 2 = 7; width 63
    expectPlacement(placeInCell(71, 500, 375), 2, 7, 63, 53);
    // portrait: 70 * 333 / 1000 = 23.31 -> 23; left (70 - 23) / 2 - 2 = 21
    expectPlacement(placeInCell(70, 333, 1000), 21, 2, 23, 62);
    // landscape mirror of it
    expectPlacement(placeInCell(70, 1000, 333), 2, 21, 62, 23);
    // 100 * 375 / 501 = 74.85 -> 74; top (100 - 74) / 2 - 2 = 11
    expectPlacement(placeInCell(100, 501, 375), 2, 11, 92, 74);
    // almost square portrait: 70 * 499 / 500 = 69.86 -> 69; left (70 - 69) / 2 - 2 = -2
    expectPlacement(placeInCell(70, 499, 500), -2, 2, 69, 62);
    // extremely wide: 70 * 1 / 250 = 0.28 -> 0
    expectPlacement(placeInCell(70, 250, 1), 2, 33, 62, 0);
}

// 200 * 40000 / 60000 = 133.3 gives 133; top (200 - 133) / 2 - 2 = 33 - 2 = 31; long side 200 - 8
// = 192.
TEST(PlaceInCell, LargeAndInvalidSizes) {
    // No overflow of S * w for big pictures.
    expectPlacement(placeInCell(200, 60000, 40000), 2, 31, 192, 133);
    // A zero or negative side yields an all-zero placement rather than any scaled size.
    expectPlacement(placeInCell(70, 0, 10), 0, 0, 0, 0);
    expectPlacement(placeInCell(70, 10, -1), 0, 0, 0, 0);
}

// The 4000 x 3000 JPEG comes back decoded at 500 x 375, an eighth of each side, and is then scaled
// to the 62 x 52 placement of the landscape reference case.
TEST(Thumbnail, BigLandscapeKeepsOnlyTheCellSizedImage) {
    const QByteArray jpeg = encodeJpeg(bigPicture());
    const Thumbnail t = makeThumbnail(jpeg, 70);
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    EXPECT_FALSE(t.cancelled);
    EXPECT_EQ(t.decodedWidth, 500);
    EXPECT_EQ(t.decodedHeight, 375);
    expectPlacement(t.placement, 2, 7, 62, 52);
    EXPECT_EQ(t.image.size(), QSize(62, 52));
    EXPECT_EQ(t.image.format(), QImage::Format_RGB32);
    // Its own tightly packed buffer, not a view into the 1/8 decode.
    EXPECT_EQ(t.image.bytesPerLine(), 62 * 4);
    // 62 * 52 * 4 = 12896 bytes: four bytes per RGB32 pixel, with no row padding and nothing
    // beyond the thumbnail's own rows.
    EXPECT_EQ(t.image.sizeInBytes(), 62 * 52 * 4);
    // It shows the picture.
    const QImage expected =
        bigPicture().scaled(62, 52, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The reference is the full picture smoothly scaled straight to 62 x 52, ignoring aspect ratio
    // so that it has the thumbnail's exact size. The mean colours may differ by at most 6 per
    // channel, and one pixel in the top rows by at most 25.
    EXPECT_LE(channelDistance(averageColour(t.image), averageColour(expected)), 6);
    EXPECT_LE(channelDistance(t.image.pixel(31, 2), expected.pixel(31, 2)), 25); // sky
}

// Orientation 6 makes the decoded size 375 x 500, so the rotation is applied before the placement
// is chosen, and the portrait reference case applies.
TEST(Thumbnail, UprightPortraitAndSquarePictures) {
    EncodeOptions turned;
    turned.orientation = 6; // stored landscape, shown portrait
    const Thumbnail portrait = makeThumbnail(encodeJpeg(bigPicture(), turned), 70);
    ASSERT_TRUE(portrait.ok);
    EXPECT_EQ(portrait.decodedWidth, 375);
    EXPECT_EQ(portrait.decodedHeight, 500);
    expectPlacement(portrait.placement, 7, 2, 52, 62);
    EXPECT_EQ(portrait.image.size(), QSize(52, 62));

    // 800 / 8 = 100 on each side, after which the square lands like the square reference case.
    const Thumbnail square = makeThumbnail(encodeJpeg(makePhotoLikeImage(800, 800, 2)), 70);
    ASSERT_TRUE(square.ok);
    EXPECT_EQ(square.decodedWidth, 100);
    expectPlacement(square.placement, 2, -2, 62, 70);
    EXPECT_EQ(square.image.size(), QSize(62, 70));
}

// 40 x 30 decodes to 5 x 4, so the eighth-scale size is rounded up (30 / 8 = 3.75 gives 4). That
// tiny image is then enlarged to 62 x 56.
TEST(Thumbnail, SmallPicturesAreScaledUpAndThinOnesKeepOnePixel) {
    const Thumbnail tiny = makeThumbnail(encodeJpeg(makePhotoLikeImage(40, 30, 3)), 70);
    ASSERT_TRUE(tiny.ok);
    EXPECT_EQ(tiny.decodedWidth, 5);
    EXPECT_EQ(tiny.decodedHeight, 4);
    expectPlacement(tiny.placement, 2, 5, 62, 56); // 70 * 4 / 5 = 56; (70 - 56) / 2 - 2 = 5
    EXPECT_EQ(tiny.image.size(), QSize(62, 56));

    // 2000 x 8 decodes to 250 x 1. There 70 * 1 / 250 = 0 would leave no rows, so the height is
    // raised to one pixel.
    const Thumbnail thin = makeThumbnail(encodeJpeg(makePhotoLikeImage(2000, 8, 3)), 70);
    ASSERT_TRUE(thin.ok);
    EXPECT_EQ(thin.decodedWidth, 250);
    EXPECT_EQ(thin.decodedHeight, 1);
    EXPECT_EQ(thin.placement.width, 62);
    EXPECT_EQ(thin.placement.height, 1); // 0 by the rule, made 1
    EXPECT_EQ(thin.image.size(), QSize(62, 1));
}

// The same rule applied to a file: 640 x 480 decodes to 80 x 60, and a cell of 120 gives a long
// side of 112.
TEST(Thumbnail, FromFileAndFailures) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("p.jpg");
    ASSERT_TRUE(writeJpegFile(path, makePhotoLikeImage(640, 480, 4), {}));
    const Thumbnail t = makeThumbnail(path, 120);
    ASSERT_TRUE(t.ok) << t.error.toStdString();
    EXPECT_EQ(t.decodedWidth, 80);
    expectPlacement(t.placement, 2, 13, 112, 90); // 120 * 60 / 80 = 90; (30) / 2 - 2 = 13
    EXPECT_EQ(t.image.size(), QSize(112, 90));

    // A missing file, bytes that are not a JPEG and a cell of 8 each give ok false with a
    // non-empty error.
    const Thumbnail missing = makeThumbnail(dir.filePath("gone.jpg"), 70);
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.isEmpty());
    EXPECT_TRUE(missing.image.isNull());

    const Thumbnail junk = makeThumbnail(QByteArray("no jpeg here"), 70);
    EXPECT_FALSE(junk.ok);
    EXPECT_FALSE(junk.error.isEmpty());

    const Thumbnail tooSmall = makeThumbnail(path, 8);
    EXPECT_FALSE(tooSmall.ok);
    EXPECT_FALSE(tooSmall.error.isEmpty());

    // The flag is set before the call, so the result is marked cancelled, is not ok and carries no
    // image.
    std::atomic_bool cancel{true};
    const Thumbnail cancelled = makeThumbnail(path, 70, &cancel);
    EXPECT_FALSE(cancelled.ok);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_TRUE(cancelled.image.isNull());
}

// Sixteen files cycle twice through orientations 1 to 8, every third one progressive, with widths
// 320 to 560 against height 240, plus one missing path. The parallel run on four threads must
// give, index by index, the same result as the sequential loop.
TEST(Thumbnail, ManyAtOnceOnAThreadPool) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList paths;
    for (int i = 0; i < 16; ++i) {
        const QString path = dir.filePath(QStringLiteral("%1.jpg").arg(i));
        EncodeOptions o;
        o.orientation = 1 + i % 8;
        o.progressive = i % 3 == 0;
        ASSERT_TRUE(writeJpegFile(path, makePhotoLikeImage(320 + 16 * i, 240, quint32(i)), o));
        paths << path;
    }
    paths << dir.filePath("missing.jpg");
    std::function<Thumbnail(const QString&)> make = [](const QString& p) {
        return makeThumbnail(p, 90);
    };
    QList<Thumbnail> sequential;
    for (const QString& p : paths)
        sequential << make(p);
    QThreadPool pool;
    pool.setMaxThreadCount(4);
    // blockingMapped returns results in the order of paths, which the index-by-index comparison
    // below relies on.
    const QList<Thumbnail> parallel = QtConcurrent::blockingMapped(&pool, paths, make);
    ASSERT_EQ(parallel.size(), paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(parallel[i].ok, i < 16);
        EXPECT_EQ(parallel[i].image, sequential[i].image);
        if (i < 16) {
            // Every stored picture is wider than tall, and EXIF orientations 5 to 8 turn it by a
            // quarter, so only those come out taller than wide.
            const bool portrait = (1 + i % 8) >= 5;
            EXPECT_EQ(parallel[i].image.width() < parallel[i].image.height(), portrait) << i;
        }
    }
}

// The placeholder is a square RGB32 image: a white background, a red disc in the middle and a
// white cross through the disc.
TEST(Thumbnail, MissingPicturePlaceholder) {
    const QImage p = missingPicturePlaceholder(70);
    ASSERT_EQ(p.size(), QSize(70, 70));
    EXPECT_EQ(p.format(), QImage::Format_RGB32);
    // (10, 35) lies left of the disc on the middle row, so it shows that the disc does not reach
    // the side edges.
    for (QPoint corner :
         {QPoint(0, 0), QPoint(69, 0), QPoint(0, 69), QPoint(69, 69), QPoint(10, 35)})
        EXPECT_EQ(p.pixel(corner), qRgb(255, 255, 255));
    // Red disc around the centre, white cross through it.
    const QRgb onDisc = p.pixel(35, 27); // above the centre, between the cross arms
    EXPECT_GT(qRed(onDisc), 180);
    EXPECT_LT(qGreen(onDisc), 80);
    const QRgb centre = p.pixel(35, 35);
    EXPECT_GT(qGreen(centre), 200);
    EXPECT_GT(qBlue(centre), 200);
    const QRgb onArm = p.pixel(38, 38); // along the diagonal
    EXPECT_GT(qGreen(onArm), 150);
    // Small: the circle does not fill the square.
    int red = 0;
    // Counts strongly red pixels. More than 100 shows the disc is there, and fewer than 70 * 70 /
    // 4 = 1225 shows it covers under a quarter of the square.
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 70; ++x)
            if (qRed(p.pixel(x, y)) > 150 && qGreen(p.pixel(x, y)) < 100)
                ++red;
    EXPECT_GT(red, 100);
    EXPECT_LT(red, 70 * 70 / 4);

    EXPECT_EQ(missingPicturePlaceholder(16).size(), QSize(16, 16));
    // A size of 0 gives a null image instead of an empty square.
    EXPECT_TRUE(missingPicturePlaceholder(0).isNull());
}
