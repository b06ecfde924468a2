#pragma once

#include "preview/thumb_loader.h"
#include "widgets/click_label.h"

#include <QScrollArea>
#include <QSpinBox>
#include <QWidget>

namespace zv {

class Program;
class ThumbGrid;

// The preview window of one slot: the thumbnail grid below a function bar that sets the
// columns, the thumbnail size and the window's largest width and height.
class TSimg : public QWidget {
    Q_OBJECT
public:
    TSimg(Program& program, QWidget* owner);

    int tag() const { return tag_; }
    void setTag(int slot);

    // View settings: columns C, thumbnail size S, width and height shares H and V (tenths).
    int columns() const { return c_; }
    int thumbSize() const { return s_; }
    int hShare() const { return h_; }
    int vShare() const { return v_; }
    // Takes the slot record's grid settings with their captions (preview start, slot set-up).
    void takeSettings(int h, int v, int s, int c);

    // Prepares the record of thumbnail k.
    void ImageCreate(int k, int slot);
    // Adds picture `lineIndex` of the shown list (0: the last one) to the grid. False when it
    // was not added; passedOver() then tells whether it was only this picture (it could not
    // be read) and the build may go on.
    bool loadPreview(int lineIndex, int slot);
    bool passedOver() const { return passedOver_; }
    // Lays the grid out: cells row by row from (5, 5), the scroll box and the window size.
    void ScrollBox1Resize();
    void applyWindowLimits();
    // Removes every thumbnail (the preview was ended).
    void releaseThumbs();
    // Repaints one thumbnail after its record changed.
    void updateThumb(int k);
    ThumbGrid& grid() { return *grid_; }

    // Thumbnails are decoded ahead of the engine's cursor. The candidate index tells
    // loadPreview which prepared thumbnail belongs to the picture it adds.
    ThumbLoader& loader() { return loader_; }
    void setCandidate(int index) { candidate_ = index; }

    // Function bar handlers.
    void hlabelMouseUp(Qt::MouseButton b);
    void vlabelMouseUp(Qt::MouseButton b);
    void CLabelMouseUp(Qt::MouseButton b);
    void SLabelMouseUp(Qt::MouseButton b);
    void LabelSClick();
    void ClrLabelClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormResize();
    void FormActivate();
    void highlight(ClickLabel* label);
    void normalColours();
    void stepSetting(QSpinBox* upDown, bool up, const char* handler, const char* message);
    void fitWindow();

    Program& program_;
    int tag_ = 0;
    int h_ = 4;
    int v_ = 2;
    int c_ = 5;
    int s_ = 70;
    int candidate_ = -1;
    QSize maxScroll_{1, 1};
    QWidget* fktPanel_ = nullptr;
    ClickLabel* hlabel_ = nullptr;
    ClickLabel* vlabel_ = nullptr;
    ClickLabel* clabel_ = nullptr;
    ClickLabel* labelS_ = nullptr;
    ClickLabel* slabel_ = nullptr;
    ClickLabel* clrLabel_ = nullptr;
    QSpinBox* upDownH_ = nullptr;
    QSpinBox* upDownV_ = nullptr;
    QSpinBox* upDownC_ = nullptr;
    QSpinBox* upDownS_ = nullptr;
    QScrollArea* scrollBox_ = nullptr;
    ThumbGrid* grid_ = nullptr;
    ThumbLoader loader_;
    bool passedOver_ = false;
    // The size the window was last fitted to its grid; any other size came from the user, and
    // then the grid follows the window until a grid setting (H, V, Col) fits it again.
    QSize fittedSize_;
    bool userSized_ = false;
};

} // namespace zv
