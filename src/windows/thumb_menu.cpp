/*
 * Builds the thumbnail popup menu and carries out its commands on the current preview (curPrev)
 * and its currentPicture. buildThumbMenu creates the named actions once with empty captions, and
 * pimageContextPopup sets captions and visibility each time for the picture just clicked. It reads
 * the selection flags and the pending state kept in p.thumbMove. Moves within a preview
 * (moveintern) and transfers into another (moveimage) take two steps: one records the source in
 * thumbMove and frames it lime, and a later one at the target position does the work through undo
 * commands, then refreshes the preview.
 */
#include "windows/thumb_menu.h"
#include "widgets/colours.h"

#include "browse/ui/file_browser.h"
#include "catalogue/regstring.h"
#include "engine/preview_commands.h"
#include "engine/preview_engine.h"
#include "engine/slideshow.h"
#include "engine/transfer_undo.h"
#include "platform/logical_path.h"
#include "preview/thumb_move.h"
#include "preview/undo_commands.h"
#include "records/regstring_controls.h"
#include "session/ui/main_window.h"
#include "windows/thumb_actions.h"
#include "windows/thumb_grid.h"
#include "workspace/workspace.h"

#include <QMenu>
#include <QScopeGuard>

namespace zv {

namespace {

// The mark value pimageMouseUp stores when Shift alone was held.
constexpr quint8 kShift = 1;

int selectedCount(PictureList& pics) {
    int k = 0;
    for (int i = 1; i <= std::min(pics.loadedCount, pics.allocatedThumbs()); ++i)
        k += pics.thumb(i).selected ? 1 : 0;
    return k;
}

int firstSelected(PictureList& pics) {
    for (int i = 1; i <= std::min(pics.loadedCount, pics.allocatedThumbs()); ++i)
        if (pics.thumb(i).selected)
            return i;
    return 0;
}

// The selected thumbnails form one unbroken run.
bool contiguous(PictureList& pics) {
    // Example: selections 3,4,5 give true, 3 and 5 give false, none gives false.
    const int first = firstSelected(pics);
    if (first == 0)
        return false;
    int i = first;
    // The run scan is bounded only by allocatedThumbs; the scan for later selections also stops at
    // loadedCount.
    while (i <= pics.allocatedThumbs() && pics.thumb(i).selected)
        ++i;
    for (; i <= std::min(pics.loadedCount, pics.allocatedThumbs()); ++i)
        if (pics.thumb(i).selected)
            return false;
    return true;
}

// An index outside the allocated records is ignored, so callers may pass -1 or 0.
void frame(Workspace& p, int slot, int k, const QColor& c) {
    Preview& pics = p.pics(slot);
    if (k < 1 || k > pics.allocatedThumbs())
        return;
    pics.thumb(k).frameColour = c;
    p.pics(slot).touchThumb(k);
}

// A selected thumbnail keeps its selection frame; any other goes back to grey.
void greyUnlessSelected(Workspace& p, int slot, int k) {
    Preview& pics = p.pics(slot);
    if (k >= 1 && k <= pics.allocatedThumbs() && !pics.thumb(k).selected)
        frame(p, slot, k, colour::grey);
}

void ImageFun1Click(Workspace& p) {
    AppState& st = p.state;
    const int s = st.curPrev;
    Preview& pics = p.pics(s);
    const int n = pics.currentPicture;
    st.stretched(s) = false;
    // Unstretched, "ww" would be shown at the largest reduction step while the captions still
    // said "ww": the scale becomes the one the picture is shown at.
    if (p.pics(s).settings().scaleIndex == 0) {
        p.pics(s).settings().scaleIndex = 1;
        p.mainWindow().showSlideState();
    }
    pics.setTitle(QStringLiteral("no Slide Info"), true);
    // The title is set even when there is no valid picture or the file check fails; only the
    // showing is skipped.
    if (n < 1 || n > pics.allocatedThumbs() || !checkFile(p, pics.thumb(n).picturePath, s))
        return;
    greyUnlessSelected(p, s, n);
    // The picture is located in the shown list by its registration line; when absent, n-1 assumes
    // the shown order matches the thumbnail order.
    const int index = pics.indexOfShown(pics.thumb(n).regString);
    pics.setCurrentItem(index >= 0 ? index : n - 1);
    pics.selectLine(pics.currentItem());
    pics.activate();
}

void ImageFun2Click(Workspace& p) {
    const int s = p.state.curPrev;
    Preview& pics = p.pics(s);
    const int n = pics.currentPicture;
    greyUnlessSelected(p, s, n);
    // The first element of the command is the program; it must exist as a file before the
    // picture's absolute path is passed to it.
    const QStringList& editor = p.state.settings.bildeditorCommand;
    if (!editor.isEmpty() && p.fs.fileExists(editor.first()) && n >= 1 &&
        n <= pics.allocatedThumbs()) {
        p.messages.wexec(editor, {p.fs.absolute(pics.thumb(n).picturePath)}, true);
        return;
    }
    // Reached both when the editor program is missing and when no picture is current.
    p.messages.reportError(
        QStringLiteral("ImageFun2Click"),
        QStringLiteral("Bildeditor \"%1\" existiert nicht").arg(p.state.settings.bildeditor));
}

void ImageFun6Click(Workspace& p) {
    const int s = p.state.curPrev;
    Preview& pics = p.pics(s);
    const int n = pics.currentPicture;
    if (n < 1 || n > pics.allocatedThumbs())
        return;
    ThumbRecord& r = pics.thumb(n);
    // Three cases: a selected picture is unselected; Shift alone replaces the selection with the
    // range from the first selected to n (first 7, click 3 selects 3..7); no modifier selects n.
    // Any other key mix changes nothing but the mark.
    if (r.selected) {
        markThumbnail(p, s, n, false);
    } else if (r.mark == kShift) {
        const int f = firstSelected(pics);
        for (int i = 1; i <= std::min(pics.loadedCount, pics.allocatedThumbs()); ++i)
            if (pics.thumb(i).selected)
                markThumbnail(p, s, i, false);
        const int from = f >= 1 ? std::min(f, n) : n;
        const int to = f >= 1 ? std::max(f, n) : n;
        for (int i = from; i <= to; ++i)
            markThumbnail(p, s, i, true);
    } else if (r.mark == 0) {
        markThumbnail(p, s, n, true);
    }
    // The mark is reset so the next click is read afresh.
    r.mark = 0;
    p.mainWindow().showCount(selectedCount(pics), pics.acceptedCount, -1);
}

void ImageFun7Click(Workspace& p) {
    const int s = p.state.curPrev;
    Preview& pics = p.pics(s);
    QList<int> selected;
    for (int i = 1; i <= std::min(pics.loadedCount, pics.allocatedThumbs()); ++i)
        if (pics.thumb(i).selected)
            selected << i;
    // With nothing selected, the current picture alone is deleted.
    if (selected.isEmpty())
        selected << pics.currentPicture;
    // The pictures removed together are undone together.
    const bool several = selected.size() > 1;
    if (several)
        pics.undoStack().beginMacro(
            QStringLiteral("%1 Bilder aus Vorschau löschen").arg(selected.size()));
    {
        // The guard closes the macro even if a deletion throws, keeping the undo stack balanced.
        const auto endMacro = qScopeGuard([&] {
            if (several)
                pics.undoStack().endMacro();
        });
        for (int i : selected) {
            // delClick works on currentPicture with buildMode 7, so each chosen index is fed in
            // through those fields.
            pics.currentPicture = i;
            pics.buildMode = 7;
            delClick(p, s);
        }
    }
    // The preview is refreshed once, after all deletions.
    refreshPreview(p, s);
}

} // namespace

QMenu* buildThumbMenu(Workspace& p, QWidget* owner) {
    auto* menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("PimgPopupMenu"));
    AppState& st = p.state;
    // Captions stay empty here and are filled by pimageContextPopup; with owner as the context,
    // the connection ends when owner is destroyed.
    auto item = [&](const char* name, auto action) {
        QAction* a = menu->addAction(QString());
        a->setObjectName(QLatin1String(name));
        QObject::connect(a, &QAction::triggered, owner, action);
    };
    item("ImageFun1", [&p] { ImageFun1Click(p); });
    item("ImageFun2", [&p] { ImageFun2Click(p); });
    item("ImageFun3", [&p, &st] {
        // Starts a move from the current picture; moveintern then runs the steps thumbMove allows.
        p.thumbMove.beginMove(p.pics(st.curPrev).currentPicture);
        moveintern(p);
    });
    item("ImageFun4", [&p, &st] {
        p.thumbMove.beginTransfer(p.pics(st.curPrev).currentPicture);
        moveimage(p, st.curPrev, p.pics(st.curPrev).currentPicture);
    });
    item("ImageFun5", [&p, &st] {
        // With a transfer source slot pending, the insert goes through moveimage into this
        // preview; otherwise moveintern completes the move and the pending state is cancelled.
        p.thumbMove.requestInsert();
        if (p.thumbMove.transferSlot() != 0) {
            moveimage(p, st.curPrev, p.pics(st.curPrev).currentPicture);
        } else {
            moveintern(p);
            p.thumbMove.cancel();
        }
    });
    item("ImageFun6", [&p] { ImageFun6Click(p); });
    item("ImageFun7", [&p] { ImageFun7Click(p); });
    item("ImageFun8", [&p, &st] { CopyPicFileProc(p, st.curPrev); });
    item("ImageFunQuit", [&p, &st] {
        Preview& pics = p.pics(st.curPrev);
        greyUnlessSelected(p, st.curPrev, pics.currentPicture);
        pics.currentPicture = -1;
    });
    // Only QUIT gets a fixed caption; every other caption depends on the clicked picture.
    menu->findChild<QAction*>(QStringLiteral("ImageFunQuit"))->setText(QStringLiteral("QUIT"));
    return menu;
}

