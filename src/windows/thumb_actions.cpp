#include "windows/thumb_actions.h"

#include "app/ui/program.h"
#include "preview/ui/preview_state.h"
#include "windows/thumb_grid.h"
#include "windows/tsimg.h"

namespace zv {

namespace {
const QColor kAqua(0, 255, 255);
const QColor kGrey(128, 128, 128);
} // namespace

void pimageMouseUp(Program& p, int slot, int index, Qt::MouseButton button,
                   Qt::KeyboardModifiers modifiers, const QPoint& globalPos) {
    Q_UNUSED(globalPos);
    AppState& st = p.state;
    if (st.curPrev > 0 && st.renameVisible)
        return;
    setCurPrev(p, slot, QStringLiteral("pimageMouseUp"));
    refreshPrevState(p, QStringLiteral("pimageMouseUp"));
    if (button != Qt::LeftButton)
        return;
    PictureList& pics = p.pics(slot);
    for (int i = 1; i <= std::min(pics.loadedCount, pics.allocatedThumbs()); ++i)
        if (pics.thumb(i).frameColour == kAqua)
            pics.thumb(i).frameColour = kGrey;
    ThumbRecord& r = pics.thumb(index);
    if (!r.selected)
        r.frameColour = kAqua;
    pics.currentPicture = index;
    r.mark =
        quint8((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::AltModifier ? 2 : 0) |
               (modifiers & Qt::ControlModifier ? 4 : 0));
    p.simg(slot).grid().update();
}

} // namespace zv
