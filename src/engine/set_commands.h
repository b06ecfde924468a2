#pragma once

#include <QList>

namespace zv {

class Workspace;

// The preview menu's commands over a preview's own lines (the logic is in
// preview/line_commands.h).

// The other used slots whose preview slot s can be combined with: they hold lines and no build
// is running in them.
QList<int> setPartners(Workspace& p, int s);
// "Vorschau S mit Vorschau T verknüpfen": asks for T and the operation, and opens the result
// as a new, unnamed preview in a free slot.
void combineWithOtherPreview(Workspace& p, int s);
// "Schlüssel aus XMP übernehmen": takes the keywords, ratings and dates other tools keep into
// the shown lines of slot s and tells what changed. Pictures and sidecars are only read.
void importKeywordsIntoPreview(Workspace& p, int s);

} // namespace zv
