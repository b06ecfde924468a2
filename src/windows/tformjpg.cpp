/*
 * A slot's picture window: a yellow top-level widget with a scroll area holding a label for the
 * picture, a read-only text overlay for help or registration data, and a right-click menu. The
 * slot's Preview drives it through signals. pictureRequested leads to loadPicture, which reads the
 * JPEG header, sizes the window (or goes full screen when stretched), picks a decode denominator
 * and hands the decode to a background loader; that loader's started, progress and finished
 * signals update the caption and the label. After each shown picture a second loader decodes the
 * neighbour ahead, and loadPicture takes that result when file and denominator match. Activation,
 * closing and keys keep the application's current slot in step with this window.
 */
#include "windows/tformjpg.h"
#include "widgets/colours.h"
#include "widgets/picture_look.h"

#include "browse/ui/file_browser.h"
#include "engine/preview_commands.h"
#include "engine/slideshow.h"
#include "imaging/dct_scale.h"
#include "imaging/jpeg_decoder.h"
#include "panels/data_panel.h"
#include "panels/date_panel.h"
#include "panels/filter_panel.h"
#include "preview/picture_math.h"
#include "records/preview_state.h"
#include "session/ui/main_window.h"
#include "windows/thumb_actions.h"
#include "workspace/workspace.h"

#include <QCloseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

#include <utility>

namespace zv {

// The slot is read from creatingSlot, so that field must name the slot before the window is built;
// tag_ keeps it for the window's life. Each new window starts at scale index 2, not stretched.
TFormJPG::TFormJPG(Workspace& program, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , program_(program)
    , tag_(program.state.creatingSlot) {
    setObjectName(QStringLiteral("TFormJPG%1").arg(tag_));
    setProperty("tag", tag_);
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(255, 255, 0)));
    AppState& st = program.state;
    // Clamped to at least 1, so an unset screen limit never gives an empty maximum size.
    setMaximumSize(std::max(1, st.screenWidthLimit), std::max(1, st.screenHeight - 20));
    program_.pics(tag_).settings().scaleIndex = 2;
    st.stretched(tag_) = false;
    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName(QStringLiteral("ScrollBox1"));
    scrollBox_->setMaximumSize(std::max(1, st.screenWidthLimit), std::max(1, st.screenHeight));
    scrollBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollBox_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    image_ = new QLabel;
    image_->setObjectName(QStringLiteral("Image1"));
    // Mouse releases on the picture are caught in eventFilter and go to Image1MouseUp.
    image_->installEventFilter(this);
    scrollBox_->setWidget(image_);
    helpmemo_ = new QPlainTextEdit(this);
    helpmemo_->setObjectName(QStringLiteral("helpmemo"));
    QFont bold(QStringLiteral("Sans Serif"));
    bold.setBold(true);
    helpmemo_->setFont(bold);
    // Dark text on a light ground in every state: the overlay stays disabled (it never takes
    // the focus), and disabled text would be drawn pale on the yellow window.
    helpmemo_->setReadOnly(true);
    helpmemo_->setFocusPolicy(Qt::NoFocus);
    makeReadable(*helpmemo_, QColor(255, 255, 225));
    helpmemo_->setEnabled(false);
    helpmemo_->setFrameStyle(QFrame::NoFrame);
    helpmemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    helpmemo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    helpmemo_->hide();
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("ShowJPGPopupMenu"));
    QAction* copy = popup_->addAction(QStringLiteral("Bildfile kopieren"));
    copy->setObjectName(QStringLiteral("CopyPicFile"));
    bildeditor_ = popup_->addAction(QStringLiteral("Bild mit Bildeditor bearbeiten"));
    bildeditor_->setObjectName(QStringLiteral("Bildeditor1"));
    QAction* preview = popup_->addAction(QStringLiteral("Vorschau anzeigen"));
    preview->setObjectName(QStringLiteral("Previewvisible1"));
    connect(copy, &QAction::triggered, this, [this] { CopyPicFileClick(); });
    connect(bildeditor_, &QAction::triggered, this, [this] { Bildeditor1Click(); });
    connect(preview, &QAction::triggered, this, [this] { Previewvisible1Click(); });
    connect(&loader_, &imaging::PictureLoader::started, this, &TFormJPG::onStarted);
    connect(&loader_, &imaging::PictureLoader::progress, this, &TFormJPG::onProgress);
    connect(&loader_, &imaging::PictureLoader::finished, this, &TFormJPG::onFinished);
    // Only finished is taken from the prefetch loader, so a decode ahead never writes to the
    // caption.
    connect(&prefetchLoader_, &imaging::PictureLoader::finished, this, &TFormJPG::onPrefetched);
    setFocusPolicy(Qt::StrongFocus);
    // The picture goes when the preview no longer shows it or is closed.
    Preview& shown = program.pics(tag_);
    connect(&shown, &Preview::pictureDropped, this, [this] { hide(); });
    connect(&shown, &Preview::closed, this, [this] { hide(); });
    connect(&shown, &Preview::pictureRequested, this, &TFormJPG::showRequested);
    connect(&shown, &Preview::picturePlaced, this, [this](const QPoint& at) { move(at); });
    // Registers this window with the preview as its PictureView, the interface that pictureLoading
    // and stepWhenShown override.
    shown.setPictureView(this);
    hide();
}

