#pragma once

#include "panels/main_layout.h"
#include "session/aux_cycle.h"
#include "session/frame_placement.h"
#include "session/ui/main_window.h"
#include "session/ui/slide_timer.h"
#include "widgets/click_label.h"

#include <QComboBox>
#include <QListWidget>
#include <QMainWindow>
#include <QSpinBox>
#include <QTimer>
#include <array>

class QAction;
class QMenu;

namespace zv {

class Program;
class TAboutBox;
class DatePanel;
class CountPanel;
class SlotBar;
class ListArea;
class FileBrowserPanel;
class FilterPanel;
class DataPanel;

// The main window: menu, file browser, lists, slot labels, date and filter panels, the
// registration panel and the slideshow controls; it drives the aux cycle.
class TFoto : public QMainWindow, public MainWindow, public AuxJobs {
    Q_OBJECT
public:
    explicit TFoto(Program& program);
    ~TFoto() override;

    // Window captions for slot s (s < 0: only the main caption, without a preview).
    void setTitles(int s) override;
    // The picture-count label: a, "/" b, then " " c " " or "  >" changes "<" for c < 0.
    void showCount(int a, int b, int c) override;

    void auxTick();
    AuxCycle& auxCycle() override { return aux_; }
    TAboutBox& aboutBox() { return *about_; }

    // Controls other windows and the engine work on.
    DatePanel& datePanel() override { return *datePanel_; }
    ListArea& listArea() override { return *listArea_; }
    FileBrowserPanel& fileBrowser() override { return *fileBrowser_; }
    ClickLabel* slotLabel(int i) override;
    FilterPanel& filterPanel() override { return *filterPanel_; }
    DataPanel& dataPanel() override { return *dataPanel_; }
    // The stop label's command: toggles the stop request.
    void stoplabClick() override;
    // Puts the mode labels on "Vorschau" (preview files), keeping the display or edit family.
    void showPreviewFileMode() override { setModeLabels(true, labelsShowDisplayFamily()); }
    // The slideshow interval and scale captions for the current slot.
    void showSlideState() override;
    // Lays the main window out for its current client width; a nudge makes the width
    // alternately one nudge smaller and larger, so that every mode change lays out anew.
    void layoutWidth(int nudge = 0) override;
    SlideTimer& slideTimer() override { return slideTimer_; }
    QMenu* prevPopupMenu() override { return prevPopupMenu_; }
    QMenu* thumbMenu() override { return thumbMenu_; }
    // The mode labels and the file box for a slot's modes; with fromLabels the slot's flags
    // are first taken from what the labels show.
    void showModes(int slot, bool fromLabels, bool quiet = false) override;
    QColor andColour() const override;
    // The second key joins the filter (the "and" label red) or not (teal).
    void setAndActive(bool on) override;
    // Filter panel labels.
    void keyfilterlabMouseUp(Qt::MouseButton b);
    void levelfilterlabMouseUp(Qt::MouseButton b);
    void and1labelMouseUp(Qt::MouseButton b);
    void datefilterlabMouseUp(Qt::MouseButton b);
    void colourFilterLabels();
    void showCountText(const QString& caption) override;
    bool miniLabWhite() const override;
    bool dataLabWhite() const override;
    // Arrow labels black, direction forward, single step off.
    void resetSlideshow() override;
    // The arrow label of the last command (0 "I<" ... 6 ">I") white, the others black.
    void markArrow(int index) override;
    // Switches the aux timer on; wakes it at once when decoded thumbnails wait.
    void startAux() override;
    void wakeAux() override;
    QAction* showKeysAndDateAction() override { return showKeysAndDate_; }
    void startRename(int slot) override;
    void closeRename() override;
    QWidget* widget() override { return this; }
    QAction* saveConfigAction() { return saveConfig_; }

