#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <optional>

namespace zv {

// The main window's panel stack placed for a client size and the current slot's modes: a plain
// computation, so that every rule can be checked without a window. Each rectangle is in the
// coordinates of the panel that holds the control (the design-time parent).
namespace mainlayout {

inline constexpr int kMinWidth = 370;
inline constexpr int kMinHeight = 400;
inline constexpr int kMaxHeight = 800;
inline constexpr int kDrivePanelHeight = 30;
inline constexpr int kDatePanelHeight = 77;
inline constexpr int kDataPanelHeight = 50;
inline constexpr int kCountPanelHeight = 22;
inline constexpr int kListLabelRow = 17;
// Design heights of the admin part's two panels.
inline constexpr int kBrowserHeight = 90;
inline constexpr int kListHeight = 70;

// Widths of labels whose text sets their room; the design widths unless the font needs more.
struct LabelWidths {
    int keyFilter = 50;   // "KeyFilter"
    int levelFilter = 60; // "LevelFilter"
    int keys = 30;        // "keys" before the key pool box
    int regLevel = 50;    // " reg level"
};

struct Input {
    QSize client;          // the client area to lay out
    bool frgMode = true;   // "Vorschau" (true) or "Bilddaten"
    bool showOnly = false; // display family (true) or edit family
    int slotCount = 1;     // usable slots (anzprev)
    LabelWidths labels;
    // The admin part's panels as the previous layout left them, and whether the window was
    // resized at its top edge since (then the file browser takes the change, else the lists).
    int browserHeight = kBrowserHeight;
    int listHeight = kListHeight;
    bool topEdgeMoved = false;
    // While the deferred initialisation is pending the admin part keeps its first height.
    std::optional<int> fixedAdminHeight;
};

struct Layout {
    int width = 0;
    int clientHeight = 0;
    int adminHeight = 0;
    int browserHeight = 0;
    int listHeight = 0;
    int filterHeight = 0;
    // Admin part (client coordinates for the panel, then panel coordinates).
    QRect adminPanel, fileBrowserPanel, drivePanel, dirFilePanel, listPanel;
    QRect driveBox, adminlabel, showFilterMode, dirBox, fileBox;
    QRect aliaslistlabel, prevlistlabel, frglistlabel, lists;
    // File panel and its stack.
    QRect filePanel, searchPanel, datePanel, prevPanel, filterPanel, dataPanel, countPanel;
    QList<QRect> slotLabels; // slot 1 first
    QRect miniLab, dataLab, stoplab;
    // Filter row: the display family's controls, the edit family's, and the key pool.
    bool displayRowVisible = false;
    bool editRowVisible = false;
    bool poolVisible = false;
    QRect keyfilterlab, shwkeybox, levelfilterlab, shwlevelbox, and1label, andkeybox;
    QRect takelabel, reglevellab, rglevelbox, regkeylab, keyselectbox;
    // Data panel and count panel.
    QRect pathBox, rgKeybox;
    QRect countlabel, zyklabel, scalelab, arrowPanel;
};

// The filter panel's height for a mode: 50 filtering previews, 0 showing pictures, 25 editing.
int filterPanelHeight(bool frgMode, bool showOnly);

// The width a layout runs with. Without a nudge a width below the minimum is raised to it; with
// a nudge the width is alternately reduced and increased by it (the first call reduces), so
// that every mode change lays the window out anew.
class WidthNudge {
public:
    int apply(int width, int nudge);

private:
    bool reduceNext_ = true;
};

Layout compute(const Input& in);

} // namespace mainlayout
} // namespace zv
