/*
 * Builds the popup menus of the main window's preview list and overview list, and runs the
 * commands behind them: reading and writing list files, moving overview entries into the preview
 * list, and building the overview list from the admin tree. A right click on a label gathers the
 * lists' state in a ListMenuState, lets composePrevListMenu or composeFrgListMenu set captions and
 * visibility, and opens the prebuilt menu above the label. Actions are found by object name, so
 * the names given in buildMenu must match the composed items. The overview build runs in steps
 * kept by OverviewBuild: each CreateFRGList call handles the current step, or a slice of about 15
 * ms of it, and then returns.
 */
#include "records/list_menus.h"

#include "browse/ui/file_browser.h"
#include "catalogue/overview_list.h"
#include "panels/list_area.h"
#include "platform/logical_path.h"
#include "platform/text_file.h"
#include "records/file_guard.h"
#include "session/ui/main_window.h"
#include "workspace/workspace.h"

#include <QElapsedTimer>
#include <QMenu>
#include <cerrno>

namespace zv {

namespace {

// Carriage return, line feed and three spaces: starts an indented line inside a message text.
const QString kIndent = QStringLiteral("\r\n   ");
// Description and pattern separated by "|", the form the desktop's file dialogs take.
const QString kTextFilter = QStringLiteral("Textdateien (*.txt)|*.txt");
// Appended to the messages shown after an overview list is loaded or built, to tell the user how
// to take entries over.
const QString kChooseHint = kIndent +
                            QStringLiteral(">>Auswahl für VorschauListe durch Mausklick "
                                           "selektieren.") +
                            kIndent + QStringLiteral(">>Auswahl in VorschauListe übernehmen.");

// adminDir is joined without a separator, so it must already end with one; list files are proposed
// from this directory.
QString frglistDir(Workspace& p) {
    return p.state.settings.adminDir + QStringLiteral("frglist");
}

// Slot 0 has no copy of its own. Null tells callers to change only the visible list.
QStringList* slotCopy(Workspace& p) {
    return p.state.curPrev >= 1 ? &p.pics(p.state.curPrev).previewListCopy : nullptr;
}

void inform(Workspace& p, const QString& text) {
    p.messages.ask(MsgType::Information, text, {Button::Ok});
}

// The standard preview file name is emptied as well, so listState reports no standard preview
// afterwards.
void clearPreviewList(Workspace& p) {
    p.state.settings.regFile.clear();
    p.listArea().previewList()->clear();
    if (QStringList* copy = slotCopy(p))
        copy->clear();
}

// The preview list gets the buffer's entries; the current slot's copy follows, so that the
// next refresh of the main window does not bring the old list back.
void fillPreviewList(Workspace& p, const QStringList& buffer) {
    // An empty buffer leaves the list and the copy as they were; callers that cleared them first
    // end up with an empty list.
    if (buffer.isEmpty()) {
        inform(p, QStringLiteral("Keine Files für VorschauListe!"));
        return;
    }
    QListWidget* list = p.listArea().previewList();
    list->clear();
    list->addItems(buffer);
    if (QStringList* copy = slotCopy(p))
        *copy = buffer;
    inform(p, QStringLiteral("%1 File(s) in VorschauListe geladen!").arg(buffer.size()));
}

// Returns nullopt after reporting the error code under the caller's name, so callers only need to
// return.
std::optional<QStringList> readList(Workspace& p, const QString& file, const QString& caller) {
    int code = 0;
    auto lines = readTextFile(p, file, &code);
    if (!lines)
        p.messages.reportError(
            caller, QStringLiteral("File \"%1\" nicht lesbar (E/A-Fehler %2)").arg(file).arg(code));
    return lines;
}

// The busy flag is restored to its earlier value, not to false, so a caller that was already busy
// stays busy after the dialog.
std::optional<QString> chooseFile(Workspace& p, bool save, const QString& title,
                                  const QString& proposal) {
    const FileDialogRequest request{title, kTextFilter, frglistDir(p), proposal,
                                    QStringLiteral(".txt")};
    const bool wasBusy = p.state.busy;
    p.state.busy = true;
    auto file = save ? p.desktop.saveFileDialog(request) : p.desktop.openFileDialog(request);
    p.state.busy = wasBusy;
    // Only a saved name without any extension gets ".txt": "liste" becomes "liste.txt", while
    // "liste.dat" is kept as it is.
    if (file && save && lpath::extension(lpath::fileName(*file)).isEmpty())
        *file += QStringLiteral(".txt");
    return file;
}

// Writes each item's text as one line. ECANCELED, like 0, gives no error message.
void saveList(Workspace& p, QListWidget* list, const QString& title, const QString& proposal) {
    const auto file = chooseFile(p, true, title, proposal);
    if (!file)
        return;
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    if (const int code = writeTextFile(p, QStringLiteral("SaveList"), *file, lines);
        code != 0 && code != ECANCELED)
        p.messages.reportError(
            QStringLiteral("SaveList"),
            QStringLiteral("File %1 nicht geschrieben (E/A-Fehler %2)").arg(*file).arg(code));
}

// Clears the preview list, and with it the standard preview, before the dialog, so cancelling
// leaves the list empty.
void loadOverviewFileIntoPreviewList(Workspace& p) {
    MainWindow& f = p.mainWindow();
    if (p.listArea().previewList()->count() > 0)
        clearPreviewList(p);
    p.listArea().show(1);
    f.showCount(0, 0, -1);
    const auto file =
        chooseFile(p, false, QStringLiteral("File für VorschauListe auswählen"), QString());
    if (!file)
        return;
    const auto lines = readList(p, *file, QStringLiteral("prevlist1"));
    if (!lines)
        return;
    QStringList buffer;
    // Lines whose entryPath is empty are dropped. For example, 10 lines of which 2 have no path
    // show a count of 10 and put 8 entries into the preview list.
    for (const QString& line : *lines)
        if (!entryPath(line).isEmpty())
            buffer << entryPath(line);
    // The count is that of the lines read, not of the entries kept.
    f.showCount(int(lines->size()), 0, -1);
    p.listArea().show(1);
    fillPreviewList(p, buffer);
}

// Appends to the overview list without clearing it; the menu commands clear it before calling.
void loadOverview(Workspace& p, const QString& file) {
    MainWindow& f = p.mainWindow();
    const auto lines = readList(p, file, QStringLiteral("frglist"));
    if (!lines)
        return;
    QListWidget* list = p.listArea().overviewList();
    list->addItems(*lines);
    f.showCount(list->count(), 0, -1);
    p.listArea().show(2);
    inform(p, QStringLiteral("ÜbersichtsListe mit %1 FRG-Files geladen.").arg(list->count()) +
                  kChooseHint);
}

// The build state is reset before the first step runs, so an earlier or stopped build does not
// carry on.
void startOverviewBuild(Workspace& p) {
    p.listArea().overviewList()->clear();
    p.overviewBuild.restart();
    CreateFRGList(p);
}

// With nothing selected, the user picks between loading a list file, building the overview, or
// cancelling. Otherwise the selected entries replace the preview list.
void takeOverviewSelection(Workspace& p) {
    QListWidget* overview = p.listArea().overviewList();
    const QList<QListWidgetItem*> selected = overview->selectedItems();
    if (selected.isEmpty()) {
        const QString text =
            QStringLiteral("ÜbersichtsListe leer!") + kIndent + QStringLiteral("Weiter mit") +
            kIndent + QStringLiteral("Ja:             ÜbersichtsListe von File laden") + kIndent +
            QStringLiteral("Nein:         ÜbersichtsListe aus Admin-Tree "
                           "zusammenstellen") +
            kIndent + QStringLiteral("Abbruch:   Funktion abbrechen");
        switch (p.messages.ask(MsgType::Confirmation, text,
                               {Button::Yes, Button::No, Button::Cancel})) {
        case Button::Yes:
            loadOverviewFileIntoPreviewList(p);
            break;
        case Button::No:
            // The overview list is shown before the build starts, so its entries appear as they
            // are found.
            p.listArea().show(2);
            startOverviewBuild(p);
            break;
        default:
            break;
        }
        return;
    }
    // This also empties the standard preview file name.
    clearPreviewList(p);
    p.overviewBuild.restart();
    QStringList buffer;
    // Walking the rows keeps the overview's order in the preview list; selectedItems would not
    // promise that order.
    for (int i = 0; i < overview->count(); ++i)
        if (overview->item(i)->isSelected())
            buffer << entryPath(overview->item(i)->text());
    fillPreviewList(p, buffer);
    // The overview goes back to single selection once the choice has been taken over.
    overview->setSelectionMode(QAbstractItemView::SingleSelection);
    p.listArea().show(1);
}

// A snapshot of the lists and settings from which the compose functions decide which menu items to
// show.
ListMenuState listState(Workspace& p) {
    AppState& st = p.state;
    ListMenuState s;
    s.previewListCount = p.listArea().previewList()->count();
    s.overviewCount = p.listArea().overviewList()->count();
    s.overviewSelected = int(p.listArea().overviewList()->selectedItems().size());
    s.standardPreview = !st.settings.regFile.isEmpty();
    s.currentNamed = st.curPrev >= 1 && !p.pics(st.curPrev).previewName.isEmpty();
    s.standardOverviewExists =
        !st.settings.frgListFile.isEmpty() && p.fs.fileExists(st.settings.frgListFile);
    return s;
}

// Actions are created without text; popUp sets their captions each time. Each lambda holds the
// workspace by reference, so the workspace must outlive the menu. After any action other than
// "prevlist4", the current slot's listText is emptied.
QMenu* buildMenu(Workspace& p, QWidget* owner, const char* name,
                 const QList<std::pair<const char*, std::function<void()>>>& items) {
    auto* menu = new QMenu(owner);
    menu->setObjectName(QLatin1String(name));
    for (const auto& [item, action] : items) {
        QAction* a = menu->addAction(QString());
        a->setObjectName(QLatin1String(item));
        const bool keepsListText = QLatin1String(item) == QLatin1String("prevlist4");
        QObject::connect(a, &QAction::triggered, owner, [&p, action, keepsListText] {
            action();
            if (!keepsListText)
                p.pics(p.state.curPrev).settings().listText.clear();
        });
    }
    return menu;
}

// Each item name must name an action that buildMenu created. The menu is placed 15 pixels per item
// plus 20 above the label's centre: with 5 items and a centre at y 400, it opens at y 305. If the
// point would not lie below the screen's top edge, no menu is shown.
void popUp(Workspace& p, QMenu* menu, const QList<MenuItem>& items, const char* labelName) {
    for (const MenuItem& item : items) {
        QAction* a = menu->findChild<QAction*>(item.name);
        a->setText(item.caption);
        a->setVisible(item.visible);
    }
    QWidget* label = p.mainWindow().widget()->findChild<QWidget*>(QLatin1String(labelName));
    const QPoint centre = label->mapToGlobal(label->rect().center());
    const QPoint at(centre.x(), centre.y() - 15 * int(items.size()) - 20);
    if (at.y() > 0)
        p.desktop.popupMenu(menu, at);
}

// The name line of every overview entry, a few per call so that the window stays usable.
void formatEntries(Workspace& p) {
    AppState& st = p.state;
    QListWidget* list = p.listArea().overviewList();
    OverviewBuild& build = p.overviewBuild;
    QElapsedTimer budget;
    budget.start();
    // Stops when the user stops, when no entries are left to format, or after 15 ms. The next call
    // goes on with the entry after the last one formatted.
    while (!st.stopFlag && build.moreToFormat(list->count()) && budget.elapsed() < 15) {
        QListWidgetItem* item = list->item(build.takeNextToFormat());
        const QString path = entryPath(item->text());
        // The raw path is replaced by a padded entry made from the path, the longest length seen,
        // and the name line of the file's text.
        item->setText(
            overviewEntry(path, build.longest(), nameLineOf(text::readLines(p.fs, path))));
    }
    // Given the stop flag and the count, OverviewBuild decides whether formatting goes on or the
    // Report step follows.
    build.formatted(st.stopFlag, list->count());
}

} // namespace

// Six actions named "prevlist1" to "prevlist6". "prevlist4" is the only one that keeps the slot's
// listText.
QMenu* buildPrevListMenu(Workspace& p, QWidget* owner) {
    return buildMenu(p, owner, "prevlistPopupMenu",
                     {{"prevlist1", [&p] { loadOverviewFileIntoPreviewList(p); }},
                      {"prevlist2", [&p] { takeOverviewSelection(p); }},
                      {"prevlist3",
                       [&p] {
                           saveList(p, p.listArea().previewList(),
                                    QStringLiteral("VorschauListe in File abspeichern"), QString());
                       }},
                      {"prevlist4", [&p] { clearPreviewList(p); }},
                      {"prevlist5",
                       [&p] {
                           // Makes the standard preview file the list's entry and keeps the slot's
                           // copy in step with it.
                           QListWidget* list = p.listArea().previewList();
                           if (list->count() > 0) {
                               list->clear();
                               if (QStringList* copy = slotCopy(p))
                                   copy->clear();
                           }
                           list->addItem(p.state.settings.regFile);
                           if (QStringList* copy = slotCopy(p))
                               copy->append(p.state.settings.regFile);
                       }},
                      {"prevlist6", [&p] {
                           // Makes the current slot's file the standard preview; without a current
                           // slot nothing changes.
                           if (p.state.curPrev >= 1)
                               p.state.settings.regFile = p.pics(p.state.curPrev).previewFilePath;
                       }}});
}

// Five actions named "frglist1" to "frglist5".
QMenu* buildFrgListMenu(Workspace& p, QWidget* owner) {
    return buildMenu(p, owner, "frglistPopupMenu",
                     {{"frglist1",
                       [&p] {
                           // The standard overview file is offered as the proposed name.
                           saveList(p, p.listArea().overviewList(),
                                    QStringLiteral("ÜbersichtsListe in File abspeichern"),
                                    p.state.settings.frgListFile);
                       }},
                      {"frglist2",
                       [&p] {
                           // The list and the count are cleared before the dialog, so cancelling
                           // leaves the overview empty.
                           p.listArea().overviewList()->clear();
                           p.mainWindow().showCount(0, 0, -1);
                           if (const auto file = chooseFile(
                                   p, false, QStringLiteral("File für ÜbersichtsListe auswählen"),
                                   QStringLiteral("frglist.txt")))
                               loadOverview(p, *file);
                       }},
                      {"frglist3", [&p] { startOverviewBuild(p); }},
                      {"frglist4", [&p] { p.listArea().overviewList()->clear(); }},
                      {"frglist5", [&p] {
                           // Reloads the standard overview file in place of the list's present
                           // entries.
                           p.listArea().overviewList()->clear();
                           loadOverview(p, p.state.settings.frgListFile);
                       }}});
}

// Any button shows the preview list (area 1); only the right button also opens the menu.
void prevlistlabelMouseUp(Workspace& p, QMenu* menu, Qt::MouseButton button) {
    p.listArea().show(1);
    if (button == Qt::RightButton)
        popUp(p, menu, composePrevListMenu(listState(p)), "prevlistlabel");
}

void frglistlabelMouseUp(Workspace& p, QMenu* menu, Qt::MouseButton button) {
    p.listArea().show(2);
    if (button == Qt::RightButton)
        popUp(p, menu, composeFrgListMenu(listState(p)), "frglistlabel");
}

void frgListBoxMouseUp(Workspace& p, Qt::KeyboardModifiers modifiers) {
    // The comparison is for equality, so Alt combined with another modifier does not clear the
    // current entry.
    if (modifiers == Qt::AltModifier)
        p.listArea().overviewList()->setCurrentItem(nullptr, QItemSelectionModel::NoUpdate);
}

bool overviewBuildRunning(Workspace& p) {
    return p.overviewBuild.running();
}

void CreateFRGList(Workspace& p) {
    AppState& st = p.state;
    // While the rename dialog is visible the call returns at once; the step is unchanged, so the
    // next call picks it up.
    if (st.renameVisible)
        return;
    MainWindow& f = p.mainWindow();
    QListWidget* list = p.listArea().overviewList();
    OverviewBuild& build = p.overviewBuild;
    // Resumes the build with the current stop state before the step is checked.
    build.resume(st.stopFlag);
    if (build.step() == OverviewBuild::Prepare) {
        // The current slot is switched to FRG mode once; the main window is updated only on that
        // switch.
        PreviewContext& ctx = p.pics(st.curPrev).settings();
        if (!ctx.frgMode) {
            ctx.frgMode = true;
            f.showPreviewFileMode();
        }
        if (st.curPrev >= 1) {
            p.pics(st.curPrev).previewName = QStringLiteral(" Vorschau-ÜbersichtsListe erstellen");
            f.setTitles(st.curPrev);
        }
        refreshFiles(p, st.settings.adminDir, QStringLiteral(";*.*;"));
        p.walk.clear();
        list->clear();
        f.showCount(0, 0, -1);
        // A stop from an earlier build must not end the new one.
        st.stopFlag = false;
        build.prepared();
    }
    if (build.step() == OverviewBuild::StartWalk) {
        p.walk.start(st.settings.adminDir, true);
        p.listArea().show(2);
        // Returns right after starting the walk; collecting begins with the next call.
        build.walkStarted();
        return;
    }
    if (build.step() == OverviewBuild::Collect) {
        // Several walk steps per call, within a few milliseconds: an admin tree of thousands
        // of preview files is walked without the window waiting for it.
        QElapsedTimer budget;
        budget.start();
        QStringList found;
        while (!p.walk.finished() && !st.stopFlag && budget.elapsed() < 15) {
            if (const auto file = walkStep(p, true)) {
                found << *file;
                // Reports each found path's length in characters.
                build.found(int(file->size()));
            }
        }
        // The list takes the files of a call at once: one layout of the box, not one a file.
        if (!found.isEmpty()) {
            list->addItems(found);
            build.listed();
            f.showCount(list->count(), 0, -1);
            // The current row moves to the last entry so the list scrolls along; NoUpdate leaves
            // the selection as it is.
            list->setCurrentRow(list->count() - 1, QItemSelectionModel::NoUpdate);
        }
        // Whether the walk has ended and whether anything was listed decide the next step.
        build.collected(p.walk.finished(), list->count() > 0);
        return;
    }
    if (build.step() == OverviewBuild::Format) {
        formatEntries(p);
        // If formatting finished in this call, the report follows at once in the same call.
        if (build.step() != OverviewBuild::Report)
            return;
    }
    if (build.step() == OverviewBuild::Report) {
        // Read before the message box and the stop handling, which may change the flag.
        const bool stopped = st.stopFlag;
        QString text = QStringLiteral("Vorschau-ÜbersichtsListe mit %1 Elementen erstellt.")
                           .arg(list->count());
        if (stopped)
            text += kIndent + QStringLiteral("Erstellung wurde gestoppt.");
        p.messages.ask(MsgType::Confirmation, text + kChooseHint, {Button::Ok});
        // After a stopped build, the stop label's click handler is run.
        if (stopped)
            f.stoplabClick();
        if (st.curPrev >= 1) {
            p.pics(st.curPrev).previewName.clear();
            f.setTitles(st.curPrev);
        }
        build.reported();
        p.pics(st.curPrev).settings().listText.clear();
    }
    // Back at Prepare after the report: the walk is dropped and the file box shows the mode's
    // files again.
    if (build.step() == OverviewBuild::Prepare) {
        p.walk.clear();
        p.fileBox.dropDirectoryRequest();
        showFileBox(p, st.curPrev, true); // the mode's own mask again
    }
}

} // namespace zv
