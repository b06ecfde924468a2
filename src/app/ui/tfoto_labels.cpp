// The main window's labels: the colours of the slot, filter and indicator labels, the mode
// labels and their clicks; and the menu commands that end the program, open files for editing
// or show the help.
#include "app/ui/count_panel.h"
#include "app/ui/program.h"
#include "app/ui/slot_bar.h"
#include "app/ui/tfoto.h"
#include "browse/ui/file_browser.h"
#include "fileops/ui/tfotren.h"
#include "panels/date_panel.h"
#include "panels/file_browser_panel.h"
#include "panels/filter_panel.h"
#include "panels/list_area.h"
#include "session/paths.h"
#include "widgets/colours.h"

namespace zv {

// Paints the slot labels 1 to anzPrev; slot 0 gets no label. A used slot gets a white background
// with red text when it is the current slot and blue text otherwise; an unused slot gets grey with
// white text. Nothing is painted while prevStateRefreshing is set.
void TFoto::colourSlotLabels() {
    if (prevStateRefreshing)
        return;
    for (int i = 1; i <= state_.anzPrev; ++i) {
        ClickLabel* l = slotLabel(i);
        if (program_.pics(i).settings().inUse) {
            const QString& name = program_.pics(i).previewName;
            // Slot 3 named "urlaub" gets the tooltip "Vorschau 3: urlaub"; with an empty name it
            // is just "Vorschau 3".
            l->setToolTip(name.isEmpty() ? QStringLiteral("Vorschau %1").arg(i)
                                         : QStringLiteral("Vorschau %1: %2").arg(i).arg(name));
            l->setColours(Qt::white, i == state_.curPrev ? colour::red : colour::blue);
        } else {
            l->setColours(colour::grey, Qt::white);
            l->setToolTip(QStringLiteral("Vorschau %1").arg(i));
        }
    }
}

// The background shows the flag: white with red text when stopFlag is set, grey with white text
// otherwise.
void TFoto::colourStopLabel() {
    if (state_.stopFlag)
        datePanel_->stopLab()->setColours(Qt::white, colour::red);
    else
        datePanel_->stopLab()->setColours(colour::grey, Qt::white);
}

// Paints from the current slot's own window flags; with no current slot (curPrev 0 or less) the
// labels keep their colours. An unused slot shows both labels as off. The white background marks
// "on", and miniLabWhite and dataLabWhite read that back.
void TFoto::colourIndicatorLabels() {
    if (state_.curPrev <= 0 || prevStateRefreshing)
        return;
    const bool used = program_.pics(state_.curPrev).settings().inUse;
    if (used && state_.showPreview(state_.curPrev))
        datePanel_->miniLab()->setColours(Qt::white, colour::red);
    else
        datePanel_->miniLab()->setColours(colour::fuchsia, Qt::white);
    if (used && state_.showData(state_.curPrev))
        datePanel_->dataLab()->setColours(Qt::white, colour::blue);
    else
        datePanel_->dataLab()->setColours(colour::olive, Qt::white);
}

// showingModes_ makes a nested call return at once while a mode change is under way. With
// fromLabels the mode labels decide, and their state is copied into the slot's settings before
// anything is painted from those settings.
void TFoto::showModes(int slot, bool fromLabels, bool quiet) {
    if (showingModes_)
        return;
    showingModes_ = true;
    // A reference, so the label state read below is stored in the slot itself.
    PreviewContext& ctx = program_.pics(slot).settings();
    if (fromLabels) {
        ctx.frgMode = labelsShowFrgMode();
        ctx.showOnly = labelsShowDisplayFamily();
    }
    // "Mini" and "Data" show the slot's window flags at once. The flags stay each slot's own:
    // copying the labels into every usable slot would turn a Bildserie elsewhere into a
    // Vorschau, and would undo a label click the aux cycle has not painted yet.
    colourIndicatorLabels();
    // The filter's joins start afresh with every mode change.
    program_.filter.resetJoins();
    // Repainted after resetJoins so that the filter labels show the reset joins.
    colourFilterLabels();
    slideTimer_.stop();
    setModeLabels(ctx.frgMode, ctx.showOnly);
    filterPanel_->showPoolColour(ctx.showOnly);
    datePanel_->showModeColours(ctx.frgMode, ctx.showOnly);
    // Only the text colour changes: grey in the display family (showOnly), teal otherwise.
    for (ClickLabel* label : {filterPanel_->regLevelLabel(), filterPanel_->keysLabel()})
        label->setColours(label->background(), ctx.showOnly ? colour::grey : colour::teal);
    datePanel_->dateState().setMode(ctx.showOnly ? 2 : 0);
    // Only in "registrieren" mode (neither frgMode nor showOnly) is the preview list emptied.
    if (!ctx.frgMode && !ctx.showOnly)
        listArea_->previewList()->clear();
    // The file box is listed again with the slot's mask, so it matches the new mode; quiet is
    // passed on.
    showFileBox(program_, slot, quiet);
    layoutWidth(1);
    // Cleared only here, at the end, so a call made during the steps above does nothing.
    showingModes_ = false;
}

// Changes only the text colours. The and label is red while AND is active. The date and level
// labels are the other way round: teal while their join is AND, red otherwise.
void TFoto::colourFilterLabels() {
    const QColor teal(0, 128, 128);
    const QColor red(255, 0, 0);
    const FilterState& filter = program_.filter;
    and1label()->setColours(and1label()->background(), filter.andActive() ? red : teal);
    ClickLabel* date = datePanel_->filterLabel();
    date->setColours(date->background(), filter.dateAnd() ? teal : red);
    ClickLabel* level = filterPanel_->levelFilterLabel();
    level->setColours(level->background(), filter.levelAnd() ? teal : red);
}

void TFoto::keyfilterlabMouseUp(Qt::MouseButton) {
    // Any mouse button empties the key box: no selected entry and no edit text.
    shwkeybox()->setCurrentIndex(-1);
    shwkeybox()->setEditText(QString());
}

// Does nothing while the rename box is shown. The left button toggles the level join; the right
// button selects the level box's empty entry.
void TFoto::levelfilterlabMouseUp(Qt::MouseButton b) {
    if (state_.renameVisible)
        return;
    if (b == Qt::LeftButton) {
        program_.filter.toggleLevelJoin();
        colourFilterLabels();
    } else if (b == Qt::RightButton) {
        shwlevelbox()->setCurrentIndex(shwlevelbox()->findText(QString()));
    }
}

// Does nothing during a rename. The left button toggles AND and repaints; the right button empties
// the and key box's text.
void TFoto::and1labelMouseUp(Qt::MouseButton b) {
    if (state_.renameVisible)
        return;
    if (b == Qt::LeftButton) {
        program_.filter.toggleAnd();
        colourFilterLabels();
    } else if (b == Qt::RightButton) {
        andkeybox()->setEditText(QString());
    }
}

// Only the left button counts, and not during a rename.
void TFoto::datefilterlabMouseUp(Qt::MouseButton b) {
    if (state_.renameVisible || b != Qt::LeftButton)
        return;
    program_.filter.toggleDateJoin();
    colourFilterLabels();
}

// Repaints so the label follows the new filter state.
void TFoto::setAndActive(bool on) {
    program_.filter.setAndActive(on);
    colourFilterLabels();
}

QColor TFoto::andColour() const {
    // The text colour stands for the AND state, because colourFilterLabels paints it red when AND
    // is active.
    return and1label()->fontColour();
}

void TFoto::showCountText(const QString& caption) {
    countPanel_->countLabel()->setText(caption);
}

bool TFoto::miniLabWhite() const {
    // True only when colourIndicatorLabels last painted the preview flag as on.
    return datePanel_->miniLab()->background() == QColor(Qt::white);
}

bool TFoto::dataLabWhite() const {
    return datePanel_->dataLab()->background() == QColor(Qt::white);
}

void TFoto::markArrow(int index) {
    countPanel_->markArrow(index);
}

// Forward direction, no single step, and -1 removes the arrow mark.
void TFoto::resetSlideshow() {
    slideForward = true;
    singleStep = false;
    countPanel_->markArrow(-1);
}

void TFoto::showSlideState() {
    countPanel_->showSlideState(slideTimer_.interval(),
                                program_.pics(state_.curPrev).settings().scaleIndex);
}

// During a rename the rename run is ended with kStopped, and stopFlag stays as it was. Otherwise
// the flag toggles and only the text colour changes: red when set, silver when cleared.
void TFoto::stoplabClick() {
    // During a series rename the stop request goes to the rename run instead.
    if (state_.renameVisible) {
        program_.fotren().rename_end(state_.curPrev, renamecode::kStopped);
        return;
    }
    state_.stopFlag = !state_.stopFlag;
    datePanel_->stopLab()->setColours(datePanel_->stopLab()->background(),
                                      state_.stopFlag ? QColor(255, 0, 0) : QColor(192, 192, 192));
}

// The mode labels hold the mode: blue text means frgMode and is read back by labelsShowFrgMode.
// The text holds the family: frg+showOnly gives "filtern+anzeigen", frg alone gives
// "anzeigen+bearbeiten", showOnly alone gives "anzeigen", and neither gives "registrieren".
void TFoto::setModeLabels(bool frgMode, bool showOnly) {
    const QColor colour = frgMode ? QColor(0, 0, 255) : QColor(255, 0, 0);
    fileBrowser_->adminlabel()->setText(frgMode ? QStringLiteral("Vorschau")
                                                : QStringLiteral("Bilddaten"));
    fileBrowser_->adminlabel()->setColours(fileBrowser_->adminlabel()->background(), colour);
    QString mode;
    if (frgMode)
        mode =
            showOnly ? QStringLiteral("filtern+anzeigen") : QStringLiteral("anzeigen+bearbeiten");
    else
        mode = showOnly ? QStringLiteral("anzeigen") : QStringLiteral("registrieren");
    fileBrowser_->showFilterMode()->setText(mode);
    fileBrowser_->showFilterMode()->setColours(fileBrowser_->showFilterMode()->background(),
                                               colour);
}

bool TFoto::labelsShowFrgMode() const {
    // An exact comparison with the blue that setModeLabels writes for frgMode.
    return fileBrowser_->adminlabel()->fontColour() == QColor(0, 0, 255);
}

bool TFoto::labelsShowDisplayFamily() const {
    const QString mode = fileBrowser_->showFilterMode()->text();
    // True for exactly the two texts that setModeLabels writes when showOnly is set.
    return mode == QLatin1String("filtern+anzeigen") || mode == QLatin1String("anzeigen");
}

// The right button lists the files again. The left button flips frgMode and keeps the family, so
// "Bilddaten"/"registrieren" becomes "Vorschau"/"anzeigen+bearbeiten". showModes then copies the
// labels into the current slot.
void TFoto::adminlabelMouseUp(Qt::MouseButton b) {
    if (b == Qt::RightButton) {
        rereadFileBox();
    } else if (b == Qt::LeftButton) {
        // "Vorschau" and "Bilddaten" swap; the display or edit family stays.
        setModeLabels(!labelsShowFrgMode(), labelsShowDisplayFamily());
        showModes(state_.curPrev, true);
    }
}

void TFoto::ShowFilterModeMouseUp(Qt::MouseButton b) {
    if (b == Qt::RightButton) {
        rereadFileBox();
    } else if (b == Qt::LeftButton) {
        // Keeps frgMode and flips the family: "Vorschau"/"anzeigen+bearbeiten" becomes
        // "filtern+anzeigen".
        setModeLabels(labelsShowFrgMode(), !labelsShowDisplayFamily());
        showModes(state_.curPrev, true);
    }
}

void TFoto::rereadFileBox() {
    // The empty directory makes refreshFiles keep the directory already shown; only the mask
    // follows the current slot's mode.
    refreshFiles(program_, QString(),
                 program_.pics(state_.curPrev).settings().frgMode ? QStringLiteral(";*.frg;")
                                                                  : QStringLiteral(";*.jp*;"));
}

void TFoto::beendenClick() {
    // exitFlag is set before close so that resizeEvent skips the layout while the window closes.
    state_.exitFlag = true;
    close();
}

void TFoto::editConfigClick() {
    aux_.editConfiguration(state_.runDir + QStringLiteral("\\zentro.ini"));
}

// With a current slot, its preview file is opened, moved into the admin directory. With none, a
// dialog asks for a .frg file.
void TFoto::editPreviewFileClick() {
    QString file;
    if (state_.curPrev != 0) {
        file = paths::rerootAdmin(program_.pics(state_.curPrev).previewFilePath,
                                  state_.settings.adminDir);
    } else {
        const bool wasBusy = state_.busy;
        // busy is put back to its earlier value, not to false, so an outer busy phase stays in
        // force.
        state_.busy = true;
        const auto chosen = program_.desktop.openFileDialog(
            {QStringLiteral("SteuerFile auswählen"), QStringLiteral(".frg-Dateien|*.frg"),
             state_.settings.adminDir, QString(), QString()});
        state_.busy = wasBusy;
        file = chosen.value_or(QString());
    }
    // A cancelled dialog gives an empty name, which is passed on as it is; any other name is made
    // absolute first.
    aux_.editFile(file.isEmpty() ? file : program_.fs.absolute(file));
}

void TFoto::editOverviewFileClick() {
    aux_.editFile(program_.fs.absolute(state_.settings.frgListFile));
}

void TFoto::onlineHilfeClick() {
    // The help file name is kept lowercased in the settings, and the check below uses that
    // lowercased name.
    state_.settings.helpFile = (state_.runDir + QStringLiteral("\\zentro.hlp")).toLower();
    // A help file the user put into the start directory comes first, then the program's page.
    QString page;
    if (program_.fs.fileExists(state_.settings.helpFile)) {
        page = state_.settings.helpFile;
    } else {
        const QString shipped = program_.desktop.shippedHelpPage();
        // An empty shipped page leaves page empty, which leads to the message below naming both
        // places that were looked in.
        if (!shipped.isEmpty())
            page = program_.fs.toLogical(shipped);
    }
    if (page.isEmpty()) {
        program_.messages.ask(MsgType::Information,
                              QStringLiteral("Keine Hilfe vorhanden: weder %1 noch die Hilfeseite "
                                             "%2 des Programms wurde gefunden.")
                                  .arg(state_.settings.helpFile, QLatin1String(kHelpPageName)),
                              {Button::Ok});
        return;
    }
    // A help page that exists but has no program to show it gets a message of its own.
    if (!program_.desktop.openHelp(page))
        program_.messages.ask(MsgType::Information,
                              QStringLiteral("Die Hilfe %1 konnte nicht geöffnet werden: kein "
                                             "Programm zum Anzeigen gefunden.")
                                  .arg(page),
                              {Button::Ok});
}

} // namespace zv
