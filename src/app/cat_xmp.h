#pragma once

#include "app/cat_tool.h"

namespace zv::cat {

// Writes (or, with dryRun, only tells) the XMP sidecar of every picture of the lines. A
// sidecar that is there is merged, never replaced; one that cannot be read is left alone.
int writeSidecars(Catalogue& c, const QStringList& lines, bool dryRun, QTextStream& out,
                  QTextStream& err);
QString xmpHelp();

} // namespace zv::cat
