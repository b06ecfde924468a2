#pragma once

#include <QSize>

namespace zv::imaging {

// The largest JPEG DCT scale denominator (1, 2, 4 or 8) whose decode of a `full`-sized
// picture still has at least `needed` pixels in both directions, so a picture that is shown
// smaller than it is never costs a full-size decode. 1 when even the full size falls short
// or `needed` is empty.
int coveringScaleDenom(QSize full, QSize needed);

} // namespace zv::imaging
