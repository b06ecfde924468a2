/*
 * Reads, writes and applies the EXIF orientation of JPEG pictures. readExifOrientation walks the
 * JPEG markers to the first Exif APP1 segment and leaves the TIFF parsing to parseExifPayload,
 * mapping every failure to orientation 1. makeExifOrientationPayload builds a matching minimal
 * payload with putU16 and putU32 in either byte order. applyOrientation turns a stored image
 * upright, using QImage mirroring for 2..4 and the tiled transposeLike for 5..8;
 * unapplyOrientation reuses it with the inverse orientation.
 */
#include "imaging/orientation.h"

#include "imaging/exif.h"

#include <QColorSpace>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zv::imaging {

namespace {

// The six bytes that open an Exif APP1 payload; the TIFF header and its offsets start right after
// them.
constexpr unsigned char kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
constexpr std::uint32_t kOrientationTag = 0x0112;
constexpr std::uint32_t kTypeShort = 3;

// Appends the low 16 bits of v in the chosen byte order, e.g. 0x0112 as 01 12 for big-endian and
// 12 01 for little-endian.
void putU16(QByteArray& out, std::uint32_t v, bool bigEndian) {
    if (bigEndian) {
        out.append(char((v >> 8) & 0xff));
        out.append(char(v & 0xff));
    } else {
        out.append(char(v & 0xff));
        out.append(char((v >> 8) & 0xff));
    }
}

// Big-endian writes the high half first and little-endian the low half, so 8 becomes 00 00 00 08
// or 08 00 00 00.
void putU32(QByteArray& out, std::uint32_t v, bool bigEndian) {
    if (bigEndian) {
        putU16(out, v >> 16, true);
        putU16(out, v & 0xffff, true);
    } else {
        putU16(out, v & 0xffff, false);
        putU16(out, v >> 16, false);
    }
}

// Orientations 5..8 for 32-bit images; blocked so that both images are walked in
// cache-sized tiles.
QImage transposeLike(const QImage& src, int orientation) {
    const int sw = src.width();
    const int sh = src.height();
    // Width and height are swapped. Pixels are read and written as quint32, so src must have depth
    // 32, which applyOrientation ensures.
    QImage dst(sh, sw, src.format());
    if (dst.isNull())
        return dst;
    const uchar* sbits = src.constBits();
    const qsizetype sbpl = src.bytesPerLine();
    uchar* dbits = dst.bits();
    const qsizetype dbpl = dst.bytesPerLine();
    const int dw = sh;
    const int dh = sw;
    // dst(x, y) = src(sx, sy) with
    //   5: (y, x)   6: (y, sh-1-x)   7: (sw-1-y, sh-1-x)   8: (sw-1-y, x)
    const bool sxIsY = orientation == 5 || orientation == 6;
    const bool syIsX = orientation == 5 || orientation == 8;
    // Copying 32x32 tiles keeps the column-wise reads of src within a few cache lines; a plain
    // row-by-row walk would touch a new source row for every pixel.
    constexpr int kTile = 32;
    for (int by = 0; by < dh; by += kTile) {
        const int ye = std::min(by + kTile, dh);
        for (int bx = 0; bx < dw; bx += kTile) {
            const int xe = std::min(bx + kTile, dw);
            for (int y = by; y < ye; ++y) {
                auto* d = reinterpret_cast<quint32*>(dbits + y * dbpl);
                // sx depends only on the destination row, so it is computed once per row.
                const int sx = sxIsY ? y : sw - 1 - y;
                for (int x = bx; x < xe; ++x) {
                    const int sy = syIsX ? x : sh - 1 - x;
                    d[x] = reinterpret_cast<const quint32*>(sbits + sy * sbpl)[sx];
                }
            }
        }
    }
    return dst;
}

} // namespace

bool isValidOrientation(int orientation) {
    return orientation >= 1 && orientation <= 8;
}

