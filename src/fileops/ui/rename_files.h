#pragma once

#include "fileops/rename_catch_up.h"
#include "fileops/rename_recovery.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace zv {

class Workspace;

// The preview files on disk whose lines a rename of slot's pictures must keep in step.
QStringList renamePreviewFiles(Workspace& p, int slot);

// A run of picture moves over slot's pictures begins: its journal beside the slot's preview
// file, naming the preview files that are to follow the photos (a journal left by a run that
// was killed is completed first, so the files start true). None when the preview has no file
// on disk: its lines are in the windows only. ok is false when the journal could not be
// written; that is reported under procName.
std::unique_ptr<RenameJournal> openRenameJournal(Workspace& p, int slot, const QString& procName,
                                                 bool* ok);
// The run ended, however far it came: the slot's preview files on disk name the photos where
// they are now, the preview takes them as the base of its next save, and other preview files
// that name a moved photo are offered to follow. False (reported; the journal stays for the
// next start) when a preview file could not be written.
bool closeRenameJournal(Workspace& p, int slot, std::unique_ptr<RenameJournal> journal);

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
