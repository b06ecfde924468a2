// Tests for zv::imaging::decodeJpeg / readJpegHeader. Every picture is generated here.

#include "imaging/jpeg_decoder.h"
#include "imaging/jpeg_encoder.h"
#include "imaging/synthetic.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <vector>

using namespace zv::imaging;

namespace {

// Encodes a test picture with the given quality and progressive flag. An empty result is recorded
// as a test failure with the encoder's error text, but the empty bytes are still returned, so the
// caller's own assertions also fail.
QByteArray encode(const QImage& image, int quality = 90, bool progressive = false) {
    EncodeOptions o;
    o.quality = quality;
    o.progressive = progressive;
    QString error;
    const QByteArray bytes = encodeJpeg(image, o, &error);
    EXPECT_FALSE(bytes.isEmpty()) << error.toStdString();
    return bytes;
}

// The 4000 x 3000 test picture, made once.
const QByteArray& bigJpeg() {
    // A function-local static, so the 4000 x 3000 encode runs only on the first call. Every later
    // test that asks for it shares the same bytes, which keeps the large cancellation and progress
    // tests from encoding again each time.
    static const QByteArray bytes = encode(makePhotoLikeImage(4000, 3000, 7), 90);
    return bytes;
}

// Offset just past the first SOS segment (where the entropy-coded data starts); -1 if none.
qsizetype scanDataStart(const QByteArray& jpeg) {
    const auto* p = reinterpret_cast<const unsigned char*>(jpeg.constData());
    // Starts at 2 to step over the two-byte SOI marker. Each segment is FF, a marker byte and a
    // big-endian length that counts its own two length bytes but not the marker; a segment at 20
    // with length 0x0010 moves pos to 20 + 2 + 16 = 38.
    qsizetype pos = 2;
    // Four bytes are needed to read the marker and the length, so headers cut short of that end
    // the walk with -1.
    while (pos + 4 <= jpeg.size()) {
        // Any byte other than FF where a marker should start means the segment chain cannot be
        // followed, so no scan start is reported.
        if (p[pos] != 0xFF)
            return -1;
        const unsigned marker = p[pos + 1];
        const qsizetype length = qsizetype(p[pos + 2]) << 8 | p[pos + 3];
        if (marker == 0xDA)
            return pos + 2 + length;
        pos += 2 + length;
    }
    return -1;
}

// The SOF marker (0xC0 baseline, 0xC2 progressive, ...) and its component count.
std::pair<int, int> sofOf(const QByteArray& jpeg) {
    const auto* p = reinterpret_cast<const unsigned char*>(jpeg.constData());
    qsizetype pos = 2;
    // The same segment walk as scanDataStart, except that a non-FF byte simply ends the search
    // with {-1, -1}.
    while (pos + 4 <= jpeg.size() && p[pos] == 0xFF) {
        const unsigned marker = p[pos + 1];
        const qsizetype length = qsizetype(p[pos + 2]) << 8 | p[pos + 3];
        // C0 to CF are the start-of-frame markers, apart from C4 (Huffman tables), C8 (reserved)
        // and CC (arithmetic conditioning), which share that range.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return {int(marker), pos + 9 < jpeg.size() ? int(p[pos + 9]) : -1};
        pos += 2 + length;
    }
    return {-1, -1};
}

// Average absolute difference per colour channel on the 0 to 255 scale. Both images are first
// converted to RGB32, so inputs of any format can be compared.
double meanAbsDiff(const QImage& a, const QImage& b) {
    EXPECT_EQ(a.size(), b.size());
    // The size mismatch is already recorded by EXPECT_EQ. Returning a huge value also makes the
    // caller's EXPECT_LT fail, and it stops the loops from indexing past the smaller image.
    if (a.size() != b.size())
        return 1e9;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            sum += std::abs(qRed(p[col]) - qRed(q[col])) +
                   std::abs(qGreen(p[col]) - qGreen(q[col])) +
                   std::abs(qBlue(p[col]) - qBlue(q[col]));
        }
    }
    // Divides by three channels times the pixel count. An error of 2 in every channel of every
    // pixel therefore gives 2.0.
    return sum / (3.0 * x.width() * x.height());
}

// The largest single-channel difference, ignoring alpha. For example, (250,200,40) against
// (240,205,40) gives 10.
int channelDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

bool allOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        // Reads each scan line as QRgb, which holds only for 32-bit formats such as the RGB32 the
        // decoder is expected to return.
        const auto* p = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(p[x]) != 255)
                return false;
    }
    return true;
}

