#pragma once

#include <QSize>
#include <QString>

namespace zv::bench {

// "corpus DIR N [--size WxH] [--camera]": writes N photo-like JPEGs (quality 90) into DIR
// and DIR/corpus.frg naming them all in lower case. Plain: img_00001.jpg ..., every 7th
// one turned to portrait. Camera: IMG_0001.JPG ... as cameras write them: an Exif block
// with a 160x120 thumbnail, every 7th picture stored on its side with orientation 6 or 8,
// every 13th one 16:9 with its thumbnail padded into 4:3 by black bars, and every 10th
// without a thumbnail. Returns the process exit code.
int runCorpus(const QString& dir, int count, QSize size, bool camera);

} // namespace zv::bench
