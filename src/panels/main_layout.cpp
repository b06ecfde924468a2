/*
 * Computes every rectangle of the main window from the client size and the modes, without touching
 * any widget. compute first places everything that depends on width: the filter row, the data
 * panel, the slot labels, the count panel and the indicators. It then stacks the file panel
 * vertically and gives the remaining height to the admin part. placeAdminPart splits that height
 * between the file browser and the lists, and the admin part sits above the file panel.
 */
#include "panels/main_layout.h"

#include <algorithm>

namespace zv::mainlayout {

namespace {

// Design widths of the run-time boxes' templates and of fixed controls.
constexpr int kPoolWidth = 123;    // keyselectbox
constexpr int kLevelBoxWidth = 45; // shwlevelbox, rglevelbox
constexpr int kBoxHeight = 21;
constexpr int kLabelHeight = 16;
constexpr int kTakeWidth = 120; // "speichern"
constexpr int kTakeMinWidth = 60;
constexpr int kArrowPanelWidth = 175;
constexpr int kScaleWidth = 30;
constexpr int kIntervalWidth = 40;
constexpr int kIndicatorLeft = 292; // "Mini" and "stop"
// The smallest heights the admin part's panels keep: the drive row with two lines of the
// directory and file boxes, and the list labels with two lines of a list.
constexpr int kBrowserMin = kDrivePanelHeight + 4 + 4 + 36;
// kBrowserMin works out to 74 and kListMin to 53.
constexpr int kListMin = kListLabelRow + 36;

void placeFilterRow(Layout& l, const Input& in) {
    const int w = l.width;
    const LabelWidths& lw = in.labels;
    l.filterHeight = filterPanelHeight(in.frgMode, in.showOnly);
    // The display row shows only in the display family with a non-zero height, which
    // filterPanelHeight gives only in preview mode.
    l.displayRowVisible = in.showOnly && l.filterHeight > 0;
    l.editRowVisible = !in.showOnly;
    l.poolVisible = l.filterHeight > 0;
    if (in.showOnly) {
        // Example with width 370 and the design label widths: x = 213, so the pool box runs from
        // 245 to 367. The key boxes start at 56 and are 157 wide.
        const int x = w - kPoolWidth - lw.keys - 4;
        l.shwlevelbox = QRect(w - kLevelBoxWidth - 4, 2, kLevelBoxWidth, kBoxHeight);
        l.levelfilterlab = QRect(x, 4, lw.levelFilter, kLabelHeight);
        l.keyfilterlab = QRect(3, 4, lw.keyFilter, kLabelHeight);
        l.and1label = QRect(3, 28, lw.keyFilter, kLabelHeight);
        const int boxLeft = 3 + lw.keyFilter + 3;
        const int boxWidth = std::max(0, x - lw.keyFilter - 6);
        l.shwkeybox = QRect(boxLeft, 2, boxWidth, kBoxHeight);
        l.andkeybox = QRect(boxLeft, 25, boxWidth, kBoxHeight);
        l.regkeylab = QRect(x, 28, lw.keys, kLabelHeight);
        l.keyselectbox = QRect(x + lw.keys + 2, 25, kPoolWidth, kBoxHeight);
    } else {
        const int keysLeft = w - kPoolWidth - lw.keys - 6;
        l.regkeylab = QRect(keysLeft, 4, lw.keys, kLabelHeight);
        l.keyselectbox = QRect(keysLeft + lw.keys + 2, 2, kPoolWidth, kBoxHeight);
        // "speichern" gives up room rather than let the level controls run under "keys".
        const int needed = 3 + kTakeWidth + 10 + lw.regLevel + 4 + kLevelBoxWidth + 4;
        // Example with width 370: keysLeft = 211 and needed = 236, so take = clamp(95, 60, 120) =
        // 95. reglevellab then starts at 108 and rglevelbox ends at 206, still left of "keys".
        const int take = std::clamp(kTakeWidth - (needed - keysLeft), kTakeMinWidth, kTakeWidth);
        l.takelabel = QRect(3, 4, take, kLabelHeight);
        l.reglevellab = QRect(l.takelabel.right() + 1 + 10, 4, lw.regLevel, kLabelHeight);
        l.rglevelbox = QRect(l.reglevellab.right() + 1 + 4, 2, kLevelBoxWidth, kBoxHeight);
    }
}

void placeAdminPart(Layout& l, const Input& in, int adminHeight) {
    const int w = l.width;
    // The height change goes to the file browser when the window grew or shrank at its top,
    // otherwise to the lists; each keeps a few lines.
    int browser = std::max(in.browserHeight, kBrowserMin);
    int list = std::max(in.listHeight, kListMin);
    // Example: with an admin height of 250 and the design heights 90 and 70, delta = 89. Unless
    // the top edge moved, the lists grow to 159.
    const int delta = adminHeight - (browser + 1 + list);
    if (in.topEdgeMoved)
        browser += delta;
    else
        list += delta;
    // Each minimum takes room from the other panel. When both cannot fit, the browser keeps its
    // minimum and the total exceeds the given height. Example: a height of 100 gives list 9, then
    // browser 46 and list 53, then browser 74, for a total of 128.
    if (browser < kBrowserMin) {
        list -= kBrowserMin - browser;
        browser = kBrowserMin;
    }
    if (list < kListMin) {
        browser -= kListMin - list;
        list = kListMin;
    }
    browser = std::max(browser, kBrowserMin);
    l.browserHeight = browser;
    l.listHeight = list;
    // The real total is stored, so the file panel below moves down when the minima overflow.
    l.adminHeight = browser + 1 + list;
    l.adminPanel = QRect(0, 0, w, l.adminHeight);
    l.fileBrowserPanel = QRect(0, 0, w, browser);
    l.drivePanel = QRect(0, 0, w, kDrivePanelHeight);
    const int dirFile = browser - kDrivePanelHeight - 4;
    l.dirFilePanel = QRect(0, kDrivePanelHeight, w, dirFile);
    // The two boxes are half the width minus the gap each, with fileBox flush right. At width 370
    // each is 182 wide and fileBox starts at 188.
    const int half = (w - 6) / 2;
    l.dirBox = QRect(0, 0, half, dirFile - 4);
    l.fileBox = QRect(w - half, 0, half, dirFile - 4);
    // The drive row is measured in twentieths of the width: the drive box takes 6, the mode label
    // 4 from 7, and the filter mode label 8 from 12. At width 370, u = 18.
    const int u = w / 20;
    l.driveBox = QRect(5, 4, 6 * u, 22);
    l.adminlabel = QRect(7 * u, 6, 4 * u, 18);
    l.showFilterMode = QRect(12 * u, 6, 8 * u, 18);
    l.listPanel = QRect(0, browser + 1, w, list);
    const int third = w / 3;
    l.aliaslistlabel = QRect(5, 0, third - 5, kLabelHeight);
    l.prevlistlabel = QRect(third + 5, 0, third - 5, kLabelHeight);
    // At width 370, third = 123 and the labels start at 5, 128 and 251, which matches their design
    // spacing of 123.
    l.frglistlabel = QRect(2 * (third - 5) + 15, 0, third - 5, kLabelHeight);
    l.lists = QRect(0, kListLabelRow, w, list - kListLabelRow);
}

} // namespace

int filterPanelHeight(bool frgMode, bool showOnly) {
    if (!showOnly)
        return 25;
    return frgMode ? 50 : 0;
}

int WidthNudge::apply(int width, int nudge) {
    if (nudge == 0)
        return std::max(width, kMinWidth);
    const int result = reduceNext_ ? width - nudge : width + nudge;
    reduceNext_ = !reduceNext_;
    return result;
}

Layout compute(const Input& in) {
    Layout l;
    const int w = in.client.width();
    l.width = w;

    // Width: filter row, data panel, slot labels, count panel and the indicators.
    placeFilterRow(l, in);
    l.pathBox = QRect(40, 2, w - 42, kBoxHeight);
    l.rgKeybox = QRect(40, 25, w - 42, kBoxHeight);
    // A slot count below 1 counts as 1. With 3 slots at width 370, each is 123 wide and slot 2
    // starts at 127 with width 119.
    const int slots = std::max(1, in.slotCount);
    const int each = w / slots;
    for (int i = 1; i <= slots; ++i)
        l.slotLabels << QRect((i - 1) * each + 4, 2, each - 4, kLabelHeight);
    // Placed right to left at width 370: the arrow panel at 190, scalelab at 158 and zyklabel at
    // 116, leaving countlabel 110 wide.
    l.arrowPanel = QRect(w - 5 - kArrowPanelWidth, 1, kArrowPanelWidth, 20);
    l.scalelab = QRect(l.arrowPanel.left() - 2 - kScaleWidth, 3, kScaleWidth, kLabelHeight);
    l.zyklabel = QRect(l.scalelab.left() - 2 - kIntervalWidth, 3, kIntervalWidth, kLabelHeight);
    l.countlabel = QRect(4, 3, std::max(0, l.zyklabel.left() - 2 - 4), kLabelHeight);
    // At width 370 the indicators get 68 pixels. "Mini" and the data label get 32 each, with a
    // 4-pixel gap between them.
    const int indicatorRoom = w - 10 - kIndicatorLeft;
    l.stoplab = QRect(kIndicatorLeft, 58, indicatorRoom, kLabelHeight);
    const int share = (indicatorRoom - 4) / 2;
    l.miniLab = QRect(kIndicatorLeft, 40, share, kLabelHeight);
    l.dataLab = QRect(kIndicatorLeft + share + 4, 40, indicatorRoom - share - 4, kLabelHeight);

    // Height: the file panel's stack, then the admin part takes what is left.
    const int search = kDatePanelHeight + l.filterHeight;
    l.searchPanel = QRect(0, 0, w, search);
    l.datePanel = QRect(0, 0, w, kDatePanelHeight);
    l.prevPanel = QRect(0, 0, w, 20);
    l.filterPanel = QRect(0, kDatePanelHeight, w, l.filterHeight);
    l.dataPanel = QRect(0, search + 1, w, kDataPanelHeight);
    // Example with filter height 25: the search panel is 102 high, the data panel spans 103 to
    // 152, the count panel spans 154 to 175, and fileHeight = 176.
    l.countPanel = QRect(0, l.dataPanel.bottom() + 2, w, kCountPanelHeight);
    const int fileHeight = l.countPanel.bottom() + 1;
    // While a fixed admin height is set, the client height is ignored for the admin part.
    const int admin = in.fixedAdminHeight ? *in.fixedAdminHeight : in.client.height() - fileHeight;
    placeAdminPart(l, in, admin);
    l.filePanel = QRect(0, l.adminHeight, w, fileHeight);
    // This can exceed the given client height when the admin minima overflow.
    l.clientHeight = l.adminHeight + fileHeight;
    return l;
}

} // namespace zv::mainlayout