// Collects every percentage a decode reports through its progress callback, in order.
struct ProgressLog {
    std::vector<int> values;
    std::function<void(int)> callback() {
        // The lambda captures this, so the ProgressLog must outlive every decode that uses the
        // returned callback.
        return [this](int percent) { values.push_back(percent); };
    }
    // Passes only when every value lies in 0..100 and each one is greater than the one before. A
    // repeated value fails, and an empty log passes.
    bool strictlyIncreasingInRange() const {
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (values[i] < 0 || values[i] > 100)
                return false;
            if (i > 0 && values[i] <= values[i - 1])
                return false;
        }
        return true;
    }
};

// Captures what is written to file descriptor 2 while it lives.
class StderrCapture {
public:
    StderrCapture() {
        // Flushes buffered stdio output first, so output written before the capture still reaches
        // the real stderr.
        std::fflush(stderr);
        m_file = std::tmpfile();
        // Keeps a duplicate of descriptor 2 for restoring later, then points descriptor 2 at an
        // anonymous temporary file. Writes made straight to the descriptor, bypassing stdio, are
        // captured as well.
        m_saved = dup(2);
        dup2(fileno(m_file), 2);
    }
    // Restores descriptor 2 if finish() was never called, so an ASSERT that leaves the test early
    // cannot leave stderr redirected.
    ~StderrCapture() { restore(); }
    // Restores stderr before reading, then rewinds the temporary file and reads all of it. A
    // second call skips the restore and reads the same text again.
    std::string finish() {
        restore();
        std::string text;
        std::rewind(m_file);
        char buf[256];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, m_file)) > 0)
            text.append(buf, n);
        return text;
    }

private:
    void restore() {
        // m_saved of -1 marks stderr as already restored, so finish() followed by the destructor
        // restores only once.
        if (m_saved < 0)
            return;
        // Flushes so that anything still buffered in the stderr stream lands in the capture file
        // before descriptor 2 is switched back.
        std::fflush(stderr);
        dup2(m_saved, 2);
        close(m_saved);
        m_saved = -1;
    }
    std::FILE* m_file = nullptr;
    int m_saved = -1;
};

} // namespace

// ---- scaling ------------------------------------------------------------------------------

