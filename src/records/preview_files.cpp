/*
 * Loads and saves a slot's preview (.frg) file, together with the questions asked around that.
 * regloadClick reads a file into the slot's document, lines, name and source list. regsaveAll asks
 * which pictures to keep, for the name and for the target file. It composes the document, merges
 * it with the file through planPreviewSave, and writes it atomically; only after that does it
 * point the slot at the new file. offerSave and settleChanges wrap regsaveAll for unsaved changes,
 * and offerStandardPreview and saveKeyFile follow a successful save. The shared busy flag is set
 * while dialogs are open and restored to its earlier value on each return path that sets it.
 */
#include "records/preview_files.h"

#include "catalogue/preview_document.h"
#include "catalogue/preview_file.h"
#include "catalogue/regstring.h"
#include "panels/filter_panel.h"
#include "panels/list_area.h"
#include "platform/logical_path.h"
#include "platform/text_file.h"
#include "records/file_guard.h"
#include "records/preview_state.h"
#include "records/regstring_controls.h"
#include "session/paths.h"
#include "session/ui/main_window.h"
#include "workspace/workspace.h"

#include <cerrno>

namespace zv {

namespace {

// The user's choice of pictures when some are marked.
enum class Choice { All, Marked, Unmarked, None };

// With nothing marked, all pictures are taken without asking. Cancel, or any other answer, gives
// None.
Choice askChoice(Workspace& p, int marked) {
    if (marked == 0)
        return Choice::All;
    const QString text = QStringLiteral("Vorschau abspeichern (ausgewählt: %1)\r\n"
                                        "Ja:\tAusgewählte Items abspeichern\r\n"
                                        "Nein:\tNicht ausgewählte Items abspeichern\r\n"
                                        "Alle:\tAlle Items abspeichern")
                             .arg(marked);
    switch (p.desktop.messageBox(MsgType::Confirmation, text,
                                 {Button::Yes, Button::No, Button::Cancel, Button::All})) {
    case Button::Yes:
        return Choice::Marked;
    case Button::No:
        return Choice::Unmarked;
    case Button::All:
        return Choice::All;
    default:
        return Choice::None;
    }
}

// Asks a second time with a hint when the first answer is empty or cancelled. Two empty answers
// give nullopt.
std::optional<QString> askName(Workspace& p, const QString& proposal) {
    const QString caption = QStringLiteral("Registrierungsdaten abspeichern");
    auto name = p.desktop.inputBox(caption, QStringLiteral("Neuer Vorschau-Name"), proposal);
    if (name && !name->isEmpty())
        return name;
    name = p.desktop.inputBox(
        caption, QStringLiteral("Name wird zur Erzeugung der Vorschau benötigt"), proposal);
    if (name && !name->isEmpty())
        return name;
    return std::nullopt;
}

// k counts from 1. Rows beyond the allocated thumbs count as unmarked.
bool isMarked(PictureList& pics, int k) {
    return k <= pics.allocatedThumbs() && pics.thumb(k).selected;
}

} // namespace

bool regloadClick(Workspace& p, int slot) {
    AppState& st = p.state;
    // Nothing is loaded while a slot is current and the rename dialog is visible.
    if (st.curPrev > 0 && st.renameVisible)
        return false;
    Preview& pics = p.pics(slot);
    const QString path = pics.previewFilePath;
    // The first file loaded while no standard preview is set becomes the standard preview.
    if (st.settings.regFile.isEmpty())
        st.settings.regFile = path;
    const QString admin = adminDirFromPreviewPath(path);
    if (!admin.isEmpty())
        st.settings.adminDir = admin;
    // If the file cannot be claimed for this slot, the load stops before reading.
    if (!claimPreviewFile(p, slot, path))
        return false;
    // A series rename that was killed left its journal: the file follows the photos first.
    if (p.upper.completeRenameJournal)
        p.upper.completeRenameJournal(path);
    int code = 0;
    const auto bytes = p.fs.readAll(path, &code);
    if (!bytes) {
        // Reported once; the caller passes the file over, so a series goes on without it.
        p.messages.reportError(QStringLiteral("regloadClick"),
                               QStringLiteral("Vorschau-File \"%1\" nicht lesbar (E/A-Fehler %2)")
                                   .arg(path)
                                   .arg(code));
        return false;
    }
    previewFileRead(p, slot, path, *bytes);
    const PreviewDocument doc = PreviewDocument::parse(*bytes);
    pics.fileLines = doc.texts();
    // An empty document sets only fileLines and leaves the slot's document, name and titles
    // unchanged, yet still counts as loaded.
    if (doc.isEmpty())
        return true;
    pics.document.appendFile(doc, path);
    // The file's lines are added to the slot's name and source list.
    readPreviewLines(pics.fileLines, path, pics.previewName, pics.source);
    p.mainWindow().setTitles(slot);
    return true;
}

bool regsaveAll(Workspace& p, int slot) {
    // Slot 0 is never saved.
    if (slot == 0)
        return false;
    AppState& st = p.state;
    MainWindow& f = p.mainWindow();
    Preview& pics = p.pics(slot);
    p.filterPanel().takelabel()->setColours(QColor(128, 128, 128),
                                            p.filterPanel().takelabel()->fontColour());

    const QStringList shown = pics.shownLines();
    // The source list is replaced by the lines now shown before anything is asked.
    pics.source = shown;
    int marked = 0;
    // k runs from 1 so that it matches isMarked; shown[k - 1] is the same row.
    for (int k = 1; k <= shown.size(); ++k)
        marked += isMarked(pics, k) ? 1 : 0;
    if (!shown.isEmpty()) {
        // The slot's picture directory follows the "path=" value of the first shown line, with
        // aliases expanded.
        const QString first =
            st.aliases.expandText(regstringValue(QStringLiteral("path="), shown.first()));
        p.pics(slot).settings().curPicDir = lpath::directory(first);
    }

    const bool wasBusy = st.busy;
    st.busy = true;
    const Choice choice = askChoice(p, marked);
    std::optional<QString> name;
    std::optional<QString> file;
    // The name is asked only after a choice, and the file only after a name, so a cancel at any
    // point leaves file empty.
    if (choice != Choice::None)
        name = askName(p, pics.previewName);
    auto askFile = [&] {
        return p.desktop.saveFileDialog(
            {QStringLiteral("Registrierungsdaten abspeichern: Vorschau-File"),
             QStringLiteral(".frg-Dateien|*.frg"), p.pics(slot).settings().frgDir,
             pics.previewFilePath, QString()});
    };
    auto isOwnFile = [&](const QString& target) {
        for (const QString& f : pics.document.files())
            if (p.fs.absolute(f).compare(p.fs.absolute(target), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    if (name)
        file = askFile();
    // A filtered preview is a subset of its file: writing it over that file drops the lines
    // the filter held back, so that is asked first; Nein chooses another file.
    while (file && pics.filteredOut > 0 && isOwnFile(withFrgExtension(*file))) {
        const Button overwrite =
            p.desktop.messageBox(MsgType::Confirmation,
                                 QStringLiteral("%1 von %2 Bildern angezeigt: %3 überschreiben?")
                                     .arg(pics.shownCount())
                                     .arg(pics.document.pictureLineCount())
                                     .arg(withFrgExtension(*file)),
                                 {Button::Yes, Button::No});
        if (overwrite == Button::Yes)
            break;
        file = askFile();
    }
    // With no file, the user may close the preview instead. Without a preview name only Ja is
    // offered.
    if (!file) {
        const Button close =
            pics.previewName.isEmpty()
                ? p.desktop.messageBox(MsgType::Confirmation,
                                       QStringLiteral("Kein Vorschau-Name: Quit"), {Button::Yes})
                : p.desktop.messageBox(MsgType::Confirmation,
                                       QStringLiteral("Vorschau schliessen?"),
                                       {Button::Yes, Button::No});
        if (close == Button::Yes)
            closePreview(p, slot);
        st.busy = wasBusy;
        refreshPrevState(p, QStringLiteral("regsaveAll"));
        return false;
    }

    QStringList chosen;
    for (int k = 1; k <= shown.size(); ++k) {
        const bool m = isMarked(pics, k);
        if (choice == Choice::All || (choice == Choice::Marked && m) ||
            (choice == Choice::Unmarked && !m))
            chosen << shown[k - 1];
    }
    const QString fileName = withFrgExtension(*file);
    // The lines the preview holds without showing them go wherever the whole preview goes, and
    // always back into their own file; only a chosen part written elsewhere leaves them out.
    const bool own = isOwnFile(fileName);
    const QStringList kept = choice == Choice::All || own ? pics.kept : QStringList();
    // Composing into one of the document's own files starts from the document as read; any other
    // target gets the writer form.
    const PreviewDocument::Composed composed =
        (own ? pics.document : pics.document.inWriterForm()).compose(*name, chosen, kept);
    // What another instance saved into the file meanwhile is merged in, not overwritten.
    const auto out = planPreviewSave(p, slot, fileName, composed);
    // nullopt from planPreviewSave ends the save without writing; the preview stays unchanged.
    if (!out) {
        st.busy = wasBusy;
        refreshPrevState(p, QStringLiteral("regsaveAll"));
        return false;
    }
    // Set before writing, because offerStandardPreview counts the items in scratch.
    pics.setScratch(out->lines);

    // Written before anything refers to the new file: when writing fails the old file stays, the
    // preview keeps its file, name and changes, and the user is told.
    if (const int code = p.fs.writeAllAtomic(fileName, out->bytes)) {
        p.messages.reportError(QStringLiteral("regsaveAll"),
                               QStringLiteral("Vorschau-File %1 nicht geschrieben (E/A-Fehler %2)")
                                   .arg(fileName)
                                   .arg(code));
        st.busy = wasBusy;
        refreshPrevState(p, QStringLiteral("regsaveAll"));
        return false;
    }
    // The file now holds what was written; later saves start from it.
    pics.document.clear();
    pics.fileSnapshots = FileSnapshots();
    finishPreviewSave(p, slot, fileName, *out);
    pics.filteredOut = 0;
    pics.previewFilePath = fileName;
    // Runs before the new name is set.
    offerStandardPreview(p, slot, true, fileName);
    pics.previewName = *name;
    setCurPrev(p, slot, QStringLiteral("regsaveAll"));
    f.setTitles(slot);
    pics.changes = 0;
    // The key file dialog is offered only when the key pool holds entries.
    if (!st.keyPool.entries().isEmpty())
        saveKeyFile(p);
    st.busy = wasBusy;
    refreshPrevState(p, QStringLiteral("regsaveAll"));
    return true;
}

// "Nein" counts as settled and returns true. After "Ja", the result is true only if the save
// brought the change count to 0.
bool offerSave(Workspace& p, int slot, const QString& question) {
    if (p.messages.ask(MsgType::Confirmation, question, {Button::Yes, Button::No}) != Button::Yes)
        return true;
    regsaveAll(p, slot);
    return p.pics(slot).changes == 0;
}

bool settleChanges(Workspace& p, int slot) {
    // Slot 0, or a slot with no changes, is settled without asking.
    if (slot < 1 || p.pics(slot).changes <= 0)
        return true;
    // The question names a "Vorschau" or a "Bildserie", depending on whether the slot shows a
    // preview.
    const QString word =
        p.state.showPreview(slot) ? QStringLiteral("Vorschau ") : QStringLiteral("Bildserie ");
    return offerSave(p, slot,
                     QStringLiteral("%1%2 enthält %3 Änderung(en): abspeichern?")
                         .arg(word)
                         .arg(slot)
                         .arg(p.pics(slot).changes));
}

void closePreview(Workspace& p, int slot) {
    Preview& pics = p.pics(slot);
    pics.seriesPos = 0;
    pics.pending = 0;
    pics.changes = 0;
    pics.previewName.clear();
    pics.previewFilePath.clear();
    pics.source.clear();
    // Forgets the slot's files before closing it; the key history and keys are emptied too.
    pics.forgetFiles();
    pics.close();
    pics.clearShown();
    clearKeysHistory(p);
    clearKeys(p);
}

void offerStandardPreview(Workspace& p, int slot, bool ask, const QString& path) {
    AppState& st = p.state;
    // Paths name files without regard to case (a save dialog may answer in capitals): the
    // standard preview saved again is no new standard preview, and is not asked about.
    if (path.compare(st.settings.regFile, Qt::CaseInsensitive) == 0)
        return;
    QListWidget* list = p.listArea().previewList();
    Preview& pics = p.pics(slot);
    // Without asking, the file becomes the standard preview only while the preview list has at
    // most one entry.
    bool yes = list->count() <= 1;
    if (ask) {
        int items = 0;
        // Counts the registration lines in scratch that have a non-empty "path=" value; that is
        // the item count in the question.
        for (const QString& line : pics.scratch)
            items += classifyPreviewLine(unindented(line)) == PreviewLineKind::Registration &&
                             !regstringValue(QStringLiteral("path="), unindented(line)).isEmpty()
                         ? 1
                         : 0;
        yes = p.messages.ask(MsgType::Confirmation,
                             QStringLiteral("%1 Item(s) abgespeichert für Vorschau %2\r\n"
                                            "Vorschau %3 zur Standard-Vorschau machen?")
                                 .arg(items)
                                 .arg(slot)
                                 .arg(path),
                             {Button::Yes, Button::No}) == Button::Yes;
    }
    if (!yes)
        return;
    // The saved file becomes the only entry of the list and of the slot's copy, and the standard
    // preview.
    list->clear();
    list->addItem(path);
    pics.previewListCopy = {path};
    st.settings.regFile = path;
    pics.previewFilePath = path;
    list->setCurrentRow(0);
}

void saveKeyFile(Workspace& p) {
    AppState& st = p.state;
    const bool wasBusy = st.busy;
    st.busy = true;
    const auto chosen = p.desktop.saveFileDialog(
        {QStringLiteral("Registrierungsdaten abspeichern: Key-File"),
         QStringLiteral(".fky-Dateien|*.fky"), st.settings.adminDir + QStringLiteral("fky"),
         lpath::fileName(paths::rerootAdmin(st.settings.keyFile, st.settings.adminDir)),
         QString()});
    st.busy = wasBusy;
    if (!chosen)
        return;
    QString file = *chosen;
    // Any ".fky" anywhere in the name counts, so "a.fky.bak" gets nothing appended.
    if (!file.contains(QLatin1String(".fky")))
        file += QStringLiteral(".fky");
    if (const int code =
            writeTextFile(p, QStringLiteral("saveKeyFile"), file, st.keyPool.entries())) {
        // ECANCELED ends the save without a message; the key file setting stays unchanged.
        if (code == ECANCELED)
            return;
        p.messages.reportError(
            QStringLiteral("saveKeyFile"),
            QStringLiteral("Key-File %1 nicht geschrieben (E/A-Fehler %2)").arg(file).arg(code));
        return;
    }
    // The key file setting and the pool's update count change only after a successful write.
    st.settings.keyFile = file;
    st.keyPool.resetUpdateCount();
}

} // namespace zv
