/*
 * Closes down a slot's slideshow and its preview. slidestop resets the slot's picture list, hides
 * both picture windows, clears the path and key boxes and stops the slide timer. Only then does it
 * ask whether pending changes should be saved. exClick runs slidestop first, then clears the
 * preview name and counters and releases the thumbnails. It hands the current slot over to 0 and
 * refreshes the preview state.
 */
#include "windows/slideshow.h"

#include "app/ui/program.h"
#include "app/ui/tfoto.h"
#include "catalogue/ui/preview_files.h"
#include "preview/ui/preview_state.h"
#include "registration/ui/tsout.h"
#include "windows/tformjpg.h"
#include "windows/tsimg.h"

namespace zv {

void slidestop(Program& p, int slot, const QString& text) {
    Q_UNUSED(text);
    // Slot 0 is the value exClick hands over to when no slot is current, so there is nothing to
    // stop.
    if (slot == 0)
        return;
    AppState& st = p.state;
    TFoto& f = p.foto();
    PictureList& pics = p.pics(slot);
    f.takelabel()->setColours(QColor(128, 128, 128), f.takelabel()->fontColour());
    f.resetSlideshow();
    st.stopFlag = false;
    pics.pending = 0;
    pics.seriesPos = 0;
    p.jpg(slot).hide();
    p.simg(slot).hide();
    pics.currentPicturePath.clear();
    pics.currentItem = -1;
    pics.currentPicture = -1;
    f.pathBox(slot)->setEditText(QString());
    f.rgKeybox()->setEditText(QString());
    f.slideTimer().stop();
    // The question comes after everything is reset, so the picture window is already gone. Yes
    // saves all of the slot's changes; either answer sets the count to 0, so the next stop does
    // not ask again.
    if (pics.changes >= 1) {
        const QString word =
            st.showPreview(slot) ? QStringLiteral(" Vorschau ") : QStringLiteral(" Bildserie ");
        const Button b =
            p.messages.ask(MsgType::Confirmation,
                           QStringLiteral("%1%2 schliessen: %3 Änderung(en) speichern?")
                               .arg(word)
                               .arg(slot)
                               .arg(pics.changes),
                           {Button::Yes, Button::No});
        if (b == Button::Yes)
            regsaveAll(p, slot);
        pics.changes = 0;
    }
}

void exClick(Program& p, int slot) {
    AppState& st = p.state;
    if (st.renameVisible)
        return;
    // The slot given up below is the one ended here.
    st.curPrev = slot;
    slidestop(p, slot, QStringLiteral("preview(%1) stopped").arg(slot));
    PictureList& pics = p.pics(slot);
    p.foto().slideTimer().stop();
    pics.previewName.clear();
    p.sout(slot).hide();
    if (st.showPreview(slot))
        p.simg(slot).releaseThumbs();
    // All three counters start from zero for the next preview in this slot.
    pics.createdCount = pics.loadedCount = pics.acceptedCount = 0;
    st.slot(slot).curPicDir.clear();
    setCurPrev(p, 0, QStringLiteral("TFoto.exClick"));
    refreshPrevState(p, QStringLiteral("TFoto.exClick"));
}

} // namespace zv
