#pragma once

#include <QString>

namespace zv::bench {

// "thumbs DIR [--size S]": makes the grid thumbnail of every JPEG below DIR, first on one
// thread in order, then on a thread pool, and prints the throughput of both passes and the
// peak memory. Returns the process exit code.
int runThumbs(const QString& dir, int cellSize);

} // namespace zv::bench
