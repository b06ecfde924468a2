/*
 * Reads and writes the TIFF structure inside Exif APP1 payloads, and walks JPEG markers up to the
 * first SOF. TiffReader does every fixed-size read, bounds-checked and in the payload's byte
 * order. walkIfd uses it to visit each entry of one IFD and returns the link to the next IFD.
 * parseExifPayload uses that link to read the orientation from IFD0 and then the thumbnail offset
 * and length from IFD1. readJpegHead hands the first Exif APP1 body to parseExifPayload and copies
 * the thumbnail out. makeExifPayload uses TiffWriter to lay out IFD0, an optional Exif IFD with
 * the date, and an optional IFD1 with its thumbnail, at offsets computed before anything is
 * written.
 */
#include "imaging/exif.h"

#include <cstdint>
#include <cstring>

namespace zv::imaging {

namespace {

// Bounds-checked reader over the TIFF structure inside an Exif payload.
class TiffReader {
public:
    TiffReader(const unsigned char* data, std::size_t size, bool bigEndian)
        : data_(data)
        , size_(size)
        , bigEndian_(bigEndian) {}

    bool u16(std::size_t offset, std::uint32_t* out) const {
        // The offset is checked before the subtraction so that size_ - offset cannot wrap. With
        // size 10, offset 9 fails because only one byte remains.
        if (offset > size_ || size_ - offset < 2)
            return false;
        const unsigned char* p = data_ + offset;
        *out = bigEndian_ ? (std::uint32_t(p[0]) << 8 | p[1]) : (std::uint32_t(p[1]) << 8 | p[0]);
        return true;
    }

    bool u32(std::size_t offset, std::uint32_t* out) const {
        if (offset > size_ || size_ - offset < 4)
            return false;
        const unsigned char* p = data_ + offset;
        if (bigEndian_) {
            *out = std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                   std::uint32_t(p[2]) << 8 | p[3];
        } else {
            *out = std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 |
                   std::uint32_t(p[1]) << 8 | p[0];
        }
        return true;
    }

    // The value of a SHORT or LONG entry at `entry` (12 bytes, already known to fit).
    bool integer(std::size_t entry, std::uint32_t* out) const {
        // The type and count reads cannot fail because the caller has already checked that the
        // 12-byte entry fits. Only the first value in the 4-byte field at entry+8 is used.
        std::uint32_t type = 0;
        std::uint32_t count = 0;
        u16(entry + 2, &type);
        u32(entry + 4, &count);
        if (count < 1)
            return false;
        if (type == 3)
            return u16(entry + 8, out);
        if (type == 4)
            return u32(entry + 8, out);
        return false;
    }

