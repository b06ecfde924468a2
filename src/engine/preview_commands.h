#pragma once

#include <QPoint>
#include <QString>
#include <Qt>
#include <optional>

namespace zv {

class Workspace;

// A release on slot label k: left sets a free slot up and opens the preview menu, right makes
// another used slot current.
void prevlabMouseUp(Workspace& p, int k, Qt::MouseButton button);
// Composes the preview menu of the current slot and pops it up at a screen point.
void prevlabContextPopup(Workspace& p, const QPoint& screenPos);
// The command of a preview menu item, by its name (prevfun1 ... prevfunquit).
void prevfunClick(Workspace& p, const QString& item);
// The "Mini" and "Data" labels switch the current slot's preview and data window.
void MiniLabMouseUp(Workspace& p);
void DataLabMouseUp(Workspace& p);

// Deletes the current picture of the slot's preview (delete set) and steps on (goOn set);
// with refresh set the grid is rebuilt.
void DeletefromPreview(Workspace& p, int slot, bool refresh, bool goOn, bool del);
// Removes the data window's current item from the preview.
bool deleteItem(Workspace& p, int slot);
// Adds the registration line of the current registration values to the preview.
void additemClick(Workspace& p, int slot);

// Asks for the directory that picture files are copied into, starting in startDir (the
// picture tree or the file box's directory when empty); empty when cancelled.
QString chooseTargetDirectory(Workspace& p, const QString& startDir = QString());
// Copies a picture file; a target that is a directory receives the file under its own name.
// Where another file of that name is, the user chooses: replace it, keep both (the copy gets
// a free name such as name_1.jpg), or copy nothing. The same photo there needs no copy. The
// path the picture now has there, or nothing when it was not copied (cancelled, or the copy
// failed and was reported). created tells whether the copy is a new file (not the same photo
// found there, nor a file replaced).
std::optional<QString> copyPictureFile(Workspace& p, const QString& from, const QString& to,
                                       bool* created = nullptr);
// Sorts the slot's preview by date (pictures without date first); rebuilds it with refresh.
void SortPreviewByDate(Workspace& p, int slot, bool refresh);

} // namespace zv
