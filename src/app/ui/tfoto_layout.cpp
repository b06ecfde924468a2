// Placing the main window's panels for its client size and modes.
#include "app/ui/count_panel.h"
#include "app/ui/program.h"
#include "app/ui/slot_bar.h"
#include "app/ui/tfoto.h"
#include "panels/data_panel.h"
#include "panels/date_panel.h"
#include "panels/file_browser_panel.h"
#include "panels/filter_panel.h"
#include "panels/list_area.h"

namespace zv {

void TFoto::layoutWidth(int nudge) {
    QWidget* client = centralWidget();
    const int w = widthNudge_.apply(client->width(), nudge);
    // The client width follows; the window's limits may refuse the nudged width, so the
    // layout itself runs with what the window really has.
    if (w != client->width() && !state_.initPending)
        resize(width() + w - client->width(), height());
    layoutMain(client->size());
}

void TFoto::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (state_.exitFlag)
        return;
    layoutMain(centralWidget()->size());
}

void TFoto::layoutMain(QSize client) {
    // Nothing to place before the run-time boxes exist.
    if (layingOut_ || !filterPanel_ || !keyselectbox())
        return;
    layingOut_ = true;
    const PreviewContext& ctx = program_.pics(state_.curPrev).settings();
    mainlayout::Input in;
    in.client = client;
    // Before initialisation has run, the window is laid out at its smallest.
    if (state_.initPending)
        in.client =
            QSize(mainlayout::kMinWidth, mainlayout::kMinHeight - (height() - client.height()));
    in.frgMode = ctx.frgMode;
    in.showOnly = ctx.showOnly;
    in.slotCount = state_.anzPrev;
    in.labels = filterPanel_->labelWidths();
    in.browserHeight = browserHeight_;
    in.listHeight = listHeight_;
    // While the window is being put back where it was, its moves are no resize at the top.
    in.topEdgeMoved = lastTop_ && *lastTop_ != y() && (!placement_ || placement_->settled());
    lastTop_ = y();
    if (state_.initPending)
        in.fixedAdminHeight = initAdminHeight_;
    const mainlayout::Layout l = mainlayout::compute(in);
    if (state_.initPending && !initAdminHeight_)
        initAdminHeight_ = l.adminHeight;
    browserHeight_ = l.browserHeight;
    listHeight_ = l.listHeight;
    applyLayout(l);
    // The client ends where the panel stack ends.
    if (!state_.initPending && l.clientHeight != client.height() &&
        client == centralWidget()->size())
        resize(width(), height() + l.clientHeight - client.height());
    layingOut_ = false;
}

void TFoto::applyLayout(const mainlayout::Layout& l) {
    auto place = [this](const char* name, const QRect& r) {
        findChild<QWidget*>(QLatin1String(name))->setGeometry(r);
    };
    // Admin part.
    place("AdminPanel", l.adminPanel);
    fileBrowser_->setGeometry(l.fileBrowserPanel);
    fileBrowser_->place({l.drivePanel, l.dirFilePanel, l.driveBox, l.adminlabel, l.showFilterMode,
                         l.dirBox, l.fileBox});
    listArea_->setGeometry(l.listPanel);
    listArea_->place({l.aliaslistlabel, l.prevlistlabel, l.frglistlabel}, l.lists);
    // File panel: date panel with the slot row, filter panel, data and count panels.
    filePanel_->setGeometry(l.filePanel);
    place("SearchPanel", l.searchPanel);
    datePanel_->setGeometry(l.datePanel);
    slotBar_->place(l.prevPanel, l.slotLabels, state_.anzPrev);
    datePanel_->placeIndicators(l.miniLab, l.dataLab, l.stoplab);

    filterPanel_->apply(l);

    dataPanel_->setGeometry(l.dataPanel);
    dataPanel_->place(l.pathBox, l.rgKeybox);
    countPanel_->setGeometry(l.countPanel);
    countPanel_->place(l.countlabel, l.zyklabel, l.scalelab, l.arrowPanel);
}

} // namespace zv