    std::size_t size() const { return size_; }

private:
    const unsigned char* data_;
    std::size_t size_;
    bool bigEndian_;
};

constexpr unsigned char kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
constexpr std::uint32_t kOrientationTag = 0x0112;
constexpr std::uint32_t kThumbOffsetTag = 0x0201;
constexpr std::uint32_t kThumbLengthTag = 0x0202;

// Calls visit(tag, entryOffset) for each entry of the IFD at `ifd`; returns the offset of
// the next IFD (0 when none or when the IFD runs past the end).
template <typename Visit>
std::uint32_t walkIfd(const TiffReader& r, std::uint32_t ifd, Visit visit) {
    std::uint32_t count = 0;
    // An offset below 8 would point into the TIFF header itself. A failed count read ends the walk
    // as if there were no IFD.
    if (ifd < 8 || !r.u16(ifd, &count))
        return 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Entries are 12 bytes each and follow the 2-byte count. For an IFD at 8, entry i starts
        // at 10 + 12i.
        const std::size_t entry = std::size_t(ifd) + 2 + std::size_t(i) * 12;
        if (entry > r.size() || r.size() - entry < 12)
            return 0;
        std::uint32_t tag = 0;
        r.u16(entry, &tag);
        visit(tag, entry);
    }
    std::uint32_t next = 0;
    // A next link pointing back at the same IFD, or a link field that does not fit, yields 0 and
    // ends the chain.
    if (!r.u32(std::size_t(ifd) + 2 + std::size_t(count) * 12, &next) || next == ifd)
        return 0;
    return next;
}

bool isSof(unsigned marker) {
    // SOF0..SOF15 without DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Appends TIFF fields in one byte order to a growing buffer. All offsets are computed by the
// caller.
class TiffWriter {
public:
    explicit TiffWriter(bool bigEndian)
        : bigEndian_(bigEndian) {}
    void u16(std::uint32_t v) {
        const char high = char((v >> 8) & 0xff);
        const char low = char(v & 0xff);
        out_.append(bigEndian_ ? high : low);
        out_.append(bigEndian_ ? low : high);
    }
    void u32(std::uint32_t v) {
        // The high half goes first for big-endian and the low half first for little-endian, so the
        // four bytes match TiffReader::u32.
        u16(bigEndian_ ? v >> 16 : v & 0xffff);
        u16(bigEndian_ ? v & 0xffff : v >> 16);
    }
    // Writes one 12-byte IFD entry whose count is always 1.
    void entry(std::uint32_t tag, std::uint32_t type, std::uint32_t value) {
        u16(tag);
        u16(type);
        u32(1);
        if (type == 3) {
            u16(value); // left-justified in the 4-byte field
            u16(0);
        } else {
            u32(value);
        }
    }
    QByteArray& bytes() { return out_; }

private:
    QByteArray out_;
    bool bigEndian_;
};

} // namespace

QByteArray makeExifPayload(int orientation, const QByteArray& thumbnail, bool bigEndian,
                           const QByteArray& dateTime) {
    TiffWriter w(bigEndian);
    w.bytes().append(bigEndian ? "MM" : "II", 2);
    w.u16(42);
    w.u32(8);
    const bool dated = !dateTime.isEmpty();
    const std::uint32_t ifd0Entries = (orientation != 0 ? 1 : 0) + (dated ? 1 : 0);
    // All offsets count from the TIFF header, after the Exif header. With an orientation and a
    // date, IFD0 has 2 entries, so exifIfd = 8 + 2 + 24 + 4 = 38 and ifd1 = 38 + 2 + 12 + 4 + 20 =
    // 76.
    const std::uint32_t exifIfd = 8 + 2 + ifd0Entries * 12 + 4;
    constexpr std::uint32_t kDateBytes = 20; // "YYYY:MM:DD HH:MM:SS" and its NUL
    const std::uint32_t ifd1 = exifIfd + (dated ? 2 + 12 + 4 + kDateBytes : 0);
    w.u16(ifd0Entries);
    if (orientation != 0)
        w.entry(kOrientationTag, 3, std::uint32_t(orientation));
    if (dated)
        w.entry(0x8769, 4, exifIfd); // the Exif IFD
    // This is IFD0's next link. It points at IFD1 only when a thumbnail follows; 0 ends the chain.
    w.u32(thumbnail.isEmpty() ? 0 : ifd1);
    if (dated) {
        w.u16(1);
        w.u16(0x9003); // DateTimeOriginal
        w.u16(2);      // ASCII
        w.u32(kDateBytes);
        // Twenty bytes do not fit the 4-byte value field, so this is the offset of the text, right
        // behind this IFD's next link.
        w.u32(exifIfd + 2 + 12 + 4);
        w.u32(0);
        // The date is cut to 19 bytes and padded with NULs to exactly 20, so the precomputed ifd1
        // holds whatever length dateTime has.
        QByteArray text = dateTime.left(int(kDateBytes) - 1);
        text.append(QByteArray(int(kDateBytes) - text.size(), '\0'));
        w.bytes().append(text);
    }
    if (!thumbnail.isEmpty()) {
        // The thumbnail starts after IFD1's count, its three entries and its next link.
        const std::uint32_t data = ifd1 + 2 + 3 * 12 + 4;
        w.u16(3);
        w.entry(0x0103, 3, 6); // Compression: JPEG
        w.entry(kThumbOffsetTag, 4, data);
        w.entry(kThumbLengthTag, 4, std::uint32_t(thumbnail.size()));
        w.u32(0);
        w.bytes().append(thumbnail);
    }
    QByteArray payload(reinterpret_cast<const char*>(kExifHeader), sizeof kExifHeader);
    payload += w.bytes();
    // An APP1 length field counts its own 2 bytes and holds at most 0xFFFF, so the payload may
    // take at most 0xFFFF - 2 bytes.
    if (payload.size() > 0xFFFF - 2)
        return {};
    return payload;
}

ExifFacts parseExifPayload(const unsigned char* payload, std::size_t size) {
    ExifFacts facts;
    // The size check covers the Exif header plus the 8-byte TIFF header, so tiff[0] and tiff[1]
    // below need no further check.
    if (payload == nullptr || size < sizeof kExifHeader + 8)
        return facts;
    if (std::memcmp(payload, kExifHeader, sizeof kExifHeader) != 0)
        return facts;
    const unsigned char* tiff = payload + sizeof kExifHeader;
    const std::size_t tiffSize = size - sizeof kExifHeader;
    bool bigEndian;
    if (tiff[0] == 'M' && tiff[1] == 'M') {
        bigEndian = true;
    } else if (tiff[0] == 'I' && tiff[1] == 'I') {
        bigEndian = false;
    } else {
        return facts;
    }
    const TiffReader r(tiff, tiffSize, bigEndian);
    std::uint32_t magic = 0;
    std::uint32_t ifd0 = 0;
    if (!r.u16(2, &magic) || magic != 42 || !r.u32(4, &ifd0))
        return facts;
    bool orientationSeen = false;
    // Only the first orientation tag counts, and a value outside 1..8 leaves 0. The walk's result
    // is IFD0's link to IFD1.
    const std::uint32_t ifd1 = walkIfd(r, ifd0, [&](std::uint32_t tag, std::size_t entry) {
        if (tag != kOrientationTag || orientationSeen)
            return;
        orientationSeen = true;
        std::uint32_t value = 0;
        if (r.integer(entry, &value) && value >= 1 && value <= 8)
            facts.orientation = int(value);
    });
    if (ifd1 == 0)
        return facts;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    bool haveOffset = false;
    bool haveLength = false;
    walkIfd(r, ifd1, [&](std::uint32_t tag, std::size_t entry) {
        if (tag == kThumbOffsetTag)
            haveOffset = r.integer(entry, &offset);
        else if (tag == kThumbLengthTag)
            haveLength = r.integer(entry, &length);
    });
    // Offset is checked first so that tiffSize - offset cannot wrap. With tiffSize 1000 and offset
    // 900, length may be at most 100.
    if (haveOffset && haveLength && length > 0 && offset <= tiffSize &&
        length <= tiffSize - offset) {
        // The stored offset counts from the TIFF header; adding the 6-byte Exif header makes it
        // count from the payload start.
        facts.thumbOffset = qint64(offset) + qint64(sizeof kExifHeader);
        facts.thumbLength = length;
    }
    return facts;
}

JpegHead readJpegHead(const QByteArray& head) {
    JpegHead out;
    const auto* p = reinterpret_cast<const unsigned char*>(head.constData());
    const std::size_t size = std::size_t(head.size());
    if (size < 4 || p[0] != 0xFF || p[1] != 0xD8)
        return out;
    bool exifSeen = false;
    std::size_t pos = 2;
    while (pos < size) {
        if (p[pos] != 0xFF)
            return out; // not at a marker: malformed
        while (pos < size && p[pos] == 0xFF)
            ++pos; // fill bytes
        if (pos >= size)
            return out;
        const unsigned marker = p[pos++];
        if (marker == 0xD9 || marker == 0xDA)
            return out; // EOI / SOS before any SOF
        // Marker 0x01 and markers D0 to D8 carry no length field, so the loop goes straight on to
        // the next marker.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue; // no length
        if (size - pos < 2)
            return out;
        // The big-endian length counts its own 2 bytes, so a value below 2 is malformed, and the
        // segment must fit in what remains of head.
        const std::size_t length = std::size_t(p[pos]) << 8 | p[pos + 1];
        if (length < 2 || length > size - pos)
            return out;
        const unsigned char* body = p + pos + 2;
        const std::size_t bodySize = length - 2;
        if (isSof(marker)) {
            if (bodySize < 5)
                return out;
            // An SOF body holds one precision byte, then a 16-bit height and a 16-bit width, both
            // big-endian.
            const int height = body[1] << 8 | body[2];
            const int width = body[3] << 8 | body[4];
            out.storedSize = QSize(width, height);
            out.complete = width > 0 && height > 0;
            return out;
        }
        if (marker == 0xE1 && !exifSeen && bodySize >= sizeof kExifHeader &&
            std::memcmp(body, kExifHeader, sizeof kExifHeader) == 0) {
            exifSeen = true; // the first Exif segment decides, as in the decoder
            const ExifFacts facts = parseExifPayload(body, bodySize);
            if (facts.orientation != 0)
                out.orientation = facts.orientation;
            // thumbOffset counts from body, and parseExifPayload checked that offset plus length
            // stays within bodySize, so the copy stays inside head.
            if (facts.thumbOffset >= 0)
                out.thumbnail = QByteArray(reinterpret_cast<const char*>(body + facts.thumbOffset),
                                           qsizetype(facts.thumbLength));
        }
        // pos still points at the 2 length bytes, which length includes, so this lands on the next
        // marker.
        pos += length;
    }
    return out;
}

} // namespace zv::imaging
