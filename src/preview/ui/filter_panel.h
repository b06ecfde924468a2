#pragma once

#include "app/main_layout.h"
#include "preview/filter.h"
#include "widgets/click_label.h"

#include <QComboBox>
#include <QWidget>

namespace zv {

// The main window's filter panel. The display family filters ("KeyFilter" with the key filter
// box, "LevelFilter" with the level-filter box, "and" with the second key box); the edit
// family registers ("speichern", " reg level" with the registration level box); both offer
// "keys" with the key pool box. The boxes are run-time copies of design-time templates.
class FilterPanel : public QWidget {
    Q_OBJECT
public:
    explicit FilterPanel(QWidget* parent);

    // Makes the run-time boxes (keyselectbox1, shwkeybox1, andkeybox1, rglevelbox1,
    // shwlevelbox1) from their templates.
    void createRuntimeBoxes();
    QComboBox* keyselectbox() const { return keyselectbox_; }
    QComboBox* shwkeybox() const { return shwkeybox_; }
    QComboBox* andkeybox() const { return andkeybox_; }
    QComboBox* rglevelbox() const { return rglevelbox_; }
    QComboBox* shwlevelbox() const { return shwlevelbox_; }
    ClickLabel* takelabel() const { return takelabel_; }
    ClickLabel* and1label() const { return and1label_; }
    ClickLabel* keyFilterLabel() const { return keyFilterLabel_; }
    ClickLabel* levelFilterLabel() const { return levelFilterLabel_; }
    ClickLabel* regLevelLabel() const { return regLevelLabel_; }
    ClickLabel* keysLabel() const { return keysLabel_; }
    // The filter's joins and parsed keys.
    FilterState& filter() { return filter_; }

    // The label widths the captions need in the current font.
    mainlayout::LabelWidths labelWidths() const;
    // Shows the row of the family and places it.
    void apply(const mainlayout::Layout& l);
    // The key pool box is lime in the display family, yellow in the edit family.
    void showPoolColour(bool showOnly);

private:
    ClickLabel* keyFilterLabel_ = nullptr;
    ClickLabel* levelFilterLabel_ = nullptr;
    ClickLabel* and1label_ = nullptr;
    ClickLabel* regLevelLabel_ = nullptr;
    ClickLabel* takelabel_ = nullptr;
    ClickLabel* keysLabel_ = nullptr;
    QComboBox* tplShwkeybox_ = nullptr;
    QComboBox* tplShwlevelbox_ = nullptr;
    QComboBox* tplAndkeybox_ = nullptr;
    QComboBox* tplRglevelbox_ = nullptr;
    QComboBox* tplKeyselectbox_ = nullptr;
    QComboBox* keyselectbox_ = nullptr;
    QComboBox* shwkeybox_ = nullptr;
    QComboBox* andkeybox_ = nullptr;
    QComboBox* rglevelbox_ = nullptr;
    QComboBox* shwlevelbox_ = nullptr;
    FilterState filter_;
};

} // namespace zv
