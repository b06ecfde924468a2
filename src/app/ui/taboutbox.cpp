/*
 * Builds the product-info window as a grid of named labels: rows for name, version and last
 * change, then three pairs of caption and value, and a close button. setDirectories fills the
 * three value labels, each with a leading space. The button and the title bar only hide the
 * window. resizeEvent resets any other size to 330 x 210.
 */
#include "app/ui/taboutbox.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QPushButton>

namespace zv {

namespace {
QLabel* named(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}
} // namespace

TAboutBox::TAboutBox(QWidget* owner)
    : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("TAboutBox"));
    setWindowTitle(QStringLiteral("Product Info"));
    setMaximumSize(400, 250);
    auto* grid = new QGridLayout(this);
    QFont big = font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    QLabel* product = named(QStringLiteral("ProductName"), QStringLiteral("Zentrovia  "), this);
    product->setFont(big);
    grid->addWidget(product, 0, 0, 1, 2);
    grid->addWidget(named(QStringLiteral("Version"), QStringLiteral(" V6.1"), this), 1, 0, 1, 2);
    grid->addWidget(
        named(QStringLiteral("Comments"), QStringLiteral(" Letzte Änderung: 13-Oct-2014"), this), 2,
        0, 1, 2);
    grid->addWidget(named(QStringLiteral("RunDirLabel"), QStringLiteral("RunDir"), this), 3, 0);
    grid->addWidget(named(QStringLiteral("AdmTreeLabel"), QStringLiteral("AdmTree"), this), 4, 0);
    grid->addWidget(named(QStringLiteral("PicTreeLabel"), QStringLiteral("PicTree"), this), 5, 0);
    runDir_ = named(QStringLiteral("RunDir"), QString(), this);
    admTree_ = named(QStringLiteral("AdmTree"), QString(), this);
    picTree_ = named(QStringLiteral("PicTree"), QString(), this);
    grid->addWidget(runDir_, 3, 1);
    grid->addWidget(admTree_, 4, 1);
    grid->addWidget(picTree_, 5, 1);
    auto* close = new QPushButton(QStringLiteral("Schliessen"), this);
    close->setObjectName(QStringLiteral("Schliessen1"));
    // The close button hides the window, like a close from the title bar, so the same box can be
    // shown again.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    grid->addWidget(close, 6, 1, Qt::AlignRight);
    resize(330, 210);
}

void TAboutBox::setDirectories(const QString& runDir, const QString& adminDir,
                               const QString& picTree) {
    runDir_->setText(QLatin1Char(' ') + runDir);
    admTree_->setText(QLatin1Char(' ') + adminDir);
    picTree_->setText(QLatin1Char(' ') + picTree);
}

void TAboutBox::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window in place; hiding it gives the look of a close.
    event->ignore();
    hide();
}

void TAboutBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Any other size, whether set by the user or by the layout, is set back. The comparison stops
    // the nested resizeEvent that this resize causes from resizing again.
    if (size() != QSize(330, 210))
        resize(330, 210);
}

} // namespace zv
