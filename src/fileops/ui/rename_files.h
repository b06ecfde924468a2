#pragma once

#include "fileops/rename_catch_up.h"
#include "fileops/rename_recovery.h"

#include <QString>
#include <QStringList>

namespace zv {

class Workspace;

// The preview files on disk whose lines a rename of slot's pictures must keep in step.
QStringList renamePreviewFiles(Workspace& p, int slot);

// Completes every rename journal left in the admin tree by a run that did not end (the
// program was killed), each with its message.
void recoverRenameJournals(Workspace& p);
// Completes the rename journal of one preview file, if there is one, before the file is read.
void recoverRenameJournalOf(Workspace& p, const QString& previewFile);

// After a run: the preview files of the admin tree other than own that name a moved picture
// are offered to follow, all at once.
void offerOtherPreviewFiles(Workspace& p, const PathMoves& moves, const QStringList& own);

// The slot's preview takes what the completion wrote into its files as the base of later
// saves, and the lines it keeps unshown follow the moves too. Files in changedElsewhere (another
// instance changed them before the completion) keep their old base and record, so that the
// next save merges with them.
void adoptCompletion(Workspace& p, int slot, const RenameCompletion& done,
                     const QStringList& changedElsewhere = {});

} // namespace zv
