#pragma once

#include "platform/menu_item.h"

#include <QList>
#include <QString>

namespace zv {

// State of the current preview slot as the popup menu needs it. The menu is composed from
// this alone so that its captions and visibility follow the slot without a window.
struct PrevMenuState {
    int slot = 1;             // current slot number, 1..15
    bool inUse = false;       // the slot holds a preview
    bool frgMode = false;     // the file box lists preview files ("Vorschau" mode)
    bool showOnly = false;    // display family: the list items filter the slot
    int previewListCount = 0; // entries of the main window's preview list
    int shownCount = 0;       // pictures in the preview
    int fileBoxSelected = 0;  // selected entries of the file box
    bool fileBoxEmpty = true;
    int buildMode = 0;       // 0..7
    bool showPreview = true; // the slot is a preview (false: a picture series)
    bool showData = false;   // picture data are shown with the thumbnails
    int changes = 0;         // unsaved changes of the preview
    bool named = false;      // the preview has a name
    int otherPreviews = 0;   // other used slots a set operation can combine this one with
    int otherSlot = 0;       // the first of them
};

// The popup menu of the current preview slot: always the same items in a fixed order, hidden
// ones included, so that a window can map them onto its actions by name.
QList<MenuItem> composePrevMenu(const PrevMenuState& state);

// Build mode requested by a series item of the menu: 2 refreshes ("aktualisieren"),
// 6 filters ("filtern"), 1 builds anew.
int buildModeForSeriesCaption(const QString& caption);

} // namespace zv
