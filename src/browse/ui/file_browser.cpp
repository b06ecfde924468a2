/*
 * Keeps the main window's drive, directory and file boxes in step with the workspace's fileBox
 * state and the current slot's mode. refreshFiles is where every listing ends up: it sets the
 * mask, expands and checks the directory, records it and refills the list widget. showFileBox,
 * DirBoxChange, applyDirectoryRequest and the mode label clicks all reach the box through it.
 * Clicks on entries either pick a preview file or picture or enter a directory. walkStep moves the
 * shared directory walk on, with checkFilter as its file test, and leaves a directory request that
 * applyDirectoryRequest later shows.
 */
#include "browse/ui/file_browser.h"

#include "browse/ui/preview_list.h"
#include "panels/data_panel.h"
#include "panels/file_browser_panel.h"
#include "platform/logical_path.h"
#include "session/paths.h"
#include "session/ui/main_window.h"
#include "workspace/workspace.h"

#include <QSignalBlocker>

namespace zv {

// An empty dir keeps the box's current directory. The mask is set before the check, so a failed
// check still leaves the new mask. The name is lowercased and has its device expanded.
void refreshFiles(Workspace& p, const QString& dir, const QString& mask) {
    AppState& st = p.state;
    p.fileBox.useMask(mask);
    QString d = (dir.isEmpty() ? p.fileBox.dir() : dir).toLower();
    d = paths::expandDev(d, st.dev);
    if (!p.fs.dirExists(d)) {
        p.messages.reportError(QStringLiteral("refreshFiles"),
                               QStringLiteral("Directory \"%1\" existiert nicht").arg(d));
        return;
    }
    // The directory is recorded after being moved into the admin directory; the listing and the
    // caption then use that recorded directory.
    p.fileBox.listed(paths::rerootAdmin(d, st.settings.adminDir));
    QListWidget* box = p.fileBrowser().fileBox();
    box->clear();
    box->addItems(p.fs.fileBoxListing(p.fileBox.dir(), p.fileBox.mask()));
    p.fileBrowser().showDirectory(p.fileBox.dir());
}

void showFileBox(Workspace& p, int slot, bool quiet) {
    const PreviewContext& ctx = p.pics(slot).settings();
    QString dir = ctx.frgDir;
    // Picture mode takes curPicDir when it is set and exists, else picDir. Preview mode always
    // takes frgDir.
    if (!ctx.frgMode)
        dir =
            !ctx.curPicDir.isEmpty() && p.fs.dirExists(ctx.curPicDir) ? ctx.curPicDir : ctx.picDir;
    // The check expands the device as refreshFiles does. A missing directory falls back to runDir,
    // so no error is reported.
    if (quiet && !p.fs.dirExists(paths::expandDev(dir, p.state.dev)))
        dir = p.state.runDir;
    refreshFiles(p, dir, ctx.frgMode ? QStringLiteral(";*.frg;") : QStringLiteral(";*.jp*;"));
}

QStringList fileBoxEntries(Workspace& p) {
    QStringList entries;
    QListWidget* box = p.fileBrowser().fileBox();
    for (int i = 0; i < box->count(); ++i)
        entries << box->item(i)->text();
    return entries;
}

QStringList fileBoxSelection(Workspace& p) {
    QStringList selected;
    QListWidget* box = p.fileBrowser().fileBox();
    for (int i = 0; i < box->count(); ++i)
        if (box->item(i)->isSelected())
            selected << box->item(i)->text();
    return selected;
}

void clearFileBoxSelection(Workspace& p) {
    p.fileBrowser().fileBox()->clearSelection();
}

namespace {
// The current entry as a path, or empty when there is none.
QString currentEntryPath(Workspace& p, QString* entry) {
    // entry is filled only when there is a current item. The path is joined from the listed
    // directory and lowercased.
    QListWidgetItem* item = p.fileBrowser().fileBox()->currentItem();
    if (!item)
        return QString();
    *entry = item->text();
    return lpath::join(p.fileBox.dir(), item->text()).toLower();
}
} // namespace

void FileBoxClick(Workspace& p) {
    AppState& st = p.state;
    QString entry;
    const QString path = currentEntryPath(p, &entry);
    // A directory entry is no file to pick: it is entered with a double click.
    if (path.isEmpty() || entry.startsWith(QLatin1Char('[')))
        return;
    // A preview file joins the list without replacing it. In picture mode the path goes into the
    // current slot's path box, and only when there is a real slot (curPrev 1 or more).
    if (p.pics(st.curPrev).settings().frgMode)
        addPreviewFile(p, path, false);
    else if (st.curPrev >= 1)
        p.dataPanel().pathBox(st.curPrev)->setEditText(path);
}

void FileBoxDblClick(Workspace& p) {
    AppState& st = p.state;
    QString entry;
    const QString path = currentEntryPath(p, &entry);
    if (path.isEmpty())
        return;
    if (entry == QLatin1String("[..]")) {
        // The trailing backslash is removed first so that directory() gives the parent and not the
        // same directory. An empty parent, at a root, leaves the box as it is.
        const QString parent = lpath::directory(lpath::withoutTrailingBackslash(p.fileBox.dir()));
        if (!parent.isEmpty())
            DirBoxChange(p, parent);
        return;
    }
    if (const QString sub = DirWalk::subdirectory(entry); !sub.isEmpty()) {
        DirBoxChange(p, lpath::join(p.fileBox.dir(), sub));
        return;
    }
    // Any entry that is neither a parent nor a subdirectory must be a .frg file; the extension is
    // compared lowercased.
    if (lpath::extension(entry).toLower() != QLatin1String(".frg")) {
        p.messages.reportError(QStringLiteral("FileBoxDblClick"),
                               QStringLiteral("File \"%1\" kein Vorschaufile").arg(entry));
        return;
    }
    const int admin = path.indexOf(QLatin1String("\\admin\\"));
    // The length of "\admin\" is 7, so "c:\fotos\admin\a.frg" sets adminDir to "c:\fotos\admin\".
    if (admin >= 0)
        st.settings.adminDir = path.left(admin + 7);
    addPreviewFile(p, path, true);
}

bool checkFile(Workspace& p, QString path, int slot) {
    // Slot 0 is refused without a message.
    if (slot == 0)
        return false;
    Preview& pics = p.pics(slot);
    // Cleared first, so a failed check leaves the slot with no current picture.
    pics.currentPicturePath.clear();
    if (!p.fs.fileExists(path)) {
        p.messages.reportError(QStringLiteral("checkFile"),
                               QStringLiteral("\"%1\" existiert nicht").arg(path));
        return false;
    }
    // Lowercased, so ".JPG" passes as well.
    const QString ext = lpath::extension(path).toLower();
    if (ext != QLatin1String(".jpg") && ext != QLatin1String(".jpeg")) {
        p.messages.reportError(QStringLiteral("checkFile"),
                               QStringLiteral("\"%1\" ist kein Bildfile").arg(path));
        return false;
    }
    pics.currentPicturePath = path;
    p.fileBox.examined(p.fs.stat(path));
    p.mainWindow().setTitles(slot);
    return true;
}

} // namespace zv

