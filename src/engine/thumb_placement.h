#pragma once

namespace zv {

class Workspace;

// Thumbnails of a preview as the build adds them: the record of each position, and the
// picture placed in it from the loader. The grid only paints what these records hold.

// Prepares the record of thumbnail k.
void createThumb(Workspace& p, int slot, int k);

enum class Placement {
    Added,      // the picture is in the grid
    PassedOver, // it could not be read: not shown, its line kept, the build may go on
    Refused,    // not added (the grid is full, a rename runs, nothing to add)
};
// Adds picture `lineIndex` of the shown list (0: the last one) to the preview's thumbnails.
// `candidate` is the source index the loader decoded it under (-1: none was requested).
Placement placeThumbnail(Workspace& p, int slot, int lineIndex, int candidate);

} // namespace zv
