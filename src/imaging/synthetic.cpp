/*
 * Generates deterministic test pictures. makePhotoLikeImage draws a landscape into the RGB32
 * pixels in fixed passes. Scene parameters come from one seeded XorShift32 stream, and each row
 * gets a sky or ground gradient with three hill bands. Soft ellipses are blended over that, then
 * lattice noise on the ground and per-pixel grain from a second stream. Each random value is drawn
 * in a fixed order, so reordering or adding a draw changes the pixels for every seed.
 * makeLabelledImage paints a fill, a frame and centred text with QPainter.
 */
#include "imaging/synthetic.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zv::imaging {

namespace {

// SplitMix32-style mixing: a good hash for seeds and lattice points.
inline std::uint32_t mix32(std::uint32_t x) {
    // Adds a fixed constant and alternates xor-shifts with multiplications so that nearby inputs
    // give unrelated outputs.
    x += 0x9e3779b9u;
    x = (x ^ (x >> 16)) * 0x85ebca6bu;
    x = (x ^ (x >> 13)) * 0xc2b2ae35u;
    return x ^ (x >> 16);
}

// Xorshift32: fast per-pixel grain.
struct XorShift32 {
    std::uint32_t state;
    // Or-ing in 1 keeps the state nonzero; from a zero state next() would return zero forever.
    explicit XorShift32(std::uint32_t seed)
        : state(mix32(seed) | 1u) {}
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Uniform in [0, 1).
    float unit() { return float(next() >> 8) * (1.0f / 16777216.0f); }
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
};

struct Rgb {
    float r, g, b;
};

inline Rgb lerp(const Rgb& a, const Rgb& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

inline int clamp255(float v) {
    // Rounds to nearest and saturates, so overshoot from shading or blending stays in 0..255.
    return v <= 0.f ? 0 : v >= 255.f ? 255 : int(v + 0.5f);
}
inline int clamp255i(int v) {
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

inline quint32 pack(const Rgb& c) {
    return 0xff000000u | quint32(clamp255(c.r)) << 16 | quint32(clamp255(c.g)) << 8 |
           quint32(clamp255(c.b));
}

inline Rgb unpack(quint32 p) {
    return {float((p >> 16) & 0xff), float((p >> 8) & 0xff), float(p & 0xff)};
}

struct Hill {
    Rgb near, far; // colour at the crest and lower down
    float base, amp1, freq1, phase1, amp2, freq2, phase2;
};

struct Blob {
    // rx and ry are the ellipse radii in pixels, softness is the band of squared normalised
    // distance over which the edge fades, and opacity caps the blend.
    float cx, cy, rx, ry, softness, opacity;
    Rgb color;
};

// Value noise on a lattice (cell `cell` pixels), in [-1, 1].
inline float latticeValue(std::uint32_t seed, int ix, int iy) {
    const std::uint32_t h =
        mix32(seed ^ mix32(std::uint32_t(ix) * 0x27d4eb2du ^ std::uint32_t(iy) * 0x165667b1u));
    // The top 24 bits scaled by 2 / 2^24 and shifted down by 1 give values from -1 up to just
    // below 1.
    return float(h >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

} // namespace

QImage makePhotoLikeImage(int width, int height, quint32 seed) {
    if (width < 1 || height < 1)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    // A null image, for instance when the pixel buffer cannot be allocated, is passed on
    // unchanged.
    if (image.isNull())
        return image;

    XorShift32 rng(seed);
    const float w = float(width);
    const float h = float(height);
    const float scale = std::min(w, h);

    // --- scene parameters, all from the seed ---
    const float horizon = h * rng.range(0.48f, 0.62f);
    const Rgb skyTop{rng.range(20, 70), rng.range(60, 110), rng.range(150, 220)};
    const Rgb skyLow{rng.range(170, 225), rng.range(190, 230), rng.range(220, 250)};
    const Rgb groundNear{rng.range(60, 110), rng.range(70, 110), rng.range(25, 55)};
    const Rgb groundFar{rng.range(90, 140), rng.range(120, 160), rng.range(50, 90)};

    const int hillCount = 3;
    Hill hills[hillCount];
    for (int i = 0; i < hillCount; ++i) {
        Hill& hl = hills[i];
        // With three hills, depth is 0, 0.5 and 1, so the first hill is the farthest and is drawn
        // first.
        const float depth = float(i) / float(hillCount - 1); // 0 far .. 1 near
        // Far hills are hazy (towards the sky at the horizon), near ones saturated green.
        const Rgb green{rng.range(50, 110), rng.range(100, 150), rng.range(30, 70)};
        hl.near = lerp(skyLow, green, 0.45f + 0.55f * depth);
        hl.far = {hl.near.r * 0.65f, hl.near.g * 0.7f, hl.near.b * 0.6f};
        // Nearer hills sit lower, 2% to 9% of the height below the horizon, and their main wave is
        // smaller: amp1 is scaled by 1.2 for the far hill and by 0.7 for the near one.
        hl.base = horizon + h * (0.02f + 0.07f * depth);
        hl.amp1 = h * rng.range(0.03f, 0.09f) * (1.2f - 0.5f * depth);
        // freq1 gives 1 to 2.5 full sine cycles across the width, and freq2 adds 6 to 14 small
        // ripples.
        hl.freq1 = rng.range(1.0f, 2.5f) * 6.2831853f / w;
        hl.phase1 = rng.range(0, 6.2831853f);
        hl.amp2 = h * rng.range(0.005f, 0.02f);
        hl.freq2 = rng.range(6.0f, 14.0f) * 6.2831853f / w;
        hl.phase2 = rng.range(0, 6.2831853f);
    }

    std::vector<Blob> blobs;
    // The sun (or moon): bright, soft.
    blobs.push_back({rng.range(0.1f, 0.9f) * w,
                     horizon * rng.range(0.2f, 0.6f),
                     scale * 0.06f,
                     scale * 0.06f,
                     0.35f,
                     0.95f,
                     {255, rng.range(220, 250), rng.range(150, 210)}});
    // This adds 6 to 10 more blobs. Every third one, starting with the first, is a cloud in the
    // sky. The others are ground shapes, and those with i % 3 == 2 are reddish.
    const int blobCount = 6 + int(rng.next() % 5);
    for (int i = 0; i < blobCount; ++i) {
        const bool cloud = i % 3 == 0;
        Blob b;
        b.cx = rng.range(-0.05f, 1.05f) * w;
        b.rx = scale * rng.range(0.05f, 0.18f);
        if (cloud) {
            b.cy = horizon * rng.range(0.1f, 0.7f);
            b.ry = b.rx * rng.range(0.25f, 0.45f);
            b.color = {rng.range(225, 250), rng.range(225, 250), rng.range(230, 255)};
            b.softness = 0.8f;
            b.opacity = rng.range(0.5f, 0.85f);
        } else { // trees and bushes on the ground
            b.cy = horizon + (h - horizon) * rng.range(0.1f, 0.8f);
            b.ry = b.rx * rng.range(0.7f, 1.3f);
            b.color = {rng.range(20, 70), rng.range(50, 110), rng.range(15, 50)};
            if (i % 3 == 2)
                b.color = {rng.range(120, 200), rng.range(40, 90), rng.range(30, 70)};
            b.softness = rng.range(0.1f, 0.3f);
            b.opacity = rng.range(0.75f, 1.0f);
        }
        blobs.push_back(b);
    }

    // --- background: sky, ground, hills (per column crest lines) ---
    std::vector<float> crest(std::size_t(hillCount) * std::size_t(width));
    // Crest heights are computed once per hill and column, so the row loop needs no sine per
    // pixel.
    for (int i = 0; i < hillCount; ++i) {
        const Hill& hl = hills[i];
        for (int x = 0; x < width; ++x) {
            crest[std::size_t(i) * width + x] = hl.base +
                                                hl.amp1 * std::sin(hl.freq1 * x + hl.phase1) +
                                                hl.amp2 * std::sin(hl.freq2 * x + hl.phase2);
        }
    }
    uchar* bits = image.bits();
    const qsizetype bpl = image.bytesPerLine();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(bits + y * bpl);
        const float fy = float(y);
        Rgb base;
        if (fy < horizon) {
            const float t = fy / horizon;
            // Squaring t keeps the top colour longer and speeds the change towards skyLow near the
            // horizon.
            base = lerp(skyTop, skyLow, t * t);
        } else {
            // The max keeps the divisor at least 1 when the horizon lies at the bottom.
            base = lerp(groundFar, groundNear, (fy - horizon) / std::max(1.0f, h - horizon));
        }
        const quint32 basePx = pack(base);
        for (int x = 0; x < width; ++x)
            line[x] = basePx;
        // Hills are blended far to near, so nearer hills cover farther ones.
        for (int i = 0; i < hillCount; ++i) {
            const Hill& hl = hills[i];
            const float* cr = crest.data() + std::size_t(i) * width;
            for (int x = 0; x < width; ++x) {
                const float depth = fy - cr[x];
                if (depth <= -0.5f)
                    continue;
                // A pixel within half a pixel of the crest gets partial cover. A crest at 100.3
                // and y = 100 give depth -0.3 and a = 0.2. From depth 0.5 on, the hill is opaque.
                const float a = std::min(1.0f, depth + 0.5f); // anti-aliased crest
                // The hill shades from near at its crest to far over 15% of the picture height
                // below it.
                const Rgb c =
                    lerp(hl.near, hl.far, std::min(1.0f, std::max(0.f, depth) / (h * 0.15f)));
                line[x] = a >= 1.0f ? pack(c) : pack(lerp(unpack(line[x]), c, a));
            }
        }
    }

    // --- soft shapes ---
    for (const Blob& b : blobs) {
        const int x0 = std::max(0, int(b.cx - b.rx));
        // The +1 and the inclusive loops reach the last partly covered pixel; both ends are
        // clipped to the picture.
        const int x1 = std::min(width - 1, int(b.cx + b.rx) + 1);
        const int y0 = std::max(0, int(b.cy - b.ry));
        const int y1 = std::min(height - 1, int(b.cy + b.ry) + 1);
        const float irx2 = 1.0f / (b.rx * b.rx);
        const float iry2 = 1.0f / (b.ry * b.ry);
        for (int y = y0; y <= y1; ++y) {
            auto* line = reinterpret_cast<quint32*>(bits + y * bpl);
            const float dy = float(y) - b.cy;
            const float dy2 = dy * dy * iry2;
            if (dy2 >= 1.0f)
                continue;
            // shade runs from 1.25 at the top of the ellipse to 0.75 at its bottom; channels above
            // 255 are clipped by pack.
            const float shade = 1.0f - 0.25f * (dy / b.ry); // lit from above
            const Rgb c{b.color.r * shade, b.color.g * shade, b.color.b * shade};
            for (int x = x0; x <= x1; ++x) {
                const float dx = float(x) - b.cx;
                const float d2 = dx * dx * irx2 + dy2;
                if (d2 >= 1.0f)
                    continue;
                // A pixel deep inside gets the full opacity, which fades over the outer softness
                // band of d2; softness 0.2 and d2 = 0.9 give half the opacity.
                const float a = std::min(1.0f, (1.0f - d2) / b.softness) * b.opacity;
                line[x] = pack(lerp(unpack(line[x]), c, a));
            }
        }
    }

    // --- texture: coarse value noise on the ground, fine grain everywhere ---
    const std::uint32_t texSeed = mix32(seed ^ 0x5bd1e995u);
    constexpr int kCell = 6;
    // The grain stream is separate from rng and takes one value per pixel in row order, so the
    // scene's draws never depend on it.
    XorShift32 grain(seed ^ 0xa5a5a5a5u);
    const int groundTop = std::clamp(int(horizon), 0, height);
    // Two extra entries make column[ix + 1] exist for the last pixel: x = width - 1 gives ix at
    // most width / kCell.
    std::vector<float> column(std::size_t(width / kCell + 2));
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<quint32*>(bits + y * bpl);
        const bool ground = y >= groundTop;
        if (ground) { // the lattice interpolated vertically for this row, per column
            const int iy = y / kCell;
            const float fy = float(y % kCell) / kCell;
            // The lattice is interpolated vertically once per row here and horizontally per pixel
            // below, scaled to at most 18 levels either way.
            for (std::size_t ix = 0; ix < column.size(); ++ix) {
                const float v0 = latticeValue(texSeed, int(ix), iy);
                const float v1 = latticeValue(texSeed, int(ix), iy + 1);
                column[ix] = (v0 + (v1 - v0) * fy) * 18.0f;
            }
        }
        const int amp = ground ? 10 : 5; // grain amplitude (+-)
        for (int x = 0; x < width; ++x) {
            int n;
            const std::uint32_t r = grain.next();
            // r % (2 * amp + 1) - amp gives -10..10 on the ground and -5..5 in the sky.
            n = int(r % (2 * amp + 1)) - amp;
            if (ground) {
                const int ix = x / kCell;
                const float fx = float(x % kCell) / kCell;
                n += int(column[ix] + (column[ix + 1] - column[ix]) * fx);
            }
            // The top byte of the same value gives -2..2, which is added to red and taken from
            // blue; green gets only the plain noise.
            const int chroma = int((r >> 24) % 5) - 2;
            const quint32 p = line[x];
            const int red = clamp255i(int((p >> 16) & 0xff) + n + chroma);
            const int green = clamp255i(int((p >> 8) & 0xff) + n);
            const int blue = clamp255i(int(p & 0xff) + n - chroma);
            line[x] = 0xff000000u | quint32(red) << 16 | quint32(green) << 8 | quint32(blue);
        }
    }
    return image;
}

QImage makeLabelledImage(int width, int height, const QString& text, const QColor& color) {
    if (width < 1 || height < 1)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(color.rgb());
    // Light fills get black ink and dark ones white, so the frame and text contrast with the fill.
    const QColor ink = color.lightnessF() > 0.55 ? QColor(Qt::black) : QColor(Qt::white);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The frame is a fortieth of the shorter side, at least 1. The rectangle is inset by half the
    // pen so the stroke stays inside the picture. For 400 x 300, the frame is 7 and the rectangle
    // starts at 3.5.
    const int frame = std::max(1, std::min(width, height) / 40);
    QPen pen(ink);
    pen.setWidth(frame);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawRect(QRectF(frame / 2.0, frame / 2.0, width - frame, height - frame));

    // Fonts need a QGuiApplication; without one the picture simply has no text.
    if (!text.isEmpty() && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont font = painter.font();
        font.setBold(true);
        const int chars = std::max(1, int(text.size()));
        // The pixel size is capped at a third of the height and at width * 10 / (chars * 7), with
        // a floor of 8. A 400 x 300 picture with 10 characters gives 57, below the 100 that the
        // height allows.
        font.setPixelSize(std::max(8, std::min(height / 3, width * 10 / (chars * 7))));
        painter.setFont(font);
        // The text box is inset by two frame widths so the text stays clear of the frame, and word
        // wrap breaks long labels.
        painter.drawText(image.rect().adjusted(frame * 2, frame * 2, -frame * 2, -frame * 2),
                         Qt::AlignCenter | Qt::TextWordWrap, text);
    }
    painter.end();
    return image;
}

} // namespace zv::imaging
