#pragma once

#include "panels/date_state.h"
#include "widgets/click_label.h"

#include <QComboBox>
#include <QSpinBox>
#include <QWidget>
#include <array>

namespace zv {

// The main window's date panel: the date-filter label, the registration row and the end and
// start rows of the date filter (each a ">" label with year, month and day boxes), the year,
// month and day up-downs acting on the active row, and the "Mini", "Data" and "stop" labels.
// Rows are numbered as the date mode counts them: 0 registration, 1 end, 2 start.
class DatePanel : public QWidget {
    Q_OBJECT
public:
    explicit DatePanel(QWidget* parent);

    std::array<QComboBox*, 3> row(int r) const;
    // The row's three box texts joined, as a date text.
    QString rowText(int r) const;
    ClickLabel* rowLabel(int r) const;
    // The range rows take part in filtering (their boxes are not greyed).
    bool rangeInUse() const;
    QSpinBox* upDownYear() const { return upDowns_[0]; }
    QSpinBox* upDownMonth() const { return upDowns_[1]; }
    QSpinBox* upDownDay() const { return upDowns_[2]; }
    ClickLabel* filterLabel() const { return filterLabel_; }
    ClickLabel* miniLab() const { return miniLab_; }
    ClickLabel* dataLab() const { return dataLab_; }
    ClickLabel* stopLab() const { return stopLab_; }
    // Empties the registration row and puts the day up-down on its lowest position.
    void clearRegistrationDate();
    // Empties every box of every row.
    void clearRows();
    // Colours and captions of the area for the modes of the current slot.
    void showModeColours(bool frgMode, bool showOnly);
    // "Mini", "Data" and "stop" as the window's width places them.
    void placeIndicators(const QRect& mini, const QRect& data, const QRect& stop);

    // The active row, the last registration date and the up-downs' positions.
    DateState& dateState() { return dateState_; }

private:
    DateState dateState_;
    std::array<std::array<QComboBox*, 3>, 3> rows_{};
    std::array<ClickLabel*, 3> rowLabels_{};
    std::array<QSpinBox*, 3> upDowns_{};
    ClickLabel* filterLabel_ = nullptr;
    ClickLabel* miniLab_ = nullptr;
    ClickLabel* dataLab_ = nullptr;
    ClickLabel* stopLab_ = nullptr;
};

} // namespace zv
