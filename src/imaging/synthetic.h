#pragma once

// Deterministic synthetic pictures for tests, the demo archive and the benchmark.
// Widget-free; thread-safe.

#include <QColor>
#include <QImage>
#include <QString>

namespace zv::imaging {

// A photo-like Format_RGB32 picture: a sky gradient over a ground gradient, a sun, hills
// and several soft blobs, plus fine grain and a coarser texture on the ground, so that it
// compresses like a photograph (4000 x 3000 at quality 90 is a few MB). The same
// (width, height, seed) always gives the same pixels. A null image for sizes < 1.
QImage makePhotoLikeImage(int width, int height, quint32 seed);

// A small demo picture (Format_RGB32): filled with `color`, a contrasting frame and
// `text` centred in large letters. Text needs a QGuiApplication (fonts); without one the
// picture is drawn without text.
QImage makeLabelledImage(int width, int height, const QString& text, const QColor& color);

} // namespace zv::imaging
