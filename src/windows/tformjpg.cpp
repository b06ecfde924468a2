#include "windows/tformjpg.h"

#include "app/ui/program.h"
#include "app/ui/tfoto.h"
#include "browse/ui/file_browser.h"
#include "imaging/jpeg_decoder.h"
#include "preview/picture_math.h"

namespace zv {

TFormJPG::TFormJPG(Program& program, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , program_(program)
    , tag_(program.state.creatingSlot) {
    setObjectName(QStringLiteral("TFormJPG%1").arg(tag_));
    setProperty("tag", tag_);
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(255, 255, 0)));
    const AppState& st = program.state;
    setMaximumSize(std::max(1, st.screenWidthLimit), std::max(1, st.screenHeight - 20));
    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName(QStringLiteral("ScrollBox1"));
    scrollBox_->setMaximumSize(std::max(1, st.screenWidthLimit), std::max(1, st.screenHeight));
    image_ = new QLabel(scrollBox_);
    image_->setObjectName(QStringLiteral("Image1"));
    scrollBox_->setWidget(image_);
    helpmemo_ = new QPlainTextEdit(this);
    helpmemo_->setObjectName(QStringLiteral("helpmemo"));
    helpmemo_->setEnabled(false);
    helpmemo_->hide();
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("ShowJPGPopupMenu"));
    popup_->addAction(QStringLiteral("Bildfile kopieren"))
        ->setObjectName(QStringLiteral("CopyPicFile"));
    popup_->addAction(QStringLiteral("Bild mit Bildeditor bearbeiten"))
        ->setObjectName(QStringLiteral("Bildeditor1"));
    popup_->addAction(QStringLiteral("Vorschau anzeigen"))
        ->setObjectName(QStringLiteral("Previewvisible1"));
    hide();
}

void TFormJPG::loadPicture(const QString& path) {
    const int s = std::clamp(program_.state.slot(tag_).scaleIndex, 1, 4);
    imaging::DecodeOptions options;
    options.scaleDenom = decodeDenominator(s);
    const imaging::DecodeResult r = imaging::decodeJpeg(program_.fs.toHost(path), options);
    if (!r.ok) {
        image_->clear();
        return;
    }
    image_->setPixmap(QPixmap::fromImage(r.image));
    image_->resize(r.image.size());
    const QSize window = scaledWindowSize(r.fullWidth, r.fullHeight, s);
    resize(window.boundedTo(maximumSize()));
    scrollBox_->resize(size());
    setWindowTitle(pictureCaption(lastTitle, r.image.width(), r.image.height(), s));
}

bool showPicture(Program& p, const QString& path, int front) {
    const int slot = p.state.curPrev;
    if (!checkFile(p, path, slot))
        return false;
    TFormJPG& window = p.jpg(slot);
    if (window.isMinimized())
        window.showNormal();
    window.loadPicture(path);
    window.show();
    if (front == 1)
        window.raise();
    return true;
}

} // namespace zv