void TFormJPG::showRequested(const QString& path, int front) {
    if (isMinimized())
        showNormal();
    loadPicture(path);
    show();
    if (front == 1) {
        raise();
        activateWindow();
    }
    // The overlay follows the keys-and-date menu action on every request.
    if (program_.mainWindow().showKeysAndDateAction()->isChecked())
        showRegistrationOverlay();
    else
        helpmemo()->hide();
}

bool TFormJPG::stretched() const {
    return program_.state.stretched(tag_);
}

void TFormJPG::captionWithSize(int w, int h) {
    if (w > 0 && h > 0)
        setWindowTitle(pictureCaption(lastTitle, w, h, program_.pics(tag_).settings().scaleIndex));
}

// loadPicture and prefetch both get their denominator here. A prefetched decode therefore matches
// a later request only while the scale index, stretch state, screen and zoom divisor are
// unchanged.
int TFormJPG::denominatorFor(QSize full) const {
    const AppState& st = program_.state;
    if (!stretched())
        return decodeDenominator(std::max(1, program_.pics(tag_).settings().scaleIndex));
    // Stretched: the smallest decode that still fills the window, not the full size.
    const QSize screen = program_.desktop.screenSize();
    return imaging::coveringScaleDenom(full,
                                       stretchedSize(full.width(), full.height(), screen.width(),
                                                     screen.height(), st.zoomDivisor));
}

