#include "preview_mode.h"

#include <iostream>

namespace zv::bench {

int runPreview(const QString& startDir, const QString& frgFile) {
    Q_UNUSED(startDir);
    Q_UNUSED(frgFile);
    std::cerr << "preview mode: not built yet" << std::endl;
    return 2;
}

} // namespace zv::bench
