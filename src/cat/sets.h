#pragma once

#include "cat/tool.h"

namespace zv::cat {

// "zentrovia-cat set union|common|minus A.frg B.frg -o C.frg [--force]": the operation (the
// first operand) over the two preview files, written as the new preview file output. An
// existing output is replaced only with force, and never when it is one of the inputs.
int combineFiles(Catalogue& c, const QStringList& operands, const QString& output, bool force,
                 QTextStream& out, QTextStream& err);
QString setHelp();

} // namespace zv::cat
