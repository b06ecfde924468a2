#pragma once

// JPEG encoding on libjpeg-turbo, for making pictures (tests, the demo archive, the
// benchmark). Widget-free, thread-safe and reentrant. libjpeg errors come back as an
// empty result / false with libjpeg's message, never as an abort.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace zv::imaging {

enum class CmykStorage {
    None, // RGB pictures are stored as YCbCr (or grayscale)
    Cmyk, // 4-component CMYK with an Adobe APP14 marker, inverted as Photoshop writes it
    Ycck  // the same CMYK, stored with the Adobe YCCK transform
};

struct EncodeOptions {
    int quality = 90; // 1..100, clamped
    bool progressive = false;
    bool grayscale = false; // one-component JPEG (luminance of the picture)
    // 0: no Exif segment. 1..8: writes a minimal APP1 "Exif" segment (IFD0 holding only
    // tag 0x0112) with this orientation, right after SOI (no JFIF APP0 then).
    int orientation = 0;
    bool exifBigEndian = true; // byte order of that Exif segment ("MM" or "II")
    // When not empty, the Exif segment also carries this JPEG as its thumbnail (IFD1), as
    // cameras write it; with orientation 0 it then has no orientation tag.
    QByteArray exifThumbnail;
    // When not empty ("2003:09:20 14:05:00"), the Exif segment also records it as the time
    // the picture was taken (DateTimeOriginal).
    QByteArray exifDateTime;
    // Colour model of the stored data; ignored when grayscale is set. The picture is
    // converted from RGB to CMYK with full black generation.
    CmykStorage cmyk = CmykStorage::None;
};

// The JPEG bytes of `image` (any format; alpha is dropped). Empty on failure, with the
// reason in `error` when it is not null.
QByteArray encodeJpeg(const QImage& image, const EncodeOptions& options = {},
                      QString* error = nullptr);

// Encodes and writes to `hostPath` atomically: the bytes go to a temporary file in the
// same directory, which replaces the target only when everything was written and synced.
// On failure the target is left as it was, no temporary file remains, and `error` (when
// not null) tells why.
bool writeJpegFile(const QString& hostPath, const QImage& image, const EncodeOptions& options,
                   QString* error = nullptr);

} // namespace zv::imaging