namespace zv {

namespace {

DirWalk::Verdict checkFilter(Workspace& p, const QString& extension, bool overviewBuild) {
    // While the overview is built, any extension containing "frg" is taken and everything else is
    // skipped without a message.
    if (overviewBuild)
        return extension.contains(QLatin1String("frg")) ? DirWalk::Verdict::Take
                                                        : DirWalk::Verdict::Skip;
    AppState& st = p.state;
    const bool picture = extension == QLatin1String(".jpg") || extension == QLatin1String(".jpeg");
    // ".jpg" and ".jpeg" are always taken. Another ".jp" extension such as ".jpe" is taken only
    // while the current slot is in frgMode.
    if (extension.contains(QLatin1String(".jp")) &&
        (p.pics(st.curPrev).settings().frgMode || picture))
        return DirWalk::Verdict::Take;
    p.messages.reportError(QStringLiteral("CheckFilter"),
                           QStringLiteral("Keine Bildfile-Extension: ") + extension, true);
    // After the report, a set stopFlag turns the verdict into Stop.
    return st.stopFlag ? DirWalk::Verdict::Stop : DirWalk::Verdict::Skip;
}

} // namespace

std::optional<QString> walkStep(Workspace& p, bool overviewBuild) {
    AppState& st = p.state;
    // Kept so the file box is asked to follow only when the walk has moved to another directory.
    const QString before = p.walk.currentDir();
    const auto tooDeep = [&p, &st](int level) {
        const bool wasBusy = st.busy;
        st.busy = true;
        p.desktop.messageBox(MsgType::Error,
                             QStringLiteral("Zentrovia  Interner Fehler:\r\n   Dir-Level=%1>MAX=%2")
                                 .arg(level)
                                 .arg(DirWalk::kMaxLevel),
                             {Button::Ok});
        st.busy = wasBusy;
    };
    const auto found = p.walk.step(
        [&p, overviewBuild](const QString&, const QString& ext) {
            return checkFilter(p, ext, overviewBuild);
        },
        tooDeep);
    // A walk stopped by a verdict also sets the program's stopFlag.
    if (p.walk.stopped())
        st.stopFlag = true;
    // Only a request is left here; applyDirectoryRequest lists it later, and a finished walk
    // leaves none.
    if (!p.walk.finished() && p.walk.currentDir() != before)
        p.fileBox.requestDirectory(p.walk.currentDir());
    return found;
}

void applyDirectoryRequest(Workspace& p) {
    // Taking the request means it is applied once. The empty mask is passed to refreshFiles.
    if (const auto wanted = p.fileBox.takeDirectoryRequest())
        refreshFiles(p, *wanted, QString());
}

} // namespace zv

