#include "imaging/jpeg_decoder.h"

#include "imaging/orientation.h"
#include "platform/regular_file.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <type_traits>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

// How errors are kept away from C++ objects:
//  * All libjpeg state lives in a Decompressor (RAII: its destructor calls
//    jpeg_destroy_decompress and closes the file) owned by an ordinary C++ frame.
//  * Every call into libjpeg that may fail happens in one of the phase functions below.
//    Each one calls setjmp itself and holds only trivially destructible locals (ints and
//    pointers), so the longjmp from errorExit() or the progress monitor skips nothing but
//    C frames of libjpeg and the trivial frame of the phase function.
//  * Between the phases, ordinary C++ code (QImage allocation, EXIF parsing) runs with
//    no setjmp pending and calls nothing in libjpeg that could fail.

namespace zv::imaging {

namespace {

enum PhaseResult : int {
    kPhaseOk = 0,
    kPhaseError = 1,     // libjpeg's error_exit; message in ErrorManager::message
    kPhaseCancelled = 2, // the cancel flag was seen
    kPhaseTruncatedHeader = 3,
    kPhaseNoImage = 4,
};

struct ErrorManager {
    jpeg_error_mgr pub; // first member: libjpeg only knows this part
    std::jmp_buf jump;
    int eofWarnings; // JWRN_JPEG_EOF: the source ran out of data and padded it
    char message[JMSG_LENGTH_MAX];
    char firstWarning[JMSG_LENGTH_MAX];
    char eofMessage[JMSG_LENGTH_MAX]; // libjpeg's text of the first JWRN_JPEG_EOF
};
static_assert(std::is_trivially_destructible_v<ErrorManager>);
static_assert(std::is_standard_layout_v<ErrorManager>);

struct ProgressManager {
    jpeg_progress_mgr pub; // first member
    ErrorManager* err;
    const std::function<void(int)>* callback; // may be null or empty
    const std::atomic_bool* cancel;           // may be null
    int lastPercent;
};
static_assert(std::is_trivially_destructible_v<ProgressManager>);
static_assert(std::is_standard_layout_v<ProgressManager>);

void errorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, kPhaseError);
}

void emitMessage(j_common_ptr cinfo, int msgLevel) {
    if (msgLevel >= 0)
        return; // trace messages: ignored
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (err->pub.num_warnings == 0)
        (*cinfo->err->format_message)(cinfo, err->firstWarning);
    ++err->pub.num_warnings;
    if (err->pub.msg_code == JWRN_JPEG_EOF && err->eofWarnings++ == 0)
        (*cinfo->err->format_message)(cinfo, err->eofMessage);
}

void outputMessage(j_common_ptr) {} // never print to stderr

