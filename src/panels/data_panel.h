#pragma once

#include <QComboBox>
#include <QWidget>
#include <array>

namespace zv {

// The main window's data panel: " path" with the picture-path box of each slot (only the
// current slot's shows) and " keys" with the registration key box.
class DataPanel : public QWidget {
    Q_OBJECT
public:
    explicit DataPanel(QWidget* parent);

    // Makes the run-time boxes picfilepathbox0..15 and rgKeybox1 from their templates.
    void createRuntimeBoxes();
    QComboBox* pathBox(int slot) const;
    QComboBox* rgKeybox() const { return rgKeybox_; }
    void place(const QRect& pathBox, const QRect& keysBox);

private:
    QComboBox* tplPathBox_ = nullptr;
    QComboBox* tplRgKeybox_ = nullptr;
    QComboBox* rgKeybox_ = nullptr;
    std::array<QComboBox*, 16> pathBoxes_{};
};

} // namespace zv
