/*
 * Times two Exif parsers on the same in-memory data and checks that they agree. runExif reads the
 * head of each JPEG below the directory and cuts out its first APP1 Exif payload. It then runs
 * withOwnWalker and withLibexif over all payloads for kRounds rounds each, adding orientation plus
 * thumbnail length into one checksum per parser, and also times makeExifThumbnail on the raw
 * heads. The exit code is 0 only when both checksums match.
 */
#include "exif_mode.h"

#include "imaging/exif.h"
#include "imaging/thumbnail.h"
#include "measure.h"

#include <QFile>

#include <cstring>
#include <iostream>
#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>
#include <vector>

namespace zv::bench {

namespace {

constexpr int kRounds = 20;

// The first APP1 Exif payload of a JPEG head, or an empty view.
QByteArray exifPayload(const QByteArray& head) {
    const auto* p = reinterpret_cast<const unsigned char*>(head.constData());
    const qsizetype size = head.size();
    // Scanning starts after the two SOI bytes. Each segment length counts its own two bytes but
    // not the marker, so the next marker lies at pos + 2 + length.
    qsizetype pos = 2;
    while (pos + 4 <= size && p[pos] == 0xFF) {
        const unsigned marker = p[pos + 1];
        const qsizetype length = p[pos + 2] << 8 | p[pos + 3];
        // The walk stops at start of scan, at a length too small to hold itself, or at a segment
        // running past the bytes read, since the head may be cut short.
        if (marker == 0xDA || length < 2 || pos + 2 + length > size)
            break;
        // The payload starts at the "Exif" signature and is length - 2 bytes long, e.g. 998 bytes
        // for a segment length of 1000.
        if (marker == 0xE1 && length >= 8 && std::memcmp(p + pos + 4, "Exif\0\0", 6) == 0)
            return head.mid(pos + 4, length - 2);
        pos += 2 + length;
    }
    return {};
}

struct Facts {
    int orientation = 0;
    QByteArray thumbnail;
};

Facts withOwnWalker(const QByteArray& payload) {
    const auto* p = reinterpret_cast<const unsigned char*>(payload.constData());
    const imaging::ExifFacts f = imaging::parseExifPayload(p, std::size_t(payload.size()));
    Facts out;
    out.orientation = f.orientation;
    // A negative offset means no thumbnail. Otherwise the bytes are cut from the payload, so the
    // offsets count from the payload start.
    if (f.thumbOffset >= 0)
        out.thumbnail = payload.mid(f.thumbOffset, f.thumbLength);
    return out;
}

Facts withLibexif(const QByteArray& payload) {
    Facts out;
    ExifData* data = exif_data_new();
    if (data == nullptr)
        return out;
    // The cheapest settings: no fixing up of the block to the standard.
    exif_data_unset_option(data, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data, reinterpret_cast<const unsigned char*>(payload.constData()),
                        unsigned(payload.size()));
    // Orientation is taken only from IFD0 and decoded in the block's own byte order. A missing tag
    // leaves 0.
    if (ExifEntry* e = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION))
        out.orientation = exif_get_short(e->data, exif_data_get_byte_order(data));
    // The thumbnail bytes are copied out of data before exif_data_unref releases it.
    if (data->data != nullptr && data->size > 0)
        out.thumbnail = QByteArray(reinterpret_cast<const char*>(data->data), data->size);
    exif_data_unref(data);
    return out;
}

template <typename Parse>
double microsecondsPerPicture(const std::vector<QByteArray>& payloads, Parse parse,
                              qint64* checksum) {
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < kRounds; ++round)
        for (const QByteArray& payload : payloads) {
            const Facts f = parse(payload);
            *checksum += f.orientation + f.thumbnail.size();
        }
    // Microseconds per picture per round are total nanoseconds / 1000 / rounds / pictures. The
    // checksum keeps each result in use and lets the parsers be compared.
    return clock.nsecsElapsed() / 1e3 / double(kRounds) / double(payloads.size());
}

} // namespace

int runExif(const QString& dir) {
    const QStringList paths = collectJpegs(dir);
    std::vector<QByteArray> heads;
    std::vector<QByteArray> payloads;
    for (const QString& path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Only the first kJpegHeadBytes are read, so an Exif segment running past them makes
        // exifPayload stop and the picture has no payload.
        heads.push_back(file.read(imaging::kJpegHeadBytes));
        const QByteArray payload = exifPayload(heads.back());
        if (!payload.isEmpty())
            payloads.push_back(payload);
    }
    if (payloads.empty()) {
        std::cerr << "no JPEG with an Exif block below " << qPrintable(dir) << std::endl;
        return 1;
    }
    qint64 own = 0;
    qint64 lib = 0;
    const double ownUs = microsecondsPerPicture(payloads, withOwnWalker, &own);
    const double libUs = microsecondsPerPicture(payloads, withLibexif, &lib);

    QElapsedTimer clock;
    clock.start();
    int taken = 0;
    for (const QByteArray& head : heads)
        taken += imaging::makeExifThumbnail(head, 70).has_value() ? 1 : 0;
    const double thumbUs = clock.nsecsElapsed() / 1e3 / double(heads.size());

    std::cout << "exif pictures=" << heads.size() << " with_exif=" << payloads.size()
              << " own_walker_us=" << ownUs << " libexif_us=" << libUs
              << " agree=" << (own == lib ? "yes" : "no") << " thumbnail_from_exif_us=" << thumbUs
              << " taken=" << taken << std::endl;
    return own == lib ? 0 : 1;
}

} // namespace zv::bench