bool cancelRequested(const std::atomic_bool* cancel) {
    return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

// Not inlined into the monitor so that the std::function call and its exception handling
// live in their own frame, which has always returned before any longjmp.
[[gnu::noinline]] void reportProgress(const std::function<void(int)>* callback,
                                      int percent) noexcept {
    if (callback == nullptr || !*callback)
        return;
    try {
        (*callback)(percent);
    } catch (...) {
        // A progress observer must not break the decode.
    }
}

void progressMonitor(j_common_ptr cinfo) {
    auto* pm = reinterpret_cast<ProgressManager*>(cinfo->progress);
    const jpeg_progress_mgr& p = pm->pub;
    const int passes = std::max(1, p.total_passes);
    double fraction = 0.0;
    if (p.pass_limit > 0)
        fraction = std::clamp(double(p.pass_counter) / double(p.pass_limit), 0.0, 1.0);
    int percent = int(100.0 * (double(p.completed_passes) + fraction) / double(passes));
    percent = std::clamp(percent, 0, 99); // 100 only once everything succeeded
    if (percent > pm->lastPercent) {
        pm->lastPercent = percent;
        reportProgress(pm->callback, percent);
    }
    if (cancelRequested(pm->cancel))
        std::longjmp(pm->err->jump, kPhaseCancelled);
}

struct Decompressor {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    ProgressManager progress{};
    bool created = false;
    std::FILE* file = nullptr;

    Decompressor() {
        cinfo.err = jpeg_std_error(&err.pub);
        err.pub.error_exit = errorExit;
        err.pub.emit_message = emitMessage;
        err.pub.output_message = outputMessage;
    }
    ~Decompressor() {
        if (created)
            jpeg_destroy_decompress(&cinfo);
        if (file != nullptr)
            std::fclose(file);
    }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
};

// ---- setjmp phases: trivially destructible locals only -------------------------------

int phaseReadHeader(Decompressor* d, const unsigned char* data, unsigned long size) {
    if (setjmp(d->err.jump) != 0)
        return kPhaseError;
    d->created = true; // jpeg_create_decompress clears the struct before anything can fail
    jpeg_create_decompress(&d->cinfo);
    // Bounds the whole-image buffers (a progressive file keeps every coefficient of the full
    // picture, whatever the output scale); past it libjpeg fails instead of allocating.
    d->cinfo.mem->max_memory_to_use = long(kMaxDecoderMemory);
    if (d->file != nullptr) {
        jpeg_stdio_src(&d->cinfo, d->file);
    } else {
        jpeg_mem_src(&d->cinfo, data, size);
    }
    jpeg_save_markers(&d->cinfo, JPEG_APP0 + 1, 0xFFFF);
    const int rc = jpeg_read_header(&d->cinfo, TRUE);
    if (d->err.eofWarnings > 0)
        return kPhaseTruncatedHeader;
    if (rc != JPEG_HEADER_OK)
        return kPhaseNoImage;
    return kPhaseOk;
}

int phaseSetup(Decompressor* d, int scaleDenom, J_COLOR_SPACE outSpace) {
    if (setjmp(d->err.jump) != 0)
        return kPhaseError;
    d->cinfo.scale_num = 1;
    d->cinfo.scale_denom = unsigned(scaleDenom);
    d->cinfo.out_color_space = outSpace;
    jpeg_calc_output_dimensions(&d->cinfo);
    return kPhaseOk;
}

inline quint32 cmykToRgb32(unsigned c, unsigned m, unsigned y, unsigned k, bool inverted) {
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    // Now 255 means "no ink": r = (255 - cyan ink) * (255 - black ink) / 255.
    const unsigned r = (c * k + 127) / 255;
    const unsigned g = (m * k + 127) / 255;
    const unsigned b = (y * k + 127) / 255;
    return 0xff000000u | (r << 16) | (g << 8) | b;
}

int phaseDecode(Decompressor* d, unsigned char* bits, qsizetype bytesPerLine, bool cmyk) {
    switch (setjmp(d->err.jump)) {
    case 0:
        break;
    case kPhaseCancelled:
        return kPhaseCancelled;
    default:
        return kPhaseError;
    }
    jpeg_decompress_struct* cinfo = &d->cinfo;
    cinfo->progress = &d->progress.pub;
    if (!jpeg_start_decompress(cinfo)) { // cannot happen: the sources never suspend
        std::snprintf(d->err.message, sizeof d->err.message, "Decoder suspended");
        return kPhaseError;
    }
    const JDIMENSION width = cinfo->output_width;
    JSAMPARRAY cmykRows = nullptr;
    constexpr int kMaxRows = 16;
    if (cmyk) {
        cmykRows = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                               width * 4, kMaxRows);
    }
    const bool inverted = cinfo->saw_Adobe_marker;
    while (cinfo->output_scanline < cinfo->output_height) {
        if (cancelRequested(d->progress.cancel))
            return kPhaseCancelled;
        const JDIMENSION first = cinfo->output_scanline;
        const JDIMENSION want = std::min<JDIMENSION>(kMaxRows, cinfo->output_height - first);
        JSAMPROW rows[kMaxRows];
        for (JDIMENSION i = 0; i < want; ++i) {
            rows[i] = cmyk ? cmykRows[i] : bits + qsizetype(first + i) * bytesPerLine;
        }
        const JDIMENSION got = jpeg_read_scanlines(cinfo, rows, want);
        if (cmyk) {
            for (JDIMENSION i = 0; i < got; ++i) {
                const unsigned char* in = cmykRows[i];
                auto* out = reinterpret_cast<quint32*>(bits + qsizetype(first + i) * bytesPerLine);
                for (JDIMENSION x = 0; x < width; ++x, in += 4)
                    out[x] = cmykToRgb32(in[0], in[1], in[2], in[3], inverted);
            }
        }
        if (got == 0) { // cannot happen: the sources never suspend
            std::snprintf(d->err.message, sizeof d->err.message, "Decoder made no progress");
            return kPhaseError;
        }
    }
    jpeg_finish_decompress(cinfo);
    return kPhaseOk;
}

