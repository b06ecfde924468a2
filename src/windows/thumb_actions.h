#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

namespace zv {

class Workspace;
class ThumbGrid;

// A mouse button released on a thumbnail, named by its image number (index x 50 + slot): the
// slot becomes current; a left click marks the thumbnail as the one clicked and current.
void pimageMouseUp(Workspace& p, ThumbGrid& grid, int imageNumber, Qt::MouseButton button,
                   Qt::KeyboardModifiers modifiers, const QPoint& globalPos);

} // namespace zv

namespace zv {

// Marks (or unmarks) thumbnail n as selected, with its frame colour.
void markThumbnail(Workspace& p, int slot, int n, bool select);
// Copies the current picture file (or, when it is selected, all selected ones) to a place the
// user chooses.
void CopyPicFileProc(Workspace& p, int slot);
// Clears the marks and the selection of the current preview's thumbnails, and a pending move.
void clearMarks(Workspace& p);

} // namespace zv
