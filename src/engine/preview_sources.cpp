// The builds that do not start from preview files: a listing of the file box's pictures,
// pictures added from the file box, and registration runs over picture files.
#include "engine/preview_engine.h"

#include "browse/ui/file_browser.h"
#include "catalogue/regstring.h"
#include "engine/preview_commands.h"
#include "engine/thumb_placement.h"
#include "panels/data_panel.h"
#include "platform/logical_path.h"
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
    const QString dir = st.slot(slot).picDir;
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
    PreviewContext& ctx = st.slot(slot);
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
            st.slot(slot).curPicDir = target;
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
        st.slot(slot).curPicDir = lpath::directory(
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

} // namespace zv
