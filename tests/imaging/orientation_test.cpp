// Tests for EXIF orientation: reading the tag (incl. malformed data) and turning upright.

#include "imaging/jpeg_decoder.h"
#include "imaging/jpeg_encoder.h"
#include "imaging/orientation.h"
#include "imaging/synthetic.h"

#include <QTransform>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace zv::imaging;

namespace {

const QRgb kRed = qRgb(230, 20, 20);
const QRgb kBlue = qRgb(20, 20, 230);
const QRgb kGrey = qRgb(128, 128, 128);

int channelDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// The stored picture for orientation o whose upright view (96 x 64) has red in the top-left
// and blue in the top-right corner. Worked out by hand from the EXIF definitions, not with
// applyOrientation: where does the upright top-left / top-right corner sit in the stored
// picture?
struct StoredLayout {
    Corner red;
    Corner blue;
};
StoredLayout layoutFor(int o) {
    switch (o) {
    case 1:
        return {TopLeft, TopRight};
    case 2:
        return {TopRight, TopLeft}; // mirrored horizontally
    case 3:
        return {BottomRight, BottomLeft}; // upside down
    case 4:
        return {BottomLeft, BottomRight}; // mirrored vertically
    case 5:
        return {TopLeft, BottomLeft}; // transposed
    case 6:
        return {BottomLeft, TopLeft}; // stored turned 90° counter-clockwise
    case 7:
        return {BottomRight, TopRight}; // transversed
    case 8:
        return {TopRight, BottomRight}; // stored turned 90° clockwise
    }
    return {TopLeft, TopRight};
}

constexpr int kUprightW = 96;
constexpr int kUprightH = 64;
constexpr int kBlock = 16; // marker squares, aligned to JPEG blocks

void fillCorner(QImage& image, Corner c, QRgb colour) {
    const int x0 = (c == TopLeft || c == BottomLeft) ? 0 : image.width() - kBlock;
    const int y0 = (c == TopLeft || c == TopRight) ? 0 : image.height() - kBlock;
    for (int y = y0; y < y0 + kBlock; ++y)
        for (int x = x0; x < x0 + kBlock; ++x)
            image.setPixel(x, y, colour);
}

QImage storedPictureFor(int o) {
    const bool swapped = o >= 5;
    QImage image(swapped ? kUprightH : kUprightW, swapped ? kUprightW : kUprightH,
                 QImage::Format_RGB32);
    image.fill(kGrey);
    const StoredLayout l = layoutFor(o);
    fillCorner(image, l.red, kRed);
    fillCorner(image, l.blue, kBlue);
    return image;
}

QRgb cornerColour(const QImage& image, Corner c, int inset) {
    const int x = (c == TopLeft || c == BottomLeft) ? inset : image.width() - 1 - inset;
    const int y = (c == TopLeft || c == TopRight) ? inset : image.height() - 1 - inset;
    return image.pixel(x, y);
}

void expectUpright(const QImage& image, QSize size, int inset, int tolerance) {
    ASSERT_EQ(image.size(), size);
    EXPECT_LE(channelDistance(cornerColour(image, TopLeft, inset), kRed), tolerance);
    EXPECT_LE(channelDistance(cornerColour(image, TopRight, inset), kBlue), tolerance);
    EXPECT_LE(channelDistance(cornerColour(image, BottomLeft, inset), kGrey), tolerance);
    EXPECT_LE(channelDistance(cornerColour(image, BottomRight, inset), kGrey), tolerance);
}

// An independent expectation for applyOrientation, built from Qt's own transforms.
QImage expectedByQt(const QImage& image, int o) {
    const QImage cw = image.transformed(QTransform().rotate(90));
    switch (o) {
    case 2:
        return image.mirrored(true, false);
    case 3:
        return image.transformed(QTransform().rotate(180));
    case 4:
        return image.mirrored(false, true);
    case 5:
        return cw.mirrored(true, false);
    case 6:
        return cw;
    case 7:
        return cw.mirrored(false, true);
    case 8:
        return image.transformed(QTransform().rotate(270));
    }
    return image;
}

QImage noiseImage(int w, int h, QImage::Format format, quint32 seed) {
    QImage image(w, h, QImage::Format_ARGB32);
    quint32 s = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            s = s * 1664525u + 1013904223u;
            image.setPixel(x, y, (s >> 8) | 0xff000000u);
        }
    return image.convertToFormat(format);
}