TEST(JpegDecoder, EachScaleGivesTheRoundedUpSize) {
    // Neither 1001 nor 667 divides by 2, 4 or 8, so every scale has to round up.
    const QImage original = makePhotoLikeImage(1001, 667, 3);
    const QByteArray jpeg = encode(original, 92);
    for (int denom : {1, 2, 4, 8}) {
        DecodeOptions o;
        o.scaleDenom = denom;
        const DecodeResult r = decodeJpeg(jpeg, o);
        ASSERT_TRUE(r.ok) << denom << ": " << r.error.toStdString();
        EXPECT_FALSE(r.cancelled);
        EXPECT_FALSE(r.hadWarnings);
        EXPECT_TRUE(r.error.isEmpty());
        EXPECT_EQ(r.image.format(), QImage::Format_RGB32);
        // The expected width is the ceiling of 1001 / denom. For denom 8 that is (1001 + 7) / 8 =
        // 126, and the height is (667 + 7) / 8 = 84.
        EXPECT_EQ(r.image.width(), (1001 + denom - 1) / denom) << denom;
        EXPECT_EQ(r.image.height(), (667 + denom - 1) / denom) << denom;
        EXPECT_EQ(r.fullWidth, 1001);
        EXPECT_EQ(r.fullHeight, 667);
        EXPECT_EQ(r.orientation, 1);
        EXPECT_TRUE(allOpaque(r.image));
        // The scaled decode looks like the original scaled down.
        const QImage expected =
            original.scaled(r.image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Scaled results get a limit of 8 instead of 4, because they are compared against Qt's
        // smooth scaling and not against the original pixels.
        EXPECT_LT(meanAbsDiff(r.image, expected), denom == 1 ? 4.0 : 8.0) << denom;
    }
}

TEST(JpegDecoder, DenominatorSixteenIsTreatedAsEight) {
    const QByteArray jpeg = encode(makePhotoLikeImage(640, 480, 4));
    DecodeOptions eight;
    eight.scaleDenom = 8;
    DecodeOptions sixteen;
    sixteen.scaleDenom = 16;
    const DecodeResult a = decodeJpeg(jpeg, eight);
    const DecodeResult b = decodeJpeg(jpeg, sixteen);
    ASSERT_TRUE(a.ok);
    ASSERT_TRUE(b.ok);
    // 640 / 8 = 80 and 480 / 8 = 60, so denominator 16 must give the 1/8 size and exactly the same
    // pixels as denominator 8.
    EXPECT_EQ(b.image.size(), QSize(80, 60));
    EXPECT_EQ(a.image, b.image);
}

TEST(JpegDecoder, OutOfRangeDenominatorsAreClamped) {
    // The expected mapping rounds down to the nearest of 1, 2, 4 and 8. Anything above 8 gives 8,
    // and zero or a negative value gives 1.
    EXPECT_EQ(effectiveScaleDenom(16), 8);
    EXPECT_EQ(effectiveScaleDenom(1000), 8);
    EXPECT_EQ(effectiveScaleDenom(8), 8);
    EXPECT_EQ(effectiveScaleDenom(7), 4);
    EXPECT_EQ(effectiveScaleDenom(5), 4);
    EXPECT_EQ(effectiveScaleDenom(4), 4);
    EXPECT_EQ(effectiveScaleDenom(3), 2);
    EXPECT_EQ(effectiveScaleDenom(2), 2);
    EXPECT_EQ(effectiveScaleDenom(1), 1);
    EXPECT_EQ(effectiveScaleDenom(0), 1);
    EXPECT_EQ(effectiveScaleDenom(-4), 1);

    const QByteArray jpeg = encode(makePhotoLikeImage(64, 48, 4));
    DecodeOptions o;
    o.scaleDenom = 0;
    // The clamped denominators must also reach decodeJpeg itself: 0 and -3 give full size, 3 acts
    // as 2 (32 x 24) and 6 acts as 4 (16 x 12).
    EXPECT_EQ(decodeJpeg(jpeg, o).image.size(), QSize(64, 48));
    o.scaleDenom = -3;
    EXPECT_EQ(decodeJpeg(jpeg, o).image.size(), QSize(64, 48));
    o.scaleDenom = 3;
    EXPECT_EQ(decodeJpeg(jpeg, o).image.size(), QSize(32, 24));
    o.scaleDenom = 6;
    EXPECT_EQ(decodeJpeg(jpeg, o).image.size(), QSize(16, 12));
}

TEST(JpegDecoder, FourThousandByThreeThousandAtOneEighthIs500x375) {
    DecodeOptions o;
    o.scaleDenom = 8;
    const DecodeResult r = decodeJpeg(bigJpeg(), o);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // 4000 / 8 = 500 and 3000 / 8 = 375, with no rounding involved. fullWidth and fullHeight still
    // report the stored size.
    EXPECT_EQ(r.image.size(), QSize(500, 375));
    EXPECT_EQ(r.image.format(), QImage::Format_RGB32);
    EXPECT_EQ(r.fullWidth, 4000);
    EXPECT_EQ(r.fullHeight, 3000);
    EXPECT_FALSE(r.hadWarnings);
}

TEST(JpegDecoder, FullDecodeMatchesTheOriginal) {
    const QImage original = makePhotoLikeImage(333, 250, 11);
    const DecodeResult r = decodeJpeg(encode(original, 95));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.image.size(), original.size());
    // At quality 95, a full decode must stay within a mean channel error of 3 of the source.
    EXPECT_LT(meanAbsDiff(r.image, original), 3.0);
}

// ---- kinds of JPEG ------------------------------------------------------------------------

TEST(JpegDecoder, ProgressiveJpegDecodesAtEveryScale) {
    const QImage original = makePhotoLikeImage(800, 600, 21);
    const QByteArray jpeg = encode(original, 90, true);
    // Checks for SOF C2 first, so that the loop really exercises progressive decoding.
    ASSERT_EQ(sofOf(jpeg).first, 0xC2) << "the encoder should have written a progressive file";
    for (int denom : {1, 2, 4, 8}) {
        DecodeOptions o;
        o.scaleDenom = denom;
        const DecodeResult r = decodeJpeg(jpeg, o);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_FALSE(r.hadWarnings);
        // 800 and 600 divide evenly by every denominator here, so plain division equals the
        // rounded-up size.
        EXPECT_EQ(r.image.size(), QSize(800 / denom, 600 / denom));
        const QImage expected =
            original.scaled(r.image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(meanAbsDiff(r.image, expected), denom == 1 ? 4.0 : 8.0);
    }
}

TEST(JpegDecoder, GrayscaleJpegComesOutAsRgb32) {
    const QImage original = makePhotoLikeImage(320, 240, 5);
    EncodeOptions eo;
    eo.grayscale = true;
    const QByteArray jpeg = encodeJpeg(original, eo);
    // A single component in the frame header shows the file really is grayscale.
    ASSERT_EQ(sofOf(jpeg).second, 1) << "the encoder should have written one component";
    for (int denom : {1, 4}) {
        DecodeOptions o;
        o.scaleDenom = denom;
        const DecodeResult r = decodeJpeg(jpeg, o);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.image.format(), QImage::Format_RGB32);
        EXPECT_EQ(r.image.size(), QSize(320 / denom, 240 / denom));
        bool gray = true;
        for (int y = 0; y < r.image.height() && gray; ++y)
            for (int x = 0; x < r.image.width() && gray; ++x) {
                const QRgb p = r.image.pixel(x, y);
                // Each pixel must have equal red, green and blue and full alpha. The && in the
                // loop conditions stops the scan at the first failing pixel.
                gray = qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qAlpha(p) == 255;
            }
        EXPECT_TRUE(gray);
    }
    // libjpeg's luminance (JFIF: Y = 0.299 R + 0.587 G + 0.114 B).
    QImage luma(original.size(), QImage::Format_RGB32);
    // Builds the expected gray image with the same luminance weights, rounding to nearest by
    // adding 0.5 before truncating.
    for (int y = 0; y < original.height(); ++y)
        for (int x = 0; x < original.width(); ++x) {
            const QRgb p = original.pixel(x, y);
            const int v = int(0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p) + 0.5);
            luma.setPixel(x, y, qRgb(v, v, v));
        }
    const DecodeResult full = decodeJpeg(jpeg);
    // The full decode of the grayscale file must stay within a mean error of 3 of that luminance
    // image.
    EXPECT_LT(meanAbsDiff(full.image, luma), 3.0);
}

