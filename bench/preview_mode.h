#pragma once

#include <QString>

namespace zv::bench {

// "preview START_DIR FILE.frg": opens the preview file in the program started in START_DIR
// and measures it. Returns the process exit code.
int runPreview(const QString& startDir, const QString& frgFile);

} // namespace zv::bench
