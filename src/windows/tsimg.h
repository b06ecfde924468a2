#pragma once

#include "app/ui/click_label.h"

#include <QScrollArea>
#include <QSpinBox>
#include <QWidget>

namespace zv {

class Program;

// The preview window of one slot: the thumbnail grid below its function bar.
class TSimg : public QWidget {
    Q_OBJECT
public:
    TSimg(Program& program, QWidget* owner);

    int tag() const { return tag_; }
    void setTag(int slot) {
        tag_ = slot;
        setProperty("tag", slot);
        setObjectName(QStringLiteral("TSimg%1").arg(slot));
    }

private:
    Program& program_;
    int tag_ = 0;
    QWidget* fktPanel_ = nullptr;
    QScrollArea* scrollBox_ = nullptr;
    QWidget* regPanel_ = nullptr;
};

} // namespace zv
