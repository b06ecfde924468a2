/*
 * Builds and runs one slot's data window: a list view that shares the slot preview's shown model
 * and selection model, and a grey list widget refilled from the preview's scratch lines, both in
 * the same place with one visible at a time. The preview drives the window through its signals
 * (show, close, activate, range mode), and a right click swaps the lists. A click on a line makes
 * it the preview's current item and shows its picture. Every move and resize is written back to
 * the preview as the window's geometry.
 */
#include "registration/ui/tsout.h"

#include "engine/slideshow.h"
#include "session/ui/main_window.h"
#include "widgets/middle_elide.h"
#include "widgets/placement.h"
#include "workspace/workspace.h"

#include <QMouseEvent>
#include <QScreen>

#include <utility>

namespace zv {

TSout::TSout(Workspace& program, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , program_(program) {
    // This must come first: the tag picks the preview whose model and selection the lists use
    // below, and the slot whose data flag is cleared.
    setTag(program.state.creatingSlot);
    hide();
    program.state.showData(tag_) = false;
    setMinimumSize(330, 150);
    outPanel_ = new QWidget(this);
    outPanel_->setObjectName(QStringLiteral("OutPanel"));
    regListBox_ = new QListView(outPanel_);
    regListBox_->setObjectName(QStringLiteral("regListBox"));
    Preview& preview = program.pics(tag_);
    regListBox_->setModel(&preview.shownModel());
    // The preview's selection is the list's: the rename and the commands read and set it
    // there, not through this window.
    regListBox_->setSelectionModel(&preview.selection());
    regListBox_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    regListBox_->setSelectionMode(QAbstractItemView::SingleSelection);
    regListBox_->setUniformItemSizes(true);
    // Path, keys, level and date in one line: elided in the middle, the file name and the keys
    // stay in sight at any width.
    elideInTheMiddle(regListBox_);
    QFont fixed(QStringLiteral("Monospace"), 8);
    fixed.setStyleHint(QFont::TypeWriter);
    regListBox_->setFont(fixed);
    QPalette blue = regListBox_->palette();
    blue.setColor(QPalette::Text, QColor(0, 0, 255));
    regListBox_->setPalette(blue);
    tmpListBox_ = new QListWidget(outPanel_);
    tmpListBox_->setObjectName(QStringLiteral("tmpListBox"));
    tmpListBox_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tmpListBox_->setFont(fixed);
    QPalette grey = tmpListBox_->palette();
    grey.setColor(QPalette::Base, QColor(128, 128, 128));
    grey.setColor(QPalette::Text, Qt::white);
    tmpListBox_->setPalette(grey);
    regListBox_->hide();
    tmpListBox_->hide();
    // Releases are watched on the viewports, where clicks on the lists land, and are handled in
    // eventFilter.
    regListBox_->viewport()->installEventFilter(this);
    tmpListBox_->viewport()->installEventFilter(this);
    connect(regListBox_, &QListView::clicked, this, [this] { reglistboxClick(); });
    // withLines can only show the line list; false leaves that list as it was.
    connect(&preview, &Preview::dataRequested, this, [this](bool visible, bool withLines) {
        setVisible(visible);
        if (withLines)
            regListBox_->setVisible(true);
    });
    connect(&preview, &Preview::closed, this, [this] { hide(); });
    connect(&preview, &Preview::activated, this, [this] { reglistboxClick(); });
    // The scratch list is rebuilt in full from preview.scratch on every change.
    connect(&preview, &Preview::scratchChanged, this, [this, &preview] {
        tmpListBox_->clear();
        tmpListBox_->addItems(preview.scratch);
    });
    connect(&preview, &Preview::rangeSelectionChanged, this, [this](bool on) {
        regListBox_->setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                                         : QAbstractItemView::SingleSelection);
    });
    // This is a first place, below and to the right of the main window; showEvent replaces it on
    // the first show.
    const QWidget& main = *program.mainWindow().widget();
    resize(main.width(), 200);
    move(main.x() + main.width(), main.y() + main.height());
}

void TSout::reglistboxClick() {
    if (program_.state.renameVisible) {
        // The rename window takes the selection as its range.
        program_.pics(tag_).chooseRange();
        return;
    }
    Preview& pics = program_.pics(tag_);
    const QModelIndex current = regListBox_->currentIndex();
    const bool selected = current.isValid() && regListBox_->selectionModel()->isSelected(current);
    // A current index that is not selected leaves no current item, and the click stops here.
    pics.setCurrentItem(selected ? current.row() : -1);
    if (pics.currentItem() < 0)
        return;
    pics.selectLine(pics.currentItem());
    const QString line = pics.shownAt(pics.currentItem());
    // Thumbnails count from 1, so row 0 is thumbnail 1. Only a thumbnail that exists and is not
    // selected gets the yellow frame.
    const int k = pics.currentItem() + 1;
    if (program_.state.showPreview(tag_) && k <= pics.allocatedThumbs() &&
        !pics.thumb(k).selected) {
        pics.thumb(k).frameColour = QColor(255, 255, 0);
        pics.touchThumb(k);
    }
    showItem(program_, line, tag_);
}

bool TSout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const Qt::MouseButton b = static_cast<QMouseEvent*>(event)->button();
        if (watched == regListBox_->viewport())
            reglistboxMouseUp(b);
        else if (watched == tmpListBox_->viewport())
            tmpListBoxMouseUp(b);
    }
    // Events are never consumed: the lists still handle every release themselves.
    return QWidget::eventFilter(watched, event);
}

