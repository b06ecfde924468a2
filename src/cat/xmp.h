#pragma once

#include "cat/tool.h"

namespace zv::cat {

// Writes (or, with dryRun, only tells) the XMP sidecar of every picture of the lines. A
// sidecar that is there is merged, never replaced; one that cannot be read is left alone.
// With replace, keys and rating of a sidecar become the catalogue's instead of joining them.
int writeSidecars(Catalogue& c, const QStringList& lines, bool dryRun, bool replace,
                  QTextStream& out, QTextStream& err);
QString xmpHelp();

} // namespace zv::cat
