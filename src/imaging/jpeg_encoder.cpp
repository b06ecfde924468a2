/*
 * Encodes a QImage into JPEG bytes in memory with libjpeg, and can write them to a file.
 * encodeJpeg brings the image to RGB32 and builds any Exif payload. It packs what phaseEncode
 * needs into a plain EncodeParams and runs phaseEncode on a Compressor it owns. A libjpeg error
 * jumps back into phaseEncode's setjmp and becomes a non-zero return. Either way, the Compressor's
 * destructor then releases libjpeg state and the output buffer, so on success the bytes are copied
 * out first. writeJpegFile wraps encodeJpeg and hands the bytes to io::replaceFile.
 */
#include "imaging/jpeg_encoder.h"

#include "imaging/exif.h"
#include "imaging/orientation.h"
#include "platform/safe_write.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

// Same scheme as the decoder: the Compressor owns all libjpeg state (RAII), and the only
// setjmp lives in phaseEncode(), whose frame holds trivially destructible locals only.

namespace zv::imaging {

namespace {

// pub must stay the first member, because errorExit casts the jpeg_error_mgr pointer that libjpeg
// hands back into the whole ErrorManager to reach jump and message.
struct ErrorManager {
    jpeg_error_mgr pub; // first member
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};
// longjmp skips destructors, so the error manager must have none that matter, and must keep a
// layout where the cast from pub is valid.
static_assert(std::is_trivially_destructible_v<ErrorManager>);
static_assert(std::is_standard_layout_v<ErrorManager>);

// Replaces libjpeg's default handler, which would print and exit. The text is formatted into
// message for encodeJpeg to report, then control returns to the setjmp in phaseEncode with value
// 1.
void errorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void emitMessage(j_common_ptr, int) {} // the encoder has no warnings worth counting
// Keeps libjpeg from printing anything to stderr.
void outputMessage(j_common_ptr) {}

// Owns every libjpeg resource of one encode, so all of it is released when encodeJpeg returns,
// whether phaseEncode finished or jumped out.
struct Compressor {
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    // Tells the destructor whether jpeg_destroy_compress may be called on cinfo.
    bool created = false;
    unsigned char* buffer = nullptr; // malloc'ed by jpeg_mem_dest
    // Byte count that jpeg_mem_dest reports back once compression has finished; encodeJpeg copies
    // exactly this many bytes.
    unsigned long size = 0;

    // The handlers are installed before any libjpeg call, so even jpeg_create_compress reports
    // failures through errorExit.
    Compressor() {
        cinfo.err = jpeg_std_error(&err.pub);
        err.pub.error_exit = errorExit;
        err.pub.emit_message = emitMessage;
        err.pub.output_message = outputMessage;
    }
    ~Compressor() {
        if (created)
            jpeg_destroy_compress(&cinfo);
        std::free(buffer);
    }
    // A copy would free buffer and destroy cinfo a second time.
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;
};

struct EncodeParams { // trivial copy of what phaseEncode needs
    const unsigned char* bits;
    qsizetype bytesPerLine;
    int width;
    int height;
    int quality;
    bool progressive;
    bool grayscale;
    CmykStorage cmyk;
    // Null when no Exif segment is wanted; otherwise exifSize bytes are written as the APP1
    // payload.
    const unsigned char* exif;
    unsigned exifSize;
};

// RGB32 pixel -> Adobe-inverted CMYK (255 = no ink), so that r = C' * K' / 255.
inline void rgbToInvertedCmyk(quint32 px, unsigned char* out) {
    const unsigned r = (px >> 16) & 0xff;
    const unsigned g = (px >> 8) & 0xff;
    const unsigned b = px & 0xff;
    const unsigned maxc = std::max({r, g, b});
    // Pure black gets no colour ink and full black. Without this branch the divisions below would
    // divide by zero.
    if (maxc == 0) {
        out[0] = out[1] = out[2] = 255;
        out[3] = 0;
        return;
    }
    // ink c = (maxc - r) * 255 / maxc; inverted: 255 - c = r * 255 / maxc
    out[0] = (unsigned char)((r * 255 + maxc / 2) / maxc);
    out[1] = (unsigned char)((g * 255 + maxc / 2) / maxc);
    out[2] = (unsigned char)((b * 255 + maxc / 2) / maxc);
    out[3] = (unsigned char)maxc; // inverted black: 255 - k
}

// Returns 0 on success and 1 when libjpeg raised an error. Every libjpeg call of the encode
// happens below the setjmp, so errorExit can always land here.
int phaseEncode(Compressor* c, const EncodeParams* p) {
    if (setjmp(c->err.jump) != 0)
        return 1;
    jpeg_compress_struct* cinfo = &c->cinfo;
    c->created = true; // jpeg_create_compress clears the struct before anything can fail
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, &c->buffer, &c->size);
    cinfo->image_width = JDIMENSION(p->width);
    cinfo->image_height = JDIMENSION(p->height);
    // Grayscale takes precedence over any cmyk setting.
    const bool cmyk = !p->grayscale && p->cmyk != CmykStorage::None;
    // RGB32 rows are fed as they are, four bytes per pixel, and the CMYK row built below also has
    // four components, so both paths use 4.
    cinfo->input_components = 4;
    if (cmyk) {
        cinfo->in_color_space = JCS_CMYK;
    } else {
        // An RGB32 pixel is the 32-bit value 0xffRRGGBB. It lies in memory as B,G,R,X on
        // little-endian machines and as X,R,G,B on big-endian ones.
        cinfo->in_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    }
    // jpeg_set_defaults derives the JPEG colour space from in_color_space, so the colour-space
    // overrides below must come after it.
    jpeg_set_defaults(cinfo);
    // TRUE limits the quantisation tables to baseline-compatible 8-bit values.
    jpeg_set_quality(cinfo, p->quality, TRUE);
    if (p->grayscale) {
        jpeg_set_colorspace(cinfo, JCS_GRAYSCALE);
    } else if (cmyk) {
        jpeg_set_colorspace(cinfo, p->cmyk == CmykStorage::Ycck ? JCS_YCCK : JCS_CMYK);
    }
    // Without the JFIF APP0 segment, the Exif APP1 written after jpeg_start_compress follows SOI
    // directly.
    if (p->exif != nullptr)
        cinfo->write_JFIF_header = FALSE;
    if (p->progressive)
        jpeg_simple_progression(cinfo);
    jpeg_start_compress(cinfo, TRUE);
    // Markers can only be written between jpeg_start_compress and the first scanline.
    if (p->exif != nullptr)
        jpeg_write_marker(cinfo, JPEG_APP0 + 1, p->exif, p->exifSize);

