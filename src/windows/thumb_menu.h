#pragma once

#include <QPoint>
#include <QString>

class QMenu;
class QWidget;

namespace zv {

class Program;

// The menu a left click on a thumbnail opens: show, edit, move, transfer, insert, select,
// delete and copy out the clicked picture (or the selection).
QMenu* buildThumbMenu(Program& p, QWidget* owner);
// Composes the menu for picture n of the current slot and opens it at a screen point.
void pimageContextPopup(Program& p, QMenu* menu, const QPoint& screenPos);

// Moving pictures within the current preview, and transferring them into another.
void moveintern(Program& p);
void moveimage(Program& p, int slot, int n);

} // namespace zv
