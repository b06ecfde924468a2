// Tests for the synthetic pictures.

#include "imaging/jpeg_encoder.h"
#include "imaging/synthetic.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace zv::imaging;

// Same width, height and seed must give an identical image and a changed seed a different one, so
// tests can regenerate a picture instead of storing it. A width of 0 or a height of -1 yields a
// null image rather than a failure, and 1 x 1 is still a valid picture.
TEST(Synthetic, PhotoLikeImageIsDeterministic) {
    const QImage a = makePhotoLikeImage(300, 200, 42);
    const QImage b = makePhotoLikeImage(300, 200, 42);
    const QImage c = makePhotoLikeImage(300, 200, 43);
    EXPECT_EQ(a.format(), QImage::Format_RGB32);
    EXPECT_EQ(a.size(), QSize(300, 200));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_TRUE(makePhotoLikeImage(0, 10, 1).isNull());
    EXPECT_TRUE(makePhotoLikeImage(10, -1, 1).isNull());
    EXPECT_EQ(makePhotoLikeImage(1, 1, 1).size(), QSize(1, 1));
}

TEST(Synthetic, PhotoLikeImageLooksLikeALandscape) {
    const QImage image = makePhotoLikeImage(400, 300, 5);
    // Sky above: blue dominates the top rows on average; ground below: it does not.
    auto averageRow = [&](int y) {
        // Channel totals are enough: every channel of a row is summed over the same width, so
        // comparing totals orders them as their means would. At 400 pixels the largest total is
        // 400 * 255 = 102000.
        long r = 0, g = 0, b = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
        }
        return std::array<long, 3>{r, g, b};
    };
    // Rows 2 and 297 lie just inside the top and bottom edges of the 300-row picture, so each
    // tests one band without touching the other.
    const auto top = averageRow(2);
    EXPECT_GT(top[2], top[0]);
    const auto bottom = averageRow(297);
    EXPECT_GT(bottom[1], bottom[2]);
    // Texture: neighbouring pixels differ, but not like pure noise.
    long diff = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 1; x < image.width(); ++x)
            diff += std::abs(qGreen(image.pixel(x, y)) - qGreen(image.pixel(x - 1, y)));
    // There are height * (width - 1) neighbour pairs, here 300 * 399 = 119700. A mean above 2
    // rules out a flat fill, and a mean below 30 rules out unrelated neighbouring values.
    const double mean = double(diff) / (image.height() * (image.width() - 1));
    EXPECT_GT(mean, 2.0);
    EXPECT_LT(mean, 30.0);
}

TEST(Synthetic, FourThousandByThreeThousandEncodesToAFewMegabytes) {
    QElapsedTimer timer;
    timer.start();
    const QImage image = makePhotoLikeImage(4000, 3000, 1);
    const qint64 ms = timer.elapsed();
    ASSERT_EQ(image.size(), QSize(4000, 3000));
#ifdef NDEBUG
    EXPECT_LT(ms, 3000) << "generation should take well under a second or two";
#endif
    EncodeOptions o;
    o.quality = 90;
    const QByteArray jpeg = encodeJpeg(image, o);
    // RecordProperty writes the measured time and size into Google Test's result output, so they
    // can be followed across runs.
    EXPECT_GT(jpeg.size(), 2 * 1000 * 1000);
    EXPECT_LT(jpeg.size(), 6 * 1000 * 1000);
    RecordProperty("generation_ms", int(ms));
    RecordProperty("jpeg_bytes", int(jpeg.size()));
}

TEST(Synthetic, LabelledImageHasColourFrameAndText) {
    const QColor fill(40, 90, 200); // dark: white ink
    const QImage image = makeLabelledImage(200, 150, QStringLiteral("Zentrovia"), fill);
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(200, 150));
    EXPECT_EQ(image.pixel(30, 20), fill.rgb()); // inside the frame, away from the text
    EXPECT_EQ(qRed(image.pixel(0, 75)), 255);   // the frame
    EXPECT_EQ(qRed(image.pixel(1, 1)), 255);
    // The fill's red channel is 40, so within this band, which avoids the frame, a red value above
    // 200 can only come from the white ink.
    int ink = 0;
    for (int y = 50; y < 100; ++y)
        for (int x = 20; x < 180; ++x)
            if (qRed(image.pixel(x, y)) > 200)
                ++ink;
    EXPECT_GT(ink, 100) << "the text should be there";

    const QImage light = makeLabelledImage(80, 60, QStringLiteral("A"), QColor(250, 240, 100));
    // The light fill has blue 100, so a blue value below 40 at the edge shows the frame is drawn
    // dark, not white.
    EXPECT_LT(qBlue(light.pixel(0, 30)), 40); // black frame on a light colour
    EXPECT_LT(qBlue(light.pixel(0, 0)), 40);
    EXPECT_TRUE(makeLabelledImage(0, 5, QStringLiteral("x"), Qt::red).isNull());
}