void pimageContextPopup(Workspace& p, QMenu* menu, const QPoint& screenPos) {
    AppState& st = p.state;
    const int s = st.curPrev;
    Preview& pics = p.pics(s);
    const int n = pics.currentPicture;
    int k = 0;
    // Every selected thumbnail is reframed fuchsia each time the menu opens, and k counts them.
    for (int i = 1; i <= std::min(pics.loadedCount, pics.allocatedThumbs()); ++i)
        if (pics.thumb(i).selected) {
            frame(p, s, i, colour::fuchsia);
            ++k;
        }
    const bool nSelected = n >= 1 && n <= pics.allocatedThumbs() && pics.thumb(n).selected;
    auto set = [menu](const char* name, const QString& caption, bool visible) {
        QAction* a = menu->findChild<QAction*>(QLatin1String(name));
        a->setText(caption);
        a->setVisible(visible);
    };
    const QString sn = QStringLiteral("%1-%2").arg(s).arg(n);
    set("ImageFun1", QStringLiteral("Bild %1 anzeigen").arg(sn), true);
    // Move and transfer are offered only when nothing is pending. The move caption names the
    // selection only when n is outside it, the run fits below loadedCount and the run is unbroken:
    // k=3, n=8, loadedCount=10 gives 8+2=10, which fits.
    const bool nothingPending = p.thumbMove.idle();
    set("ImageFun3",
        k > 0 && !nSelected && n + k - 1 <= pics.loadedCount && contiguous(pics)
            ? QStringLiteral("Bild-Auswahl (%1 Item(s)) innerhalb Vorschau %2 nach %3 verschieben")
                  .arg(k)
                  .arg(s)
                  .arg(sn)
            : QStringLiteral("Bild %1 innerhalb Vorschau %2 verschieben").arg(n).arg(s),
        nothingPending);
    set("ImageFun4",
        k > 0 && nSelected
            ? QStringLiteral(
                  "Bild-Auswahl (%1 Item(s)) von Vorschau %2 in andere Vorschau übertragen")
                  .arg(k)
                  .arg(s)
            : QStringLiteral("Bild %1 in andere Vorschau übertragen").arg(sn),
        nothingPending);
    // Insert is offered only while an insert is pending; its caption names the pending source slot
    // t and picture q, and counts the selection in t.
    const bool insertPending = p.thumbMove.insertPending();
    const int t = p.thumbMove.sourceSlot(s);
    const int q = p.thumbMove.source();
    const int m = selectedCount(p.pics(t));
    set("ImageFun5",
        m < 1 ? QStringLiteral("Bild %1-%2 auf Position %3 einfügen").arg(t).arg(q).arg(sn)
              : QStringLiteral("Bild-Auswahl (%1 Item(s)) %2-%3 auf Position %4 einfügen")
                    .arg(m)
                    .arg(t)
                    .arg(q)
                    .arg(sn),
        insertPending);
    QString select;
    if (nSelected) {
        select = QStringLiteral("Bild %1 abwählen").arg(sn);
    } else if (n >= 1 && n <= pics.allocatedThumbs() && pics.thumb(n).mark == kShift) {
        const int f = firstSelected(pics);
        if (f >= 1)
            frame(p, s, f, colour::fuchsia);
        if (f == 0)
            select = QStringLiteral("Bild %1 auswählen").arg(sn);
        else
            select = QStringLiteral("Bilder %1-%2 bis %1-%3 auswählen")
                         .arg(s)
                         .arg(std::min(f, n))
                         .arg(std::max(f, n));
    } else {
        select = QStringLiteral("Bild %1 auswählen").arg(sn);
    }
    set("ImageFun6", select, true);
    set("ImageFun7",
        nSelected && k > 0
            ? QStringLiteral("Bild-Auswahl (%1 Items) aus Vorschau %2 löschen").arg(k).arg(s)
            : QStringLiteral("Bild %1 aus Vorschau löschen").arg(sn),
        true);
    set("ImageFun8",
        nSelected
            ? QStringLiteral("Bildfile-Auswahl (%1 Items) aus Vorschau %2 nach extern kopieren")
                  .arg(k)
                  .arg(s)
            : QStringLiteral("Bildfile %1 nach extern kopieren").arg(sn),
        true);
    // Editing is offered only when the editor command's program exists.
    const QStringList& editor = st.settings.bildeditorCommand;
    set("ImageFun2", QStringLiteral("Bildfile %1 mit Bildeditor bearbeiten").arg(sn),
        !editor.isEmpty() && p.fs.fileExists(editor.first()));
    p.desktop.popupMenu(menu, screenPos);
}