void TFormJPG::loadPicture(const QString& path) {
    AppState& st = program_.state;
    const QString host = program_.fs.toHost(path);
    const auto header = imaging::readJpegHeaderOnWorker(host);
    // Both are reset before any early return, so a failed header leaves no stale size for the
    // caption and no pending adoption of a prefetch.
    shownSize_ = QSize();
    adoptPrefetch_ = false;
    if (!header) {
        // A file the decoder cannot read shows no picture; the check before has told the user
        // what is wrong with missing or foreign files.
        loader_.cancel();
        image_->clear();
        setWindowTitle(lastTitle);
        return;
    }
    const QSize full = header->uprightSize();
    const int s = program_.pics(tag_).settings().scaleIndex;
    if (stretched()) {
        // The whole screen, without frame or title: the picture fitted to it and centred, and
        // scroll bars only when it is zoomed beyond the screen.
        const QSize screen = program_.desktop.screenSize();
        stretchedSize_ = stretchedSize(full.width(), full.height(), screen.width(), screen.height(),
                                       st.zoomDivisor);
        image_->setScaledContents(true);
        image_->resize(stretchedSize_);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setFullScreenLook(*scrollBox_, true, QSize());
        // The window manager sizes a full-screen window; a resize of ours would end it.
        if (!isFullScreen()) {
            // Kept so that leaving full screen moves the window back where it stood.
            normalPos_ = pos();
            setWindowState(windowState() | Qt::WindowFullScreen);
        }
    } else {
        if (isFullScreen()) {
            setWindowState(windowState() & ~Qt::WindowFullScreen);
            move(normalPos_);
        }
        setMaximumSize(std::max(1, st.screenWidthLimit), std::max(1, st.screenHeight - 20));
        setFullScreenLook(*scrollBox_, false,
                          QSize(std::max(1, st.screenWidthLimit), std::max(1, st.screenHeight)));
        image_->setScaledContents(false);
        // The window takes the picture's size at the chosen scale, but never more than the maximum
        // set just above.
        resize(scaledWindowSize(full.width(), full.height(), s).boundedTo(maximumSize()));
    }
    scrollBox_->resize(size());
    if (stretched()) { // a picture zoomed beyond the screen shows its middle
        QScrollBar* h = scrollBox_->horizontalScrollBar();
        QScrollBar* v = scrollBox_->verticalScrollBar();
        // The middle of the range: with minimum 0 and maximum 800 both bars go to 400.
        h->setValue((h->minimum() + h->maximum()) / 2);
        v->setValue((v->minimum() + v->maximum()) / 2);
    }
    const int denominator = denominatorFor(full);
    // Rounded-up division, so no pixel row is lost. A 4000 x 3000 picture at denominator 8 gives
    // 500 x 375; at 4001 wide it gives 501.
    decodedSize_ = QSize((full.width() + denominator - 1) / denominator,
                         (full.height() + denominator - 1) / denominator);
    // The product is taken in 64 bits, so huge dimensions cannot overflow int before the
    // comparison.
    if (qint64(decodedSize_.width()) * decodedSize_.height() > imaging::kMaxDecodedPixels) {
        // Rather a word than an empty window.
        loader_.cancel();
        image_->clear();
        setWindowTitle(lastTitle);
        program_.messages.reportError(
            QStringLiteral("showPicture"),
            QStringLiteral("Bild \"%1\" ist zu gross zum Anzeigen (%2 x %3 Pixel)")
                .arg(path)
                .arg(full.width())
                .arg(full.height()));
        return;
    }
    // The same file at the same denominator is already being decoded ahead, so no new decode
    // starts. If the result is ready, it is shown at once through the same started/finished path
    // as a normal load. Otherwise adoptPrefetch_ makes onPrefetched show it when it arrives.
    if (!prefetchHost_.isEmpty() && prefetchHost_ == host && prefetchDenom_ == denominator) {
        loader_.cancel();
        if (prefetched_) {
            const imaging::DecodeResult ready = std::move(*prefetched_);
            // The result is used up: a later request for the same file starts a decode of its own.
            prefetched_.reset();
            prefetchHost_.clear();
            onStarted(0);
            onFinished(0, ready);
        } else {
            adoptPrefetch_ = true; // shown when the prefetch arrives
        }
        return;
    }
    // Scripted runs decode with loadNow; all other runs decode on the worker.
    if (program_.scripted)
        loader_.loadNow(host, denominator);
    else
        loader_.load(host, denominator);
}

void TFormJPG::prefetch(const QString& path) {
    const QString host = program_.fs.toHost(path);
    const auto header = imaging::readJpegHeaderOnWorker(host);
    if (!header)
        return;
    const int denominator = denominatorFor(header->uprightSize());
    // The same file at the same scale is already running or done, so it is left as it is.
    if (host == prefetchHost_ && denominator == prefetchDenom_)
        return;
    // Any earlier result is dropped before the new prefetch starts, so hasPrefetched reports
    // nothing until the new decode finishes.
    prefetched_.reset();
    prefetchHost_ = host;
    prefetchDenom_ = denominator;
    prefetchLoader_.load(host, denominator);
}

