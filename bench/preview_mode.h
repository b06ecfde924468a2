#pragma once

#include <QString>

namespace zv::bench {

// "preview START_DIR FILE.frg": opens the preview file in the program started in START_DIR
// and measures it. With hostileCache, the cold build meets a thumbnail cache that other
// programs filled with what a reader must survive (FIFOs, a PNG whose text chunk claims
// 1.8 GB, a picture far over the flavour's size) at every picture's entry. Returns the
// process exit code.
int runPreview(const QString& startDir, const QString& frgFile, bool hostileCache = false);

} // namespace zv::bench
