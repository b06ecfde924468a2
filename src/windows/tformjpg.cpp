#include "windows/tformjpg.h"

#include "app/ui/program.h"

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

} // namespace zv