TEST(JpegDecoder, CmykAndYcckJpegsComeOutAsRgb) {
    // Colour patches, 32 x 32 each so that subsampling does not blur their centres.
    const QRgb colours[] = {qRgb(255, 0, 0),     qRgb(0, 255, 0),  qRgb(0, 0, 255),
                            qRgb(255, 255, 255), qRgb(0, 0, 0),    qRgb(128, 128, 128),
                            qRgb(250, 200, 40),  qRgb(30, 90, 160)};
    // Eight patches side by side make a 256 x 32 image. Patch i covers x from 32 * i to 32 * i +
    // 31.
    QImage original(32 * 8, 32, QImage::Format_RGB32);
    for (int i = 0; i < 8; ++i)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                original.setPixel(i * 32 + x, y, colours[i]);
    for (CmykStorage storage : {CmykStorage::Cmyk, CmykStorage::Ycck}) {
        EncodeOptions eo;
        eo.quality = 95;
        eo.cmyk = storage;
        const QByteArray jpeg = encodeJpeg(original, eo);
        // Four components in the frame header show the encoder really stored CMYK or YCCK.
        ASSERT_EQ(sofOf(jpeg).second, 4);
        const DecodeResult r = decodeJpeg(jpeg);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.image.format(), QImage::Format_RGB32);
        ASSERT_EQ(r.image.size(), original.size());
        for (int i = 0; i < 8; ++i)
            EXPECT_LE(channelDistance(r.image.pixel(i * 32 + 16, 16), colours[i]), 12)
                << "patch " << i << (storage == CmykStorage::Ycck ? " (YCCK)" : " (CMYK)");
        DecodeOptions small;
        small.scaleDenom = 8;
        const DecodeResult s = decodeJpeg(jpeg, small);
        ASSERT_TRUE(s.ok);
        // At 1/8 the image is 32 x 4 and each patch is 4 pixels wide. Pixel (2, 2) therefore lies
        // inside the red first patch, checked with a looser limit of 16.
        EXPECT_EQ(s.image.size(), QSize(32, 4));
        EXPECT_LE(channelDistance(s.image.pixel(2, 2), colours[0]), 16);
    }
}

// ---- broken input -------------------------------------------------------------------------

TEST(JpegDecoder, TruncatedInsideTheScanDataGivesAPictureWithWarnings) {
    const QImage original = makePhotoLikeImage(640, 480, 8);
    for (bool progressive : {false, true}) {
        const QByteArray jpeg = encode(original, 90, progressive);
        const qsizetype start = scanDataStart(jpeg);
        ASSERT_GT(start, 0);
        // Cuts run from exactly the scan start up to two bytes before the end. The last cut drops
        // only the trailing EOI marker, so every cut lands inside or just after the entropy-coded
        // data.
        for (qsizetype cut : {start, start + 1, start + 100, jpeg.size() / 3, jpeg.size() / 2,
                              jpeg.size() * 9 / 10, jpeg.size() - 2}) {
            SCOPED_TRACE(testing::Message() << (progressive ? "progressive" : "baseline")
                                            << " cut at " << cut << " of " << jpeg.size());
            ProgressLog log;
            DecodeOptions o;
            o.progress = log.callback();
            const DecodeResult r = decodeJpeg(jpeg.left(cut), o);
            // A cut anywhere in the scan data must still give a full-size picture flagged with
            // warnings, and progress must still finish at 100.
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            EXPECT_TRUE(r.hadWarnings);
            EXPECT_FALSE(r.firstWarning.isEmpty());
            EXPECT_EQ(r.image.size(), QSize(640, 480));
            EXPECT_EQ(r.fullWidth, 640);
            ASSERT_FALSE(log.values.empty());
            EXPECT_EQ(log.values.back(), 100);
        }
        // A baseline file cut in the middle keeps its top half.
        if (!progressive) {
            // A three-quarter cut must report libjpeg's premature-end warning, and the top 120 of
            // the 480 rows must still match the original within a mean error of 4.
            const DecodeResult r = decodeJpeg(jpeg.left(jpeg.size() * 3 / 4));
            ASSERT_TRUE(r.ok);
            EXPECT_TRUE(r.firstWarning.contains(QStringLiteral("Premature end")))
                << r.firstWarning.toStdString();
            EXPECT_LT(meanAbsDiff(r.image.copy(0, 0, 640, 120), original.copy(0, 0, 640, 120)),
                      4.0);
        }
    }
}

