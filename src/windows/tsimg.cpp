#include "windows/tsimg.h"

#include "app/ui/program.h"

#include <QVBoxLayout>

namespace zv {

TSimg::TSimg(Program& program, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , program_(program) {
    setTag(program.state.creatingSlot);
    setMinimumSize(210, 50);
    hide();
    program.state.showPreview(tag_) = false;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    fktPanel_ = new QWidget(this);
    fktPanel_->setObjectName(QStringLiteral("FktPanel"));
    column->addWidget(fktPanel_);
    const char* const names[6] = {"hlabel", "vlabel", "CLabel", "LabelS", "SLabel", "ClrLabel"};
    const char* const captions[6] = {"H=100%", "V=100%", "Col=20", " Size=", "200", "CLR"};
    int x = 4;
    for (int i = 0; i < 6; ++i) {
        auto* l = new ClickLabel(QLatin1String(names[i]), QLatin1String(captions[i]), fktPanel_);
        l->adjustSize();
        l->move(x, 2);
        x += l->width() + 4;
    }
    fktPanel_->setMinimumHeight(20);
    for (const char* name : {"UpDownH", "UpDownV", "UpDownC", "UpDownS"}) {
        auto* s = new QSpinBox(fktPanel_);
        s->setObjectName(QLatin1String(name));
        s->hide();
    }
    scrollBox_ = new QScrollArea(this);
    scrollBox_->setObjectName(QStringLiteral("ScrollBox1"));
    column->addWidget(scrollBox_);
    regPanel_ = new QWidget();
    regPanel_->setObjectName(QStringLiteral("RegPanel"));
    scrollBox_->setWidget(regPanel_);
}

} // namespace zv