// ---- ordinary C++ -----------------------------------------------------------------------

int orientationFromSavedMarkers(const jpeg_decompress_struct& cinfo) {
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m != nullptr; m = m->next) {
        if (m->marker != JPEG_APP0 + 1 || m->data == nullptr)
            continue;
        if (m->data_length < 6 || std::memcmp(m->data, "Exif\0\0", 6) != 0)
            continue;
        const int o = parseExifOrientationPayload(m->data, m->data_length);
        return o != 0 ? o : 1; // the first Exif segment decides
    }
    return 1;
}

QString libjpegMessage(const Decompressor& d) {
    return QString::fromLocal8Bit(d.err.message);
}

bool openFile(Decompressor& d, const QString& hostPath, QString* error) {
    // Only regular files of a sane size: a FIFO would block, a device never end.
    io::RegularFile f = io::RegularFile::open(hostPath, io::kMaxPictureFileBytes, nullptr, error);
    if (!f.isOpen())
        return false;
    d.file = ::fdopen(f.fd(), "rb");
    if (d.file == nullptr) {
        if (error != nullptr)
            *error = QStringLiteral("Cannot open %1").arg(hostPath);
        return false;
    }
    f.release();
    return true;
}

// Runs the header phase and turns its outcome into a message; true on success.
bool readHeaderInto(Decompressor& d, const QByteArray* data, QString* error) {
    const auto* bytes = data ? reinterpret_cast<const unsigned char*>(data->constData()) : nullptr;
    const unsigned long size = data ? static_cast<unsigned long>(data->size()) : 0;
    const int rc = phaseReadHeader(&d, bytes, size);
    if (rc == kPhaseOk)
        return true;
    if (d.err.eofWarnings > 0) {
        // Cut inside the markers: libjpeg padded the data with a fake EOI and then (usually)
        // failed on it. Its warning tells the real cause.
        *error = QString::fromLocal8Bit(d.err.eofMessage);
        if (rc == kPhaseError)
            *error += QStringLiteral(" (%1)").arg(libjpegMessage(d));
        return false;
    }
    switch (rc) {
    case kPhaseError:
        *error = libjpegMessage(d);
        return false;
    default:
        *error = QStringLiteral("JPEG datastream contains no image");
        return false;
    }
}

std::optional<JpegHeader> headerImpl(Decompressor& d, const QByteArray* data, QString* error) {
    QString message;
    if (!readHeaderInto(d, data, &message)) {
        if (error != nullptr)
            *error = message;
        return std::nullopt;
    }
    JpegHeader h;
    h.width = int(d.cinfo.image_width);
    h.height = int(d.cinfo.image_height);
    h.orientation = orientationFromSavedMarkers(d.cinfo);
    return h;
}

DecodeResult fail(DecodeResult r, const QString& message) {
    r.ok = false;
    r.error = message;
    r.image = QImage();
    return r;
}

DecodeResult cancelledResult(DecodeResult r) {
    r.cancelled = true;
    return fail(std::move(r), QStringLiteral("Cancelled"));
}

