// The picture path: header and EXIF orientation, the 1/8 decode and the thumbnail. Any
// input gives a picture or an error, within the decoder's bounds.

#include "fuzz_check.h"
#include "imaging/jpeg_decoder.h"
#include "imaging/thumbnail.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto header = zv::imaging::readJpegHeader(bytes);
    if (header)
        FUZZ_CHECK(header->orientation >= 1 && header->orientation <= 8);

    zv::imaging::DecodeOptions options;
    options.scaleDenom = 8;
    const zv::imaging::DecodeResult r = zv::imaging::decodeJpeg(bytes, options);
    FUZZ_CHECK(r.ok || !r.error.isEmpty());
    if (r.ok) {
        FUZZ_CHECK(!r.image.isNull());
        FUZZ_CHECK(qint64(r.fullWidth) * r.fullHeight <= zv::imaging::kMaxSourcePixels);
    }

    const zv::imaging::Thumbnail t = zv::imaging::makeThumbnail(bytes, 70);
    if (t.ok)
        FUZZ_CHECK(t.image.width() <= 70 && t.image.height() <= 70);
    return 0;
}
