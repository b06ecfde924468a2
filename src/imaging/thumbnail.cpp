/*
 * Builds the grid's cell thumbnails from one of three sources: the camera's embedded EXIF
 * thumbnail, a 1/8 JPEG decode, or an upright image from the desktop's thumbnail cache. Each path
 * works out the size the picture's 1/8 decode has (or would have) and hands the image with that
 * size to placed(), which derives the placement with placeInCell and scales to it. As a result,
 * the same picture lands at the same spot and size whichever source served it. The makeThumbnail
 * overloads try the EXIF thumbnail first and fall back to the decode, and each thumbnail-making
 * entry point refuses S <= 8 up front.
 */
#include "imaging/thumbnail.h"

#include "imaging/exif.h"
#include "imaging/jpeg_decoder.h"
#include "imaging/orientation.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace zv::imaging {

namespace {

// Scales `source` (upright) to the placement that a picture of `placedFrom` pixels gets.
Thumbnail placed(QImage source, QSize placedFrom, int S, int cacheSide = 0) {
    Thumbnail t;
    // The cache copy is taken from the unscaled source before it is moved away below. It is made
    // only when the source reaches cacheSide on its long side; a smaller source would not serve
    // the flavour, so cacheImage stays null.
    if (cacheSide > 0 && std::max(source.width(), source.height()) >= cacheSide)
        t.cacheImage =
            source.scaled(cacheSide, cacheSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The placement comes from placedFrom, not from the source's own size: an EXIF or cached
    // thumbnail is placed as the picture's 1/8 decode would be, then stretched to that place.
    t.decodedWidth = placedFrom.width();
    t.decodedHeight = placedFrom.height();
    t.placement = placeInCell(S, t.decodedWidth, t.decodedHeight);
    // Clamped to 1 so that a very thin picture still gets an image; for S = 70 and 2000 x 10, the
    // height is 70 * 10 / 2000 = 0 before this.
    t.placement.width = std::max(1, t.placement.width);
    t.placement.height = std::max(1, t.placement.height);
    {
        // Scoped so the decode is gone before we return: only the small image survives.
        const QImage full = std::move(source);
        // IgnoreAspectRatio because the placement already carries the aspect; an EXIF thumbnail
        // may differ from it by a pixel and is stretched to fit exactly.
        QImage scaled = full.scaled(t.placement.width, t.placement.height, Qt::IgnoreAspectRatio,
                                    Qt::SmoothTransformation);
        if (scaled.format() != QImage::Format_RGB32)
            scaled = scaled.convertToFormat(QImage::Format_RGB32);
        // scaled() returns the image itself when the size already fits; a deep copy then
        // guarantees that nothing shares the decoder's buffer.
        if (scaled.constBits() == full.constBits())
            scaled = scaled.copy();
        t.image = std::move(scaled);
    }
    // A null image after scaling and conversion is reported as out of memory, with ok left false
    // and the placement still filled in.
    if (t.image.isNull()) {
        t.error = QStringLiteral("Out of memory");
        return t;
    }
    t.ok = true;
    return t;
}

Thumbnail fromDecode(DecodeResult decoded, int S, int cacheSide = 0) {
    // A failed decode passes on only its cancellation flag and error text; the thumbnail carries
    // no image and no placement.
    if (!decoded.ok) {
        Thumbnail t;
        t.cancelled = decoded.cancelled;
        t.error = decoded.error;
        return t;
    }
    // The decode is already 1/8 and upright, so its own size is the placement source; pictureSize
    // is the full size the decoder reports.
    const QSize size = decoded.image.size();
    Thumbnail t = placed(std::move(decoded.image), size, S, cacheSide);
    t.pictureSize = QSize(decoded.fullWidth, decoded.fullHeight);
    return t;
}

// The size of the 1/8 decode of a picture (libjpeg rounds up).
QSize eighthOf(QSize picture) {
    // Rounding up, a 4000 x 3001 picture gives 4007 / 8 by 3008 / 8, that is 500 x 376.
    return QSize((picture.width() + 7) / 8, (picture.height() + 7) / 8);
}

DecodeOptions thumbnailOptions(const std::atomic_bool* cancel) {
    DecodeOptions o;
    o.scaleDenom = 8;
    o.applyOrientation = true;
    o.cancel = cancel;
    return o;
}

Thumbnail cellTooSmall(int S) {
    Thumbnail t;
    t.error = QStringLiteral("Cell size %1 is too small (must be > 8)").arg(S);
    return t;
}

} // namespace

CellPlacement placeInCell(int S, int w, int h) {
    CellPlacement p;
    // placed() turns the resulting zero width and height into a 1 x 1 image.
    if (w < 1 || h < 1)
        return p;
    // 64-bit products: S * w must not overflow for large pictures.
    if (w < h) {
        p.height = S - 8;
        p.width = int(qint64(S) * w / h);
        p.top = 2;
        p.left = (S - p.width) / 2 - 2;
    } else {
        p.width = S - 8;
        p.height = int(qint64(S) * h / w);
        p.left = 2;
        p.top = (S - p.height) / 2 - 2;
    }
    return p;
}

bool exifThumbnailFits(QSize picture, QSize thumbnail, int orientation, int S) {
    if (thumbnail.width() < 1 || thumbnail.height() < 1 || picture.width() < thumbnail.width() ||
        picture.height() < thumbnail.height())
        return false;
    // Both sizes are turned alike before placing, so with a quarter-turn orientation the portrait
    // or landscape branch of placeInCell is chosen for the picture as it is shown.
    const QSize pic = orientedSize(picture, orientation);
    const QSize thumb = orientedSize(thumbnail, orientation);
    const CellPlacement want = placeInCell(S, pic.width(), pic.height());
    const CellPlacement have = placeInCell(S, thumb.width(), thumb.height());
    // Comparing placements at cell size rather than raw ratios lets rounding differences pass,
    // with one pixel of slack in each dimension.
    if (std::abs(want.width - have.width) > 1 || std::abs(want.height - have.height) > 1)
        return false;
    return thumb.width() >= want.width && thumb.height() >= want.height;
}

std::optional<Thumbnail> makeExifThumbnail(const QByteArray& head, int S, int cacheSide) {
    if (S <= 8)
        return std::nullopt;
    const JpegHead h = readJpegHead(head);
    if (!h.complete || h.thumbnail.isEmpty())
        return std::nullopt;
    DecodeOptions options;
    options.applyOrientation = false; // the picture's orientation applies, not its own
    const DecodeResult d = decodeJpeg(h.thumbnail, options);
    // Any decoder warning also makes the embedded thumbnail unusable, and the caller then falls
    // back to decoding the picture.
    if (!d.ok || d.hadWarnings ||
        !exifThumbnailFits(h.storedSize, d.image.size(), h.orientation, S))
        return std::nullopt;
    // The picture's orientation turns the embedded thumbnail, which is then placed from the
    // oriented 1/8 size of the stored picture, so its placement equals the one a 1/8 decode would
    // give.
    Thumbnail t = placed(applyOrientation(d.image, h.orientation),
                         orientedSize(eighthOf(h.storedSize), h.orientation), S, cacheSide);
    if (!t.ok)
        return std::nullopt;
    t.fromExif = true;
    t.pictureSize = orientedSize(h.storedSize, h.orientation);
    return t;
}

Thumbnail makeThumbnail(const QByteArray& data, int S, const std::atomic_bool* cancel) {
    if (S <= 8)
        return cellTooSmall(S);
    // fromRawData shares data's bytes without copying; head is valid only while data lives, which
    // holds for the whole call.
    const QByteArray head =
        QByteArray::fromRawData(data.constData(), std::min<qsizetype>(data.size(), kJpegHeadBytes));
    if (auto fromCamera = makeExifThumbnail(head, S))
        return std::move(*fromCamera);
    return decodeThumbnail(data, S, cancel);
}

Thumbnail decodeThumbnail(const QByteArray& data, int S, const std::atomic_bool* cancel,
                          int cacheSide) {
    if (S <= 8)
        return cellTooSmall(S);
    return fromDecode(decodeJpeg(data, thumbnailOptions(cancel)), S, cacheSide);
}

Thumbnail thumbnailFromCache(QImage image, QSize pictureSize, int S) {
    if (S <= 8)
        return cellTooSmall(S);
    if (image.isNull()) {
        Thumbnail t;
        t.error = QStringLiteral("Empty cached thumbnail");
        return t;
    }
    // Writers disagree on whether the recorded size is before or after the orientation;
    // the thumbnail itself is upright.
    if (pictureSize.isValid() &&
        (pictureSize.width() < pictureSize.height()) != (image.width() < image.height()))
        pictureSize.transpose();
    // With a known size, the placement comes from its 1/8 size, matching a fresh decode; for
    // example, 3000 x 4000 with a 256 x 192 image is first transposed to 4000 x 3000. Without one,
    // the cached image's own size is used.
    const QSize from = pictureSize.isValid() ? eighthOf(pictureSize) : image.size();
    Thumbnail t = placed(std::move(image), from, S);
    t.fromCache = true;
    t.pictureSize = pictureSize;
    return t;
}

Thumbnail makeThumbnail(const QString& hostPath, int S, const std::atomic_bool* cancel) {
    if (S <= 8)
        return cellTooSmall(S);
    QFile file(hostPath);
    // When the file cannot be opened, the EXIF try is skipped and the decode is still attempted on
    // the path. Only the first kJpegHeadBytes are read for the EXIF try.
    if (file.open(QIODevice::ReadOnly)) {
        if (auto fromCamera = makeExifThumbnail(file.read(kJpegHeadBytes), S))
            return std::move(*fromCamera);
    }
    return fromDecode(decodeJpeg(hostPath, thumbnailOptions(cancel)), S);
}

QImage missingPicturePlaceholder(int size) {
    if (size < 1)
        return {};
    QImage image(size, size, QImage::Format_RGB32);
    // A failed allocation gives a null image, returned as is.
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // At least 4 pixels across so tiny sizes still show a mark; for size 100, d = 30, the cross is
    // 3.75 wide and each arm reaches 6.6 from the centre.
    const qreal d = std::max(4.0, size * 0.3); // the circle's diameter
    const QRectF circle((size - d) / 2.0, (size - d) / 2.0, d, d);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 30, 30));
    painter.drawEllipse(circle);
    QPen cross(Qt::white);
    cross.setWidthF(std::max(1.0, d / 8.0));
    cross.setCapStyle(Qt::RoundCap);
    painter.setPen(cross);
    const qreal arm = d * 0.22;
    const QPointF c = circle.center();
    painter.drawLine(c + QPointF(-arm, -arm), c + QPointF(arm, arm));
    painter.drawLine(c + QPointF(-arm, arm), c + QPointF(arm, -arm));
    painter.end();
    return image;
}

} // namespace zv::imaging