namespace zv {

void DirBoxChange(Workspace& p, const QString& dir) {
    AppState& st = p.state;
    refreshFiles(p, dir, QString());
    // The directory really listed, which may differ from dir after rerooting.
    const QString d = p.fileBox.dir().toLower();
    for (int slot : {st.curPrev, st.lastPrev, 0}) {
        PreviewContext& ctx = p.pics(slot).settings();
        // The current slot's mode decides, for all three slots, whether frgDir or picDir is set. A
        // slot that appears twice in the list is simply written twice.
        if (p.pics(st.curPrev).settings().frgMode)
            ctx.frgDir = d;
        else
            ctx.picDir = d;
    }
}

void DirBoxClick(Workspace& p, int row) {
    AppState& st = p.state;
    QListWidget* box = p.fileBrowser().dirBox();
    // A row outside the box is ignored.
    if (row < 0 || row >= box->count())
        return;
    // A registration run waiting for its next file gives way to the user's choice.
    if (st.curPrev >= 1 && p.pics(st.curPrev).regRunState == 2) {
        // The run goes back to state 0, the walk is dropped, and the slot asks for its grid.
        p.pics(st.curPrev).regRunState = 0;
        p.walk.clear();
        p.pics(st.curPrev).requestGrid(true);
    }
    DirBoxChange(p, box->item(row)->text());
}

void DriveBoxChange(Workspace& p, int index) {
    QComboBox* box = p.fileBrowser().driveBox();
    const QString entry = box->itemText(index);
    // An empty entry is ignored.
    if (entry.isEmpty())
        return;
    if (!p.fileBox.chooseDrive(entry)) {
        // The signals are blocked so that putting the box back does not call this handler again.
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(box->findText(p.fileBox.driveChosen()));
        return;
    }
    // The first two characters make the root, so "d:" gives "d:\".
    DirBoxChange(p, entry.left(2) + QLatin1Char('\\'));
}

} // namespace zv
