/*
 * A preview window for one slot: a bar of click labels for grid settings above a scroll area
 * holding a ThumbGrid. The constructor takes its slot from state.creatingSlot, stores default grid
 * settings, routes grid releases to pimageMouseUp and subscribes to the preview's signals.
 * ScrollBox1Resize places the records in cells and sizes the grid and scroll area, fitting the
 * window unless the user sized it. Label clicks step a hidden spin box that holds the range and
 * step, and write the new value both to the grid settings and to the current preview's context.
 * Closing offers to save, then clears the preview.
 */
#include "windows/tsimg.h"
#include "widgets/colours.h"

#include "engine/date_controls.h"
#include "engine/preview_engine.h"
#include "platform/logical_path.h"
#include "preview/grid_math.h"
#include "records/preview_files.h"
#include "records/preview_state.h"
#include "records/regstring_controls.h"
#include "session/ui/main_window.h"
#include "windows/thumb_actions.h"
#include "windows/thumb_grid.h"
#include "workspace/workspace.h"

#include <QCloseEvent>
#include <QResizeEvent>

namespace zv {

TSimg::TSimg(Workspace& program, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , program_(program) {
    // The slot is read from global state at construction, so the creator must set creatingSlot
    // first.
    const int slot = program.state.creatingSlot;
    setTag(slot);
    hide();
    // The window starts hidden with showPreview false; ScrollBox1Resize does nothing until that
    // flag is set.
    program.state.showPreview(slot) = false;
    setMinimumSize(210, 50);
    // Hovering a thumbnail shows its registration line even while another window is active.
    setAttribute(Qt::WA_AlwaysShowToolTips);

    fktPanel_ = new QWidget(this);
    fktPanel_->setObjectName(QStringLiteral("FktPanel"));
    // Builds a bold, centred ClickLabel on the bar with the given object name, caption and
    // tooltip.
    auto label = [this](const char* name, const QString& caption, const char* hint) {
        auto* l = new ClickLabel(QLatin1String(name), caption, fktPanel_);
        l->setToolTip(QString::fromUtf8(hint));
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    hlabel_ = label("hlabel", QStringLiteral("H=100%"), "");
    vlabel_ = label("vlabel", QStringLiteral("V=100%"), "");
    clabel_ = label("CLabel", QStringLiteral("Col=20"), "Anzahl Spalten");
    labelS_ = label("LabelS", QStringLiteral(" Size="), "Miniatur-Size übernehmen");
    slabel_ = label("SLabel", QStringLiteral("200"), "Miniatur-Size: LB=+5, RB=-5");
    clrLabel_ = label("ClrLabel", QStringLiteral("CLR"), "Markierungen löschen");
    // The spin boxes are never shown here; they only hold value, range and step for stepSetting.
    auto upDown = [this](const char* name, StepRange r, int pos) {
        auto* s = new QSpinBox(fktPanel_);
        s->setObjectName(QLatin1String(name));
        s->setRange(r.minimum, r.maximum);
        s->setSingleStep(r.step);
        s->setValue(pos);
        s->hide();
        return s;
    };
    // Cell size comes from the slot's settings; columns 5, H 4 and V 2 are fixed defaults mirrored
    // into the grid settings.
    const int size = program.pics(slot).settings().thumbSize;
    upDownS_ = upDown("UpDownS", kCellSizeRange, size);
    upDownC_ = upDown("UpDownC", kColumnsRange, 5);
    upDownH_ = upDown("UpDownH", kHRange, 4);
    upDownV_ = upDown("UpDownV", kVRange, 2);
    GridSettings& g = program.pics(slot).grid();
    g.cellSize = size;
    g.columns = 5;
    g.h = 4;
    g.v = 2;
    normalColours();

    // The bar: labels 4 pixels apart, "Size=" and the size touching, CLR 5 pixels further;
    // each label as wide as its widest caption.
    int x = 4;
    // Widths are taken from the initial captions, which are wider than the numbers that replace
    // them, plus 6 pixels.
    for (ClickLabel* l : {hlabel_, vlabel_, clabel_, labelS_, slabel_, clrLabel_}) {
        l->adjustSize();
        l->resize(l->width() + 6, 18);
    }
    slabel_->setText(QString::number(g.cellSize));
    clabel_->setText(QString::number(g.columns));
    hlabel_->setText(QString::number(g.h));
    vlabel_->setText(QString::number(g.v));
    for (ClickLabel* l : {hlabel_, vlabel_, clabel_, labelS_}) {
        l->move(x, 1);
        x = l->x() + l->width() + 4;
    }
    // Size= and its value touch, so the value label starts at the right edge of Size=.
    slabel_->move(labelS_->x() + labelS_->width(), 1);
    clrLabel_->move(slabel_->x() + slabel_->width() + 5, 1);
    fktPanel_->setGeometry(0, 5, clrLabel_->x() + clrLabel_->width() + 4, 20);

    connect(hlabel_, &ClickLabel::mouseUp, this, [this](Qt::MouseButton b) { hlabelMouseUp(b); });
    connect(vlabel_, &ClickLabel::mouseUp, this, [this](Qt::MouseButton b) { vlabelMouseUp(b); });
    connect(clabel_, &ClickLabel::mouseUp, this, [this](Qt::MouseButton b) { CLabelMouseUp(b); });
    connect(slabel_, &ClickLabel::mouseUp, this, [this](Qt::MouseButton b) { SLabelMouseUp(b); });
    connect(labelS_, &ClickLabel::mouseUp, this, [this] { LabelSClick(); });
    connect(clrLabel_, &ClickLabel::mouseUp, this, [this] { ClrLabelClick(); });

    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName(QStringLiteral("ScrollBox1"));
    scrollBox_->setProperty("tag", slot);
    scrollBox_->setMinimumWidth(fktPanel_->width() + 4);
    grid_ = new ThumbGrid(program.pics(slot));
    grid_->setObjectName(QStringLiteral("RegPanel"));
    scrollBox_->setWidget(grid_);
    // Not resizable: ScrollBox1Resize sizes the grid itself from the layout.
    scrollBox_->setWidgetResizable(false);
    connect(grid_, &ThumbGrid::thumbReleased, this,
            [this](int k, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint global) {
                // The 1-based k is turned into an image number with this window's slot.
                pimageMouseUp(program_, *grid_, imageNumber(k, tag_), b, m, global);
            });
    Preview& pics = program.pics(slot);
    observe(pics);
    pics.acceptedCount = pics.loadedCount = pics.changes = pics.buildMode = 0;
    pics.regRunState = pics.pending = pics.seriesPos = pics.seriesEnd = 0;
    pics.currentPicture = -1;
    applyWindowLimits();
    // Returns at once here, since showPreview was cleared above.
    ScrollBox1Resize();
}

// The slot is kept as a member, as a "tag" property and in the object name, e.g. slot 3 gives
// "TSimg3".
void TSimg::setTag(int slot) {
    tag_ = slot;
    setProperty("tag", slot);
    setObjectName(QStringLiteral("TSimg%1").arg(slot));
}

Preview& TSimg::model() const {
    return program_.pics(tag_);
}

void TSimg::observe(Preview& preview) {
    connect(&preview.loader(), &ThumbLoader::decoded, this,
            [this] { program_.mainWindow().wakeAux(); });
    connect(&preview, &Preview::layoutChanged, this, [this] { ScrollBox1Resize(); });
    // k == 0 repaints the whole grid; any other k repaints that cell only.
    auto repaint = [this](int k) {
        if (k == 0)
            grid_->update();
        else
            grid_->updateThumb(k);
    };
    connect(&preview, &Preview::thumbChanged, this, repaint);
    connect(&preview, &Preview::thumbSelectionChanged, this, repaint);
    connect(&preview, &Preview::gridRequested, this, [this](bool on) { setVisible(on); });
    connect(&preview, &Preview::titleChanged, this, [this](const QString& title, bool always) {
        // A new title reaches a hidden window only when forced.
        if (always || isVisible())
            setWindowTitle(title);
    });
    connect(&preview, &Preview::gridRaised, this, [this] { raise(); });
    connect(&preview, &Preview::thumbnailsReleased, this, [this] {
        const GridSettings& g = model().grid();
        // A count of 0 leaves no record in the grid, so nothing is painted or hit.
        grid_->setGeometryParams(g.cellSize, g.columns, 0);
        grid_->update();
    });
    connect(&preview, &Preview::closed, this, [this] { hide(); });
    connect(&preview, &Preview::gridSettingsChanged, this, [this] { showGridSettings(); });
    connect(&preview, &Preview::windowLimitsChanged, this, [this] { applyWindowLimits(); });
}

void TSimg::showGridSettings() {
    const GridSettings& g = model().grid();
    upDownH_->setValue(g.h);
    upDownV_->setValue(g.v);
    upDownS_->setValue(g.cellSize);
    upDownC_->setValue(g.columns);
    hlabel_->setText(hCaption(g.h));
    vlabel_->setText(vCaption(g.v));
    slabel_->setText(sizeCaption(g.cellSize));
    clabel_->setText(cCaption(g.columns));
    applyWindowLimits();
}

void TSimg::normalColours() {
    hlabel_->setColours(colour::teal, Qt::white);
    vlabel_->setColours(colour::green, Qt::white);
    clabel_->setColours(colour::blue, Qt::white);
    slabel_->setColours(colour::fuchsia, Qt::white);
    labelS_->setColours(palette().color(QPalette::Button), colour::grey);
    clrLabel_->setColours(Qt::white, colour::grey);
}

void TSimg::highlight(ClickLabel* label) {
    normalColours();
    label->setColours(Qt::white, colour::red);
    for (QSpinBox* s : {upDownH_, upDownV_, upDownC_, upDownS_})
        s->hide();
}

void TSimg::ScrollBox1Resize() {
    const int slot = tag_;
    if (!program_.state.showPreview(slot))
        return;
    Preview& pics = program_.pics(slot);
    int& columns = pics.grid().columns;
    const int size = pics.grid().cellSize;
    // A column count of 0 is replaced by the default and written back into the grid settings.
    if (columns == 0)
        columns = kDefaultColumns;
    const int n = pics.acceptedCount;
    const ScrollBoxGeometry g = scrollBoxGeometry(n, columns, size, fktPanel_->height());
    grid_->setGeometryParams(size, columns, n);
    grid_->resize(std::max(1, g.hRange), std::max(1, g.vRange));
    // Records past the accepted count are hidden; uncreated ones within it keep their old position
    // and visibility.
    const int limit = std::min(n, pics.allocatedThumbs());
    for (int i = 1; i <= limit; ++i) {
        ThumbRecord& r = pics.thumb(i);
        if (!r.created)
            continue;
        r.cellPos = cellPosition(i, columns, size);
        r.visible = true;
    }
    for (int i = limit + 1; i <= pics.allocatedThumbs(); ++i)
        pics.thumb(i).visible = false;
    if (userSized_) { // the window keeps the size the user gave it, the grid fills it
        scrollBox_->setGeometry(0, g.top, width(), std::max(1, height() - g.top));
        grid_->update();
        return;
    }
    // The scroll area is capped by maxScroll_ from applyWindowLimits, then the window is fitted
    // around it.
    scrollBox_->setGeometry(0, g.top, std::min(g.width, maxScroll_.width()),
                            std::min(g.height, maxScroll_.height()));
    grid_->update();
    FormResize();
}

void TSimg::applyWindowLimits() {
    AppState& st = program_.state;
    const GridSettings& g = model().grid();
    // The limit is recomputed even when the window is hidden or has no slot.
    maxScroll_ = scrollBoxMaximum(st.screenWidthLimit, st.screenHeight, g.h, g.v);
    if (tag_ == 0 || !st.showPreview(tag_))
        return;
    // H and V are stored in the current preview's settings (curPrev), not in this window's slot.
    program_.pics(st.curPrev).settings().gridV = g.v;
    program_.pics(st.curPrev).settings().gridH = g.h;
    ScrollBox1Resize();
}

void TSimg::fitWindow() {
    const int w = std::max(scrollBox_->width(), fktPanel_->width() + 4);
    resize(std::max(w, minimumWidth()),
           std::max(scrollBox_->y() + scrollBox_->height(), minimumHeight()));
    // fittedSize_ lets resizeEvent tell its own fitting from a resize by the user.
    fittedSize_ = size();
}

void TSimg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize to the fitted size is the window's own, so it does not switch to user sizing.
    if (tag_ == 0 || !isVisible() || event->size() == fittedSize_)
        return;
    // Sized by the user: as many columns as the width takes, and the grid fills the window.
    userSized_ = true;
    GridSettings& g = model().grid();
    // The column count follows the new width; the spin box, settings and caption are updated only
    // when it changes.
    const int columns = columnsForWidth(width(), g.cellSize);
    if (columns != g.columns) {
        g.columns = columns;
        upDownC_->setValue(columns);
        program_.pics(tag_).settings().columns = columns;
        clabel_->setText(cCaption(columns));
    }
    ScrollBox1Resize();
}

void TSimg::FormResize() {
    // A maximized window is restored first, since fitting it would have no effect.
    if (isMaximized())
        showNormal();
    fitWindow();
}

void TSimg::updateThumb(int k) {
    grid_->updateThumb(k);
}

void TSimg::stepSetting(QSpinBox* upDown, bool up, const char* handler, const char* message) {
    const StepResult r =
        stepValue(upDown->value(), upDown->singleStep(), upDown->minimum(), upDown->maximum(), up);
    AppState& st = program_.state;
    // The label is chosen by the spin box; anything other than H, V or C is the size label.
    ClickLabel* label = upDown == upDownH_   ? hlabel_
                        : upDown == upDownV_ ? vlabel_
                        : upDown == upDownC_ ? clabel_
                                             : slabel_;
    if (r.inRange) {
        // A setting of the grid's size fits the window to the grid again.
        if (upDown != upDownS_)
            userSized_ = false;
        upDown->setValue(r.value);
        PreviewContext& ctx = program_.pics(st.curPrev).settings();
        GridSettings& g = model().grid();
        if (upDown == upDownH_) {
            g.h = ctx.gridH = r.value;
            hlabel_->setText(hCaption(g.h));
            applyWindowLimits();
        } else if (upDown == upDownV_) {
            g.v = ctx.gridV = r.value;
            vlabel_->setText(vCaption(g.v));
            applyWindowLimits();
        } else if (upDown == upDownC_) {
            g.columns = ctx.columns = r.value;
            clabel_->setText(cCaption(g.columns));
            // Columns take effect at once through relayout; a new size only changes the caption
            // until Size= is clicked.
            program_.pics(st.curPrev).relayout();
        } else {
            g.cellSize = ctx.thumbSize = r.value;
            slabel_->setText(sizeCaption(g.cellSize));
        }
    } else {
        program_.messages.reportError(QLatin1String(handler), QLatin1String(message));
    }
    // The label turns red whether or not the step was in range.
    label->setColours(Qt::white, colour::red);
}

void TSimg::hlabelMouseUp(Qt::MouseButton b) {
    // Only left and right buttons count: left steps up, right steps down.
    if (program_.state.curPrev == 0 || (b != Qt::LeftButton && b != Qt::RightButton))
        return;
    highlight(hlabel_);
    stepSetting(upDownH_, b == Qt::LeftButton, "UpDownHClick",
                "Horizontal Constraints Value out of Bounds");
}

void TSimg::vlabelMouseUp(Qt::MouseButton b) {
    if (program_.state.curPrev == 0 || (b != Qt::LeftButton && b != Qt::RightButton))
        return;
    highlight(vlabel_);
    stepSetting(upDownV_, b == Qt::LeftButton, "UpDownVClick",
                "Vertical Constraints Value out of Bounds");
}

void TSimg::CLabelMouseUp(Qt::MouseButton b) {
    if (program_.state.curPrev == 0 || (b != Qt::LeftButton && b != Qt::RightButton))
        return;
    highlight(clabel_);
    stepSetting(upDownC_, b == Qt::LeftButton, "UpDownCClick", "Column Value out of Bounds");
}

void TSimg::SLabelMouseUp(Qt::MouseButton b) {
    if (program_.state.curPrev == 0 || (b != Qt::LeftButton && b != Qt::RightButton))
        return;
    // Unlike the other labels, this one is not highlighted, so other colours and spin boxes stay
    // as they are.
    stepSetting(upDownS_, b == Qt::LeftButton, "UpDownSClick", "Image Size Value out of Bounds");
}

void TSimg::LabelSClick() {
    AppState& st = program_.state;
    if (st.curPrev == 0)
        return;
    normalColours();
    labelS_->setColours(Qt::white, colour::red);
    slabel_->setColours(Qt::white, colour::red);
    for (QSpinBox* s : {upDownH_, upDownV_, upDownC_, upDownS_})
        s->hide();
    Preview& pics = program_.pics(st.curPrev);
    // buildMode 3 makes the refresh apply the new cell size; an empty preview is not refreshed.
    pics.buildMode = 3;
    if (pics.acceptedCount >= 1)
        refreshPreview(program_, st.curPrev);
}

void TSimg::ClrLabelClick() {
    clearMarks(program_);
}

void TSimg::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model().setGridShown(isVisible());
}

void TSimg::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    model().setGridShown(isVisible());
}