// Each pass of the loop either records the source (TakeSource) or inserts at n and calls
// finishMove, until thumbMove reports Done; endCommand follows in every case.
void moveintern(Workspace& p) {
    AppState& st = p.state;
    if (st.renameVisible)
        return;
    const int s = st.curPrev;
    Preview& pics = p.pics(s);
    const int n = pics.currentPicture;
    const int k = selectedCount(pics);
    ThumbMove& mv = p.thumbMove;
    while (mv.step() != ThumbMove::Step::Done) {
        if (mv.step() == ThumbMove::Step::TakeSource) {
            if (k > 0) {
                mv.takeMoveSource(firstSelected(pics), true);
            } else {
                mv.takeMoveSource(n, false);
                // currentItem is 0-based, hence n-1 for the 1-based picture n.
                pics.setCurrentItem(n - 1);
                frame(p, s, n, colour::lime);
            }
            continue;
        }
        // Insert at n: take the selected pictures (or the one marked) out, then put them in
        // from position n on. A selection need not be one run: exactly the selected move.
        pics.setCurrentItem(n - 1);
        mv.target(n);
        // Items are 0-based lines of the shown list; with a selection they are every selected
        // picture, wherever it lies.
        QList<int> items;
        if (k > 0) {
            for (int i = 1; i <= std::min(pics.loadedCount, pics.allocatedThumbs()); ++i)
                if (pics.thumb(i).selected)
                    items << i - 1;
        } else {
            items << mv.moveSource() - 1;
        }
        // One step of the undo history, counting a change per picture moved.
        items = MoveLinesCommand::validItems(pics, items);
        if (!items.isEmpty())
            pics.pushUndo(new MoveLinesCommand(
                pics, items, mv.insertPosition() - 1,
                items.size() == 1
                    ? pictureNameOf(pics.shownAt(items.first())) + QStringLiteral(" verschieben")
                    : QStringLiteral("%1 Bilder verschieben").arg(items.size())));
        refreshPreview(p, s);
        mv.finishMove();
    }
    mv.endCommand();
}

