#pragma once

#include <QString>
#include <array>

namespace zv {

// What the date panel remembers beside its boxes: the active row (the date mode: 0
// registration, 1 end, 2 start of the date filter), the registration date as last set, and
// the up-downs' last accepted positions (year, month, day; 0 after a refused one).
class DateState {
public:
    int mode() const { return mode_; }
    void setMode(int mode) { mode_ = mode; }
    // Whether the mode names a row.
    bool modeValid() const { return mode_ >= 0 && mode_ <= 2; }
    // A mode below 0 counts as the registration row.
    void leaveNoNegativeMode() {
        if (mode_ < 0)
            mode_ = 0;
    }

    const QString& lastRegDate() const { return lastRegDate_; }
    void rememberRegDate(const QString& text) { lastRegDate_ = text; }

    // Up-down `part` (0 year, 1 month, 2 day) was moved to `position`, or refused.
    void acceptPosition(int part, int position) { positions_[size_t(part)] = position; }
    void refusePosition(int part) { positions_[size_t(part)] = 0; }
    int position(int part) const { return positions_[size_t(part)]; }

private:
    int mode_ = 0;
    QString lastRegDate_;
    std::array<int, 3> positions_{};
};

} // namespace zv