void TSimg::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Maximizing is undone at once; the window's size comes from its grid.
    if (event->type() == QEvent::WindowStateChange && isMaximized())
        showNormal();
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TSimg::FormActivate() {
    AppState& st = program_.state;
    // Activation during initialisation does not change the current preview.
    if (st.initPending)
        return;
    setCurPrev(program_, tag_, QStringLiteral("TSimg.FormActivate"));
    refreshPrevState(program_, QStringLiteral("TSimg.FormActivate"));
    program_.mainWindow().showSlideState();
}

void TSimg::closeEvent(QCloseEvent* event) {
    Preview& pics = program_.pics(tag_);
    // Closing the window must not silently drop unsaved changes.
    // A save the user asked for that did not happen keeps the window open.
    if (pics.changes > 0 &&
        !offerSave(program_, tag_,
                   QStringLiteral(" Vorschau %1 schliessen: %2 Änderung(en) speichern?")
                       .arg(tag_)
                       .arg(pics.changes))) {
        // offerSave returning false keeps the window open with its changes.
        event->ignore();
        return;
    }
    pics.loader().clear();
    pics.seriesPos = 0;
    pics.pending = 0;
    pics.changes = 0;
    pics.previewName.clear();
    pics.source.clear();
    pics.forgetFiles();
    // The data and picture windows of the preview go with it.
    pics.close();
    hide();
    event->accept();
    // The shared preview state is refreshed after this preview is emptied and hidden.
    refreshPrevState(program_, QStringLiteral("TSimg.FormClose"));
}

} // namespace zv