// A heap copy of exactly `size` bytes, so that any read past the end is a real overrun
// (and is caught by AddressSanitizer builds).
int parseExact(const QByteArray& payload, qsizetype size) {
    std::unique_ptr<unsigned char[]> copy(
        new unsigned char[std::size_t(std::max<qsizetype>(size, 1))]);
    std::memcpy(copy.get(), payload.constData(), std::size_t(size));
    return parseExifOrientationPayload(copy.get(), std::size_t(size));
}

QByteArray app1Segment(const QByteArray& payload) {
    QByteArray s("\xFF\xE1", 2);
    const int length = int(payload.size()) + 2;
    s.append(char(length >> 8));
    s.append(char(length & 0xff));
    return s + payload;
}

QByteArray plainJpeg() {
    static const QByteArray bytes = encodeJpeg(makePhotoLikeImage(48, 32, 5));
    return bytes;
}

// A JPEG with `segment` inserted right after SOI.
QByteArray withSegment(const QByteArray& segment) {
    QByteArray jpeg = plainJpeg();
    return jpeg.insert(2, segment);
}

} // namespace

// ---- the eight orientations through encode + decode --------------------------------------

class EightOrientations : public testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(EightOrientations, DecodeComesOutUpright) {
    const auto [o, bigEndian] = GetParam();
    EncodeOptions eo;
    eo.quality = 95;
    eo.orientation = o;
    eo.exifBigEndian = bigEndian;
    const QImage stored = storedPictureFor(o);
    const QByteArray jpeg = encodeJpeg(stored, eo);
    ASSERT_FALSE(jpeg.isEmpty());
    EXPECT_EQ(readExifOrientation(jpeg), o);

    const DecodeResult r = decodeJpeg(jpeg);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.orientation, o);
    EXPECT_EQ(r.fullWidth, kUprightW);
    EXPECT_EQ(r.fullHeight, kUprightH);
    EXPECT_EQ(r.image.format(), QImage::Format_RGB32);
    expectUpright(r.image, QSize(kUprightW, kUprightH), 4, 16);

    DecodeOptions half;
    half.scaleDenom = 2;
    const DecodeResult h = decodeJpeg(jpeg, half);
    ASSERT_TRUE(h.ok);
    EXPECT_EQ(h.fullWidth, kUprightW);
    expectUpright(h.image, QSize(kUprightW / 2, kUprightH / 2), 2, 20);

    // Without applyOrientation the stored picture comes back as stored.
    DecodeOptions raw;
    raw.applyOrientation = false;
    const DecodeResult s = decodeJpeg(jpeg, raw);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.orientation, o);
    EXPECT_EQ(s.image.size(), stored.size());
    EXPECT_EQ(QSize(s.fullWidth, s.fullHeight), stored.size());
    const StoredLayout l = layoutFor(o);
    EXPECT_LE(channelDistance(cornerColour(s.image, l.red, 4), kRed), 16);
    EXPECT_LE(channelDistance(cornerColour(s.image, l.blue, 4), kBlue), 16);

    const std::optional<JpegHeader> header = readJpegHeader(jpeg);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->orientation, o);
    EXPECT_EQ(header->storedSize(), stored.size());
    EXPECT_EQ(header->uprightSize(), QSize(kUprightW, kUprightH));
}

TEST_P(EightOrientations, ApplyOrientationTurnsTheStoredPictureUpright) {
    const int o = std::get<0>(GetParam());
    const QImage upright = applyOrientation(storedPictureFor(o), o);
    EXPECT_EQ(upright.format(), QImage::Format_RGB32);
    expectUpright(upright, QSize(kUprightW, kUprightH), 0, 0); // exact without JPEG
}

