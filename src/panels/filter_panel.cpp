/*
 * Builds the filter panel's labels and template boxes at their design positions, later makes the
 * run-time combo boxes from those templates, and places and colours everything from a computed
 * main layout. The constructor does not create the run-time boxes, so createRuntimeBoxes has to
 * run before apply or showPoolColour, which both use them. labelWidths feeds mainlayout's
 * LabelWidths, so compute can widen the labels the font needs. apply then shows either the display
 * family's row or the edit family's row, according to the layout's flags.
 */
#include "panels/filter_panel.h"
#include "widgets/colours.h"
#include "widgets/panel.h"
#include "widgets/runtime_box.h"

namespace zv {

FilterPanel::FilterPanel(QWidget* parent)
    : QWidget(parent) {
    setUpPanel(this, QStringLiteral("FilterPanel"), {0, 77, 370, 50});
    keyFilterLabel_ = ClickLabel::create(QStringLiteral("keyfilterlab"),
                                         QStringLiteral("KeyFilter"), this, {3, 4, 50, 16});
    tplShwkeybox_ = makeTemplateBox(QStringLiteral("shwkeybox"), this, {56, 2, 150, 21}, true);
    levelFilterLabel_ = ClickLabel::create(QStringLiteral("levelfilterlab"),
                                           QStringLiteral("LevelFilter"), this, {210, 4, 60, 16});
    tplShwlevelbox_ = makeTemplateBox(QStringLiteral("shwlevelbox"), this, {320, 2, 45, 21}, false);
    and1label_ = ClickLabel::create(QStringLiteral("and1label"), QStringLiteral("and"), this,
                                    {3, 28, 50, 16});
    // Keeps the label's current background and changes only the second colour, the text, to teal.
    and1label_->setColours(and1label_->background(), colour::teal);
    tplAndkeybox_ = makeTemplateBox(QStringLiteral("andkeybox"), this, {56, 25, 150, 21}, true);
    regLevelLabel_ = ClickLabel::create(QStringLiteral("reglevellab"), QStringLiteral(" reg level"),
                                        this, {127, 4, 50, 16});
    tplRglevelbox_ = makeTemplateBox(QStringLiteral("rglevelbox"), this, {181, 2, 45, 21}, false);
    // takelabel starts at the same spot as keyfilterlab, and reglevellab shares its row. The edit
    // row and the display row overlap by design, because apply never shows both.
    takelabel_ = ClickLabel::create(QStringLiteral("takelabel"), QStringLiteral("speichern"), this,
                                    {3, 4, 120, 16});
    takelabel_->setColours(colour::grey, Qt::white);
    keysLabel_ = ClickLabel::create(QStringLiteral("regkeylab"), QStringLiteral("keys"), this,
                                    {210, 28, 30, 16});
    tplKeyselectbox_ =
        makeTemplateBox(QStringLiteral("keyselectbox"), this, {242, 25, 123, 21}, false);
}

void FilterPanel::createRuntimeBoxes() {
    // Each run-time box is made from the template box that the constructor built, so this step
    // depends on construction having finished.
    keyselectbox_ = makeRuntimeBox(tplKeyselectbox_, QStringLiteral("keyselectbox1"),
                                   QStringLiteral("Key-Vorrat"), 1);
    keyselectbox_->setMaxVisibleItems(40);
    shwkeybox_ = makeRuntimeBox(tplShwkeybox_, QStringLiteral("shwkeybox1"),
                                QStringLiteral("Key-String"), 1);
    andkeybox_ = makeRuntimeBox(tplAndkeybox_, QStringLiteral("andkeybox1"),
                                QStringLiteral("Key-String"), 1);
    rglevelbox_ = makeRuntimeBox(tplRglevelbox_, QStringLiteral("rglevelbox1"),
                                 QString::fromUtf8("Bildqualität"), 1);
    shwlevelbox_ = makeRuntimeBox(tplShwlevelbox_, QStringLiteral("shwlevelbox1"),
                                  QString::fromUtf8("Bildqualität"), 1);
    for (QComboBox* box : {rglevelbox_, shwlevelbox_})
        for (int level = 1; level <= 5; ++level)
            box->addItem(QString::number(level));
    // Only shwlevelbox gets a sixth, empty item after the levels 1 to 5; rglevelbox keeps five.
    shwlevelbox_->addItem(QString());
    // The boxes always in use start visible; the key pool box appears with the first preview
    // refresh.
    for (QComboBox* c : {shwkeybox_, andkeybox_, rglevelbox_, shwlevelbox_})
        c->show();
}

mainlayout::LabelWidths FilterPanel::labelWidths() const {
    // A label is as wide as its design unless the font needs more for its caption.
    auto need = [](const ClickLabel* l, int design) {
        // Adds 6 pixels of margin to the caption's width. Example: a caption measuring 44 gives
        // max(50, 50) = 50, and one measuring 60 gives 66.
        return std::max(design, l->fontMetrics().horizontalAdvance(l->text()) + 6);
    };
    mainlayout::LabelWidths widths;
    // A fresh LabelWidths holds the design widths, so each label is compared against its own
    // design value.
    widths.keyFilter = need(keyFilterLabel_, widths.keyFilter);
    widths.levelFilter = need(levelFilterLabel_, widths.levelFilter);
    widths.keys = need(keysLabel_, widths.keys);
    widths.regLevel = need(regLevelLabel_, widths.regLevel);
    return widths;
}

void FilterPanel::apply(const mainlayout::Layout& l) {
    setGeometry(l.filterPanel);
    // A filter height of 0, which the display family gets outside preview mode, hides the whole
    // panel.
    setVisible(l.filterHeight > 0);
    for (QWidget* w :
         {static_cast<QWidget*>(keyFilterLabel_), static_cast<QWidget*>(shwkeybox_),
          static_cast<QWidget*>(levelFilterLabel_), static_cast<QWidget*>(shwlevelbox_),
          static_cast<QWidget*>(and1label_), static_cast<QWidget*>(andkeybox_)})
        w->setVisible(l.displayRowVisible);
    for (QWidget* w : {static_cast<QWidget*>(regLevelLabel_), static_cast<QWidget*>(rglevelbox_),
                       static_cast<QWidget*>(takelabel_)})
        w->setVisible(l.editRowVisible);
    keysLabel_->setVisible(l.poolVisible);
    // Only the visible row is moved; a hidden row keeps its last geometry until its family is
    // shown again.
    if (l.displayRowVisible) {
        keyFilterLabel_->setGeometry(l.keyfilterlab);
        shwkeybox_->setGeometry(l.shwkeybox);
        levelFilterLabel_->setGeometry(l.levelfilterlab);
        shwlevelbox_->setGeometry(l.shwlevelbox);
        and1label_->setGeometry(l.and1label);
        andkeybox_->setGeometry(l.andkeybox);
    }
    if (l.editRowVisible) {
        takelabel_->setGeometry(l.takelabel);
        regLevelLabel_->setGeometry(l.reglevellab);
        rglevelbox_->setGeometry(l.rglevelbox);
    }
    // The keys label and the pool box are placed in every case, because the layout gives them a
    // spot in both families.
    keysLabel_->setGeometry(l.regkeylab);
    keyselectbox_->setGeometry(l.keyselectbox);
}

void FilterPanel::showPoolColour(bool showOnly) {
    QPalette pool = keyselectbox_->palette();
    // Lime marks the display family and yellow the edit family.
    pool.setColor(QPalette::Base, showOnly ? colour::lime : colour::yellow);
    // Button is set to the same colour as Base, so the closed box and its field look alike.
    pool.setColor(QPalette::Button, pool.color(QPalette::Base));
    keyselectbox_->setPalette(pool);
}

} // namespace zv
