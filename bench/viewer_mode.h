#pragma once

#include <QString>

namespace zv::bench {

// "viewer DIR": the picture window of the real program steps through the camera-size
// pictures of DIR/corpus.frg (made first, 100 pictures of 6000x4000, when DIR has none). It
// reports the time from opening the first picture, and from each step, to the new picture
// painted: once stepping every 300 ms, once stepping as soon as each picture is painted.
// Returns the process exit code.
int runViewer(const QString& dir);

} // namespace zv::bench