INSTANTIATE_TEST_SUITE_P(Imaging, EightOrientations,
                         testing::Combine(testing::Range(1, 9), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int, bool>>& info) {
                             return "o" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "_MM" : "_II");
                         });

// ---- applyOrientation pixel for pixel --------------------------------------------------

TEST(ApplyOrientation, MatchesQtTransformsPixelForPixel) {
    // Odd sizes, and one larger than the 32-pixel tiles of the transposing code.
    for (QSize size : {QSize(1, 1), QSize(3, 2), QSize(37, 23), QSize(101, 67), QSize(64, 200)}) {
        const QImage image = noiseImage(size.width(), size.height(), QImage::Format_RGB32, 7);
        for (int o = 1; o <= 8; ++o) {
            const QImage got = applyOrientation(image, o);
            const QImage want = expectedByQt(image, o).convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(got.size(), orientedSize(size, o)) << o;
            EXPECT_EQ(got, want) << "orientation " << o << " size " << size.width() << "x"
                                 << size.height();
        }
    }
}

// What a camera on its side stores comes back upright, pixel for pixel, for every tag.
TEST(ApplyOrientation, UndoesUnapplyForEveryOrientation) {
    const QImage upright = noiseImage(37, 23, QImage::Format_RGB32, 11);
    for (int o = 1; o <= 8; ++o) {
        const QImage stored = unapplyOrientation(upright, o);
        EXPECT_EQ(stored.size(), orientedSize(upright.size(), o)) << o;
        EXPECT_EQ(applyOrientation(stored, o), upright) << "orientation " << o;
    }
}

TEST(ApplyOrientation, KeepsThirtyTwoBitFormatsAndConvertsOthers) {
    const QImage argb = noiseImage(20, 10, QImage::Format_ARGB32, 3);
    EXPECT_EQ(applyOrientation(argb, 6).format(), QImage::Format_ARGB32);
    EXPECT_EQ(applyOrientation(argb, 6), expectedByQt(argb, 6));

    for (QImage::Format f :
         {QImage::Format_Grayscale8, QImage::Format_RGB888, QImage::Format_RGB16}) {
        const QImage image = noiseImage(21, 11, f, 4);
        for (int o = 1; o <= 8; ++o) {
            const QImage got = applyOrientation(image, o);
            ASSERT_EQ(got.size(), orientedSize(image.size(), o));
            const QImage want = expectedByQt(image.convertToFormat(QImage::Format_RGB32), o)
                                    .convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(got.convertToFormat(QImage::Format_RGB32), want) << f << " " << o;
        }
    }
}

TEST(ApplyOrientation, InvalidValuesAndNullImagesAreLeftAlone) {
    const QImage image = noiseImage(5, 3, QImage::Format_RGB32, 1);
    for (int o : {0, -1, 9, 100})
        EXPECT_EQ(applyOrientation(image, o), image) << o;
    EXPECT_TRUE(applyOrientation(QImage(), 6).isNull());
    EXPECT_FALSE(orientationSwapsDimensions(4));
    EXPECT_TRUE(orientationSwapsDimensions(5));
    EXPECT_TRUE(orientationSwapsDimensions(8));
    EXPECT_EQ(orientedSize(QSize(4, 3), 6), QSize(3, 4));
    EXPECT_EQ(orientedSize(QSize(4, 3), 9), QSize(4, 3));
}

// ---- reading the tag ----------------------------------------------------------------------

TEST(ExifOrientation, BothByteOrdersAllValues) {
    for (bool bigEndian : {true, false}) {
        for (int o = 1; o <= 8; ++o) {
            const QByteArray payload = makeExifOrientationPayload(o, bigEndian);
            ASSERT_EQ(payload.size(), 32);
            EXPECT_TRUE(payload.startsWith(QByteArray("Exif\0\0", 6)));
            EXPECT_EQ(payload.mid(6, 2), bigEndian ? QByteArray("MM") : QByteArray("II"));
            EXPECT_EQ(parseExact(payload, payload.size()), o);
            EXPECT_EQ(readExifOrientation(withSegment(app1Segment(payload))), o);
        }
    }
    EXPECT_TRUE(makeExifOrientationPayload(0).isEmpty());
    EXPECT_TRUE(makeExifOrientationPayload(9).isEmpty());
}