void moveimage(Workspace& p, int slot, int n) {
    AppState& st = p.state;
    if (st.renameVisible)
        return;
    ThumbMove& mv = p.thumbMove;
    // First call: record slot and source, frame what will travel lime, and return without copying.
    if (mv.step() == ThumbMove::Step::TakeSource) {
        mv.takeTransferSlot(slot);
        Preview& pics = p.pics(slot);
        pics.currentPicture = n;
        pics.setCurrentItem(n - 1);
        const bool nSelected = n >= 1 && n <= pics.allocatedThumbs() && pics.thumb(n).selected;
        // The selection travels only when the clicked picture is part of it; otherwise n alone
        // does.
        if (selectedCount(pics) > 0 && nSelected) {
            mv.takeTransferSource(firstSelected(pics), true);
            for (int i = 1; i <= std::min(pics.loadedCount, pics.allocatedThumbs()); ++i)
                if (pics.thumb(i).selected)
                    frame(p, slot, i, colour::lime);
        } else if (pics.loadedCount > 0) {
            mv.takeTransferSource(n, false);
            frame(p, slot, n, colour::lime);
        }
        return;
    }
    // Insert into slot d at n.
    const int d = slot;
    mv.endCommand();
    mv.target(n);
    Preview& from = p.pics(mv.transferSlot());
    Preview& to = p.pics(d);
    const int m = selectedCount(from);
    // Files go to the destination's picDir unless the picture before the insertion point lies
    // elsewhere: n=5 with picture 4 in /other puts the copies in /other.
    QString target = p.pics(d).settings().picDir;
    if (n > 1 && n - 1 <= to.allocatedThumbs() && !to.thumb(n - 1).picturePath.startsWith(target))
        target = lpath::directory(to.thumb(n - 1).picturePath);
    // count is how many pictures to take: the selection size, or 1 starting at the recorded
    // source.
    int count = m > 0 ? m : 1;
    for (int i = mv.transferSource();
         count > 0 && i <= std::min(from.loadedCount, from.allocatedThumbs()); ++i) {
        // With a selection, unselected pictures are skipped; without one, the first picture from
        // transferSource is taken.
        if (m > 0 && !from.thumb(i).selected)
            continue;
        --count;
        const QString line = from.shownAt(i - 1);
        // Everything from ",keys=" on is kept and appended to the new line.
        const int comma = line.indexOf(QLatin1String(",keys="));
        const QString rest = comma >= 0 ? line.mid(comma) : QString();
        const QString source = getPicpath(p, line, true);
        const QString wanted =
            QStringLiteral("path=") + lpath::join(target, lpath::fileName(source)) + rest;
        // A picture whose line is already in the destination is not copied again but is still
        // reframed and counted.
        if (!to.source.contains(wanted)) {
            // The file first: a line is added only for a picture that is really there.
            bool created = false;
            const auto copied =
                copyPictureFile(p, source, lpath::join(target, lpath::fileName(source)), &created);
            // A failed copy adds no line and still uses up one of count.
            if (!copied) {
                frame(p, mv.transferSlot(), i, colour::fuchsia);
                continue;
            }
            const QString newLine = QStringLiteral("path=") + *copied + rest;
            // The insert position is clamped into 0..the source line count.
            const int at = std::clamp(mv.insertPosition() - 1, 0, int(to.source.size()));
            to.pushUndo(new TransferCommand(p, to, newLine, std::min(at, to.shownCount()), at,
                                            source, *copied, created));
            // With a selection, each further picture goes after the previous one.
            if (m > 0)
                mv.advanceTarget();
        }
        frame(p, mv.transferSlot(), i, colour::fuchsia);
    }
    refreshPreview(p, d);
    mv.endCommand();
}

} // namespace zv
