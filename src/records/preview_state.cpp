/*
 * Keeps the current preview slot and the main window's display of it in step. setCurPrev chooses
 * curPrev and marks slots as in use. refreshPrevState then exchanges the preview list with the
 * current slot's copy and redraws the titles, the counts and the per-slot path boxes.
 */
#include "records/preview_state.h"

#include "panels/data_panel.h"
#include "panels/filter_panel.h"
#include "panels/list_area.h"
#include "session/ui/main_window.h"
#include "workspace/workspace.h"

namespace zv {

namespace {

// The slot keeps its own copy of the preview list: a filled copy refills the list, an empty one
// is filled from it.
void exchangePreviewList(Workspace& p, int slot) {
    QListWidget* list = p.listArea().previewList();
    QStringList& copy = p.pics(slot).previewListCopy;
    if (!copy.isEmpty()) {
        list->clear();
        list->addItems(copy);
        return;
    }
    for (int i = 0; i < list->count(); ++i)
        copy << list->item(i)->text();
}

} // namespace

void setCurPrev(Workspace& p, int slot, const QString& caller) {
    Q_UNUSED(caller);
    AppState& st = p.state;
    if (slot != st.curPrev) {
        // The slot being left is remembered before curPrev changes.
        st.lastPrev = st.curPrev;
        // Slot 0 releases the current slot and picks the lowest-numbered slot still in use.
        if (slot == 0) {
            p.pics(st.curPrev).settings().inUse = false;
            for (int i = 1; i <= st.anzPrev; ++i)
                if (p.pics(i).settings().inUse) {
                    st.curPrev = i;
                    break;
                }
            return;
        }
        // The slot must lie in 1 to kSlotCount - 1.
        st.curPrev = checkedIndex(slot, 1, kSlotCount - 1, "slot");
    } else if (slot < 1) {
        return;
    }
    p.pics(st.curPrev).settings().inUse = true;
}

void refreshPrevState(Workspace& p, const QString& caller) {
    Q_UNUSED(caller);
    MainWindow& f = p.mainWindow();
    // A refresh started from inside a refresh returns at once.
    if (f.prevStateRefreshing)
        return;
    f.prevStateRefreshing = true;
    // Cleared however the refresh ends, or the slot labels would never be coloured again.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{f.prevStateRefreshing};
    AppState& st = p.state;
    if (!st.initPending) {
        for (int i = 1; i <= st.anzPrev; ++i) {
            if (!p.pics(i).settings().inUse || p.pics(i).previewName.isEmpty())
                continue;
            // With no current slot, the first named slot in use becomes current.
            if (st.curPrev == 0)
                st.curPrev = i;
            if (i == st.curPrev)
                exchangePreviewList(p, i);
        }
    }
    if (st.curPrev >= 1) {
        f.showSlideState();
    } else {
        f.showCount(0, 0, -1);
        p.listArea().selectAlias(p.pics(0).settings().aliasIndex);
    }
    f.setTitles(st.curPrev);
    p.dataPanel().rgKeybox()->show();
    p.filterPanel().keyselectbox()->show();
    for (int i = 0; i < kSlotCount; ++i)
        p.dataPanel().pathBox(i)->setVisible(i == st.curPrev);
    f.layoutWidth();
}

} // namespace zv
