#pragma once

#include "session/aux_cycle.h"
#include "session/ui/slide_timer.h"
#include "widgets/click_label.h"

#include <QColor>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace zv {

class DatePanel;
class ListArea;
class FileBrowserPanel;
class FilterPanel;
class DataPanel;

// What the subsystems ask of the main window beyond its panels: captions, the picture-count
// and slideshow displays, the modes, the aux timer and a few menus. The window itself
// implements it; the subsystems see only this.
class MainWindow {
public:
    virtual ~MainWindow() = default;

    // The window, to raise it or to place things relative to it.
    virtual QWidget* widget() = 0;
    // The panels the subsystems read and set.
    virtual DatePanel& datePanel() = 0;
    virtual ListArea& listArea() = 0;
    virtual FileBrowserPanel& fileBrowser() = 0;
    virtual FilterPanel& filterPanel() = 0;
    virtual DataPanel& dataPanel() = 0;
    // Window captions for slot s (s < 0: only the main caption, without a preview).
    virtual void setTitles(int s) = 0;
    // The picture-count label: a, "/" b, then " " c " " or "  >" changes "<" for c < 0.
    virtual void showCount(int a, int b, int c) = 0;
    virtual void showCountText(const QString& caption) = 0;
    // The slideshow interval and scale captions for the current slot.
    virtual void showSlideState() = 0;
    virtual SlideTimer& slideTimer() = 0;
    // The arrow label of the last command (0 "I<" ... 6 ">I") white, the others black.
    virtual void markArrow(int index) = 0;
    // Arrow labels black, direction forward, single step off.
    virtual void resetSlideshow() = 0;
    // The mode labels and the file box for a slot's modes; with fromLabels the slot's flags
    // are first taken from what the labels show.
    virtual void showModes(int slot, bool fromLabels, bool quiet = false) = 0;
    // Puts the mode labels on "Vorschau" (preview files), keeping the display or edit family.
    virtual void showPreviewFileMode() = 0;
    // Lays the window out for its current client width; a nudge forces a new layout.
    virtual void layoutWidth(int nudge = 0) = 0;
    virtual ClickLabel* slotLabel(int i) = 0;
    // The "and" label: its colour, and whether the second key joins the filter.
    virtual QColor andColour() const = 0;
    virtual void setAndActive(bool on) = 0;
    // "Mini" and "Data": coloured for the current slot; white means the window is switched on.
    virtual void colourIndicatorLabels() = 0;
    virtual bool miniLabWhite() const = 0;
    virtual bool dataLabWhite() const = 0;
    // The stop label's command: toggles the stop request.
    virtual void stoplabClick() = 0;
    // Switches the aux timer on; wakes it at once when decoded thumbnails wait.
    virtual void startAux() = 0;
    virtual void wakeAux() = 0;
    // The aux cycle, to leave files for its editor phases.
    virtual AuxCycle& auxCycle() = 0;
    virtual QMenu* prevPopupMenu() = 0;
    virtual QMenu* thumbMenu() = 0;
    virtual QAction* showKeysAndDateAction() = 0;
    // The rename window: opened for a slot's preview, or closed.
    virtual void startRename(int slot) = 0;
    virtual void closeRename() = 0;

    // Slideshow direction and single stepping, set by the arrow commands.
    bool slideForward = true;
    bool singleStep = false;
    // Set while the preview state is refreshed; the aux cycle leaves the labels alone then.
    bool prevStateRefreshing = false;
};

} // namespace zv
