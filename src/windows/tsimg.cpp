#include "windows/tsimg.h"
#include "widgets/colours.h"

#include "app/ui/program.h"
#include "catalogue/ui/preview_files.h"
#include "catalogue/ui/regstring_controls.h"
#include "platform/logical_path.h"
#include "preview/grid_math.h"
#include "preview/ui/date_controls.h"
#include "preview/ui/preview_engine.h"
#include "preview/ui/preview_state.h"
#include "session/ui/main_window.h"
#include "windows/thumb_actions.h"
#include "windows/thumb_grid.h"

#include <QCloseEvent>
#include <QResizeEvent>

namespace zv {

TSimg::TSimg(Program& program, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , program_(program)
    , loader_(program.fs) {
    const int slot = program.state.creatingSlot;
    setTag(slot);
    hide();
    program.state.showPreview(slot) = false;
    setMinimumSize(210, 50);
    // Hovering a thumbnail shows its registration line even while another window is active.
    setAttribute(Qt::WA_AlwaysShowToolTips);

    fktPanel_ = new QWidget(this);
    fktPanel_->setObjectName(QStringLiteral("FktPanel"));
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
    auto upDown = [this](const char* name, StepRange r, int pos) {
        auto* s = new QSpinBox(fktPanel_);
        s->setObjectName(QLatin1String(name));
        s->setRange(r.minimum, r.maximum);
        s->setSingleStep(r.step);
        s->setValue(pos);
        s->hide();
        return s;
    };
    const int size = program.state.slot(slot).thumbSize;
    upDownS_ = upDown("UpDownS", kCellSizeRange, size);
    upDownC_ = upDown("UpDownC", kColumnsRange, 5);
    upDownH_ = upDown("UpDownH", kHRange, 4);
    upDownV_ = upDown("UpDownV", kVRange, 2);
    s_ = size;
    c_ = 5;
    h_ = 4;
    v_ = 2;
    normalColours();

    // The bar: labels 4 pixels apart, "Size=" and the size touching, CLR 5 pixels further;
    // each label as wide as its widest caption.
    int x = 4;
    for (ClickLabel* l : {hlabel_, vlabel_, clabel_, labelS_, slabel_, clrLabel_}) {
        l->adjustSize();
        l->resize(l->width() + 6, 18);
    }
    slabel_->setText(QString::number(s_));
    clabel_->setText(QString::number(c_));
    hlabel_->setText(QString::number(h_));
    vlabel_->setText(QString::number(v_));
    for (ClickLabel* l : {hlabel_, vlabel_, clabel_, labelS_}) {
        l->move(x, 1);
        x = l->x() + l->width() + 4;
    }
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
    scrollBox_->setWidgetResizable(false);
    connect(grid_, &ThumbGrid::thumbReleased, this,
            [this](int k, Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint global) {
                pimageMouseUp(program_, imageNumber(k, tag_), b, m, global);
            });
    connect(&loader_, &ThumbLoader::decoded, this, [this] { program_.mainWindow().wakeAux(); });
    loader_.setThumbCache(program.thumbCache);

    PictureList& pics = program.pics(slot);
    pics.acceptedCount = pics.loadedCount = pics.changes = pics.buildMode = 0;
    pics.regRunState = pics.pending = pics.seriesPos = pics.seriesEnd = 0;
    pics.currentPicture = -1;
    applyWindowLimits();
    ScrollBox1Resize();
}

void TSimg::setTag(int slot) {
    tag_ = slot;
    setProperty("tag", slot);
    setObjectName(QStringLiteral("TSimg%1").arg(slot));
}

void TSimg::takeSettings(int h, int v, int s, int c) {
    h_ = h;
    v_ = v;
    s_ = s;
    c_ = c;
    upDownH_->setValue(h);
    upDownV_->setValue(v);
    upDownS_->setValue(s);
    upDownC_->setValue(c);
    hlabel_->setText(hCaption(h));
    vlabel_->setText(vCaption(v));
    slabel_->setText(sizeCaption(s));
    clabel_->setText(cCaption(c));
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

void TSimg::ImageCreate(int k, int slot) {
    AppState& st = program_.state;
    PictureList& pics = program_.pics(slot);
    if (st.showPreview(slot)) {
        ThumbRecord& r = pics.thumb(k);
        r.created = true;
        r.frameColour = colour::grey;
        r.image = QImage();
        r.imageRect = QRect();
        r.deleted = false;
        r.visible = false;
        st.imageSize = s_;
    } else {
        checkedIndex(k, 1, kMaxThumbnails, "thumbnail");
    }
    pics.createdCount = k;
}

bool TSimg::loadPreview(int lineIndex, int slot) {
    AppState& st = program_.state;
    PictureList& pics = program_.pics(slot);
    passedOver_ = false;
    if (st.curPrev > 0 && st.renameVisible)
        return false;
    const int n = pics.shownCount();
    if (n == 0)
        return false;
    setVisible(st.showPreview(slot));
    QString line;
    if (lineIndex >= 1 && lineIndex < n)
        line = pics.shownAt(lineIndex);
    else if (lineIndex == 0)
        line = pics.shownAt(n - 1);
    const bool replacing = program_.mainWindow().prevStateRefreshing;
    if (replacing) {
        pics.positionCounter = lineIndex;
    } else {
        if (pics.positionCounter >= kMaxThumbnails) {
            // The grid holds 10000 pictures; the rest of the candidates are passed over.
            program_.messages.reportError(
                QStringLiteral("loadPreview"),
                QStringLiteral("Zu viele Bilder (max=%1)").arg(pics.acceptedCount));
            // The lines not taken stay the user's: they are written back when the preview is
            // saved.
            if (pics.cursor >= 0 && pics.cursor < pics.source.size())
                pics.kept << pics.source.mid(pics.cursor);
            pics.cursor = pics.source.size();
            if (lineIndex == 0)
                pics.removeShown(n - 1); // the picture is not added
            return false;
        }
        ++pics.acceptedCount;
        ++pics.positionCounter;
    }
    const PreviewContext& ctx = st.slot(st.curPrev);
    if (!(ctx.frgMode && line == st.curRegString))
        decompose_regstring(program_, line);
    if (ctx.frgMode)
        trackDateRange(program_, st.curDate, pics.positionCounter < 2);
    ImageCreate(pics.positionCounter, slot);
    const QString path = st.curPicPath;
    if (!st.showPreview(slot))
        return true;
    ThumbRecord& rec = pics.thumb(pics.positionCounter);
    if (program_.fs.fileExists(path)) {
        pics.pictureDir = lpath::directory(path).toLower();
        // The picture and its cache entry are read by a worker, never here.
        auto result = std::optional(loader_.await(candidate_, path, s_));
        if (result->outcome == ThumbLoader::Outcome::Missing) {
            // Gone between the check and the decode: shown with the placeholder, its line kept.
            program_.messages.reportError(QStringLiteral("loadPreview"),
                                          QStringLiteral("File \"%1\" existiert nicht").arg(path));
        } else if (result->outcome != ThumbLoader::Outcome::Ok) {
            // A picture that cannot be read is not shown and not counted; its line stays the
            // user's. The report can stop the build; further plain reports stay silent.
            const QString reason = result->outcome == ThumbLoader::Outcome::ReadError
                                       ? QStringLiteral("E/A-Fehler %1").arg(result->errorCode)
                                       : result->thumbnail.error;
            st.confirmErrors = false;
            program_.messages.reportError(
                QStringLiteral("loadPreview"),
                QStringLiteral("Kein Speicher fuer Laden von \"%1\"").arg(path) +
                    QStringLiteral("\r\n   ") + reason,
                true);
            // A refresh keeps the picture where it stood, with the placeholder.
            if (!replacing) {
                --pics.acceptedCount;
                --pics.positionCounter;
                if (lineIndex == 0)
                    pics.removeShown(n - 1);
                pics.kept << line;
                passedOver_ = true;
                return false;
            }
        } else {
            const imaging::CellPlacement& pl = result->thumbnail.placement;
            rec.image = std::move(result->thumbnail.image);
            rec.imageRect = QRect(pl.left, pl.top, pl.width, pl.height);
        }
    } else {
        program_.messages.reportError(QStringLiteral("loadPreview"),
                                      QStringLiteral("File \"%1\" existiert nicht").arg(path));
    }
    rec.visible = false;
    rec.picturePath = path;
    rec.regString = line;
    rec.deleted = false;
    rec.selected = false;
    rec.frameColour = colour::grey;
    if (!replacing)
        ++pics.loadedCount;
    return true;
}

void TSimg::ScrollBox1Resize() {
    const int slot = tag_;
    if (!program_.state.showPreview(slot))
        return;
    if (c_ == 0)
        c_ = kDefaultColumns;
    PictureList& pics = program_.pics(slot);
    const int n = pics.acceptedCount;
    const ScrollBoxGeometry g = scrollBoxGeometry(n, c_, s_, fktPanel_->height());
    grid_->setGeometryParams(s_, c_, n);
    grid_->resize(std::max(1, g.hRange), std::max(1, g.vRange));
    const int limit = std::min(n, pics.allocatedThumbs());
    for (int i = 1; i <= limit; ++i) {
        ThumbRecord& r = pics.thumb(i);
        if (!r.created)
            continue;
        r.cellPos = cellPosition(i, c_, s_);
        r.visible = true;
    }
    for (int i = limit + 1; i <= pics.allocatedThumbs(); ++i)
        pics.thumb(i).visible = false;
    if (userSized_) { // the window keeps the size the user gave it, the grid fills it
        scrollBox_->setGeometry(0, g.top, width(), std::max(1, height() - g.top));
        grid_->update();
        return;
    }
    scrollBox_->setGeometry(0, g.top, std::min(g.width, maxScroll_.width()),
                            std::min(g.height, maxScroll_.height()));
    grid_->update();
    FormResize();
}

void TSimg::applyWindowLimits() {
    AppState& st = program_.state;
    maxScroll_ = scrollBoxMaximum(st.screenWidthLimit, st.screenHeight, h_, v_);
    if (tag_ == 0 || !st.showPreview(tag_))
        return;
    st.slot(st.curPrev).gridV = v_;
    st.slot(st.curPrev).gridH = h_;
    ScrollBox1Resize();
}

void TSimg::fitWindow() {
    const int w = std::max(scrollBox_->width(), fktPanel_->width() + 4);
    resize(std::max(w, minimumWidth()),
           std::max(scrollBox_->y() + scrollBox_->height(), minimumHeight()));
    fittedSize_ = size();
}

void TSimg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (tag_ == 0 || !isVisible() || event->size() == fittedSize_)
        return;
    // Sized by the user: as many columns as the width takes, and the grid fills the window.
    userSized_ = true;
    const int columns = columnsForWidth(width(), s_);
    if (columns != c_) {
        c_ = columns;
        upDownC_->setValue(columns);
        program_.state.slot(tag_).columns = columns;
        clabel_->setText(cCaption(columns));
    }
    ScrollBox1Resize();
}

void TSimg::FormResize() {
    if (isMaximized())
        showNormal();
    fitWindow();
}

void TSimg::releaseThumbs() {
    loader_.clear();
    PictureList& pics = program_.pics(tag_);
    pics.releaseThumbs();
    pics.createdCount = pics.loadedCount = pics.acceptedCount = 0;
    grid_->setGeometryParams(s_, c_, 0);
    grid_->update();
}

void TSimg::updateThumb(int k) {
    grid_->updateThumb(k);
}

void TSimg::stepSetting(QSpinBox* upDown, bool up, const char* handler, const char* message) {
    const StepResult r =
        stepValue(upDown->value(), upDown->singleStep(), upDown->minimum(), upDown->maximum(), up);
    AppState& st = program_.state;
    ClickLabel* label = upDown == upDownH_   ? hlabel_
                        : upDown == upDownV_ ? vlabel_
                        : upDown == upDownC_ ? clabel_
                                             : slabel_;
    if (r.inRange) {
        // A setting of the grid's size fits the window to the grid again.
        if (upDown != upDownS_)
            userSized_ = false;
        upDown->setValue(r.value);
        PreviewContext& ctx = st.slot(st.curPrev);
        if (upDown == upDownH_) {
            h_ = r.value;
            ctx.gridH = h_;
            hlabel_->setText(hCaption(h_));
            applyWindowLimits();
        } else if (upDown == upDownV_) {
            v_ = r.value;
            ctx.gridV = v_;
            vlabel_->setText(vCaption(v_));
            applyWindowLimits();
        } else if (upDown == upDownC_) {
            c_ = r.value;
            ctx.columns = c_;
            clabel_->setText(cCaption(c_));
            program_.simg(st.curPrev).ScrollBox1Resize();
        } else {
            s_ = r.value;
            ctx.thumbSize = s_;
            slabel_->setText(sizeCaption(s_));
        }
    } else {
        program_.messages.reportError(QLatin1String(handler), QLatin1String(message));
    }
    label->setColours(Qt::white, colour::red);
}

void TSimg::hlabelMouseUp(Qt::MouseButton b) {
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
    PictureList& pics = program_.pics(st.curPrev);
    pics.buildMode = 3;
    if (pics.acceptedCount >= 1)
        refreshPreview(program_, st.curPrev);
}

void TSimg::ClrLabelClick() {
    AppState& st = program_.state;
    if (st.curPrev == 0)
        return;
    PictureList& pics = program_.pics(st.curPrev);
    for (int i = 1; i <= std::min(pics.createdCount, pics.allocatedThumbs()); ++i) {
        ThumbRecord& r = pics.thumb(i);
        if (r.visible)
            r.frameColour = colour::grey;
        r.selected = false;
    }
    st.moveSource = st.transferSource = st.insertPosition = 0;
    pics.currentPicture = -1;
    pics.currentItem = -1;
    program_.simg(st.curPrev).grid().update();
}

void TSimg::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMaximized())
        showNormal();
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TSimg::FormActivate() {
    AppState& st = program_.state;
    if (st.initPending)
        return;
    setCurPrev(program_, tag_, QStringLiteral("TSimg.FormActivate"));
    refreshPrevState(program_, QStringLiteral("TSimg.FormActivate"));
    program_.mainWindow().showSlideState();
}

void TSimg::closeEvent(QCloseEvent* event) {
    PictureList& pics = program_.pics(tag_);
    // Closing the window must not silently drop unsaved changes.
    // A save the user asked for that did not happen keeps the window open.
    if (pics.changes > 0 &&
        !offerSave(program_, tag_,
                   QStringLiteral(" Vorschau %1 schliessen: %2 Änderung(en) speichern?")
                       .arg(tag_)
                       .arg(pics.changes))) {
        event->ignore();
        return;
    }
    loader_.clear();
    pics.seriesPos = 0;
    pics.pending = 0;
    pics.changes = 0;
    pics.previewName.clear();
    pics.source.clear();
    pics.forgetFiles();
    hide();
    event->accept();
    refreshPrevState(program_, QStringLiteral("TSimg.FormClose"));
}

} // namespace zv