TEST(ExifOrientation, FindsTheTagAmongOtherEntriesAndAcceptsLong) {
    // Little-endian IFD0 with three entries: ImageWidth, Orientation as LONG, Make.
    QByteArray p("Exif\0\0II\x2a\0\x08\0\0\0", 14);
    p.append("\x03\0", 2);                                                        // 3 entries
    p.append(QByteArray("\x00\x01\x03\x00\x01\x00\x00\x00\x40\x00\x00\x00", 12)); // width
    p.append(QByteArray("\x12\x01\x04\x00\x01\x00\x00\x00\x07\x00\x00\x00", 12)); // LONG 7
    p.append(QByteArray("\x0f\x01\x02\x00\x04\x00\x00\x00\x41\x42\x43\x00", 12)); // "ABC"
    p.append(QByteArray("\0\0\0\0", 4));
    EXPECT_EQ(parseExact(p, p.size()), 7);
    // The same tag with a type that cannot hold it (ASCII) is rejected.
    QByteArray wrongType = p;
    wrongType[14 + 2 + 12 + 2] = 2;
    EXPECT_EQ(parseExact(wrongType, wrongType.size()), 0);
    // A count of 0 is rejected.
    QByteArray noCount = p;
    noCount[14 + 2 + 12 + 4] = 0;
    EXPECT_EQ(parseExact(noCount, noCount.size()), 0);
}

TEST(ExifOrientation, MalformedPayloadsAreIgnoredSafely) {
    const QByteArray good = makeExifOrientationPayload(6, true);
    // Every truncation: nothing before the whole entry is there can give a value.
    for (qsizetype n = 0; n < good.size(); ++n) {
        const int o = parseExact(good, n);
        if (n < 6 + 8 + 2 + 12) {
            EXPECT_EQ(o, 0) << n;
        } else {
            EXPECT_EQ(o, 6) << n; // the next-IFD pointer is not needed
        }
    }
    auto patched = [&](int at, const QByteArray& bytes) {
        QByteArray p = good;
        p.replace(at, bytes.size(), bytes);
        return p;
    };
    const std::vector<QByteArray> bad = {
        patched(0, QByteArray("Exif\0\1", 6)),          // not the Exif header
        patched(6, "MI"),                               // no byte order
        patched(6, "II"),                               // wrong byte order for the rest
        patched(8, QByteArray("\0\x2b", 2)),            // wrong magic
        patched(10, QByteArray("\0\0\0\0", 4)),         // IFD0 inside the header
        patched(10, QByteArray("\0\0\0\x07", 4)),       // IFD0 overlapping the header
        patched(10, QByteArray("\0\0\0\x19", 4)),       // IFD0 count runs past the end
        patched(10, QByteArray("\0\0\xff\xf0", 4)),     // IFD0 far past the end
        patched(10, QByteArray("\xff\xff\xff\xff", 4)), // offset + 2 would overflow 32 bits
        patched(14, QByteArray("\0\0", 2)),             // no entries
        patched(16, QByteArray("\x01\x13", 2)),         // another tag only
        patched(24, QByteArray("\0\0", 2)),             // value 0
        patched(24, QByteArray("\0\x09", 2)),           // value 9
        patched(24, QByteArray("\xff\xff", 2)),         // value 65535
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        EXPECT_EQ(parseExact(bad[i], bad[i].size()), 0) << "case " << i;
        EXPECT_EQ(readExifOrientation(withSegment(app1Segment(bad[i]))), 1) << "case " << i;
        const DecodeResult r = decodeJpeg(withSegment(app1Segment(bad[i])));
        EXPECT_TRUE(r.ok) << "case " << i;
        EXPECT_EQ(r.orientation, 1) << "case " << i;
        EXPECT_EQ(r.image.size(), QSize(48, 32)) << "case " << i;
    }
    EXPECT_EQ(parseExifOrientationPayload(nullptr, 100), 0);

    // A count of 65535 entries in 32 bytes: the entries that are there are read, the walk
    // stops at the end of the data.
    QByteArray huge = patched(14, QByteArray("\xff\xff", 2));
    EXPECT_EQ(parseExact(huge, huge.size()), 6);
    huge = patched(16, QByteArray("\x01\x13", 2)); // ... and no orientation among them
    huge.replace(14, 2, QByteArray("\xff\xff", 2));
    EXPECT_EQ(parseExact(huge, huge.size()), 0);
    EXPECT_EQ(readExifOrientation(withSegment(app1Segment(huge))), 1);
}

