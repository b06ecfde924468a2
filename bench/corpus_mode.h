#pragma once

#include <QSize>
#include <QString>

namespace zv::bench {

// "corpus DIR N [--size WxH]": writes N photo-like JPEGs (quality 90) named img_00001.jpg ...
// into DIR, every 7th one turned to portrait, and DIR/corpus.frg naming them all. Returns
// the process exit code.
int runCorpus(const QString& dir, int count, QSize size);

} // namespace zv::bench
