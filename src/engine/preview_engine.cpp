#include "engine/preview_engine.h"

#include "browse/ui/file_browser.h"
#include "catalogue/key_text.h"
#include "catalogue/regstring.h"
#include "engine/preview_commands.h"
#include "engine/thumb_placement.h"
#include "panels/data_panel.h"
#include "panels/date_panel.h"
#include "panels/filter_panel.h"
#include "panels/list_area.h"
#include "platform/logical_path.h"
#include "preview/filter.h"
#include "records/preview_files.h"
#include "records/preview_state.h"
#include "records/regstring_controls.h"
#include "session/paths.h"
#include "session/ui/main_window.h"
#include "workspace/workspace.h"

#include <QElapsedTimer>

namespace zv {

namespace {

// How far ahead of the cursor thumbnails are decoded.
constexpr int kLookahead = 200;
// How long one loading step may keep the GUI thread before it yields to the event loop. A
// step of a warm build takes its finished thumbnails at a tenth of a millisecond each, so a
// whole batch would freeze the window for a noticeable moment.
constexpr qint64 kStepBudgetNs = 10'000'000;

QString previewWord(Workspace& p, int slot) {
    return p.state.showPreview(slot) ? QStringLiteral("Vorschau ") : QStringLiteral("Bildserie ");
}

// The picture path a candidate line will resolve to, when that is known without asking
// (aliases that are not defined are resolved by the loading step itself).
QString prefetchPath(Workspace& p, const QString& line) {
    const QString path = p.state.aliases.expandText(regstringValue(QStringLiteral("path="), line));
    if (path.contains(QLatin1Char('%')) || !path.toLower().contains(QLatin1String(".jp")))
        return QString();
    return path;
}

// Requests the thumbnails of the candidates ahead; true when the candidate at the cursor is
// still being decoded, so the step must end before it.
bool waitForThumbnail(Workspace& p, int slot) {
    Preview& pics = p.pics(slot);
    ThumbLoader& loader = pics.loader();
    const int s = pics.grid().cellSize;
    const int end = std::min(int(pics.source.size()), pics.cursor + kLookahead);
    if (pics.cursor >= end)
        return false;
    const QString path = prefetchPath(p, pics.source[pics.cursor]);
    // Only the candidates that came into the window since the last picture are requested:
    // asking for all of them again cost more than the rest of the step. A candidate at the
    // cursor that the loader does not know means the list changed under the requests (a
    // picture left it, another preview file was read, the cell size changed): the whole
    // window is requested again.
    if (!path.isEmpty() && loader.state(pics.cursor, path, s) == ThumbLoader::State::Unknown)
        loader.setRequestedUpTo(pics.cursor);
    loader.dropBefore(pics.cursor);
    const int from = std::max(pics.cursor, loader.requestedUpTo());
    if (from < end) {
        for (int i = from; i < end; ++i) {
            const QString ahead = i == pics.cursor ? path : prefetchPath(p, pics.source[i]);
            if (!ahead.isEmpty())
                loader.request(i, ahead, s);
        }
        loader.setRequestedUpTo(end);
    }
    return !path.isEmpty() && loader.state(pics.cursor, path, s) == ThumbLoader::State::Pending;
}

// Candidates a build never reached (it was stopped, or the grid was full) are kept for the
// file like missing pictures.
void keepUnreached(PictureList& pics) {
    if (pics.cursor >= 0 && pics.cursor < pics.source.size())
        pics.kept << pics.source.mid(pics.cursor);
}

void finishBuild(Workspace& p, int slot) {
    Preview& pics = p.pics(slot);
    AppState& st = p.state;
    keepUnreached(pics);
    pics.pending = 0;
    pics.seriesPos = 0;
    endPreview(p, slot, pics.acceptedCount);
    p.mainWindow().slideTimer().stop();
    st.stopFlag = false;
    QComboBox* keys = p.dataPanel().rgKeybox();
    keys->setEditText(QString());
    keys->setCurrentIndex(-1);
}

} // namespace

bool filterRegString(Workspace& p, const QString& line) {
    AppState& st = p.state;
    if (st.curPrev > 0 && st.renameVisible)
        return false;
    decompose_regstring(p, line);
    if (st.stopFlag)
        return false;
    MainWindow& f = p.mainWindow();
    PreviewContext& ctx = p.pics(st.curPrev).settings();
    FilterInput in;
    in.filtering = ctx.frgMode && ctx.showOnly;
    in.keyFilter = p.filterPanel().shwkeybox()->currentText();
    FilterState& filter = p.filter;
    if (filter.keysWanted()) {
        // Parsed once per loading step, so that edits of the boxes count from the next step.
        filter.readKeys(in.keyFilter, p.filterPanel().andkeybox()->currentText());
        ctx.filterKey = in.keyFilter;
        ctx.andKey = p.filterPanel().andkeybox()->currentText();
        ctx.andColor = f.andColour().rgb();
    }
    filter.fill(in);
    in.rangeActive = p.datePanel().rangeInUse();
    in.loDate = p.datePanel().rowText(2);
    in.hiDate = p.datePanel().rowText(1);
    in.levelFilter = p.filterPanel().shwlevelbox()->currentText();
    in.lineKeys = st.registration.keys();
    in.lineDate = st.registration.date();
    in.lineLevel = st.registration.level();
    return passesFilter(in, [&p](const QString& t) { return p.messages.strToIntChecked(t); });
}

void sliderun(Workspace& p, int slot, int first, int last, bool resetLoaded) {
    AppState& st = p.state;
    QListWidget* list = p.listArea().previewList();
    const int entries = list->count();
    if (entries == 0 || first < 0 || first >= entries) {
        p.messages.reportError(QStringLiteral("sliderun"),
                               QStringLiteral("slide info(%1) wrong or not available (count=%2)")
                                   .arg(slot)
                                   .arg(entries));
        return;
    }
    Preview& pics = p.pics(slot);
    pics.seriesPos = first + 1;
    pics.seriesEnd = last + 1;
    list->setCurrentRow(first);
    p.mainWindow().startAux();
    p.mainWindow().slideTimer().stop();
    if (resetLoaded)
        pics.loadedCount = 0;
    pics.acceptedCount = 0;
    pics.positionCounter = 0;
    p.previewRun.resetLines();
    st.stopFlag = false;
    pics.cursor = 0;
    pics.loader().clear();
}

void slidenext(Workspace& p, int slot) {
    AppState& st = p.state;
    if (st.renameVisible || slot == 0)
        return;
    Preview& pics = p.pics(slot);
    QListWidget* list = p.listArea().previewList();
    const int row = pics.seriesPos - 1;
    QString entry = row >= 0 && row < list->count() ? list->item(row)->text() : QString();
    const int semicolon = entry.indexOf(QLatin1Char(';'));
    if (semicolon >= 0)
        entry.truncate(semicolon);
    p.fs.setCurrentDir(st.runDir);
    const QString path = entry.toLower().startsWith(QLatin1String(".\\admin\\"))
                             ? paths::rerootAdmin(entry, st.settings.adminDir)
                             : entry;
    pics.previewFilePath = path;
    if (p.fs.fileExists(path)) {
        list->setCurrentRow(row);
        pics.pending = 0;
        if (!regloadClick(p, slot)) {
            // Reported once by the reader; the series goes on with its next entry.
            ++pics.seriesPos;
            if (pics.seriesPos > pics.seriesEnd) {
                pics.seriesPos = 0;
                endPreview(p, slot, pics.acceptedCount);
            }
            return;
        }
        p.previewRun.addLines(pics.source.size());
        for (const QString& key : pics.previewKeys)
            addKeyToPool(p, key);
        pics.pending = 1;
        pics.setCurrentItem(-1);
        pics.currentPicture = -1;
        p.mainWindow().startAux();
        pics.setTitle(pics.previewName);
        if (st.stopFlag || pics.seriesPos > list->count())
            endPreview(p, slot, pics.acceptedCount);
        return;
    }
    p.messages.reportError(QStringLiteral("slidenext"),
                           QStringLiteral("File \"%1\" existiert nicht").arg(path));
    ++pics.seriesPos;
    if (pics.seriesPos > pics.seriesEnd) {
        pics.seriesPos = 0;
        endPreview(p, slot, pics.acceptedCount);
    }
}

void startPreview(Workspace& p, int slot) {
    AppState& st = p.state;
    Preview& pics = p.pics(slot);
    const PreviewContext& ctx = p.pics(st.curPrev).settings();
    if (ctx.frgMode && ctx.showOnly)
        p.filter.forgetKeys();
    int n = pics.source.size();
    bool wanted = n > 0;
    bool failed = false;
    bool added = false;
    // Scripted runs take whole batches, so that every run takes the same steps.
    QElapsedTimer budget;
    budget.start();
    while (wanted && !st.stopFlag && pics.cursor < n) {
        // Scripted runs decode on the spot, so that every run takes the same steps.
        if (st.showPreview(slot) && !p.scripted && waitForThumbnail(p, slot))
            break; // the next picture is still being decoded: go on from it next time
        if (pics.cursor == 0) {
            pics.dropPicture();
            pics.reportProgress(0, 0);
            if (pics.buildMode == 1)
                pics.undefinedPaths.clear();
        }
        const QString line = pics.source[pics.cursor];
        bool shown = false;
        st.registration.takeLine(line);
        if (line.isEmpty()) {
            // nothing to show and nothing to keep
        } else if (st.registration.picturePath().isEmpty()) {
            // No picture path: a comment or a foreign line. It is no picture to filter or show,
            // but it stays in the user's file.
            pics.kept << line;
        } else if (!filterRegString(p, line)) {
            if (st.stopFlag)
                pics.kept << line; // never judged: the build was stopped on it
            else
                ++pics.filteredOut;
        } else if (p.fs.fileExists(st.registration.picturePath())) {
            const int index = pics.indexOfShown(line);
            if (index < 0)
                pics.appendShown(line);
            const Placement placed =
                placeThumbnail(p, slot, index >= 0 ? pics.cursor : 0, pics.cursor);
            const bool ok = placed == Placement::Added;
            added = added || ok;
            // An unreadable picture is passed over; the build goes on unless it was stopped.
            const bool passedOver = placed == Placement::PassedOver;
            wanted = ok || passedOver;
            failed = !ok && !passedOver;
            shown = ok;
        } else {
            // A missing picture (a drive not mounted, a folder renamed, an alias not defined
            // here) ends the step but not the build, and its line is kept for the file.
            pics.kept << line;
            const QString raw =
                st.aliases.expandText(regstringValue(QStringLiteral("path="), line));
            if (!st.stopFlag && !raw.contains(QLatin1Char('%')) && !p.fs.fileExists(raw))
                p.messages.reportError(QStringLiteral("startPreview"),
                                       QStringLiteral("File \"%1\" existiert nicht").arg(raw));
            wanted = false;
        }
        if (pics.previewName.isEmpty())
            ++pics.changes;
        // Pictures being added stand in the shown list already; one that is not shown after
        // all leaves it, and the source list with it, so that line k of both stays
        // thumbnail k + 1.
        const int stale = shown || pics.buildMode != 5 ? -1 : pics.indexOfShown(line);
        if (stale >= 0) {
            pics.removeShown(stale);
            pics.source.removeAt(pics.cursor);
            --n;
        } else {
            ++pics.cursor;
        }
        pics.reportProgress(pics.acceptedCount, pics.cursor);
        if (wanted && (p.previewRun.batchEndsAt(pics.cursor) ||
                       (!p.scripted && budget.nsecsElapsed() >= kStepBudgetNs)))
            break;
    }
    if (added)
        pics.relayout();

    auto noResultEnd = [&] {
        // A stopped build ends here too; waiting for a cursor that no step moves any more
        // would run the same step on every cycle.
        if (pics.cursor < n && !st.stopFlag)
            return;
        if (!st.stopFlag)
            p.messages.reportError(
                QStringLiteral("startPreview"),
                QStringLiteral("end of preview(%1), close because of imagecnt=%2")
                    .arg(slot)
                    .arg(pics.acceptedCount));
        if (pics.seriesPos > 0 && pics.seriesEnd > 0 && pics.seriesPos < pics.seriesEnd) {
            ++pics.seriesPos;
            if (pics.cursor >= n)
                pics.pending = 0;
            return;
        }
        // The build is over: nothing may be left pending, or the next cycle would end it
        // again and again.
        finishBuild(p, slot);
    };

    if (!failed && !st.stopFlag && (pics.cursor < n || pics.cursor == 0)) {
        if (pics.acceptedCount > 0 || pics.cursor < n)
            return;
        noResultEnd();
        return;
    }
    if (!failed && (st.stopFlag || pics.cursor >= n)) {
        // Nothing accepted and no further entry of the series to come: the build ends with
        // the no-result report.
        if (pics.acceptedCount == 0 && pics.seriesPos >= pics.seriesEnd) {
            noResultEnd();
            return;
        }
    }
    // A candidate failed, or the candidates are used up with pictures accepted.
    pics.requestData(st.showData(slot), true);
    pics.requestGrid(st.showPreview(slot));
    p.mainWindow().slideTimer().stop();
    ++pics.seriesPos;
    if (pics.cursor >= n)
        pics.pending = 0;
    pics.setCurrentItem(0);

    const bool finish =
        st.stopFlag || !p.previewRun.seriesStarted() || pics.buildMode == 5 ||
        pics.buildMode == 3 || pics.buildMode == 7 ||
        (pics.seriesPos > 0 && pics.seriesEnd > 0 && pics.seriesPos > pics.seriesEnd) ||
        (pics.seriesPos == 0 && pics.seriesEnd == 0 && pics.pending > 0);
    if (!finish && (pics.cursor < n || pics.seriesPos <= pics.seriesEnd)) {
        st.stopFlag = false;
        return;
    }
    finishBuild(p, slot);
}

QString resultText(Workspace& p, int slot) {
    Preview& pics = p.pics(slot);
    const QString word = previewWord(p, slot);
    const int n = pics.acceptedCount;
    switch (pics.buildMode) {
    case 1:
        if (!pics.undefinedPaths.isEmpty()) {
            QString text = QStringLiteral("\r\n   Folgende Pfade waren nicht definiert:");
            for (const QString& path : pics.undefinedPaths)
                text += QStringLiteral("\r\n   \"") + path;
            return text;
        }
        return QStringLiteral("%1%2 erzeugt: %3 Foto(s)").arg(word).arg(slot).arg(n);
    case 2:
    case 3:
        return QStringLiteral("%1%2 aktualisiert: %3 Foto(s)").arg(word).arg(slot).arg(n);
    case 4:
        if (!p.state.showPreview(slot))
            return QString();
        return QStringLiteral("Bilddirectory %1 angezeigt: %2 Bildfile(s)")
            .arg(p.pics(slot).settings().picDir)
            .arg(n);
    case 5:
        return QStringLiteral("%1%2 erweitert auf %3 Foto(s)").arg(word).arg(slot).arg(n);
    case 6:
        return QStringLiteral("%1%2 gefiltert: %3 Foto(s)").arg(word).arg(slot).arg(n);
    case 7:
        if (!p.state.showPreview(slot))
            return QString();
        return QStringLiteral("Vorschau %1: %2 Foto(s) gelöscht").arg(slot).arg(pics.deletedCount);
    default:
        return QString();
    }
}

void endPreview(Workspace& p, int slot, int count) {
    AppState& st = p.state;
    Preview& pics = p.pics(slot);
    if (pics.acceptedCount >= 1) {
        for (int k = count + 1; k <= pics.allocatedThumbs(); ++k)
            pics.thumb(k).visible = false;
        p.dataPanel().pathBox(slot)->setEditText(QString());
        p.dataPanel().rgKeybox()->setEditText(QString());
        pics.regRunState = 0;
        pics.cursor = pics.createdCount;
        if (st.showPreview(slot))
            pics.relayout();
    }
    pics.loader().clear();
    const QString keptNote =
        pics.kept.isEmpty()
            ? QString()
            : QStringLiteral("\r\n   %1 Zeile(n) nicht angezeigt, bleiben beim Speichern erhalten")
                  .arg(pics.kept.size());
    if (st.stopFlag) {
        p.messages.reportError(QStringLiteral("endPreview"),
                               QStringLiteral("Vorschau %1 wurde gestoppt, Anzahl Bilder=%2")
                                       .arg(slot)
                                       .arg(pics.acceptedCount) +
                                   keptNote);
    } else {
        QString text = resultText(p, slot);
        if (pics.buildMode == 5)
            clearFileBoxSelection(p);
        if (text.isEmpty())
            text = QStringLiteral("Vorschau %1: ").arg(slot);
        text += keptNote;
        p.messages.ask(MsgType::Confirmation, text, {Button::Ok});
    }
    if (pics.acceptedCount == 0) {
        pics.requestGrid(false);
        pics.requestData(false);
        if (st.stopFlag) {
            closePreview(p, slot);
            st.stopFlag = false;
        }
    }
    pics.buildMode = 0;
    refreshPrevState(p, QStringLiteral("endPreview"));
}

void refreshPreview(Workspace& p, int slot) {
    AppState& st = p.state;
    Preview& pics = p.pics(slot);
    pics.seriesPos = 0;
    pics.seriesEnd = 0;
    pics.setCurrentItem(-1);
    pics.currentPicture = -1;
    p.mainWindow().slideTimer().stop();
    pics.loadedCount = 0;
    pics.requestGrid(st.showPreview(slot));
    pics.requestData(st.showData(slot));
    pics.acceptedCount = 0;
    p.previewRun.resetLines();
    st.stopFlag = false;
    pics.cursor = 0;
    pics.positionCounter = 0;
    pics.source = pics.shownLines();
    pics.clearShown();
    pics.pending = 1;
    pics.seriesPos = 1;
    for (int k = 1; k <= pics.allocatedThumbs(); ++k)
        pics.thumb(k).selected = false;
    p.thumbMove.cancel();
    pics.loader().clear();
}

void loadingPhase(Workspace& p) {
    AppState& st = p.state;
    for (int i = 1; i <= st.anzPrev; ++i) {
        Preview& pics = p.pics(i);
        const bool inSeries = pics.seriesPos >= 1 && pics.seriesPos <= pics.seriesEnd;
        if (pics.pending <= 0 && !inSeries)
            continue;
        if (pics.pending > 0 && st.curPrev == i && pics.seriesPos > 0) {
            setCurPrev(p, i, QStringLiteral("aux"));
            startPreview(p, i);
        } else if (inSeries) {
            setCurPrev(p, i, QStringLiteral("aux"));
            slidenext(p, i);
        } else {
            continue;
        }
        return;
    }
}

bool buildPending(Workspace& p) {
    const AppState& st = p.state;
    for (int i = 1; i <= st.anzPrev; ++i) {
        Preview& pics = p.pics(i);
        if (pics.pending > 0 || pics.regRunState > 0 ||
            (pics.seriesPos >= 1 && pics.seriesPos <= pics.seriesEnd))
            return true;
    }
    return false;
}

bool loadingReady(Workspace& p) {
    const AppState& st = p.state;
    for (int i = 1; i <= st.anzPrev; ++i) {
        Preview& pics = p.pics(i);
        if (pics.regRunState > 0 ||
            (pics.seriesPos >= 1 && pics.seriesPos <= pics.seriesEnd && pics.pending <= 0))
            return true;
        if (pics.pending <= 0)
            continue;
        if (!st.showPreview(i) || pics.cursor >= pics.source.size())
            return true;
        const QString path = prefetchPath(p, pics.source[pics.cursor]);
        return path.isEmpty() || pics.loader().state(pics.cursor, path, pics.grid().cellSize) !=
                                     ThumbLoader::State::Pending;
    }
    return false;
}

} // namespace zv
