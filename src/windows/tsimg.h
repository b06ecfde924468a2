#pragma once

#include "preview/preview.h"
#include "widgets/click_label.h"

#include <QScrollArea>
#include <QSpinBox>
#include <QWidget>

namespace zv {

class Workspace;
class ThumbGrid;

// The preview window of one slot: the thumbnail grid below a function bar that sets the
// columns, the thumbnail size and the window's largest width and height.
class TSimg : public QWidget {
    Q_OBJECT
public:
    TSimg(Workspace& program, QWidget* owner);

    int tag() const { return tag_; }
    void setTag(int slot);

    // View settings: columns C, thumbnail size S, width and height shares H and V (tenths).
    int columns() const { return model().grid().columns; }
    int thumbSize() const { return model().grid().cellSize; }
    int hShare() const { return model().grid().h; }
    int vShare() const { return model().grid().v; }
    // Shows the preview's grid settings in the function bar and sizes the window for them.
    void showGridSettings();

    // Lays the grid out: cells row by row from (5, 5), the scroll box and the window size.
    void ScrollBox1Resize();
    void applyWindowLimits();
    // Repaints one thumbnail after its record changed.
    void updateThumb(int k);
    ThumbGrid& grid() { return *grid_; }

    // Function bar handlers.
    void hlabelMouseUp(Qt::MouseButton b);
    void vlabelMouseUp(Qt::MouseButton b);
    void CLabelMouseUp(Qt::MouseButton b);
    void SLabelMouseUp(Qt::MouseButton b);
    void LabelSClick();
    void ClrLabelClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormResize();
    void FormActivate();
    void highlight(ClickLabel* label);
    void normalColours();
    void stepSetting(QSpinBox* upDown, bool up, const char* handler, const char* message);
    void fitWindow();
    // The slot's preview; the window shows the preview of the slot it was made for.
    Preview& model() const;
    // Follows the preview: lays out, repaints and shows or hides as it changes.
    void observe(Preview& preview);

    Workspace& program_;
    int tag_ = 0;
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
    // The size the window was last fitted to its grid; any other size came from the user, and
    // then the grid follows the window until a grid setting (H, V, Col) fits it again.
    QSize fittedSize_;
    bool userSized_ = false;
};

} // namespace zv
