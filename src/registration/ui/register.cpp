#include "registration/ui/register.h"

#include "catalogue/regstring.h"
#include "panels/data_panel.h"
#include "panels/filter_panel.h"
#include "preview/undo_commands.h"
#include "records/preview_state.h"
#include "records/regstring_controls.h"
#include "session/ui/main_window.h"
#include "workspace/workspace.h"

namespace zv {

namespace {
const QColor kStored(255, 0, 0);
const QColor kNotStored(128, 128, 128);

// The picture a line names, aliases expanded, for comparing lines of one picture.
QString pictureOf(Workspace& p, const QString& line) {
    return p.state.aliases.expandText(regstringValue(QStringLiteral("path="), line)).toLower();
}
} // namespace

void takelabelMouseUp(Workspace& p, Qt::MouseButton button) {
    AppState& st = p.state;
    if (button != Qt::LeftButton || st.renameVisible || st.curPrev == 0)
        return;
    const int slot = st.curPrev;
    Preview& pics = p.pics(slot);
    ClickLabel* mark = p.filterPanel().takelabel();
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
    // The line to replace is the one of the picture the panel shows. The current item comes
    // first, then the current thumbnail and the data window's selection; they can point at
    // different pictures (a picture shown from the data window, another thumbnail clicked),
    // so each must name the panel's picture. Never is one picture's line written over
    // another's.
    const QString path = pictureOf(p, line);
    auto isPanelPicture = [&](int i) {
        return i >= 0 && i < pics.shownCount() && pictureOf(p, pics.shownAt(i)) == path;
    };
    int index = -1;
    const QModelIndex selected = p.pics(slot).selection().currentIndex();
    for (int candidate :
         {pics.currentItem(), pics.currentPicture - 1, selected.isValid() ? selected.row() : -1})
        if (index < 0 && isPanelPicture(candidate))
            index = candidate;
    for (int i = 0; index < 0 && i < pics.shownCount(); ++i)
        if (isPanelPicture(i))
            index = i;
    if (index < 0) {
        p.messages.reportError(
            QStringLiteral("takelabelMouseUp"),
            QStringLiteral("Bild \"%1\" ist nicht in Vorschau %2: nicht gespeichert")
                .arg(path)
                .arg(slot));
        return;
    }
    const QString old = pics.shownAt(index);
    mark->setColours(kStored, mark->fontColour());
    // One step of the preview's undo history; doing it counts the change.
    pics.pushUndo(new RegisterLineCommand(pics, index, old, line,
                                          QStringLiteral("Schlüssel von ") + pictureNameOf(line)));
    showKeysText(p, p.dataPanel().rgKeybox()->currentText());
    refreshPrevState(p, QStringLiteral("takelabelMouseUp"));
}

void reglevellabMouseUp(Workspace& p) {
    QComboBox* level = p.filterPanel().rglevelbox();
    level->setCurrentIndex(-1);
}

} // namespace zv