DecodeResult decodeImpl(Decompressor& d, const QByteArray* data, const DecodeOptions& options) {
    DecodeResult r;
    if (cancelRequested(options.cancel))
        return cancelledResult(std::move(r));

    QString message;
    if (!readHeaderInto(d, data, &message))
        return fail(std::move(r), message);
    r.orientation = orientationFromSavedMarkers(d.cinfo);
    // Refused before anything of the picture's size is allocated: 600 bytes of header can
    // claim gigabytes, and a thumbnail of 1/8 still needs the full picture's coefficients.
    const qint64 claimed = qint64(d.cinfo.image_width) * qint64(d.cinfo.image_height);
    if (claimed > kMaxSourcePixels) {
        return fail(std::move(r), QStringLiteral("Picture too large (%1 x %2)")
                                      .arg(d.cinfo.image_width)
                                      .arg(d.cinfo.image_height));
    }
    const int turn = options.applyOrientation ? r.orientation : 1;
    const QSize full =
        orientedSize(QSize(int(d.cinfo.image_width), int(d.cinfo.image_height)), turn);
    r.fullWidth = full.width();
    r.fullHeight = full.height();

    bool cmyk = false;
    J_COLOR_SPACE outSpace;
    switch (d.cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
        outSpace = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        outSpace = JCS_CMYK;
        cmyk = true;
        break;
    default:
        return fail(std::move(r), QStringLiteral("Unsupported JPEG colour space (%1 components)")
                                      .arg(d.cinfo.num_components));
    }

    if (phaseSetup(&d, effectiveScaleDenom(options.scaleDenom), outSpace) != kPhaseOk)
        return fail(std::move(r), libjpegMessage(d));
    const qint64 outW = d.cinfo.output_width;
    const qint64 outH = d.cinfo.output_height;
    if (outW <= 0 || outH <= 0 || outW * outH > kMaxDecodedPixels) {
        return fail(std::move(r),
                    QStringLiteral("Picture too large to decode (%1 x %2)").arg(outW).arg(outH));
    }
    QImage image(int(outW), int(outH), QImage::Format_RGB32);
    if (image.isNull())
        return fail(std::move(r),
                    QStringLiteral("Out of memory for a %1 x %2 picture").arg(outW).arg(outH));

    d.progress.pub.progress_monitor = progressMonitor;
    d.progress.err = &d.err;
    d.progress.callback = &options.progress;
    d.progress.cancel = options.cancel;
    d.progress.lastPercent = 0;
    reportProgress(&options.progress, 0);
    if (cancelRequested(options.cancel))
        return cancelledResult(std::move(r));

    const int rc = phaseDecode(&d, image.bits(), image.bytesPerLine(), cmyk);
    r.hadWarnings = d.err.pub.num_warnings > 0;
    if (r.hadWarnings)
        r.firstWarning = QString::fromLocal8Bit(d.err.firstWarning);
    if (rc == kPhaseCancelled)
        return cancelledResult(std::move(r));
    if (rc != kPhaseOk)
        return fail(std::move(r), libjpegMessage(d));

    r.image = turn != 1 ? applyOrientation(image, turn) : std::move(image);
    if (r.image.isNull())
        return fail(std::move(r), QStringLiteral("Out of memory"));
    r.ok = true;
    reportProgress(&options.progress, 100);
    return r;
}

} // namespace

QSize JpegHeader::uprightSize() const {
    return orientedSize(storedSize(), orientation);
}

int effectiveScaleDenom(int requested) {
    if (requested >= 8)
        return 8;
    if (requested >= 4)
        return 4;
    if (requested >= 2)
        return 2;
    return 1;
}

std::optional<JpegHeader> readJpegHeader(const QByteArray& data, QString* error) {
    Decompressor d;
    return headerImpl(d, &data, error);
}

std::optional<JpegHeader> readJpegHeader(const QString& hostPath, QString* error) {
    Decompressor d;
    if (!openFile(d, hostPath, error))
        return std::nullopt;
    return headerImpl(d, nullptr, error);
}

DecodeResult decodeJpeg(const QByteArray& data, const DecodeOptions& options) {
    Decompressor d;
    return decodeImpl(d, &data, options);
}

DecodeResult decodeJpeg(const QString& hostPath, const DecodeOptions& options) {
    Decompressor d;
    QString error;
    if (!openFile(d, hostPath, &error)) {
        DecodeResult r;
        r.error = error;
        return r;
    }
    return decodeImpl(d, nullptr, options);
}

} // namespace zv::imaging
