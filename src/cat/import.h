#pragma once

#include "cat/tool.h"

namespace zv::cat {

// "zentrovia-cat import [--dry-run] FILE.frg|DIR...": keys, ratings and dates that other tools
// keep in sidecars and inside the pictures join the registration lines of the files. A changed
// file is written again in its own encoding and line ends; pictures and sidecars are only read.
int importKeywords(Catalogue& c, const QStringList& files, bool dryRun, QTextStream& out,
                   QTextStream& err);
QString importHelp();

} // namespace zv::cat