// If loadPicture already asked for this file, the result goes straight to the screen. Otherwise it
// waits in prefetched_, with prefetchHost_ and prefetchDenom_ still naming it for the match in
// loadPicture.
void TFormJPG::onPrefetched(quint64, const imaging::DecodeResult& result) {
    if (adoptPrefetch_) {
        adoptPrefetch_ = false;
        prefetchHost_.clear();
        onStarted(0);
        onFinished(0, result);
        return;
    }
    prefetched_ = result;
}

void TFormJPG::prefetchNeighbour() {
    // Scenario runs decode on the spot; a decode ahead would only make them racy.
    if (program_.scripted || !isVisible())
        return;
    const QString next = neighbourPicture(program_, tag_);
    if (!next.isEmpty())
        prefetch(next);
}

void TFormJPG::setPictureTitle(const QString& title) {
    lastTitle = title;
    // Until a decode has succeeded there is no size to add, so the bare title is shown.
    if (shownSize_.isEmpty())
        setWindowTitle(title);
    else
        captionWithSize(shownSize_.width(), shownSize_.height());
}

void TFormJPG::onStarted(quint64) {
    captionWithSize(decodedSize_.width(), decodedSize_.height());
}

void TFormJPG::onProgress(quint64, int percent) {
    // At 100 the progress caption is left alone; onFinished sets the final caption.
    if (percent < 100)
        setWindowTitle(progressCaption(percent));
}

void TFormJPG::onFinished(quint64, const imaging::DecodeResult& result) {
    if (!result.ok) {
        image_->clear();
        shownSize_ = QSize();
        setWindowTitle(lastTitle);
        // Clearing the flag here keeps a failed picture from triggering a deferred step.
        stepWhenShown_ = false; // nothing to look at: the next tick steps on
        return;
    }
    shownSize_ = result.image.size();
    image_->setPixmap(QPixmap::fromImage(result.image));
    if (stretched())
        image_->resize(stretchedSize_);
    else
        image_->resize(result.image.size());
    captionWithSize(result.image.width(), result.image.height());
    // std::exchange reads and clears the flag in one step, so a deferred step runs at most once
    // for each shown picture.
    if (std::exchange(stepWhenShown_, false)) {
        // Queued, so the picture is painted before the step decodes the next one.
        QTimer::singleShot(0, this, [this] {
            // Checked again when the queued call runs, since the slideshow may have been stopped
            // in the meantime.
            if (program_.mainWindow().slideTimer().isActive())
                SlideTimerTimer(program_);
        });
    }
    // Each successful show starts the decode of the following picture.
    prefetchNeighbour();
}

void TFormJPG::showRegistrationOverlay() {
    const QString text = registrationOverlayText(program_.dataPanel().rgKeybox()->currentText(),
                                                 program_.state.registration.date());
    helpmemo_->clear();
    helpmemo_->move(0, 0);
    helpmemo_->setPlainText(text);
    helpmemo_->setEnabled(false);
    helpmemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // As wide as the font draws the text: a width by character count cuts the last ones.
    const int width = registrationOverlayWidth(text, helpmemo_->font().pointSize()) > 0
                          ? textBoxSize(*helpmemo_, {text}).width()
                          : 0;
    helpmemo_->resize(width, std::max(20, textBoxSize(*helpmemo_, {text}).height()));
    helpmemo_->setVisible(width > 0);
    helpmemo_->raise();
}

