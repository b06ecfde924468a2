#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zv {

class Workspace;

// The main window's directory and file boxes as far as previews need them: the listing of a
// directory with the mask of the slot's mode, and the selected entries.
void refreshFiles(Workspace& p, const QString& dir, const QString& mask);
// Lists the slot's preview files (";*.frg;" of frgDir) or pictures (";*.jp*;" of curPicDir,
// else picDir). With quiet set a directory that does not exist (a first start without an
// admin directory) shows the start directory instead of a message.
void showFileBox(Workspace& p, int slot, bool quiet = false);
// The file box's entries and its selected entries, as listed.
QStringList fileBoxEntries(Workspace& p);
QStringList fileBoxSelection(Workspace& p);
void clearFileBoxSelection(Workspace& p);
// Checks a picture file for the slot: it must exist and be a JPEG. Sets the slot's current
// picture path and the captions; reports and returns false otherwise.
bool checkFile(Workspace& p, QString path, int slot);
// The file box's single click (a preview file joins the preview list, a picture goes into the
// current slot's path box) and double click (a preview file replaces the preview list).
void FileBoxClick(Workspace& p);
// One step of the program's directory walk with the file test of the check filter (pictures,
// or preview files while the overview list is built). Asks about a file that is no picture;
// Abbrechen stops the walk. The file box follows the walk into its directories.
std::optional<QString> walkStep(Workspace& p, bool overviewBuild);
// The drive box: drive a: is refused (the box goes back to the drive chosen before); any
// other drive shows its root.
void DriveBoxChange(Workspace& p, int index);
// A click on a line of the directory box goes to that directory.
void DirBoxClick(Workspace& p, int row);
// The directory shown changed by the user's hand: the current slot, the slot before it and
// the template slot keep it as their preview file or picture directory, by mode.
void DirBoxChange(Workspace& p, const QString& dir);
// Applies a directory the walk asked the file box to show.
void applyDirectoryRequest(Workspace& p);
void FileBoxDblClick(Workspace& p);

} // namespace zv
