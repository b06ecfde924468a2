#pragma once

#include <QString>

namespace zv::bench {

// "overview START_DIR [FILES] [DIRS]": makes an admin tree of FILES preview files in DIRS
// directories below START_DIR\admin (once), then builds the overview list in the program
// started there and measures it. Returns the process exit code.
int runOverview(const QString& startDir, int files, int dirs);

} // namespace zv::bench
