#pragma once

#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QWidget>

namespace zv {

class Program;

// The picture window of one slot: one picture at a reduction or stretched to the screen.
class TFormJPG : public QWidget {
    Q_OBJECT
public:
    TFormJPG(Program& program, QWidget* owner);

    int tag() const { return tag_; }
    QString lastTitle;
    QPoint rememberedPos{5, 5};

private:
    Program& program_;
    int tag_ = 0;
    QScrollArea* scrollBox_ = nullptr;
    QLabel* image_ = nullptr;
    QPlainTextEdit* helpmemo_ = nullptr;
    QMenu* popup_ = nullptr;
};

} // namespace zv
