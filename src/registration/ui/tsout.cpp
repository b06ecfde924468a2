#include "registration/ui/tsout.h"

#include "app/ui/program.h"
#include "app/ui/tfoto.h"

#include <QStackedLayout>

namespace zv {

TSout::TSout(Program& program, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , program_(program) {
    setTag(program.state.creatingSlot);
    hide();
    program.state.showData(tag_) = false;
    setMinimumSize(330, 150);
    outPanel_ = new QWidget(this);
    outPanel_->setObjectName(QStringLiteral("OutPanel"));
    auto* stack = new QStackedLayout(this);
    stack->addWidget(outPanel_);
    auto* lists = new QStackedLayout(outPanel_);
    regListBox_ = new QListView(outPanel_);
    regListBox_->setObjectName(QStringLiteral("regListBox"));
    regListBox_->setModel(&program.pics(tag_).shownModel());
    regListBox_->setEditTriggers(QAbstractItemView::NoEditTriggers);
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
    lists->addWidget(regListBox_);
    lists->addWidget(tmpListBox_);
    regListBox_->hide();
    tmpListBox_->hide();
    const TFoto& main = program.foto();
    resize(main.width(), height());
    move(main.x() + main.width(), main.y() + main.height());
}

void TSout::selectItem(int i) {
    QAbstractItemModel* model = regListBox_->model();
    if (i < 0 || i >= model->rowCount()) {
        regListBox_->clearSelection();
        return;
    }
    regListBox_->setCurrentIndex(model->index(i, 0));
}

} // namespace zv
