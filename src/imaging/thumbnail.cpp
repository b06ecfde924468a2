#include "imaging/thumbnail.h"

#include "imaging/jpeg_decoder.h"

#include <QPainter>

#include <algorithm>

namespace zv::imaging {

namespace {

Thumbnail fromDecode(DecodeResult decoded, int S) {
    Thumbnail t;
    if (!decoded.ok) {
        t.cancelled = decoded.cancelled;
        t.error = decoded.error;
        return t;
    }
    t.decodedWidth = decoded.image.width();
    t.decodedHeight = decoded.image.height();
    t.placement = placeInCell(S, t.decodedWidth, t.decodedHeight);
    t.placement.width = std::max(1, t.placement.width);
    t.placement.height = std::max(1, t.placement.height);
    {
        // Scoped so the decode is gone before we return: only the small image survives.
        const QImage full = std::move(decoded.image);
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
    if (t.image.isNull()) {
        t.error = QStringLiteral("Out of memory");
        return t;
    }
    t.ok = true;
    return t;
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

Thumbnail makeThumbnail(const QByteArray& data, int S, const std::atomic_bool* cancel) {
    if (S <= 8)
        return cellTooSmall(S);
    return fromDecode(decodeJpeg(data, thumbnailOptions(cancel)), S);
}

Thumbnail makeThumbnail(const QString& hostPath, int S, const std::atomic_bool* cancel) {
    if (S <= 8)
        return cellTooSmall(S);
    return fromDecode(decodeJpeg(hostPath, thumbnailOptions(cancel)), S);
}

QImage missingPicturePlaceholder(int size) {
    if (size < 1)
        return {};
    QImage image(size, size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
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
