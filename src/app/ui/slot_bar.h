#pragma once

#include "session/app_state.h"
#include "widgets/click_label.h"

#include <QList>
#include <QWidget>
#include <array>

namespace zv {

// The row of slot labels "1" … "15" at the top of the date panel (PrevPanel). The template
// label "prevlab" only lends its properties and stays hidden.
class SlotBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLabels = kMaxUsableSlots;
    explicit SlotBar(QWidget* parent);

    // Makes prevlab1 … prevlab15 from the template; labels beyond `usable` stay hidden.
    void createLabels(int usable);
    ClickLabel* label(int i) const;
    // Shows labels 1..usable at their places (slot 1 first), hides the others.
    void place(const QRect& row, const QList<QRect>& labels, int usable);

private:
    ClickLabel* template_ = nullptr;
    std::array<ClickLabel*, kLabels + 1> labels_{};
};

} // namespace zv
