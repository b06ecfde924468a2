#pragma once

#include "widgets/click_label.h"

#include <QWidget>
#include <array>

namespace zv {

// The main window's count panel: the picture-count label, the slideshow interval and scale
// labels and, at the right edge, the seven arrow labels of the slideshow.
class CountPanel : public QWidget {
    Q_OBJECT
public:
    explicit CountPanel(QWidget* parent);

    ClickLabel* countLabel() const { return countLabel_; }
    ClickLabel* intervalLabel() const { return intervalLabel_; }
    ClickLabel* scaleLabel() const { return scaleLabel_; }
    // Arrow i: 0 "I<", 1 "<<", 2 "<", 3 "o", 4 ">", 5 ">>", 6 ">I".
    ClickLabel* arrow(int i) const;
    static constexpr int kArrows = 7;
    // The interval as seconds with one decimal ("3.0 s") and the scale name of index 0..4.
    void showSlideState(int intervalMs, int scaleIndex);
    // The arrow of the last command white, the others black (-1: all black).
    void markArrow(int index);
    void place(const QRect& count, const QRect& interval, const QRect& scale, const QRect& arrows);

private:
    ClickLabel* countLabel_ = nullptr;
    ClickLabel* intervalLabel_ = nullptr;
    ClickLabel* scaleLabel_ = nullptr;
    QWidget* arrowPanel_ = nullptr;
    std::array<ClickLabel*, kArrows> arrows_{};
};

} // namespace zv
