#pragma once

#include <QPoint>
#include <QString>

class QMenu;
class QWidget;

namespace zv {

class Workspace;

// The menu a left click on a thumbnail opens: show, edit, move, transfer, insert, select,
// delete and copy out the clicked picture (or the selection).
QMenu* buildThumbMenu(Workspace& p, QWidget* owner);
// Composes the menu for picture n of the current slot and opens it at a screen point.
void pimageContextPopup(Workspace& p, QMenu* menu, const QPoint& screenPos);

// Moving pictures within the current preview, and transferring them into another.
void moveintern(Workspace& p);
void moveimage(Workspace& p, int slot, int n);

} // namespace zv
