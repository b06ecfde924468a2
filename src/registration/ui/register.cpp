#include "registration/ui/register.h"

#include "app/ui/program.h"
#include "app/ui/tfoto.h"
#include "catalogue/ui/regstring_controls.h"
#include "preview/ui/preview_state.h"
#include "registration/ui/tsout.h"
#include "windows/tsimg.h"

namespace zv {

namespace {
const QColor kStored(255, 0, 0);
const QColor kNotStored(128, 128, 128);
} // namespace

void takelabelMouseUp(Program& p, Qt::MouseButton button) {
    AppState& st = p.state;
    if (button != Qt::LeftButton || st.renameVisible || st.curPrev == 0)
        return;
    TFoto& f = p.foto();
    const int slot = st.curPrev;
    PictureList& pics = p.pics(slot);
    ClickLabel* mark = f.takelabel();
    if (mark->background() == kStored) {
        const Button again = p.messages.ask(
            MsgType::Confirmation,
            QStringLiteral("Bilddatei %1 erneut abspeichern?").arg(pics.currentPicturePath),
            {Button::Yes, Button::No});
        if (again == Button::No) {
            mark->setColours(kNotStored, mark->fontColour());
            refreshPrevState(p, QStringLiteral("takelabelMouseUp"));
            return;
        }
    }
    const QString line = compose_regstring(p);
    if (line.isEmpty())
        return;
    // The line to replace: the current item, or else the line selected in the data window.
    // Without either there is nothing to replace, and no thumbnail is touched.
    int index = pics.currentItem;
    QString old;
    if (index >= 0 && index < pics.shownCount()) {
        if (pics.currentPicture >= 1 && pics.currentPicture <= pics.allocatedThumbs())
            old = pics.thumb(pics.currentPicture).regString;
    } else {
        const QModelIndex selected = p.sout(slot).regListBox()->currentIndex();
        index = selected.isValid() ? selected.row() : -1;
    }
    if (index < 0 || index >= pics.shownCount())
        return;
    mark->setColours(kStored, mark->fontColour());
    if (!old.isEmpty() && pics.currentPicture <= pics.allocatedThumbs())
        pics.thumb(pics.currentPicture).regString = line;
    pics.removeShown(index);
    pics.insertShown(index, line);
    if (index + 1 <= pics.allocatedThumbs()) {
        pics.thumb(index + 1).regString = line;
        p.simg(slot).updateThumb(index + 1);
    }
    showKeysText(p, f.rgKeybox()->currentText());
    if (pics.source.size() == pics.shownCount()) {
        for (QString& s : pics.source)
            if (s.compare(old, Qt::CaseInsensitive) == 0) {
                s = line;
                break;
            }
    } else {
        pics.source = pics.shownLines();
    }
    ++pics.changes;
    refreshPrevState(p, QStringLiteral("takelabelMouseUp"));
}

void reglevellabMouseUp(Program& p) {
    QComboBox* level = p.foto().rglevelbox();
    level->setCurrentIndex(-1);
}

} // namespace zv