TEST(JpegDecoder, TruncatedInsideTheHeadersFails) {
    // Some metadata in front, so that the headers have some length.
    EncodeOptions eo;
    // Orientation 6 makes the encoder add Exif metadata, which is why the scan start is expected
    // beyond byte 100.
    eo.orientation = 6;
    const QByteArray jpeg = encodeJpeg(makePhotoLikeImage(200, 150, 9), eo);
    const qsizetype start = scanDataStart(jpeg);
    ASSERT_GT(start, 100);
    // Every cut from zero bytes up to, but not including, the scan start must fail, both for the
    // full decode and for the header read, each with a message.
    for (qsizetype cut = 0; cut < start; ++cut) {
        SCOPED_TRACE(testing::Message() << "cut at " << cut << " of " << start);
        ProgressLog log;
        DecodeOptions o;
        o.progress = log.callback();
        const DecodeResult r = decodeJpeg(jpeg.left(cut), o);
        ASSERT_FALSE(r.ok);
        EXPECT_FALSE(r.cancelled);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_TRUE(r.image.isNull());
        // Progress may have started before the failure, but a failed decode must never report 100.
        EXPECT_TRUE(log.values.empty() || log.values.back() != 100);
        QString error;
        EXPECT_FALSE(readJpegHeader(jpeg.left(cut), &error).has_value());
        EXPECT_FALSE(error.isEmpty());
    }
    const DecodeResult r = decodeJpeg(jpeg.left(start / 2));
    EXPECT_TRUE(r.error.contains(QStringLiteral("Premature end of JPEG file")))
        << r.error.toStdString();
    // At exactly the scan start every header segment is present, so reading the header succeeds
    // even though no image data follows.
    EXPECT_TRUE(readJpegHeader(jpeg.left(start)).has_value()); // headers complete
}

TEST(JpegDecoder, TruncatedFilesOnDiskBehaveTheSame) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray jpeg = encode(makePhotoLikeImage(300, 200, 2));
    const qsizetype start = scanDataStart(jpeg);
    const QString body = dir.filePath("body.jpg");
    const QString head = dir.filePath("head.jpg");
    QFile f1(body);
    ASSERT_TRUE(f1.open(QIODevice::WriteOnly));
    // Half the file lands in the scan data, so it should decode with warnings. The other file
    // stops ten bytes before the scan data begins, inside the SOS header, so it must fail.
    f1.write(jpeg.left(jpeg.size() / 2));
    f1.close();
    QFile f2(head);
    ASSERT_TRUE(f2.open(QIODevice::WriteOnly));
    f2.write(jpeg.left(start - 10));
    f2.close();

    const DecodeResult a = decodeJpeg(body);
    EXPECT_TRUE(a.ok);
    EXPECT_TRUE(a.hadWarnings);
    EXPECT_EQ(a.image.size(), QSize(300, 200));
    const DecodeResult b = decodeJpeg(head);
    EXPECT_FALSE(b.ok);
    EXPECT_TRUE(b.error.contains(QStringLiteral("Premature end"))) << b.error.toStdString();
}

