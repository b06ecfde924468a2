#pragma once

#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QWidget>

namespace zv {

class Program;

// Checks a picture and shows it in the current slot's picture window; with front 1 the window
// also comes to the front.
bool showPicture(Program& p, const QString& path, int front);

// The picture window of one slot: one picture at a reduction or stretched to the screen.
class TFormJPG : public QWidget {
    Q_OBJECT
public:
    TFormJPG(Program& program, QWidget* owner);

    int tag() const { return tag_; }
    // Loads the picture at the slot's scale and sizes the window to it.
    void loadPicture(const QString& path);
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