void TSout::reglistboxMouseUp(Qt::MouseButton button) {
    if (button == Qt::LeftButton) {
        if (isMaximized()) {
            raise();
            // The main window is raised last, so it ends up above this maximized window.
            program_.mainWindow().widget()->raise();
        }
    } else if (button == Qt::RightButton) {
        // The scratch list takes the line list's place; a right click there (tmpListBoxMouseUp)
        // swaps them back.
        regListBox_->hide();
        tmpListBox_->show();
    }
}

void TSout::tmpListBoxMouseUp(Qt::MouseButton button) {
    if (button == Qt::RightButton) {
        tmpListBox_->hide();
        regListBox_->show();
    }
}

void TSout::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    program_.pics(tag_).setDataGeometry(QRect(pos(), size()));
}

void TSout::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show places the window. placed_ is set even when no screen is found, so that
    // case is not tried again.
    if (std::exchange(placed_, true))
        return;
    // Beside the main window, where the screen has room, rather than over it: made with the
    // windows, this one could not know where the main window would end up.
    const QWidget& main = *program_.mainWindow().widget();
    const QScreen* screen = main.screen();
    if (!screen)
        return;
    // The main window's frame thickness, taken as this window's own when fitting it on the screen.
    const QSize frame = main.frameGeometry().size() - main.size();
    resize(main.width(), height());
    // Example: a main frame at (100,50) with its client area at (108,80) adds (8,30) to the frame
    // corner that placeBeside returns.
    const QPoint at =
        placeBeside(main.frameGeometry(), size() + frame, screen->availableGeometry());
    // Not framed yet, the window is placed by its client area: the frame goes around it.
    move(at + (main.geometry().topLeft() - main.frameGeometry().topLeft()));
}

void TSout::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    program_.pics(tag_).setDataGeometry(QRect(pos(), size()));
    // Both lists get the same rectangle, 4 pixels down inside the panel.
    outPanel_->setGeometry(0, 4, width() - 4, height());
    regListBox_->setGeometry(0, 0, outPanel_->width(), height() - 4);
    tmpListBox_->setGeometry(regListBox_->geometry());
}

void TSout::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only a slot other than 0, after start-up, updates the main window's slide state.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() &&
        !program_.state.initPending && tag_ != 0)
        program_.mainWindow().showSlideState();
}

} // namespace zv