TEST(JpegDecoder, NonJpegDataFailsWithAnError) {
    QByteArray png;
    {
        // The inner block ends the QBuffer's life before png is used.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        makePhotoLikeImage(16, 16, 1).save(&buffer, "PNG");
    }
    ASSERT_FALSE(png.isEmpty());
    const DecodeResult r = decodeJpeg(png);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.cancelled);
    EXPECT_TRUE(r.image.isNull());
    EXPECT_TRUE(r.error.contains(QStringLiteral("Not a JPEG file"))) << r.error.toStdString();

    // Text, an empty array, a lone FF, SOI alone, SOI directly followed by EOI, and 4096 zero
    // bytes. Every one must fail with a message from both decodeJpeg and readJpegHeader.
    for (const QByteArray& junk : {QByteArray("hello, this is plain text and certainly no picture"),
                                   QByteArray(), QByteArray(1, '\xFF'), QByteArray("\xFF\xD8", 2),
                                   QByteArray("\xFF\xD8\xFF\xD9", 4), QByteArray(4096, '\0')}) {
        const DecodeResult j = decodeJpeg(junk);
        // The first 40 hex digits of the input identify which junk case failed.
        EXPECT_FALSE(j.ok) << junk.toHex().left(40).toStdString();
        EXPECT_FALSE(j.error.isEmpty());
        QString error;
        EXPECT_FALSE(readJpegHeader(junk, &error).has_value());
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(JpegDecoder, NonJpegAndMissingFilesFail) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = dir.filePath("notes.jpg");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture at all\n");
    f.close();
    // A .jpg name does not help: the content decides, and plain text must give libjpeg's
    // not-a-JPEG message.
    const DecodeResult a = decodeJpeg(text);
    EXPECT_FALSE(a.ok);
    EXPECT_TRUE(a.error.contains(QStringLiteral("Not a JPEG file"))) << a.error.toStdString();

    const DecodeResult b = decodeJpeg(dir.filePath("missing.jpg"));
    EXPECT_FALSE(b.ok);
    // A missing file must fail with an error that names the file.
    EXPECT_TRUE(b.error.contains(QStringLiteral("missing.jpg"))) << b.error.toStdString();
    QString error;
    EXPECT_FALSE(readJpegHeader(dir.filePath("missing.jpg"), &error).has_value());
    EXPECT_FALSE(error.isEmpty());

    // Passing a directory and passing an empty file must both fail with a message rather than
    // decode anything.
    const DecodeResult c = decodeJpeg(dir.path()); // a directory
    EXPECT_FALSE(c.ok);
    EXPECT_FALSE(c.error.isEmpty());

    const QString empty = dir.filePath("empty.jpg");
    QFile e(empty);
    ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    e.close();
    const DecodeResult d = decodeJpeg(empty);
    EXPECT_FALSE(d.ok);
    EXPECT_FALSE(d.error.isEmpty());
}

TEST(JpegDecoder, CorruptScanDataNeverCrashes) {
    const QByteArray jpeg = encode(makePhotoLikeImage(256, 192, 12), 85);
    const qsizetype start = scanDataStart(jpeg);
    // A fixed seed for a linear congruential generator, so the same bytes are damaged on every
    // run.
    quint32 state = 12345;
    for (int round = 0; round < 60; ++round) {
        QByteArray broken = jpeg;
        // Round r damages 1 + r % 8 bytes, so the rounds cycle through 1 to 8 damaged bytes.
        for (int k = 0; k < 1 + round % 8; ++k) {
            state = state * 1664525u + 1013904223u;
            // state % (size - start - 2) plus start gives positions from start up to size - 3, so
            // the final two bytes, the EOI marker, are never changed.
            const qsizetype at = start + qsizetype(state % quint32(jpeg.size() - start - 2));
            broken[at] = char(state >> 24);
        }
        const DecodeResult r = decodeJpeg(broken);
        // Either outcome is acceptable. A success must still have the right size, and a failure
        // must carry a message.
        if (r.ok) {
            EXPECT_EQ(r.image.size(), QSize(256, 192));
        } else {
            EXPECT_FALSE(r.error.isEmpty());
        }
    }
}

TEST(JpegDecoder, CorruptHeadersNeverCrash) {
    const QByteArray jpeg = encode(makePhotoLikeImage(64, 64, 13), 85);
    const qsizetype start = scanDataStart(jpeg);
    quint32 state = 99;
    for (int round = 0; round < 300; ++round) {
        QByteArray broken = jpeg;
        state = state * 1664525u + 1013904223u;
        // Positions run from 2 to start - 1, covering every header byte after SOI up to the end of
        // the SOS header. Each round changes one byte.
        broken[2 + qsizetype(state % quint32(start - 2))] = char(state >> 24);
        const DecodeResult r = decodeJpeg(broken);
        if (r.ok) {
            EXPECT_FALSE(r.image.isNull());
        } else {
            EXPECT_FALSE(r.error.isEmpty());
        }
    }
}