    // AuxJobs
    void initFun() override;
    bool slideshowAt100ms() const override;
    void slideshowStep() override;
    void reselectRegLine() override;
    void registrationStep() override;
    void loadingStep() override;
    void rememberWindowPositions() override;
    void colourSlotLabels() override;
    void followMainWindowState() override;
    void colourStopLabel() override;
    void renameStep() override;
    bool renameRunning() const;
    void colourIndicatorLabels() override;
    bool hasPendingWork() const override;
    bool fileBoxClickPending() const override { return fileBoxReleases_ > 0; }
    void advanceFileBoxClick() override;
    void overviewBuildStep() override;
    void applyDirectoryRequest() override;

    // Closes the window when the configuration question asked for it during creation.
    void finishCreation();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenu();
    void buildPanels();
    void buildSlotLabels();
    void buildRuntimeCombos();
    void buildPrevPopupMenu();
    // Places every panel and control for a client size and the current slot's modes.
    void layoutMain(QSize client);
    void applyLayout(const mainlayout::Layout& l);

    void readConfig();
    bool closeQuery();
    void closeHandler();
    void beendenClick();
    void adminlabelMouseUp(Qt::MouseButton b);
    void ShowFilterModeMouseUp(Qt::MouseButton b);
    void editConfigClick();
    void editPreviewFileClick();
    void editOverviewFileClick();
    void onlineHilfeClick();

    Program& program_;
    AppState& state_;
    AuxCycle aux_;
    QTimer auxTimer_;
    SlideTimer slideTimer_;
    // The file box listing of the slot's mode, re-read (right button on a mode label).
    void rereadFileBox();
    void setModeLabels(bool frgMode, bool showOnly);
    bool labelsShowFrgMode() const;
    bool labelsShowDisplayFamily() const;
    QMenu* prevPopupMenu_ = nullptr;
    QMenu* thumbMenu_ = nullptr;
    bool showingModes_ = false;
    bool layingOut_ = false;
    mainlayout::WidthNudge widthNudge_;
    // The admin part's split as the last layout left it, the window's top seen then, and the
    // admin height fixed by the first layout while initialisation is pending.
    int browserHeight_ = mainlayout::kBrowserHeight;
    int listHeight_ = mainlayout::kListHeight;
    std::optional<int> lastTop_;
    // The remembered frame position being restored; positions are remembered once it settled.
    std::optional<FramePlacement> placement_;
    std::optional<QSize> wantedSize_; // the remembered size, asked for until it is placed
    std::optional<int> initAdminHeight_;
    // Telling a single from a double click on the file box: releases since the last decision
    // and aux ticks since the first of them.
    int fileBoxReleases_ = 0;
    int fileBoxTicks_ = 0;
    // The configuration question asked for a close while the window was still being made.
    bool closeAfterCreation_ = false;
    TAboutBox* about_ = nullptr;
    // What the count label shows, so that a change of the changes counter can show it again.
    struct ShownCount {
        int a = 0;
        int b = 0;
        int c = -1;
    } shownCount_;

    QAction* beenden_ = nullptr;
    QAction* showKeysAndDate_ = nullptr;
    QAction* saveConfig_ = nullptr;

    SlotBar* slotBar_ = nullptr;
    QWidget* filePanel_ = nullptr;
    DatePanel* datePanel_ = nullptr;
    CountPanel* countPanel_ = nullptr;
    ListArea* listArea_ = nullptr;
    FileBrowserPanel* fileBrowser_ = nullptr;
    QComboBox* focusBox_ = nullptr;

    FilterPanel* filterPanel_ = nullptr;
    DataPanel* dataPanel_ = nullptr;
    // The panels' run-time boxes, which the window's own handlers use (null until made).
    ClickLabel* takelabel() const;
    QComboBox* keyselectbox() const;
    ClickLabel* and1label() const;
    QComboBox* shwkeybox() const;
    QComboBox* andkeybox() const;
    QComboBox* rgKeybox() const;
    QComboBox* rglevelbox() const;
    QComboBox* shwlevelbox() const;
};

} // namespace zv
