/*
 * Handles clicks on the slot labels and runs the commands of the preview popup menu. It also
 * covers the Mini and Data switches, removing and adding single preview lines, copying picture
 * files and sorting a preview by date. A left click on a free slot first goes through setupSlot,
 * which copies the template slot and the panel values into the slot's context and may ask for
 * confirmation. Answering No there sets stopFlag, and prevlabMouseUp then neither makes the slot
 * current nor opens the menu. The menu is built from the menuState snapshot, and each chosen item
 * is dispatched by name in prevfunClick. Line edits go through undo commands pushed onto the
 * slot's Preview.
 */
#include "engine/preview_commands.h"
#include "widgets/colours.h"

#include "browse/ui/file_browser.h"
#include "catalogue/regstring.h"
#include "engine/date_controls.h"
#include "engine/preview_engine.h"
#include "engine/set_commands.h"
#include "engine/slideshow.h"
#include "panels/data_panel.h"
#include "panels/date_panel.h"
#include "panels/file_browser_panel.h"
#include "panels/filter_panel.h"
#include "panels/list_area.h"
#include "platform/copy_target.h"
#include "platform/logical_path.h"
#include "preview/prev_menu.h"
#include "preview/undo_commands.h"
#include "records/preview_files.h"
#include "records/preview_state.h"
#include "records/regstring_controls.h"
#include "session/ui/main_window.h"
#include "workspace/workspace.h"

#include <QMenu>