TEST(JpegDecoder, LibjpegMessagesNeverReachStderr) {
    const QByteArray jpeg = encode(makePhotoLikeImage(200, 100, 14));
    // The capture covers three failure paths: a truncated file that only warns, non-JPEG text, and
    // a file cut at 40 bytes inside its headers.
    StderrCapture capture;
    const DecodeResult truncated = decodeJpeg(jpeg.left(jpeg.size() / 2));
    const DecodeResult broken = decodeJpeg(QByteArray("definitely not a jpeg"));
    const DecodeResult header = decodeJpeg(jpeg.left(40));
    // finish() restores stderr before any assertion runs, and anything libjpeg printed during the
    // three decodes ends up in printed.
    const std::string printed = capture.finish();
    EXPECT_TRUE(truncated.ok);
    EXPECT_TRUE(truncated.hadWarnings);
    EXPECT_FALSE(broken.ok);
    EXPECT_FALSE(header.ok);
    EXPECT_EQ(printed, "");
}

// ---- cancellation and progress ------------------------------------------------------------

TEST(JpegDecoder, CancelFlagSetBeforehandCancelsAtOnce) {
    // With the flag already set, the decode must stop before reporting any progress and return
    // cancelled, not ok, with an error and a null image.
    std::atomic_bool cancel{true};
    ProgressLog log;
    DecodeOptions o;
    o.cancel = &cancel;
    o.progress = log.callback();
    const DecodeResult r = decodeJpeg(bigJpeg(), o);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(r.image.isNull());
    EXPECT_TRUE(log.values.empty());
}

TEST(JpegDecoder, CancelFlagStopsADecodeInProgress) {
    const QByteArray progressive = encode(makePhotoLikeImage(2000, 1500, 15), 90, true);
    for (const QByteArray* jpeg : {&bigJpeg(), &progressive}) {
        // Sets the cancel flag inside the callback once progress first reaches 1, 30 or 90
        // percent.
        for (int at : {1, 30, 90}) {
            std::atomic_bool cancel{false};
            std::vector<int> seen;
            int seenAfterCancel = 0;
            DecodeOptions o;
            o.cancel = &cancel;
            o.progress = [&](int percent) {
                seen.push_back(percent);
                // The flag is only set from inside this callback. Any callback that runs after it
                // was set therefore means the decoder reported progress again instead of stopping
                // at its next check.
                if (cancel)
                    ++seenAfterCancel;
                if (percent >= at)
                    cancel = true;
            };
            const DecodeResult r = decodeJpeg(*jpeg, o);
            EXPECT_FALSE(r.ok) << at;
            EXPECT_TRUE(r.cancelled) << at;
            EXPECT_TRUE(r.image.isNull());
            ASSERT_FALSE(seen.empty());
            // A cancelled decode must never report 100.
            EXPECT_LT(seen.back(), 100);
            EXPECT_EQ(seenAfterCancel, 0) << "the decode must stop at the next check";
        }
    }
}

TEST(JpegDecoder, CancelFromAnotherThread) {
    std::atomic_bool cancel{false};
    std::atomic_int calls{0};
    DecodeOptions o;
    o.cancel = &cancel;
    o.progress = [&](int) { ++calls; };
    DecodeResult r;
    // r is written only by the worker thread and read only after join(), which orders the two
    // accesses.
    std::thread worker([&] { r = decodeJpeg(bigJpeg(), o); });
    // Waits for two progress reports so the decode is already under way before the flag is set
    // from this thread.
    while (calls.load() < 2)
        std::this_thread::yield();
    cancel = true;
    worker.join();
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.ok);
}

TEST(JpegDecoder, ProgressIsMonotonicAndEndsAtHundred) {
    const QByteArray progressive = encode(makePhotoLikeImage(2000, 1500, 16), 90, true);
    for (const QByteArray* jpeg : {&bigJpeg(), &progressive}) {
        for (int denom : {1, 8}) {
            ProgressLog log;
            DecodeOptions o;
            o.scaleDenom = denom;
            o.progress = log.callback();
            const DecodeResult r = decodeJpeg(*jpeg, o);
            ASSERT_TRUE(r.ok);
            ASSERT_FALSE(log.values.empty());
            EXPECT_TRUE(log.strictlyIncreasingInRange());
            EXPECT_EQ(log.values.front(), 0);
            EXPECT_EQ(log.values.back(), 100);
            // At least 20 reports are expected for a full-size decode and 3 for a 1/8 decode,
            // starting at 0 and ending at 100 with no repeats.
            EXPECT_GE(log.values.size(), denom == 1 ? 20u : 3u);
        }
    }
}

TEST(JpegDecoder, ThrowingProgressCallbackDoesNotBreakTheDecode) {
    DecodeOptions o;
    // Every callback throws. The decode must still succeed with the full image, so the exception
    // must not escape decodeJpeg.
    o.progress = [](int) { throw std::runtime_error("observer failed"); };
    const DecodeResult r = decodeJpeg(encode(makePhotoLikeImage(400, 300, 17)), o);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.image.size(), QSize(400, 300));
}

// ---- headers, files, threads --------------------------------------------------------------

