#pragma once

#include "app/ui/click_label.h"

#include <QLineEdit>
#include <QWidget>

namespace zv {

class Program;

// The rename window: renames the picture files of the current preview in series.
class TFotren : public QWidget {
    Q_OBJECT
public:
    TFotren(Program& program, QWidget* owner);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Program& program_;
    QLineEdit* srcedit_ = nullptr;
    QLineEdit* renedit_ = nullptr;
    ClickLabel* rendolab_ = nullptr;
    ClickLabel* rangelab_ = nullptr;
    ClickLabel* exLabel_ = nullptr;
};

} // namespace zv
