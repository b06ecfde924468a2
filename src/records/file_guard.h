#pragma once

#include "catalogue/preview_document.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// Saves that do not overwrite what another instance (or another machine on a shared drive)
// wrote since the file was read: preview files are merged picture by picture, other text files
// are replaced only when the user agrees. An edit marker beside an open preview file tells a
// second instance who is editing it.
namespace zv {

class Workspace;

// Before a preview file is read into a slot: when another running instance holds it, asks
// whether to open it anyway; then marks it as held by this slot. False: the user chose not to
// open it.
bool claimPreviewFile(Workspace& p, int slot, const QString& path);

// The slot's preview file has these bytes on disk now, as the program read them.
void previewFileRead(Workspace& p, int slot, const QString& path, const QByteArray& bytes);
// The slot's preview file has these bytes on disk now, written by the program (a save, or a
// rename run updating the file): later saves start from them and compare the disk with them.
void previewFileWritten(Workspace& p, int slot, const QString& path, const QByteArray& bytes);

// What a save of a preview writes, and what the user is told afterwards.
struct PreviewSave {
    QByteArray bytes;
    QStringList lines;
    bool merged = false;
    QString message; // empty: nothing to tell
};
// The save of out into path for the slot. When the file on disk is no longer the one the slot
// read (or wrote last), the other side's changes are merged in; conflicting lines are asked
// about and their losing versions kept in path.konflikt. Nothing: the user cancelled, or the
// conflict file could not be written (reported), so nothing must be written.
std::optional<PreviewSave> planPreviewSave(Workspace& p, int slot, const QString& path,
                                           const PreviewDocument::Composed& out);
// After the planned save was written: the shown lines take the merged lines of their pictures,
// the user is told, and the file is recorded as written.
void finishPreviewSave(Workspace& p, int slot, const QString& path, const PreviewSave& save);

// A key file, list file or zentro.ini is about to be replaced: when it changed on disk since the
// program read or wrote it, asks whether to overwrite. False: not to be written (reported).
bool confirmOverwrite(Workspace& p, const QString& caller, const QString& path);
// Writes a text file (key file, list) after confirmOverwrite and records what it wrote; 0,
// an errno-style code, or ECANCELED when the user kept the other version.
int writeTextFile(Workspace& p, const QString& caller, const QString& path,
                  const QStringList& lines);
// Writes zentro.ini at shut-down. Values changed on disk since it was read (by an editor or
// another instance) stay unless the program changed the same key; such conflicts are asked
// about. 0, or an errno-style code of a failed write (a cancelled save is reported here).
int saveConfigFile(Workspace& p);
// Reads a text file and records what it read.
std::optional<QStringList> readTextFile(Workspace& p, const QString& path, int* errorCode,
                                        bool stopAtNul = false);

} // namespace zv