TEST(JpegDecoder, ReadHeaderReportsStoredSizeAndOrientation) {
    EncodeOptions eo;
    eo.orientation = 8;
    const QByteArray jpeg = encodeJpeg(makePhotoLikeImage(120, 80, 18), eo);
    // A preset text shows that a successful header read leaves the error string untouched.
    QString error = "untouched";
    const std::optional<JpegHeader> h = readJpegHeader(jpeg, &error);
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->width, 120);
    EXPECT_EQ(h->height, 80);
    EXPECT_EQ(h->orientation, 8);
    // Orientation 8 is one of the Exif values that turn the picture by 90 degrees, so the upright
    // size swaps to 80 x 120.
    EXPECT_EQ(h->uprightSize(), QSize(80, 120));
    EXPECT_EQ(error, "untouched");

    const std::optional<JpegHeader> plain = readJpegHeader(encode(makePhotoLikeImage(33, 17, 1)));
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->orientation, 1);
    EXPECT_EQ(plain->uprightSize(), QSize(33, 17));
    // Called without an error pointer: it must simply return no header.
    EXPECT_FALSE(readJpegHeader(QByteArray("nope")).has_value()); // null error pointer is fine
}

TEST(JpegDecoder, FileOverloadsMatchTheMemoryOnes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A name with a space and a non-ASCII letter checks that the file overloads handle such paths.
    const QString path = dir.filePath(QStringLiteral("bild ä.jpg")); // non-ASCII name
    EncodeOptions eo;
    eo.orientation = 6;
    eo.progressive = true;
    const QImage picture = makePhotoLikeImage(500, 300, 19);
    ASSERT_TRUE(writeJpegFile(path, picture, eo));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();

    const std::optional<JpegHeader> h = readJpegHeader(path);
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->width, 500);
    EXPECT_EQ(h->orientation, 6);
    for (int denom : {1, 4}) {
        DecodeOptions o;
        o.scaleDenom = denom;
        const DecodeResult fromFile = decodeJpeg(path, o);
        const DecodeResult fromMemory = decodeJpeg(bytes, o);
        ASSERT_TRUE(fromFile.ok) << fromFile.error.toStdString();
        EXPECT_EQ(fromFile.image, fromMemory.image);
        EXPECT_EQ(fromFile.orientation, 6);
        // With orientation 6, the decode result reports the upright size 300 x 500, while the
        // header above still reports the stored width of 500.
        EXPECT_EQ(fromFile.fullWidth, 300);
        EXPECT_EQ(fromFile.fullHeight, 500);
    }
}

TEST(JpegDecoder, ConcurrentDecodesGiveTheSameResultsAsSequentialOnes) {
    std::vector<QByteArray> inputs;
    for (int i = 0; i < 12; ++i) {
        // Widths run 400, 408, ... 488 with seeds 100 to 111, and odd indices are progressive.
        QByteArray jpeg =
            encode(makePhotoLikeImage(400 + 8 * i, 300, quint32(100 + i)), 85, i % 2 == 1);
        // Across the 12 inputs, i % 4 == 2 gives three half files that decode with warnings, and i
        // % 4 == 3 gives three 20-byte files that must fail.
        if (i % 4 == 2)
            jpeg = jpeg.left(jpeg.size() / 2); // warnings
        if (i % 4 == 3)
            jpeg = jpeg.left(20); // error
        inputs.push_back(jpeg);
    }
    auto run = [](const QByteArray& jpeg) {
        DecodeOptions o;
        o.scaleDenom = 2;
        // last is local to each call, so concurrent decodes share no progress state.
        std::atomic_int last{-1};
        o.progress = [&](int p) { last = p; };
        return decodeJpeg(jpeg, o);
    };
    std::vector<DecodeResult> sequential;
    for (const QByteArray& in : inputs)
        sequential.push_back(run(in));
    QThreadPool pool;
    // Four worker threads, repeated three times, so decodes overlap in varying orders.
    pool.setMaxThreadCount(4);
    for (int repeat = 0; repeat < 3; ++repeat) {
        const std::vector<DecodeResult> parallel = QtConcurrent::blockingMapped(
            &pool, inputs, std::function<DecodeResult(const QByteArray&)>(run));
        ASSERT_EQ(parallel.size(), inputs.size());
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            // Success, warnings, error text and pixels must match the sequential run exactly for
            // every input.
            EXPECT_EQ(parallel[i].ok, sequential[i].ok) << i;
            EXPECT_EQ(parallel[i].hadWarnings, sequential[i].hadWarnings) << i;
            EXPECT_EQ(parallel[i].error, sequential[i].error) << i;
            EXPECT_EQ(parallel[i].image, sequential[i].image) << i;
        }
    }
}
