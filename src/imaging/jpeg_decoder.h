#pragma once

// JPEG decoding on libjpeg-turbo. Widget-free, thread-safe and reentrant: every call owns
// its own libjpeg state and touches no global state, so it may run on a QThreadPool.
//
// Errors are results, never exceptions, aborts or messages on stderr: libjpeg's fatal
// errors come back as ok=false with libjpeg's message text; its warnings (corrupt data,
// premature end of file, ...) are counted into hadWarnings.
//
// Truncated files (the policy, tested in tests/imaging):
//  * cut anywhere before the scan data begins, i.e. inside the markers up to and including
//    the first SOS segment: ok=false, with libjpeg's message (usually "Premature end of
//    JPEG file"); readJpegHeader() fails the same way.
//  * cut after the first SOS segment (inside the entropy-coded data, or between the scans
//    of a progressive file): libjpeg pads the missing data, and the result is ok=true with
//    hadWarnings=true and the full-size picture (the missing part grey, or the
//    lower-quality earlier scans of a progressive file). Should libjpeg still find the
//    rest unusable, the result is ok=false like any other error.
//
// Output is always QImage::Format_RGB32: grayscale, YCbCr, RGB, CMYK and YCCK JPEGs all
// come out as RGB. CMYK/YCCK files with an Adobe APP14 marker are taken as inverted
// (Photoshop's convention), those without as plain CMYK. Baseline and progressive files
// are both supported.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

namespace zv::imaging {

// What the header of a JPEG says. width/height are the stored (SOF) dimensions, before the
// orientation is applied; uprightSize() turns them. orientation is the EXIF tag 0x0112 of
// IFD0, 1..8, 1 when there is none or it is malformed.
struct JpegHeader {
    int width = 0;
    int height = 0;
    int orientation = 1;

    QSize storedSize() const { return {width, height}; }
    QSize uprightSize() const;
};

// Reads only the markers (up to the first SOS), not the scan data. On failure returns
// std::nullopt and, when `error` is not null, sets it to the reason.
std::optional<JpegHeader> readJpegHeader(const QByteArray& data, QString* error = nullptr);
std::optional<JpegHeader> readJpegHeader(const QString& hostPath, QString* error = nullptr);

struct DecodeOptions {
    // Scale 1/scaleDenom: 1, 2, 4 or 8. Larger values are treated as 8, values < 1 as 1,
    // values in between are rounded down to a power of two (3 -> 2, 5..7 -> 4). The
    // result has ceil(width / scaleDenom) x ceil(height / scaleDenom) pixels (libjpeg's
    // DCT scaling, exact for all sizes).
    int scaleDenom = 1;
    // Optional. Called on the decoding thread with 0..100, strictly increasing; the last
    // call is 100 on success only. Exceptions thrown by it are swallowed.
    std::function<void(int percent)> progress;
    // Optional. Polled before decoding, in libjpeg's progress monitor (every scanline or
    // iMCU row, also while a progressive file is read in) and between batches of at most
    // 16 output rows; once true the decode stops there and returns cancelled=true,
    // ok=false, error "Cancelled", no image.
    const std::atomic_bool* cancel = nullptr;
    // Turn the picture upright according to the EXIF orientation.
    bool applyOrientation = true;
};

struct DecodeResult {
    bool ok = false;
    bool cancelled = false;
    QString error;            // libjpeg's message (or ours) when !ok; "Cancelled" when cancelled
    bool hadWarnings = false; // libjpeg emitted warnings (corrupt or truncated data)
    QString firstWarning;     // libjpeg's text of the first warning, when hadWarnings
    QImage image;             // Format_RGB32, at the scale; upright when applyOrientation
    int fullWidth = 0;        // the full-size picture, in the same orientation as `image`:
    int fullHeight = 0;       // upright unless applyOrientation was false
    int orientation = 1;      // EXIF orientation found in the file, 1..8 (1 when none)
};

// Refuses pictures whose decoded output would exceed this many pixels (1 GiB as RGB32).
inline constexpr qint64 kMaxDecodedPixels = qint64(1) << 28;
// Refuses pictures whose header claims more pixels than this, whatever the scale.
inline constexpr qint64 kMaxSourcePixels = 250'000'000;
// What libjpeg may allocate for one picture besides the output image.
inline constexpr qint64 kMaxDecoderMemory = qint64(1) << 30;

DecodeResult decodeJpeg(const QByteArray& data, const DecodeOptions& options = {});
DecodeResult decodeJpeg(const QString& hostPath, const DecodeOptions& options = {});

// The effective denominator used for a requested one (see DecodeOptions::scaleDenom).
int effectiveScaleDenom(int requested);

} // namespace zv::imaging