namespace zv {

namespace {

// The colour handed to each RemoveLineCommand that deleteItem pushes.
const QColor kDeleted(255, 0, 0);
// A line break plus three spaces, placed between the lines of the question in copyPictureFile.
const QString kIndent = QStringLiteral("\r\n   ");

// Sets a free slot up from the template slot (or itself when it is used).
void setupSlot(Workspace& p, int s) {
    AppState& st = p.state;
    MainWindow& f = p.mainWindow();
    // The template is slot 0 unless slot s is already in use; in that case s copies its own
    // directory and grid values onto themselves, so they stay unchanged.
    const int t = p.pics(s).settings().inUse ? s : 0;
    // A slot that is set up takes the modes the labels show.
    f.showModes(s, true);
    PreviewContext& ctx = p.pics(s).settings();
    const PreviewContext& tpl = p.pics(t).settings();
    ctx.frgDir = tpl.frgDir;
    ctx.picDir = tpl.picDir;
    // Alias, filter and date values come from the current panels, not from the template slot; rows
    // 2 and 1 of the date panel are the start and end of the range.
    ctx.aliasIndex = st.aliasBoxIndex;
    ctx.andKey = p.filterPanel().andkeybox()->currentText();
    ctx.andColor = f.andColour().rgb();
    ctx.filterKey = p.filterPanel().shwkeybox()->currentText();
    ctx.levelIndex = p.filterPanel().shwlevelbox()->currentIndex();
    ctx.dateMode = p.datePanel().dateState().mode();
    ctx.regDate = p.datePanel().rowText(0);
    ctx.loDate = p.datePanel().rowText(2);
    ctx.hiDate = p.datePanel().rowText(1);
    ctx.gridH = tpl.gridH;
    ctx.gridV = tpl.gridV;
    ctx.thumbSize = tpl.thumbSize;
    ctx.columns = tpl.columns;
    ctx.scaleIndex = tpl.scaleIndex;
    ctx.slideInterval = tpl.slideInterval;
    // The stored values are written back into the panels so that the boxes and the context agree;
    // the AND label is active exactly when the stored colour is red.
    p.listArea().selectAlias(ctx.aliasIndex);
    p.filterPanel().andkeybox()->setEditText(ctx.andKey);
    f.setAndActive(QColor::fromRgb(ctx.andColor) == colour::red);
    p.filterPanel().shwkeybox()->setEditText(ctx.filterKey);
    p.filterPanel().shwlevelbox()->setCurrentIndex(ctx.levelIndex);
    restoreDateArea(p, ctx);

    p.pics(s).takeGridSettings(GridSettings{ctx.gridH, ctx.gridV, ctx.columns, ctx.thumbSize});
    f.showCountText(ctx.countText);
    // Only a slideshow timer that is already running takes the slot's interval; a stopped one is
    // not started.
    if (f.slideTimer().isActive())
        f.slideTimer().setInterval(ctx.slideInterval);

    // In frg mode the file list comes from the admin directory: an empty path when frgDir is the
    // admin directory itself, else the admin directory joined with lpath::fileName of frgDir. Both
    // paths are compared without their trailing backslash.
    if (ctx.frgMode) {
        const QString admin = lpath::withoutTrailingBackslash(st.settings.adminDir);
        const QString frg = lpath::withoutTrailingBackslash(ctx.frgDir);
        refreshFiles(p, frg == admin ? QString() : lpath::join(admin, lpath::fileName(frg)),
                     QString());
    } else {
        refreshFiles(p, ctx.picDir, QString());
    }

    Preview& pics = p.pics(s);
    QComboBox* pathBox = p.dataPanel().pathBox(s);
    // The file box and the registration fields are refreshed only when the path box text really
    // changed and a picture is current (currentPicture above 0).
    if (ctx.frgMode && !st.renameVisible) {
        const bool changed = pathBox->currentText() != pics.currentPicturePath;
        pathBox->setEditText(pics.currentPicturePath);
        if (changed && pics.currentPicture > 0) {
            showFileBox(p, s);
            decompose_regstring(p, pics.thumb(pics.currentPicture).regString);
        }
    } else if (!ctx.frgMode && !ctx.showOnly && !st.renameVisible && !f.prevStateRefreshing) {
        pathBox->setEditText(QString());
        const QString indent = QStringLiteral("\r\n   ");
        const QString text =
            QStringLiteral("   Bildfiles für Session %1 laden:").arg(s) + indent +
            QStringLiteral("Gesamt = %1").arg(p.fileBrowser().fileBox()->count()) + indent +
            QStringLiteral("Select = %1").arg(fileBoxSelection(p).size()) + indent +
            QStringLiteral("Datum  = %1").arg(ctx.regDate) + indent +
            QStringLiteral("Keys   = %1").arg(p.dataPanel().rgKeybox()->currentText()) + indent +
            QStringLiteral("Level  = %1").arg(p.filterPanel().rglevelbox()->currentIndex() + 1) +
            indent + indent + QStringLiteral("Bild-Parameter OK?");
        if (p.messages.ask(MsgType::Confirmation, text, {Button::Yes, Button::No}) == Button::No)
            st.stopFlag = true;
    } else {
        p.dataPanel().rgKeybox()->setEditText(QString());
    }
}

// Snapshot of the current slot that composePrevMenu turns into captions and visibility; otherSlot
// is the first set partner, or 0 when there is none.
PrevMenuState menuState(Workspace& p) {
    AppState& st = p.state;
    const int s = st.curPrev;
    const PreviewContext& ctx = p.pics(s).settings();
    Preview& pics = p.pics(s);
    PrevMenuState m;
    m.slot = s;
    const QList<int> partners = setPartners(p, s);
    m.otherPreviews = int(partners.size());
    m.otherSlot = partners.value(0);
    m.inUse = ctx.inUse;
    m.frgMode = ctx.frgMode;
    m.showOnly = ctx.showOnly;
    m.previewListCount = p.listArea().previewList()->count();
    m.shownCount = pics.shownCount();
    m.fileBoxSelected = fileBoxSelection(p).size();
    m.fileBoxEmpty = p.fileBrowser().fileBox()->count() == 0;
    m.buildMode = pics.buildMode;
    m.showPreview = st.showPreview(s);
    m.showData = st.showData(s);
    m.changes = pics.changes;
    m.named = !pics.previewName.isEmpty();
    return m;
}

// Builds a preview from all entries of the preview list, shown (Vorschau) or not (Bildserie).
void startSeries(Workspace& p, int s, bool showPreview, int buildMode, bool markSeries,
                 bool reset) {
    AppState& st = p.state;
    Preview& pics = p.pics(s);
    // When settleChanges refuses, the slot is left exactly as it was, before any reset.
    if (!settleChanges(p, s))
        return;
    pics.forgetFiles();
    refreshPrevState(p, QStringLiteral("prevfun"));
    st.showPreview(s) = showPreview;
    st.showData(s) = true;
    if (markSeries)
        p.previewRun.markSeriesStarted();
    if (showPreview)
        pics.changes = 0;
    pics.setCurrentItem(-1);
    pics.currentPicture = -1;
    pics.source.clear();
    pics.clearShown();
    // The alias index is cleared on the slot's context, so the build starts without a chosen
    // alias.
    p.pics(s).settings().aliasIndex = -1;
    p.mainWindow().setTitles(s);
    // A buildMode of 0 keeps the slot's previous build mode.
    if (buildMode > 0)
        pics.buildMode = buildMode;
    if (showPreview)
        pics.applyWindowLimits();
    const int entries = p.listArea().previewList()->count();
    // The whole preview list is handed to sliderun as rows 0 to entries - 1; with an empty list
    // sliderun only reports an error.
    sliderun(p, s, 0, entries - 1, reset);
}

// The caption of the named item in a freshly composed menu, or an empty text when the menu has no
// such item; prevfun2 and prevfun6 derive their build mode from it.
QString captionOf(Workspace& p, const QString& item) {
    for (const MenuItem& m : composePrevMenu(menuState(p)))
        if (m.name == item)
            return m.caption;
    return QString();
}

} // namespace

void prevlabMouseUp(Workspace& p, int k, Qt::MouseButton button) {
    AppState& st = p.state;
    MainWindow& f = p.mainWindow();
    ClickLabel* label = f.slotLabel(k);
    // stopFlag is cleared before and after, so a No answered in setupSlot affects only this click.
    st.stopFlag = false;
    if (button == Qt::LeftButton) {
        // Saved so that prevfunquit can return to the slot that was current before a free slot was
        // set up.
        st.lastPrev = st.curPrev;
        // Only a free slot becomes current here; for a slot already in use the menu opens for the
        // current slot.
        if (!p.pics(k).settings().inUse) {
            setupSlot(p, k);
            if (!st.stopFlag)
                st.curPrev = k;
        }
        if (!st.stopFlag) {
            refreshPrevState(p, QStringLiteral("prevlabMouseUp"));
            prevlabContextPopup(p, label->mapToGlobal(label->rect().center()));
        }
    } else if (button == Qt::RightButton) {
        // A right click acts only on a label with a blue font: it turns red, the label of the
        // previous current slot turns blue, and slot k becomes current.
        if (label->fontColour() == colour::blue) {
            label->setColours(label->background(), colour::red);
            if (st.curPrev >= 1)
                f.slotLabel(st.curPrev)
                    ->setColours(f.slotLabel(st.curPrev)->background(), colour::blue);
            setCurPrev(p, k, QStringLiteral("prevlabMouseUp"));
            refreshPrevState(p, QStringLiteral("prevlabMouseUp"));
        }
    }
    st.stopFlag = false;
}

void prevlabContextPopup(Workspace& p, const QPoint& screenPos) {
    // No menu while the rename box is shown.
    if (p.state.renameVisible)
        return;
    QMenu* menu = p.mainWindow().prevPopupMenu();
    for (const MenuItem& item : composePrevMenu(menuState(p))) {
        // Menu actions are found by their object name; composed items that have no action are
        // skipped.
        QAction* a = menu->findChild<QAction*>(item.name);
        if (!a)
            continue;
        a->setText(item.caption);
        a->setVisible(item.visible);
    }
    for (const MenuItem& item : composeUndoMenu(p.pics(p.state.curPrev).undoStack()))
        if (QAction* a = menu->findChild<QAction*>(item.name)) {
            a->setText(item.caption);
            a->setVisible(item.visible);
        }
    p.desktop.popupMenu(menu, screenPos);
}

void prevfunClick(Workspace& p, const QString& item) {
    AppState& st = p.state;
    const int s = st.curPrev;
    Preview& pics = p.pics(s);
    // Undo, redo and quit are handled before the noPreview check; on slot 0 undo and redo only
    // refresh the state.
    if (item == QLatin1String("prevundo") || item == QLatin1String("prevredo")) {
        if (s >= 1 && item == QLatin1String("prevundo"))
            pics.undo();
        else if (s >= 1)
            pics.redo();
        refreshPrevState(p, item);
        return;
    }
    if (item == QLatin1String("prevfunquit")) {
        // Quitting the menu of a slot that was set up but never used returns to lastPrev.
        if (s >= 1 && !p.pics(s).settings().inUse)
            st.curPrev = st.lastPrev;
        refreshPrevState(p, QStringLiteral("prevfunquit"));
        return;
    }
    // noPreview can refuse the item for slot s, and then nothing happens.
    if (Workspace::noPreview(s, item))
        return;
    if (item == QLatin1String("prevfunsets"))
        return combineWithOtherPreview(p, s);
    if (item == QLatin1String("prevfunxmp"))
        return importKeywordsIntoPreview(p, s);
    if (item == QLatin1String("prevfun1")) {
        // A registration run starts a new preview in this slot.
        if (!settleChanges(p, s))
            return;
        pics.forgetFiles();
        st.showPreview(s) = true;
        st.showData(s) = true;
        pics.changes = 0;
        p.pics(s).settings().frgMode = false;
        p.mainWindow().showModes(s, false);
        // The registration run state is reset before Regpreview starts a new run.
        pics.regRunState = 0;
        Regpreview(p, s);
    } else if (item == QLatin1String("prevfun2")) {
        startSeries(p, s, true, buildModeForSeriesCaption(captionOf(p, item)), true, true);
    } else if (item == QLatin1String("prevfun3")) {
        // An internal refresh rebuilds the grid from the shown lines; registrations not yet
        // saved are still in them, so the changes counter stays.
        st.showPreview(s) = true;
        st.showData(s) = true;
        pics.buildMode = 3;
        refreshPreview(p, s);
        refreshPrevState(p, QStringLiteral("prevfun3"));
    } else if (item == QLatin1String("prevfun4")) {
        p.mainWindow().startRename(s);
        refreshPrevState(p, QStringLiteral("prevfun4"));
    } else if (item == QLatin1String("prevfun5")) {
        regsaveAll(p, s);
    } else if (item == QLatin1String("prevfun6")) {
        const PreviewContext& ctx = p.pics(s).settings();
        // A Bildserie is only built in frg or show-only mode; reset false keeps loadedCount.
        if (!ctx.frgMode && !ctx.showOnly)
            return;
        startSeries(p, s, false, buildModeForSeriesCaption(captionOf(p, item)), true, false);
    } else if (item == QLatin1String("prevfun7")) {
        // Adding pictures extends the preview; earlier unsaved changes stay counted.
        st.showPreview(s) = true;
        st.showData(s) = true;
        pics.buildMode = 5;
        AddPicfiles(p, s);
        refreshPrevState(p, QStringLiteral("prevfun7"));
    } else if (item == QLatin1String("PrevFun8")) {
        // Copying is done only when the callback is set; otherwise the item does nothing.
        if (p.upper.copyToDirectory)
            p.upper.copyToDirectory(s);
    } else if (item == QLatin1String("PrevFun13")) {
        if (p.upper.copyToNewDirectory)
            p.upper.copyToNewDirectory(s);
    } else if (item == QLatin1String("PrevFun9")) {
        if (!settleChanges(p, s))
            return;
        pics.forgetFiles();
        directoryListing(p, s);
        refreshPrevState(p, QStringLiteral("PrevFun9"));
    } else if (item == QLatin1String("PrevFun11")) {
        pics.previewListCopy.clear();
        exClick(p, s);
        p.datePanel().clearRegistrationDate();
        p.mainWindow().closeRename();
    } else if (item == QLatin1String("prevfun12")) {
        SortPreviewByDate(p, s, true);
    } else if (item == QLatin1String("prevfun14")) {
        // A shown rebuild that keeps the build mode (0 does not overwrite it) and does not mark a
        // series as started.
        startSeries(p, s, true, 0, false, true);
    }
}

void MiniLabMouseUp(Workspace& p) {
    AppState& st = p.state;
    const int s = st.curPrev;
    if (s < 1)
        return;
    bool& pv = st.showPreview(s);
    // The new choice is the opposite of the label's white state.
    pv = p.mainWindow().miniLabWhite();
    pv = !pv;
    Preview& pics = p.pics(s);
    // Thumbnails are 1-based, so the last shown picture is thumb(shownCount()); the allocation
    // check comes first so thumb() is never asked beyond it. Example: 5 shown, 5 allocated and
    // thumb(5).created set means the grid is only switched.
    const bool hasThumbs = pics.shownCount() > 0 && pics.allocatedThumbs() >= pics.shownCount() &&
                           pics.thumb(pics.shownCount()).created;
    if (!pv || hasThumbs) {
        pics.requestGrid(pv);
        if (pv)
            pics.relayout();
    } else if (p.pics(s).settings().inUse && pics.shownCount() > 0) {
        // A Bildserie gets its thumbnails: it becomes a Vorschau.
        startSeries(p, s, true, 0, false, true);
    }
    // A slot without pictures only remembers the choice for the preview it will hold.
    p.mainWindow().colourIndicatorLabels();
}

void DataLabMouseUp(Workspace& p) {
    AppState& st = p.state;
    const int s = st.curPrev;
    if (s < 1)
        return;
    bool& dv = st.showData(s);
    // The data window follows the opposite of the label's white state, and the same flag is passed
    // as the second argument.
    dv = !p.mainWindow().dataLabWhite();
    p.pics(s).requestData(dv, dv);
    p.mainWindow().colourIndicatorLabels();
}

void DeletefromPreview(Workspace& p, int slot, bool refresh, bool goOn, bool del) {
    AppState& st = p.state;
    if (st.curPrev > 0 && st.renameVisible)
        return;
    Preview& pics = p.pics(slot);
    // An empty preview only loses its current item, current picture and shown picture.
    if (pics.shownCount() == 0) {
        pics.setCurrentItem(-1);
        pics.currentPicture = -1;
        pics.dropPicture();
        return;
    }
    // k is the 1-based thumbnail of the current picture.
    int k = pics.currentPicture;
    // A removal is one step of the undo history and counts both its changes there.
    bool removed = false;
    if (del) {
        removed = deleteItem(p, slot);
        if (goOn) {
            // The next picture still in the preview: thumbnails deleted before stay in the
            // grid, marked, until it is rebuilt.
            const int last = std::min(pics.loadedCount, pics.allocatedThumbs());
            ++k;
            while (k >= 1 && k <= last && pics.thumb(k).deleted)
                ++k;
            const int item = k >= 1 && k <= last ? pics.indexOfShown(pics.thumb(k).regString) : -1;
            if (item >= 0) {
                pics.currentPicture = k;
                pics.setCurrentItem(item);
                pics.selectLine(item);
                const ThumbRecord& r = pics.thumb(k);
                showPicture(p, r.picturePath, 0);
                p.dataPanel().pathBox(slot)->setEditText(pics.currentPicturePath);
                decompose_regstring(p, r.regString);
            }
        }
    }
    // Without a rebuild the changes counter grows only when nothing was removed, because the
    // pushed undo command counts its own changes.
    if (!refresh) {
        if (!removed)
            ++pics.changes;
        return;
    }
    pics.dropPicture();
    int m = k;
    for (int i = 1; i <= std::min(k, pics.allocatedThumbs()); ++i)
        if (pics.thumb(i).deleted)
            --m;
    refreshPreview(p, slot);
    pics.setCurrentItem(m);
    pics.currentPicture = m + 1;
    pics.selectLine(m);
    if (!removed)
        ++pics.changes;
}

bool deleteItem(Workspace& p, int slot) {
    Preview& pics = p.pics(slot);
    const int i = pics.currentItem();
    // Out-of-range or missing current items remove nothing and return false.
    if (i < 0 || i >= pics.shownCount())
        return false;
    pics.pushUndo(new RemoveLineCommand(pics, i, pics.currentPicture, kDeleted, 2,
                                        pictureNameOf(pics.shownAt(i)) +
                                            QStringLiteral(" aus Vorschau löschen")));
    pics.selectLine(0);
    p.mainWindow().showCount(pics.shownCount(), pics.source.size(), -1);
    return true;
}

void additemClick(Workspace& p, int slot) {
    if (p.state.curPrev > 0 && p.state.renameVisible)
        return;
    Preview& pics = p.pics(slot);
    const QString line = compose_regstring(p);
    // An empty composed line, or a line already in the source list, is not added.
    if (line.isEmpty() || pics.source.contains(line))
        return;
    // The line is inserted after the last shown line and after the last source line.
    pics.pushUndo(new InsertLineCommand(pics, line, pics.shownCount(), int(pics.source.size()),
                                        pictureNameOf(line) + QStringLiteral(" hinzufügen")));
    p.mainWindow().showCount(pics.shownCount(), pics.source.size(), -1);
}

QString chooseTargetDirectory(Workspace& p, const QString& startDir) {
    AppState& st = p.state;
    // Start directory: startDir, else the picture tree when it exists, else the file box's
    // directory.
    const QString start = !startDir.isEmpty()                   ? startDir
                          : p.fs.dirExists(st.settings.picTree) ? st.settings.picTree
                                                                : p.fileBox.dir();
    const bool wasBusy = st.busy;
    // busy is held during the dialog and then restored to its previous value, not simply cleared.
    st.busy = true;
    const auto chosen =
        p.desktop.openFileDialog({QStringLiteral("Zieldirectory für Bilder eingeben"),
                                  QStringLiteral(".jpg-Dateien (*.jpg)|*.jpg"), start,
                                  QStringLiteral("dummy.jpg"), QString()});
    st.busy = wasBusy;
    if (!chosen)
        return QString();
    // The chosen file path is lower-cased and only its directory is kept, without a trailing
    // backslash.
    return lpath::withoutTrailingBackslash(lpath::directory(chosen->toLower()));
}

std::optional<QString> copyPictureFile(Workspace& p, const QString& from, const QString& to,
                                       bool* created) {
    if (created)
        *created = false;
    // A source path equal to the target, ignoring case, needs no copy and counts as not created.
    if (from.compare(to, Qt::CaseInsensitive) == 0)
        return to;
    QString target = to;
    if (p.fs.dirExists(target))
        target = lpath::join(target, lpath::fileName(from));
    bool fresh = true;
    switch (copyCase(p.fs, from, target)) {
    case CopyCase::Same:
        // Nothing is copied, and created stays false.
        return target; // the photo is there already
    case CopyCase::Fresh:
        break;
    case CopyCase::Differs: {
        // Another photo of that name is never replaced without asking.
        const QString other = freeName(p.fs, target);
        const Button b = p.messages.ask(
            MsgType::Confirmation,
            QStringLiteral("File %1 existiert schon mit anderem Inhalt.").arg(target) + kIndent +
                QStringLiteral("Ja:\tersetzen") + kIndent +
                QStringLiteral("Nein:\tbeide behalten, Kopie als %1").arg(lpath::fileName(other)) +
                kIndent + QStringLiteral("Abbrechen:\tnicht kopieren"),
            {Button::Yes, Button::No, Button::Cancel});
        if (b == Button::No)
            target = other;
        else if (b != Button::Yes)
            return std::nullopt;
        // created ends true for a copy under a free name and false for a replaced file.
        fresh = b == Button::No;
        break;
    }
    }
    // A non-zero code from copyFile is an error; it is reported, and created stays false.
    if (const int code = p.fs.copyFile(from, target)) {
        p.messages.reportError(QStringLiteral("CopyFile"),
                               QStringLiteral("File %1 nicht nach %2 kopiert (E/A-Fehler %3)")
                                   .arg(from, target)
                                   .arg(code));
        return std::nullopt;
    }
    if (created)
        *created = fresh;
    return target;
}

void SortPreviewByDate(Workspace& p, int slot, bool refresh) {
    // Slot 0 is never sorted.
    if (slot == 0)
        return;
    Preview& pics = p.pics(slot);
    pics.cursor = 0;
    // Each line is ordered by its date number written in front of it, as text.
    struct Keyed {
        QString key;
        QString line;
    };
    QList<Keyed> keyed;
    for (const QString& line : pics.shownLines()) {
        const int date = DateVal(p, regstringValue(QStringLiteral("date="), line));
        // The key is the date number as text followed by the whole line, so equal dates are
        // ordered by the line text.
        keyed.append({QString::number(date) + line, line});
    }
    // The list box's order: ascending, without regard to case, stable for equal texts.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.key.compare(b.key, Qt::CaseInsensitive) < 0;
    });
    // The line itself is kept whole, whatever the order of its fields.
    QStringList sorted;
    for (const Keyed& k : keyed)
        sorted << k.line;
    // One step of the undo history that counts a change per line; undoing it puts the old
    // order back and builds the grid anew.
    if (sorted.isEmpty())
        pics.source.clear();
    else
        pics.pushUndo(new ReorderCommand(pics, sorted, QStringLiteral("nach Datum sortieren")));
    if (refresh)
        refreshPreview(p, slot);
}

} // namespace zv