TEST(ExifOrientation, RandomlyDamagedPayloadsNeverMisbehave) {
    const QByteArray good = makeExifOrientationPayload(3, false);
    quint32 s = 2024;
    auto next = [&] { return s = s * 1664525u + 1013904223u; };
    for (int round = 0; round < 20000; ++round) {
        QByteArray p = good;
        if (round % 3 == 0)
            p.append(QByteArray(int(next() % 64), char(next() >> 24)));
        const int flips = 1 + int(next() % 4);
        for (int k = 0; k < flips; ++k)
            p[qsizetype(next() % quint32(p.size()))] = char(next() >> 24);
        const qsizetype n = round % 2 ? p.size() : qsizetype(next() % quint32(p.size() + 1));
        const int o = parseExact(p, n);
        EXPECT_TRUE(o >= 0 && o <= 8) << o;
    }
}

TEST(ExifOrientation, MalformedJpegMarkersAreIgnoredSafely) {
    const QByteArray payload = makeExifOrientationPayload(6);
    // An XMP APP1 first does not hide the Exif one.
    const QByteArray xmp =
        app1Segment(QByteArray("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 41));
    const QByteArray withXmp = withSegment(xmp + app1Segment(payload));
    EXPECT_EQ(readExifOrientation(withXmp), 6);
    const DecodeResult r = decodeJpeg(withXmp);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.orientation, 6);
    EXPECT_EQ(r.image.size(), QSize(32, 48));

    // Segment length running past the end, length < 2, no SOI, garbage.
    QByteArray overlong = QByteArray("\xFF\xD8\xFF\xE1\x40\x00", 6) + payload;
    EXPECT_EQ(readExifOrientation(overlong), 1);
    EXPECT_EQ(readExifOrientation(QByteArray("\xFF\xD8\xFF\xE1\x00\x01", 6)), 1);
    EXPECT_EQ(readExifOrientation(app1Segment(payload)), 1);
    EXPECT_EQ(readExifOrientation(QByteArray()), 1);
    EXPECT_EQ(readExifOrientation(QByteArray("\xFF\xD8", 2)), 1);
    EXPECT_EQ(readExifOrientation(QByteArray("\xFF\xD8\xFF\xFF\xFF", 5)), 1);
    EXPECT_EQ(readExifOrientation(QByteArray("\xFF\xD8\x00\x00", 4)), 1);
    // An Exif segment after SOS is not looked at.
    QByteArray late = plainJpeg();
    late.insert(late.size() - 2, app1Segment(payload));
    EXPECT_EQ(readExifOrientation(late), 1);

    // Byte-level damage in front of the image data.
    const QByteArray jpeg = withSegment(app1Segment(payload));
    quint32 s = 77;
    for (int round = 0; round < 5000; ++round) {
        QByteArray p = jpeg.left(64);
        s = s * 1664525u + 1013904223u;
        p[2 + qsizetype(s % 60)] = char(s >> 24);
        const qsizetype n = qsizetype((s >> 8) % 65);
        std::unique_ptr<char[]> exact(new char[std::size_t(std::max<qsizetype>(n, 1))]);
        std::memcpy(exact.get(), p.constData(), std::size_t(n));
        const int o = readExifOrientation(QByteArray::fromRawData(exact.get(), n));
        EXPECT_TRUE(o >= 1 && o <= 8);
    }
}
