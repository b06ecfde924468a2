#include "fileops/ui/tfotren.h"

#include "app/ui/program.h"

#include <QGridLayout>

namespace zv {

TFotren::TFotren(Program& program, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowCloseButtonHint)
    , program_(program) {
    setObjectName(QStringLiteral("TFotren"));
    setWindowTitle(QStringLiteral("Umbenennen"));
    auto* grid = new QGridLayout(this);
    srcedit_ = new QLineEdit(this);
    srcedit_->setObjectName(QStringLiteral("srcedit"));
    srcedit_->setReadOnly(true);
    renedit_ = new QLineEdit(this);
    renedit_->setObjectName(QStringLiteral("renedit"));
    rendolab_ = new ClickLabel(QStringLiteral("rendolab"), QStringLiteral("GO"), this);
    rendolab_->setColours(QColor(192, 192, 192), Qt::black);
    rangelab_ = new ClickLabel(QStringLiteral("rangelab"), QStringLiteral("range"), this);
    rangelab_->setColours(QColor(0, 128, 128), Qt::white);
    exLabel_ = new ClickLabel(QStringLiteral("ExLabel"), QStringLiteral("Exit"), this);
    grid->addWidget(srcedit_, 0, 0, 1, 3);
    grid->addWidget(renedit_, 1, 0, 1, 3);
    grid->addWidget(rendolab_, 2, 0);
    grid->addWidget(rangelab_, 2, 1);
    grid->addWidget(exLabel_, 2, 2);
    connect(exLabel_, &ClickLabel::mouseUp, this, [this] { hide(); });
}

void TFotren::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    program_.state.renameVisible = true;
}

void TFotren::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    program_.state.renameVisible = false;
}

} // namespace zv