bool orientationSwapsDimensions(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

QSize orientedSize(QSize stored, int orientation) {
    return orientationSwapsDimensions(orientation) ? stored.transposed() : stored;
}

// Returns the orientation field of the full Exif parser, passing its 0 for malformed or missing
// data straight on.
int parseExifOrientationPayload(const unsigned char* payload, std::size_t size) {
    return parseExifPayload(payload, size).orientation;
}

int readExifOrientation(const QByteArray& jpegData) {
    const auto* p = reinterpret_cast<const unsigned char*>(jpegData.constData());
    const std::size_t size = std::size_t(jpegData.size());
    // Too short, or no SOI marker at the start: not a JPEG.
    if (size < 4 || p[0] != 0xFF || p[1] != 0xD8)
        return 1;
    std::size_t pos = 2;
    while (pos < size) {
        if (p[pos] != 0xFF)
            return 1; // not at a marker: malformed
        // Any run of 0xFF bytes before a marker code is padding.
        while (pos < size && p[pos] == 0xFF)
            ++pos; // fill bytes
        if (pos >= size)
            return 1;
        const unsigned marker = p[pos++];
        if (marker == 0xD9 || marker == 0xDA)
            return 1; // EOI / SOS: no more APPn
        // TEM, RST0..RST7 and SOI stand alone, without a length field.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue; // no length
        if (size - pos < 2)
            return 1;
        // The big-endian length counts its own two bytes. So the payload is length - 2 bytes at
        // pos + 2, and pos + length is the next marker.
        const std::size_t length = std::size_t(p[pos]) << 8 | p[pos + 1];
        // A length below 2 is impossible, and one running past the end means truncated data; both
        // end the walk.
        if (length < 2 || length > size - pos)
            return 1;
        // APP1 segments with other content are skipped, but the first Exif one found decides the
        // result.
        if (marker == 0xE1 && length - 2 >= sizeof kExifHeader &&
            std::memcmp(p + pos + 2, kExifHeader, sizeof kExifHeader) == 0) {
            const int o = parseExifOrientationPayload(p + pos + 2, length - 2);
            // A malformed or tagless Exif payload gives 0 from the parser, which is reported as 1.
            return o != 0 ? o : 1;
        }
        pos += length;
    }
    return 1;
}

// Layout, 32 bytes in all: Exif header (6), byte-order mark (2), 42 (2), IFD0 offset (4), entry
// count (2), one 12-byte entry, next-IFD offset (4).
QByteArray makeExifOrientationPayload(int orientation, bool bigEndian) {
    if (!isValidOrientation(orientation))
        return {};
    QByteArray out;
    out.reserve(32);
    out.append(reinterpret_cast<const char*>(kExifHeader), sizeof kExifHeader);
    out.append(bigEndian ? "MM" : "II", 2);
    putU16(out, 42, bigEndian);
    // The offset is measured from the byte-order mark, where the TIFF header starts: 2 + 2 + 4
    // bytes.
    putU32(out, 8, bigEndian); // IFD0 right after the header
    putU16(out, 1, bigEndian); // one entry
    putU16(out, kOrientationTag, bigEndian);
    putU16(out, kTypeShort, bigEndian);
    putU32(out, 1, bigEndian);                          // count
    putU16(out, std::uint32_t(orientation), bigEndian); // value, left-justified
    // A SHORT with count 1 fills only the first 2 bytes of the 4-byte value field; these 2 bytes
    // pad the rest.
    putU16(out, 0, bigEndian);
    putU32(out, 0, bigEndian); // no next IFD
    return out;
}

// Orientation 1 and invalid values return the image as given, without any conversion.
QImage applyOrientation(const QImage& image, int orientation) {
    if (image.isNull() || !isValidOrientation(orientation) || orientation == 1)
        return image;
    QImage src = image;
    // transposeLike reads pixels as quint32, so other depths are converted first, keeping alpha
    // when there is any.
    if (src.depth() != 32) {
        src = src.convertToFormat(src.hasAlphaChannel() ? QImage::Format_ARGB32
                                                        : QImage::Format_RGB32);
        if (src.isNull())
            return src;
    }
    QImage out;
    switch (orientation) {
    // 2..4 keep the dimensions: a horizontal mirror, both mirrors (the half turn), and a vertical
    // mirror.
    case 2:
        out = src.mirrored(true, false);
        break;
    case 3:
        out = src.mirrored(true, true);
        break;
    case 4:
        out = src.mirrored(false, true);
        break;
    // Only 5..8 reach here, since 1 and invalid values returned at the top.
    default:
        out = transposeLike(src, orientation);
        if (!out.isNull()) {
            // The axes swap, so horizontal and vertical resolution swap too; the other metadata is
            // copied because transposeLike builds a fresh image.
            out.setDotsPerMeterX(src.dotsPerMeterY());
            out.setDotsPerMeterY(src.dotsPerMeterX());
            out.setDevicePixelRatio(src.devicePixelRatio());
            out.setColorSpace(src.colorSpace());
        }
        break;
    }
    return out;
}

QImage unapplyOrientation(const QImage& upright, int orientation) {
    // Mirrors, the half turn and the two diagonal flips undo themselves; the quarter turns
    // undo each other.
    const int inverse = orientation == OrientationRotate90CW    ? OrientationRotate90CCW
                        : orientation == OrientationRotate90CCW ? OrientationRotate90CW
                                                                : orientation;
    // E.g. orientation 6: the upright image is turned counter-clockwise, as 8 does, which gives
    // back the stored picture.
    return applyOrientation(upright, inverse);
}

} // namespace zv::imaging
