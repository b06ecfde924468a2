/*
 * Adds a preview file to the visible preview list and to the current slot's copy of it, skipping a
 * name that is already listed in any letter case.
 */
#include "browse/ui/preview_list.h"

#include "panels/list_area.h"
#include "session/paths.h"
#include "workspace/workspace.h"

namespace zv {

void addPreviewFile(Workspace& p, const QString& path, bool replace) {
    AppState& st = p.state;
    QListWidget* list = p.listArea().previewList();
    // A hidden list takes nothing, and the registration file is not set either.
    if (!list->isVisible())
        return;
    const QString file = paths::rerootAdmin(path, st.settings.adminDir);
    // With curPrev below 1 there is no slot copy, so only the widget list changes.
    QStringList* copy = st.curPrev >= 1 ? &p.pics(st.curPrev).previewListCopy : nullptr;
    if (replace) {
        list->clear();
        if (copy)
            copy->clear();
    }
    bool present = false;
    for (int i = 0; i < list->count() && !present; ++i)
        present = list->item(i)->text().compare(file, Qt::CaseInsensitive) == 0;
    if (!present) {
        list->addItem(file);
        if (copy)
            copy->append(file);
    }
    if (st.settings.regFile.isEmpty())
        st.settings.regFile = file;
}

} // namespace zv
