/*
 * Handles a mouse release on a thumbnail, plus three actions on a preview's pictures: marking one,
 * clearing all marks, and copying picture files out. pimageMouseUp makes the clicked slot current
 * and gives the clicked thumbnail the single aqua frame. It stores the held modifier keys in the
 * record's mark, then opens the thumbnail menu, whose actions read currentPicture and mark
 * afterwards. Selection lives in each record's selected flag with a (255,0,255) frame, and
 * clearMarks removes it for the current preview.
 */
#include "windows/thumb_actions.h"
#include "widgets/colours.h"

#include "engine/preview_commands.h"
#include "platform/logical_path.h"
#include "preview/grid_math.h"
#include "records/preview_state.h"
#include "session/ui/main_window.h"
#include "windows/thumb_grid.h"
#include "windows/thumb_menu.h"
#include "workspace/workspace.h"

namespace zv {

void pimageMouseUp(Workspace& p, ThumbGrid& grid, int imageNumber, Qt::MouseButton button,
                   Qt::KeyboardModifiers modifiers, const QPoint& globalPos) {
    Q_UNUSED(globalPos);
    const int slot = slotOfImageNumber(imageNumber);
    const int index = indexOfImageNumber(imageNumber);
    AppState& st = p.state;
    // While the rename UI is visible and a preview is current, the release is dropped before the
    // current slot changes.
    if (st.curPrev > 0 && st.renameVisible)
        return;
    // The slot becomes current for any button; only the left button goes on to mark the thumbnail
    // and open the menu.
    setCurPrev(p, slot, QStringLiteral("pimageMouseUp"));
    refreshPrevState(p, QStringLiteral("pimageMouseUp"));
    if (button != Qt::LeftButton)
        return;
    Preview& pics = p.pics(slot);
    // Only one thumbnail carries the aqua clicked frame at a time; the bound by allocatedThumbs
    // keeps thumb() from allocating records.
    for (int i = 1; i <= std::min(pics.loadedCount, pics.allocatedThumbs()); ++i)
        if (pics.thumb(i).frameColour == colour::aqua)
            pics.thumb(i).frameColour = colour::grey;
    ThumbRecord& r = pics.thumb(index);
    // A selected thumbnail keeps its selection frame instead of turning aqua.
    if (!r.selected)
        r.frameColour = colour::aqua;
    pics.currentPicture = index;
    // Bits: Shift=1, Alt=2, Ctrl=4, so Shift+Ctrl gives 5; the menu treats exactly 1 (Shift alone)
    // as a range request.
    r.mark =
        quint8((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::AltModifier ? 2 : 0) |
               (modifiers & Qt::ControlModifier ? 4 : 0));
    grid.update();
    // The menu opens below the middle of the thumbnail.
    const int s = grid.cellSize();
    pimageContextPopup(p, p.mainWindow().thumbMenu(),
                       grid.mapToGlobal(r.cellPos + QPoint(s / 2, s)));
}

} // namespace zv

namespace zv {

void markThumbnail(Workspace& p, int slot, int n, bool select) {
    Preview& pics = p.pics(slot);
    if (n < 1 || n > pics.allocatedThumbs())
        return;
    ThumbRecord& r = pics.thumb(n);
    r.selected = select;
    r.frameColour = select ? QColor(255, 0, 255) : QColor(128, 128, 128);
    p.pics(slot).touchThumb(n);
}

void clearMarks(Workspace& p) {
    AppState& st = p.state;
    // curPrev 0 means no preview is current, so there is nothing to clear.
    if (st.curPrev == 0)
        return;
    Preview& pics = p.pics(st.curPrev);
    for (int i = 1; i <= std::min(pics.createdCount, pics.allocatedThumbs()); ++i) {
        ThumbRecord& r = pics.thumb(i);
        // Hidden records keep their frame colour but still lose their selection.
        if (r.visible)
            r.frameColour = colour::grey;
        r.selected = false;
    }
    p.thumbMove.cancel();
    pics.currentPicture = -1;
    pics.setCurrentItem(-1);
    pics.touchThumb(0);
}

void CopyPicFileProc(Workspace& p, int slot) {
    AppState& st = p.state;
    Preview& pics = p.pics(slot);
    const int n = pics.currentPicture;
    // Only a created record refreshes currentPicturePath; otherwise the last stored path is used.
    const bool known = n >= 1 && n <= pics.allocatedThumbs() && pics.thumb(n).created;
    if (known)
        pics.currentPicturePath = pics.thumb(n).picturePath;
    const QString path = pics.currentPicturePath;
    if (path.isEmpty())
        return;
    // The previous busy value is restored rather than false, so an enclosing busy state survives
    // the dialog.
    const bool wasBusy = st.busy;
    st.busy = true;
    const auto target =
        p.desktop.saveFileDialog({QStringLiteral("Ziel für BildFile ") + path, QString(), QString(),
                                  lpath::fileName(path), QString()});
    st.busy = wasBusy;
    if (!target)
        return;
    // When the current picture is selected, the chosen target only supplies a directory: each
    // selected file is copied there under its own name, e.g. target /x/a.jpg and selected /y/b.jpg
    // give /x/b.jpg.
    if (known && pics.thumb(n).selected) {
        const QString dir = lpath::directory(*target);
        for (int i = 1; i <= std::min(pics.loadedCount, pics.allocatedThumbs()); ++i) {
            const ThumbRecord& r = pics.thumb(i);
            if (r.selected)
                copyPictureFile(p, r.picturePath, lpath::join(dir, lpath::fileName(r.picturePath)));
        }
        clearMarks(p);
        return;
    }
    copyPictureFile(p, path, *target);
}

} // namespace zv
