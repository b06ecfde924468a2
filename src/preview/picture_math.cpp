/*
 * Arithmetic and texts for the picture window: window and decode sizes per scale, and fitting a
 * picture to the screen with a zoom divisor. It also steps zoom, scale and slideshow interval,
 * builds captions and overlay texts, and computes the scroll step for a click. Nothing here keeps
 * state. Both size-per-scale functions clamp the scale to 1..kMaxScale before taking a power of
 * two.
 */
#include "preview/picture_math.h"

#include <QtGlobal>

namespace zv {

namespace {

constexpr int kMaxDecodeDenominator = 8;

int clampedScale(int s) {
    return qBound(1, s, kMaxScale);
}

} // namespace

const QStringList& scaleNames() {
    static const QStringList names{QStringLiteral("ww"), QStringLiteral("1:1"),
                                   QStringLiteral("1:2"), QStringLiteral("1:4"),
                                   QStringLiteral("1:8")};
    return names;
}

QSize scaledWindowSize(int w, int h, int s) {
    // A 4000 × 3000 picture at scale 2 has d = 4, giving a 1015 × 785 window. Scale 0 is clamped
    // to 1, so it computes with d = 2.
    const int d = 1 << clampedScale(s);
    return {w / d + 15, h / d + 35};
}

int decodeDenominator(int s) {
    // Scale 4 would ask for 16 and is capped at 8.
    return qMin(1 << clampedScale(s), kMaxDecodeDenominator);
}

QSize stretchedSize(int w, int h, int screenWidthLimit, int screenHeight, int zoomDivisor) {
    const int limit = screenWidthLimit;
    const int screenH = screenHeight;
    // Without these guards the fit below divides by zero.
    if (w <= 0 || h <= 0 || limit <= 0 || screenH <= 0)
        return {0, 0};
    int width = 0;
    int height = 0;
    // Landscape and square pictures start from the full width, portraits from the full height. For
    // 4000 × 3000 on 1920 × 1080, height 1440 is too tall, so the result becomes 1440 × 1080.
    if (w >= h) {
        width = limit;
        height = width * h / w;
        // Too tall for the screen: limit × screenH ÷ height is w × screenH ÷ h, the width
        // that keeps the proportions at full screen height.
        if (height > screenH) {
            width = screenH * limit / height;
            height = screenH;
        }
    } else {
        height = screenH;
        width = w * height / h;
        if (width > limit) {
            height = screenH * limit / width;
            width = limit;
        }
    }
    const int zoom = qMax(kZoomMin, zoomDivisor); // 0 would divide by zero
    if (zoom != kZoomDefault) {
        // Divisor 10 doubles the size, so 1440 × 1080 becomes 2880 × 2160; divisor 40 halves it.
        height = height * kZoomDefault / zoom;
        width = width * kZoomDefault / zoom;
    }
    // A panorama of a few pixels' height would otherwise vanish.
    return {qMax(1, width), qMax(1, height)};
}

int zoomIn(int divisor) {
    // At a bound of 1..40 the divisor comes back unchanged.
    return divisor > kZoomMin ? divisor - 1 : divisor;
}

int zoomOut(int divisor) {
    return divisor < kZoomMax ? divisor + 1 : divisor;
}

QString pictureCaption(const QString& title, int decodedW, int decodedH, int scaleIndex) {
    return title + QStringLiteral(" (") + QString::number(decodedW) + QLatin1Char('x') +
           QString::number(decodedH) + QStringLiteral(", ") + scaleNames().value(scaleIndex) +
           QLatin1Char(')');
}

QString progressCaption(int percent) {
    return QString::number(percent) + QLatin1Char('%');
}

QStringList helpOverlayLines() {
    return {
        QStringLiteral("a : slideshow: goto begin"),
        QStringLiteral("b : slideshow: cyclic backward"),
        QStringLiteral("d : mark: delete picture from preview"),
        QStringLiteral("e : slideshow: goto end"),
        QStringLiteral("f : slideshow: cyclic forward"),
        QStringLiteral("0 : slideshow: pause"),
        QStringLiteral("h : toggle: show help in picture"),
        QStringLiteral("k : toggle: show keys+date in picture"),
        QStringLiteral("m : main window to front"),
        QStringLiteral("n,>,\" \" : slideshow: next picture"),
        QStringLiteral("p,< : slideshow: previous picture"),
        QStringLiteral("q : close picture"),
        QStringLiteral("r : delete picture and refresh preview"),
        QStringLiteral("s : refresh preview after delete"),
        QStringLiteral("v : edit picture"),
        QStringLiteral("w : stretch picture to full screen"),
        QStringLiteral("x : exit slideshow"),
        QStringLiteral("y : Autosize Picture"),
        QStringLiteral("z : Autoscroll Picture"),
        QStringLiteral("+ : zoom + in stretched picture"),
        QStringLiteral("- : zoom - in stretched picture"),
        QStringLiteral(". : zoom default in stretched picture"),
        QStringLiteral("1..4 : scale"),
        QStringLiteral("CR : select picture + goto next"),
        QStringLiteral("DEL: deselect picture + goto previous"),
    };
}

QString unsupportedKeyText(QChar c) {
    // A control character would land in the message as an unreadable glyph.
    const QString shown = c.isPrint() ? QString(c) : QString();
    // For example, 'A' gives Taste=#65="A" nicht unterstützt.
    return QStringLiteral("Taste=#") + QString::number(c.unicode()) + QStringLiteral("=\"") +
           shown + QStringLiteral("\" nicht unterstützt");
}

QString registrationOverlayText(const QString& keys, const QString& date) {
    return keys + QLatin1Char('-') + date;
}

int registrationOverlayWidth(const QString& text, int fontSize) {
    // Each character reserves fontSize − 1 pixels. Texts of 0 or 1 character reserve nothing,
    // which covers the lone "-" left by empty keys and date.
    return text.size() > 1 ? (fontSize - 1) * int(text.size()) : 0;
}

int intervalUp(int ms) {
    // 100 goes to 500 and 300 to 800; anything at or below 100 jumps to 500.
    return ms > 100 ? ms + 500 : 500;
}

int intervalDown(int ms) {
    // 1000 goes to 500; 500 or less gives 100.
    return ms >= 501 ? ms - 500 : 100;
}

QString intervalCaption(int ms) {
    // One decimal place, cut off rather than rounded: 3250 ms shows as "3.2 s".
    return QString::number(ms / 1000) + QLatin1Char('.') + QString::number(ms % 1000 / 100) +
           QStringLiteral(" s");
}

int scaleLeft(int s) {
    // Scale stops at 0 going left and at kMaxScale going right.
    return s > kStretchScale ? s - 1 : s;
}

int scaleRight(int s) {
    return s < kMaxScale ? s + 1 : s;
}

QPoint clickScroll(QPoint click, QPoint scrollPos, QSize client) {
    // For a client of 800 × 600 scrolled to (100, 200), a click at (150, 300) is at (50, 100) in
    // view. That lies in the upper-left half, so the result is (20, 140).
    int dx = client.width() / 10;
    int dy = client.height() / 10;
    const QPoint inView = click - scrollPos;
    if (inView.y() < client.height() / 2)
        dy = -dy;
    if (inView.x() < client.width() / 2)
        dx = -dx;
    return scrollPos + QPoint(dx, dy);
}

} // namespace zv
