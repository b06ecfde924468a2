// The builds that do not start from preview files: a listing of the file box's pictures,
// pictures added from the file box, registration runs over picture files and a new preview
// combined from two others; and keywords of other tools taken into a preview's lines.
#include "engine/preview_engine.h"

#include "browse/ui/file_browser.h"
#include "catalogue/regstring.h"
#include "engine/preview_commands.h"
#include "engine/set_commands.h"
#include "engine/thumb_placement.h"
#include "panels/data_panel.h"
#include "platform/logical_path.h"
#include "preview/line_commands.h"
#include "records/preview_files.h"
#include "records/preview_state.h"
#include "records/regstring_controls.h"
#include "session/ui/main_window.h"
#include "workspace/workspace.h"

namespace zv {

void directoryListing(Workspace& p, int slot) {
    AppState& st = p.state;
    Preview& pics = p.pics(slot);
    pics.clearShown();
    pics.source.clear();
    pics.acceptedCount = pics.cursor = pics.positionCounter = 0;
    const QStringList entries = fileBoxEntries(p);
    if (entries.isEmpty())
        return;
    const QString dir = p.pics(slot).settings().picDir;
    // The file box's entries, walked flat: subdirectories are passed over, and a file that is
    // no picture is asked about (Abbrechen ends the listing there).
    p.walk.start(dir, false, entries);
    int i = 0;
    while (!p.walk.finished() && !st.stopFlag) {
        const auto path = walkStep(p, false);
        if (!path)
            continue;
        ++i;
        if (pics.allocatedThumbs() < i || !pics.thumb(i).created)
            createThumb(p, slot, i);
        if (p.fs.fileExists(*path)) {
            pics.requestData(st.showData(slot));
            pics.source << directoryListingLine(*path);
            pics.pending = 1;
            pics.seriesPos = 1;
            pics.seriesEnd = 1;
            pics.buildMode = 4;
            pics.previewName = QStringLiteral("Anzeigen ") + dir;
        } else {
            p.messages.reportError(QStringLiteral("loadPreview"),
                                   QStringLiteral("File \"%1\" existiert nicht").arg(*path));
        }
    }
    p.walk.clear();
    p.fileBox.dropDirectoryRequest();
}

void AddPicfiles(Workspace& p, int slot) {
    AppState& st = p.state;
    if (st.renameVisible)
        return;
    Preview& pics = p.pics(slot);
    if (pics.shownCount() == 0) {
        pics.setCurrentItem(-1);
        pics.currentPicture = -1;
        return;
    }
    const QString source = lpath::withoutTrailingBackslash(p.fileBox.dir());
    PreviewContext& ctx = p.pics(slot).settings();
    QStringList targets;
    QStringList sources;
    QString target;
    bool targetKnown = false;
    for (const QString& name : fileBoxSelection(p)) {
        if (!name.toLower().contains(QLatin1String(".jp")))
            continue;
        if (!targetKnown) {
            if (ctx.curPicDir.compare(source, Qt::CaseInsensitive) != 0 && ctx.curPicDir.isEmpty())
                ctx.curPicDir = chooseTargetDirectory(p);
            target = ctx.curPicDir;
            targetKnown = true;
        }
        targets << target + QLatin1Char('\\') + name;
        sources << source + QLatin1Char('\\') + name;
    }
    if (targets.isEmpty())
        return;
    const Button b =
        p.messages.ask(MsgType::Confirmation,
                       QStringLiteral("%1 Bilddateien von Directory=%2 in Vorschau %3 einfügen?")
                           .arg(targets.size())
                           .arg(source)
                           .arg(slot),
                       {Button::Yes, Button::Cancel});
    if (b != Button::Yes)
        return;
    // Only the added pictures are examined, from where they start. The source list is the
    // shown list again (lines not shown are kept apart), so both stay aligned.
    pics.source = pics.shownLines();
    pics.cursor = pics.source.size();
    for (int i = 0; i < targets.size(); ++i) {
        // A picture that was not copied is not added: its line would name no file, or another.
        const auto copied = copyPictureFile(p, sources[i], targets[i]);
        if (!copied)
            continue;
        p.dataPanel().pathBox(st.curPrev)->setEditText(*copied);
        st.registration.setPicturePath(*copied);
        additemClick(p, slot);
    }
    pics.buildMode = 5;
    pics.seriesPos = 1;
    pics.pending = 1;
}

void Regpreview(Workspace& p, int slot) {
    AppState& st = p.state;
    if (slot == 0 || st.renameVisible)
        return;
    Preview& pics = p.pics(slot);
    switch (pics.regRunState) {
    case 0:
        for (int k = 1; k <= std::min(pics.acceptedCount, pics.allocatedThumbs()); ++k)
            pics.thumb(k).visible = false;
        p.walk.clear();
        pics.loadedCount = pics.acceptedCount = pics.positionCounter = 0;
        p.previewRun.resetLines();
        pics.dropPicture();
        pics.clearShown();
        pics.requestData(false);
        pics.regRunState = 1;
        st.stopFlag = false;
        return;
    case 1: {
        pics.regRunState = 2;
        const QStringList selected = fileBoxSelection(p);
        if (!selected.isEmpty()) {
            const QString from = lpath::withoutTrailingBackslash(p.fileBox.dir());
            const QString target = chooseTargetDirectory(p);
            p.pics(slot).settings().curPicDir = target;
            for (const QString& name : selected)
                if (!name.startsWith(QLatin1Char('[')))
                    copyPictureFile(p, from + QLatin1Char('\\') + name,
                                    target + QLatin1Char('\\') + name);
            p.walk.start(p.fileBox.dir(), false, selected);
        } else {
            p.walk.start(p.fileBox.dir(), st.walkRecursive);
        }
        pics.requestData(st.showData(slot));
        pics.requestGrid(st.showPreview(slot));
        return;
    }
    case 2: {
        // One step of the walk per cycle: a step that only entered or left a directory
        // finds no file, and the run goes on at the next cycle.
        std::optional<QString> file;
        if (!st.stopFlag && !p.walk.finished())
            file = walkStep(p, false);
        if (!file && !st.stopFlag && !p.walk.finished())
            return;
        if (!file) {
            p.walk.clear();
            pics.regRunState = 0;
            refreshPrevState(p, QStringLiteral("Regpreview"));
            pics.requestData(st.showData(slot));
            pics.requestGrid(st.showPreview(slot));
            if (st.stopFlag)
                endPreview(p, slot, pics.acceptedCount);
            if (pics.changes > 0)
                regsaveAll(p, slot);
            return;
        }
        if (!checkFile(p, *file, slot))
            return;
        st.registration.setPicturePath(*file);
        p.dataPanel().pathBox(st.curPrev)->setEditText(*file);
        const QString line = compose_regstring(p);
        if (line.isEmpty())
            return;
        pics.appendShown(line);
        pics.setCurrentItem(pics.shownCount() - 1);
        pics.source = pics.shownLines();
        p.pics(slot).settings().curPicDir = lpath::directory(
            st.aliases.expandText(regstringValue(QStringLiteral("path="), pics.shownAt(0))));
        placeThumbnail(p, slot, 0, -1);
        pics.relayout();
        if (pics.previewName.isEmpty())
            ++pics.changes;
        p.mainWindow().showCount(pics.shownCount(), pics.source.size(), -1);
        return;
    }
    default:
        pics.regRunState = 0;
        return;
    }
}

void registrationPhase(Workspace& p) {
    const int cur = p.state.curPrev;
    if (cur > 0 && p.pics(cur).regRunState > 0)
        Regpreview(p, cur);
}

namespace {

bool building(Workspace& p, int slot) {
    const Preview& pics = p.pics(slot);
    return pics.pending > 0 || pics.regRunState > 0 ||
           (pics.seriesPos >= 1 && pics.seriesPos <= pics.seriesEnd);
}

// The first slot that holds no preview, 0 when every one does.
int freeSlot(Workspace& p) {
    for (int i = 1; i <= p.state.anzPrev; ++i)
        if (!p.pics(i).settings().inUse && !building(p, i))
            return i;
    return 0;
}

QString partnerCaption(Workspace& p, int t) {
    const QString name = p.pics(t).previewName;
    return name.isEmpty() ? QStringLiteral("Vorschau %1 (ohne Namen)").arg(t)
                          : QStringLiteral("Vorschau %1: %2").arg(t).arg(name);
}

// Builds slot `slot` from lines as a new preview without a name, with the settings of slot
// `from`. Like every preview without a name, each of its lines counts as a change, so it is
// offered for saving before it is closed or built anew.
void openNewPreview(Workspace& p, int from, int slot, const QStringList& lines) {
    AppState& st = p.state;
    PreviewContext ctx = p.pics(from).settings();
    ctx.inUse = false;
    ctx.aliasIndex = -1;
    ctx.curPicDir.clear();
    ctx.countText.clear();
    p.pics(slot).settings() = ctx;
    Preview& pics = p.pics(slot);
    pics.forgetFiles();
    pics.previewName.clear();
    pics.previewFilePath.clear();
    pics.previewListCopy.clear();
    pics.previewKeys.clear();
    pics.undefinedPaths.clear();
    pics.source.clear();
    pics.changes = 0;
    pics.deletedCount = 0;
    pics.setCurrentItem(-1);
    pics.currentPicture = -1;
    pics.takeGridSettings(GridSettings{ctx.gridH, ctx.gridV, ctx.columns, ctx.thumbSize});
    st.showPreview(slot) = true;
    st.showData(slot) = true;
    setCurPrev(p, slot, QStringLiteral("combineWithOtherPreview"));
    pics.shownModel().setStringList(lines);
    pics.buildMode = 1;
    p.mainWindow().setTitles(slot);
    pics.applyWindowLimits();
    // The build takes the lines from the shown list, as an internal refresh does.
    refreshPreview(p, slot);
    p.mainWindow().startAux();
    refreshPrevState(p, QStringLiteral("combineWithOtherPreview"));
}

} // namespace

QList<int> setPartners(Workspace& p, int s) {
    QList<int> partners;
    for (int i = 1; i <= p.state.anzPrev; ++i)
        if (i != s && p.pics(i).settings().inUse && !building(p, i) &&
            (p.pics(i).shownCount() > 0 || !p.pics(i).kept.isEmpty()))
            partners << i;
    return partners;
}

void combineWithOtherPreview(Workspace& p, int s) {
    AppState& st = p.state;
    if (s < 1 || st.renameVisible)
        return;
    const auto tell = [&p](const QString& text) {
        p.messages.ask(MsgType::Information, text, {Button::Ok});
    };
    if (building(p, s)) {
        tell(QStringLiteral("Vorschau %1 wird noch aufgebaut").arg(s));
        return;
    }
    const QList<int> partners = setPartners(p, s);
    if (partners.isEmpty()) {
        tell(QStringLiteral("Keine andere Vorschau zum Verknüpfen"));
        return;
    }
    // Looked for before anything is asked: the answers would be in vain without a place for
    // the result.
    const int target = freeSlot(p);
    if (target == 0) {
        tell(QStringLiteral("Kein freier Platz für eine neue Vorschau: alle %1 "
                            "Vorschau-Plätze sind belegt. Bitte zuerst eine "
                            "Vorschau schliessen.")
                 .arg(st.anzPrev));
        return;
    }
    QStringList captions;
    for (int t : partners)
        captions << partnerCaption(p, t);
    const QString caption = QStringLiteral("Vorschau %1 verknüpfen").arg(s);
    const auto partner =
        p.messages.choose(caption, QStringLiteral("Mit welcher Vorschau?"), captions);
    if (!partner)
        return;
    const int t = partners[*partner];
    const auto chosen =
        p.messages.choose(caption, QStringLiteral("Vorschau %1 mit Vorschau %2:").arg(s).arg(t),
                          setOperationChoices(t));
    if (!chosen)
        return;
    const SetOperation op = setOperationAt(*chosen);
    const PreviewSetResult r = combinePreviews(op, setInput(p.pics(s)), setInput(p.pics(t)),
                                               pictureResolver(st.aliases, p.fs));
    if (r.pictures == 0) {
        p.messages.ask(MsgType::Information,
                       setOperationText(op, s, t) +
                           QStringLiteral(": keine Bilder, keine neue Vorschau"),
                       {Button::Ok});
        return;
    }
    p.messages.ask(MsgType::Information, setResultText(op, s, t, target, r), {Button::Ok});
    openNewPreview(p, s, target, linesForNewPreview(r.lines));
}

void importKeywordsIntoPreview(Workspace& p, int s) {
    AppState& st = p.state;
    if (s < 1 || st.renameVisible)
        return;
    Preview& pics = p.pics(s);
    if (pics.shownCount() == 0) {
        p.messages.reportError(QStringLiteral("Schlüssel aus XMP"),
                               QStringLiteral("Keine Registrierungsdaten"));
        return;
    }
    const keywords::Importer importer(st.aliases, p.fs);
    const bool wasBusy = st.busy;
    st.busy = true;
    const KeywordImportReport r =
        importKeywords(pics, [&importer](const QString& line, QStringList* problems) {
            return importer.import(line, problems);
        });
    st.busy = wasBusy;
    for (const QString& key : r.keys)
        addKeyToPool(p, key);
    // The registration controls show the current line; a store from them must not put back
    // what it held before.
    const int current = pics.currentItem();
    if (r.lines > 0 && current >= 0 && current < pics.shownCount())
        decompose_regstring(p, pics.shownAt(current));
    p.messages.ask(r.problems.isEmpty() ? MsgType::Information : MsgType::Warning,
                   keywordImportText(s, r), {Button::Ok});
    refreshPrevState(p, QStringLiteral("importKeywordsIntoPreview"));
}

} // namespace zv
