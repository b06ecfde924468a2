/*
 * Checks a PNG's chunk structure against the caller's bounds before anything decodes it, and adds
 * Latin-1 tEXt chunks to a PNG that passes. walkPng steps from the signature chunk by chunk,
 * requiring IHDR first and IEND to close, and hands each text chunk to textChunk. textChunk splits
 * off the keyword and inflates compressed text through inflateBounded into a buffer no larger than
 * the limit. withTextChunks runs the walk first, so IHDR is known to be first and its insertion
 * offset holds.
 */
#include "imaging/png_walk.h"

#include <QList>
#include <QPair>
#include <zlib.h>

namespace zv::imaging {

namespace {

const QByteArray kSignature("\x89PNG\r\n\x1a\n", 8);

// Reads a big-endian 32-bit value; the caller must keep at + 4 within the array.
quint32 be32(const QByteArray& b, qint64 at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// Appends v most significant byte first, the byte order PNG uses for lengths and CRCs.
void put32(QByteArray& out, quint32 v) {
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// Inflates a zlib stream into at most `limit` bytes; nothing when it is damaged or longer.
std::optional<QByteArray> inflateBounded(const QByteArray& in, qint64 limit) {
    // The buffer is one byte larger than the limit, so a stream longer than allowed fills it and
    // produced then exceeds limit.
    QByteArray out(int(limit) + 1, Qt::Uninitialized);
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    z.avail_in = uInt(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    // A single call with Z_FINISH; anything but Z_STREAM_END means damaged or truncated input or a
    // full buffer.
    const int rc = inflate(&z, Z_FINISH);
    const qint64 produced = qint64(z.total_out);
    inflateEnd(&z);
    if (rc != Z_STREAM_END || produced > limit)
        return std::nullopt;
    out.truncate(int(produced));
    return out;
}

// A keyword: 1 to 79 Latin-1 characters before a NUL.
std::optional<QString> keyword(const QByteArray& data, int* end) {
    *end = data.indexOf('\0');
    // indexOf gives -1 when there is no NUL and 0 for an empty key, and both are rejected.
    if (*end < 1 || *end > 79)
        return std::nullopt;
    return QString::fromLatin1(data.left(*end));
}

// The key and value of a text chunk; nothing when it is malformed or too large.
std::optional<QPair<QString, QString>> textChunk(const QByteArray& type, const QByteArray& data,
                                                 const PngLimits& limits) {
    int end = 0;
    const auto key = keyword(data, &end);
    if (!key)
        return std::nullopt;
    QByteArray rest = data.mid(end + 1);
    if (type == "tEXt")
        return QPair<QString, QString>(*key, QString::fromLatin1(rest));
    if (type == "zTXt") {
        // The byte after a zTXt keyword's NUL is the compression method, and only method 0 is
        // accepted.
        if (rest.isEmpty() || rest[0] != '\0')
            return std::nullopt;
        const auto text = inflateBounded(rest.mid(1), limits.maxTextBytes);
        if (!text)
            return std::nullopt;
        return QPair<QString, QString>(*key, QString::fromLatin1(*text));
    }
    // iTXt: compression flag, method, language tag NUL, translated keyword NUL, UTF-8 text.
    if (rest.size() < 2)
        return std::nullopt;
    // Any flag other than 1 is read as uncompressed text.
    const bool compressed = rest[0] == '\1';
    rest = rest.mid(2);
    const int lang = rest.indexOf('\0');
    const int translated = lang < 0 ? -1 : rest.indexOf('\0', lang + 1);
    if (translated < 0)
        return std::nullopt;
    rest = rest.mid(translated + 1);
    if (compressed) {
        const auto text = inflateBounded(rest, limits.maxTextBytes);
        if (!text)
            return std::nullopt;
        rest = *text;
    }
    return QPair<QString, QString>(*key, QString::fromUtf8(rest));
}

} // namespace

std::optional<PngFacts> walkPng(const QByteArray& bytes, const PngLimits& limits) {
    if (!bytes.startsWith(kSignature))
        return std::nullopt;
    PngFacts facts;
    qint64 at = kSignature.size();
    bool header = false;
    int textChunks = 0;
    // Each chunk is 4 length bytes, 4 type bytes, the data and 4 CRC bytes, so it takes 12 bytes
    // beyond its length; IHDR at offset 8 with length 13 ends at 33.
    while (at + 12 <= bytes.size()) {
        const quint32 length = be32(bytes, at);
        const QByteArray type = bytes.mid(at + 4, 4);
        // The length is checked against what is there before anything is taken from it.
        if (length > quint32(bytes.size() - at - 12))
            return std::nullopt;
        const QByteArray data = bytes.mid(at + 8, qsizetype(length));
        at += 12 + qint64(length);
        // Only the first chunk reaches this block; IHDR's 13 bytes begin with width and height.
        if (!header) {
            if (type != "IHDR" || length != 13)
                return std::nullopt;
            const quint32 w = be32(data, 0);
            const quint32 h = be32(data, 4);
            if (w < 1 || h < 1 || w > quint32(limits.maxSide) || h > quint32(limits.maxSide))
                return std::nullopt;
            facts.width = int(w);
            facts.height = int(h);
            header = true;
            continue;
        }
        if (type == "IEND")
            return facts;
        if (type == "tEXt" || type == "zTXt" || type == "iTXt") {
            // A raw chunk over twice the text limit is refused before it is inflated or converted.
            if (++textChunks > limits.maxTextChunks || qint64(length) > limits.maxTextBytes * 2)
                return std::nullopt;
            const auto kv = textChunk(type, data, limits);
            if (!kv || kv->second.size() > limits.maxTextBytes)
                return std::nullopt;
            // On duplicate keys the first value is kept.
            if (!facts.text.contains(kv->first))
                facts.text.insert(kv->first, kv->second);
        }
    }
    return std::nullopt; // no IEND: cut short
}

std::optional<QByteArray> withTextChunks(const QByteArray& png,
                                         const QList<QPair<QString, QString>>& entries) {
    // The walk uses wide bounds here: it only has to establish that IHDR comes first and every
    // chunk fits.
    if (!walkPng(png, {1 << 16, 1 << 16, 1 << 10}))
        return std::nullopt;
    QByteArray chunks;
    for (const auto& [key, value] : entries) {
        const QByteArray k = key.toLatin1();
        const QByteArray v = value.toLatin1();
        // Converting back from Latin-1 catches characters outside it; the key must be 1 to 79
        // bytes, as the walk's keyword requires, and a NUL in the value would end it early.
        if (QString::fromLatin1(k) != key || QString::fromLatin1(v) != value || k.isEmpty() ||
            k.size() > 79 || v.contains('\0'))
            return std::nullopt;
        QByteArray chunk = QByteArrayLiteral("tEXt") + k + '\0' + v;
        // The length leaves out the 4 type bytes, while the CRC covers type and data; key "A" with
        // value "bc" gives length 4 and 16 appended bytes.
        put32(chunks, quint32(chunk.size() - 4));
        chunks += chunk;
        put32(chunks, quint32(crc32(0, reinterpret_cast<const Bytef*>(chunk.constData()),
                                    uInt(chunk.size()))));
    }
    // Right after IHDR (8 signature + 25 chunk bytes), before any image data.
    QByteArray out = png;
    out.insert(8 + 25, chunks);
    return out;
}

} // namespace zv::imaging
