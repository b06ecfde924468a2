// Pictures that must not be decoded: headers that claim gigapixels, and names that are no
// ordinary file. Each is refused with a reason, quickly and without a large allocation.

#include "imaging/jpeg_decoder.h"
#include "imaging/jpeg_encoder.h"
#include "imaging/synthetic.h"
#include "imaging/thumbnail.h"
#include "platform/file_system.h"
#include "platform/regular_file.h"
#include "preview/thumb_loader.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zv;
using namespace zv::imaging;

namespace {

QByteArray smallJpeg(bool progressive) {
    EncodeOptions o;
    o.progressive = progressive;
    return encodeJpeg(makePhotoLikeImage(64, 48, 3), o);
}

// The same file with its frame header claiming another size and, when given, every
// component sampled at `sampling` (0x11: no subsampling, the largest coefficient buffers).
QByteArray claiming(QByteArray jpeg, int width, int height, int sampling = 0) {
    auto* p = reinterpret_cast<unsigned char*>(jpeg.data());
    qsizetype pos = 2;
    while (pos + 4 <= jpeg.size() && p[pos] == 0xFF) {
        const unsigned marker = p[pos + 1];
        const qsizetype length = qsizetype(p[pos + 2]) << 8 | p[pos + 3];
        if (marker == 0xC0 || marker == 0xC2) {
            p[pos + 5] = uchar(height >> 8);
            p[pos + 6] = uchar(height);
            p[pos + 7] = uchar(width >> 8);
            p[pos + 8] = uchar(width);
            const int components = p[pos + 9];
            for (int c = 0; c < components && sampling != 0; ++c)
                p[pos + 11 + 3 * c] = uchar(sampling);
            return jpeg;
        }
        pos += 2 + length;
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

} // namespace

TEST(DecodeBounds, AHeaderClaimingGigapixelsIsRefusedAtEveryScale) {
    for (bool progressive : {false, true}) {
        const QByteArray huge = claiming(smallJpeg(progressive), 32000, 32000);
        ASSERT_EQ(readJpegHeader(huge)->width, 32000) << "the header itself is fine";
        for (int scale : {1, 8}) {
            DecodeOptions o;
            o.scaleDenom = scale;
            const DecodeResult r = decodeJpeg(huge, o);
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.error.contains("too large")) << r.error.toStdString();
        }
        const Thumbnail t = makeThumbnail(claiming(smallJpeg(progressive), 60000, 60000), 70);
        EXPECT_FALSE(t.ok);
    }
}

// Under the pixel limit, but a progressive file without subsampling keeps six bytes per pixel
// of coefficients: libjpeg must fail on its memory limit instead of taking 1.3 GB.
TEST(DecodeBounds, TheCoefficientBufferOfAProgressiveFileIsBounded) {
    const QByteArray wide = claiming(smallJpeg(true), 15000, 15000, 0x11);
    DecodeOptions o;
    o.scaleDenom = 8;
    const DecodeResult r = decodeJpeg(wide, o);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("Backing store")) << r.error.toStdString();
    // The same kind of file at a sensible size still decodes.
    DecodeResult fine = decodeJpeg(claiming(smallJpeg(true), 64, 48, 0x11), o);
    EXPECT_TRUE(fine.ok) << fine.error.toStdString();
}

struct NotAFile : ::testing::Test {
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(NotAFile, FifosDevicesAndLinksToThemAreReportedNotRead) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo.jpg")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero.jpg")));
    for (const QString& name : {path("fifo.jpg"), path("zero.jpg"), QString("/dev/null")}) {
        const DecodeResult r = decodeJpeg(name);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains("not a regular file")) << r.error.toStdString();
        EXPECT_FALSE(readJpegHeader(name).has_value());
        int code = 0;
        EXPECT_FALSE(io::readRegularFile(name, io::kMaxTextFileBytes, &code));
        EXPECT_EQ(code, EINVAL);
    }

    DriveMap drives;
    drives.map('d', dir.path());
    FileSystem fs(drives);
    const auto fifo = ThumbLoader::decodeNow(fs, "d:\\fifo.jpg", 70, nullptr);
    EXPECT_EQ(fifo.outcome, ThumbLoader::Outcome::DecodeError);
    EXPECT_TRUE(fifo.thumbnail.error.contains("not a regular file"));
    EXPECT_EQ(ThumbLoader::decodeNow(fs, "d:\\zero.jpg", 70, nullptr).outcome,
              ThumbLoader::Outcome::DecodeError);
    EXPECT_EQ(ThumbLoader::decodeNow(fs, "d:\\fehlt.jpg", 70, nullptr).outcome,
              ThumbLoader::Outcome::Missing);
    EXPECT_FALSE(fs.readAll("d:\\fifo.jpg")) << "a text reader does not wait on a FIFO either";
}

TEST_F(NotAFile, AFileOverTheSizeLimitIsNotReadWhole) {
    QFile giant(path("giant.jpg"));
    ASSERT_TRUE(giant.open(QIODevice::WriteOnly));
    ASSERT_TRUE(giant.write(smallJpeg(false)) > 0);
    ASSERT_TRUE(giant.resize(io::kMaxPictureFileBytes + 1)); // sparse: costs no disk
    giant.close();
    int code = 0;
    QString error;
    EXPECT_FALSE(io::readRegularFile(path("giant.jpg"), io::kMaxPictureFileBytes, &code, &error));
    EXPECT_EQ(code, EFBIG);
    EXPECT_TRUE(error.contains("giant.jpg"));
    EXPECT_FALSE(decodeJpeg(path("giant.jpg")).ok);

    DriveMap drives;
    drives.map('d', dir.path());
    FileSystem fs(drives);
    const auto r = ThumbLoader::decodeNow(fs, "d:\\giant.jpg", 70, nullptr);
    EXPECT_EQ(r.outcome, ThumbLoader::Outcome::DecodeError);
    EXPECT_TRUE(r.thumbnail.error.contains("too large")) << r.thumbnail.error.toStdString();
}
