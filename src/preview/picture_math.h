#pragma once

#include <QChar>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

namespace zv {

// Scales of the picture window: 0 stretches to the screen ("ww"), 1..4 show 1:2^s.
const QStringList& scaleNames(); // "ww", "1:1", "1:2", "1:4", "1:8"
constexpr int kStretchScale = 0;
constexpr int kMaxScale = 4;

// Window for a w × h picture at scale s (1..4; other values are clamped): the picture
// divided by 2^s plus the frame.
QSize scaledWindowSize(int w, int h, int s);
// Denominator the decoder is asked for at scale s: 2^s, but the decoder stops at 1/8, so
// scale 4 decodes at 1/8 and is shown in a 1/16 window.
int decodeDenominator(int s);

// Size of a w × h picture stretched onto the screen (width limited to screenWidthLimit),
// then zoomed by 20 ÷ zoomDivisor. Both sides are at least 1 pixel; a picture or screen
// without area gives an empty size.
QSize stretchedSize(int w, int h, int screenWidthLimit, int screenHeight, int zoomDivisor);

// Zoom of a stretched picture, as a divisor: 20 is 100 %, smaller divisors enlarge.
constexpr int kZoomMin = 1;
constexpr int kZoomMax = 40;
constexpr int kZoomDefault = 20;
int zoomIn(int divisor);  // "+"
int zoomOut(int divisor); // "-"
// "."
constexpr int zoomDefault() {
    return kZoomDefault;
}

// "title (1000x750, 1:2)"; an unknown scale index leaves the scale name empty.
QString pictureCaption(const QString& title, int decodedW, int decodedH, int scaleIndex);
QString progressCaption(int percent); // "42%"

// Key help drawn into the picture ("h").
QStringList helpOverlayLines();
// Status text for a key the picture window does not handle.
QString unsupportedKeyText(QChar c);

// Keys and date of the picture drawn into it ("k"), and the width reserved for that text.
QString registrationOverlayText(const QString& keys, const QString& date);
int registrationOverlayWidth(const QString& text, int fontSize);

// Slideshow interval in milliseconds: 500 ms steps, the lowest interval is 100 ms.
int intervalUp(int ms);
int intervalDown(int ms);
QString intervalCaption(int ms); // "3.0 s"

// Scale label of the picture window, stepping through 0..4.
int scaleLeft(int s);
int scaleRight(int s);

// New scroll position after a click at `click` (picture coordinates): a tenth of the client
// area towards the quarter that was clicked.
QPoint clickScroll(QPoint click, QPoint scrollPos, QSize client);

} // namespace zv