    // One reusable row from libjpeg's image pool, released by libjpeg itself; only the CMYK path
    // needs a converted row.
    JSAMPARRAY cmykRow = nullptr;
    if (cmyk) {
        cmykRow = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                              JDIMENSION(p->width) * 4, 1);
    }
    while (cinfo->next_scanline < cinfo->image_height) {
        // Rows are stepped by bytesPerLine rather than width*4, since QImage rows may be padded.
        const unsigned char* line = p->bits + qsizetype(cinfo->next_scanline) * p->bytesPerLine;
        JSAMPROW row;
        if (cmyk) {
            const auto* px = reinterpret_cast<const quint32*>(line);
            for (int x = 0; x < p->width; ++x)
                rgbToInvertedCmyk(px[x], cmykRow[0] + 4 * x);
            row = cmykRow[0];
        } else {
            row = const_cast<unsigned char*>(line); // libjpeg does not write to it
        }
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    // Flushes the remaining data and EOI into buffer and sets size.
    jpeg_finish_compress(cinfo);
    return 0;
}

} // namespace

// Returns the JPEG bytes, or an empty array with error set. writeJpegFile relies on empty meaning
// failure.
QByteArray encodeJpeg(const QImage& image, const EncodeOptions& options, QString* error) {
    auto failWith = [&](const QString& message) {
        if (error != nullptr)
            *error = message;
        return QByteArray();
    };
    if (image.isNull())
        return failWith(QStringLiteral("Cannot encode a null image"));
    // 0 means no orientation tag and passes; any other value must be 1..8.
    if (options.orientation != 0 && !isValidOrientation(options.orientation))
        return failWith(QStringLiteral("Invalid EXIF orientation %1").arg(options.orientation));

    // Other formats, including ARGB ones whose alpha is dropped, are converted once here. rgb must
    // outlive phaseEncode because p.bits points into it.
    const QImage rgb = image.format() == QImage::Format_RGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        return failWith(QStringLiteral("Out of memory"));
    QByteArray exif;
    // A thumbnail or date needs the fuller Exif builder, which also takes the orientation (0 for
    // none). Otherwise a non-zero orientation alone gets the minimal segment, and with neither,
    // exif stays empty.
    if (!options.exifThumbnail.isEmpty() || !options.exifDateTime.isEmpty())
        exif = makeExifPayload(options.orientation, options.exifThumbnail, options.exifBigEndian,
                               options.exifDateTime);
    else if (options.orientation != 0)
        exif = makeExifOrientationPayload(options.orientation, options.exifBigEndian);

    EncodeParams p{};
    p.bits = rgb.constBits();
    p.bytesPerLine = rgb.bytesPerLine();
    p.width = rgb.width();
    p.height = rgb.height();
    // Out-of-range qualities are clamped, e.g. 0 becomes 1 and 150 becomes 100.
    p.quality = std::clamp(options.quality, 1, 100);
    p.progressive = options.progressive;
    p.grayscale = options.grayscale;
    p.cmyk = options.cmyk;
    p.exif = exif.isEmpty() ? nullptr : reinterpret_cast<const unsigned char*>(exif.constData());
    p.exifSize = unsigned(exif.size());

    Compressor c;
    if (phaseEncode(&c, &p) != 0)
        return failWith(QString::fromLocal8Bit(c.err.message));
    // The bytes are copied because c's destructor frees buffer when this function returns.
    return QByteArray(reinterpret_cast<const char*>(c.buffer), qsizetype(c.size));
}

bool writeJpegFile(const QString& hostPath, const QImage& image, const EncodeOptions& options,
                   QString* error) {
    QString message;
    const QByteArray bytes = encodeJpeg(image, options, &message);
    if (bytes.isEmpty()) {
        if (error != nullptr)
            *error = message;
        return false;
    }
    // A non-zero return is treated as an errno value and turned into text with strerror.
    if (const int rc = io::replaceFile(hostPath, bytes)) {
        if (error != nullptr)
            *error = QStringLiteral("Cannot write %1: %2")
                         .arg(hostPath, QString::fromLocal8Bit(std::strerror(rc)));
        return false;
    }
    return true;
}

} // namespace zv::imaging