void TFormJPG::showHelpOverlay() {
    const QStringList lines = helpOverlayLines();
    helpmemo_->clear();
    helpmemo_->move(0, 0);
    helpmemo_->setPlainText(lines.join(QLatin1Char('\n')));
    // Every line in full: a small window grows to show them; where the screen is too small
    // for that, the overlay scrolls (and takes the wheel, though never the focus).
    const QSize text = textBoxSize(*helpmemo_, lines);
    if (!isFullScreen() && (text.width() > width() || text.height() > height())) {
        resize(size().expandedTo(text).boundedTo(maximumSize()));
        scrollBox_->resize(size());
    }
    // Example: text 900 pixels high in a 700-pixel window. The bar is switched on and its width is
    // added, both sizes are capped to the window, and the overlay is enabled so it takes the
    // wheel.
    const bool scrolls = text.height() > height();
    const int bar = scrolls ? helpmemo_->verticalScrollBar()->sizeHint().width() : 0;
    helpmemo_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    helpmemo_->setEnabled(scrolls);
    helpmemo_->resize(std::min(text.width() + bar, std::max(1, width())),
                      std::min(text.height(), std::max(1, height())));
    helpmemo_->show();
    helpmemo_->raise();
}

void TFormJPG::leaveStretched() {
    AppState& st = program_.state;
    st.stretched(tag_) = false;
    // Restores the scale that the 'w' key saved before going full screen; showPicture then reloads
    // the current picture raised.
    program_.pics(tag_).settings().scaleIndex = scaleBeforeStretch_;
    program_.mainWindow().showSlideState();
    showPicture(program_, program_.pics(tag_).currentPicturePath, 1);
}

void TFormJPG::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    scrollBox_->resize(size()); // the scroll box fills the window, full screen too
}

void TFormJPG::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Activation changes during start-up are ignored, so building the windows does not move the
    // current slot around.
    if (event->type() != QEvent::ActivationChange || program_.state.initPending)
        return;
    if (isActiveWindow())
        FormActivate();
    else
        FormDeactivate();
}

void TFormJPG::FormActivate() {
    // The activated window's slot becomes the current one.
    setCurPrev(program_, tag_, QStringLiteral("JPG.FormActivate"));
    refreshPrevState(program_, QStringLiteral("JPG.FormActivate"));
    program_.mainWindow().showSlideState();
    // The overlay is hidden on activation unless keys and date are switched on.
    if (program_.state.curPrev > 0 && !program_.mainWindow().showKeysAndDateAction()->isChecked()) {
        helpmemo_->hide();
        helpmemo_->setEnabled(false);
    }
}

void TFormJPG::FormDeactivate() {
    setCurPrev(program_, tag_, QStringLiteral("JPG.FormDeactivate"));
    refreshPrevState(program_, QStringLiteral("JPG.FormDeactivate"));
    rememberedPos = pos();
}

void TFormJPG::closeEvent(QCloseEvent* event) {
    AppState& st = program_.state;
    // Hidden and the decode cancelled first; the rest runs only while some slot is current.
    hide();
    loader_.cancel();
    event->accept();
    if (st.curPrev == 0)
        return;
    Preview& pics = program_.pics(tag_);
    const int n = pics.currentPicture;
    // Picture numbers start at 1. A picture was on show, so the selection is dropped and its
    // thumbnail is framed grey, if the thumbnail is allocated.
    if (n >= 1) {
        pics.currentPicture = -1;
        pics.setCurrentItem(-1);
        if (st.showPreview(tag_) && n <= pics.allocatedThumbs()) {
            pics.thumb(n).frameColour = colour::grey;
            program_.pics(tag_).touchThumb(n);
        }
        rememberedPos = pos();
        // Path and key boxes are cleared only while they still show this window's picture, so a
        // path entered since then is kept.
        if (program_.dataPanel().pathBox(tag_)->currentText() == pics.currentPicturePath) {
            program_.dataPanel().pathBox(tag_)->setEditText(QString());
            program_.dataPanel().rgKeybox()->setEditText(QString());
            pics.currentPicturePath.clear();
            lastTitle.clear();
        }
    }
    program_.datePanel().clearRegistrationDate();
}

} // namespace zv
