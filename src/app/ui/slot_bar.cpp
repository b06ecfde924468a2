/*
 * Builds and places the row of numbered slot labels on a grey panel. The constructor makes a
 * template label, and createLabels copies its alignment, vertical position and height into labels
 * 1 to kLabels, then hides the template. place then sets the row's geometry, gives each label the
 * rectangle at its position and shows only the first usable labels. labels_ counts from 1, so
 * entry 0 stays null.
 */
#include "app/ui/slot_bar.h"
#include "platform/errors.h"
#include "widgets/colours.h"
#include "widgets/panel.h"

namespace zv {

SlotBar::SlotBar(QWidget* parent)
    : QWidget(parent) {
    setUpPanel(this, QStringLiteral("PrevPanel"), {0, 0, 370, 20});
    setPalette(QPalette(colour::grey));
    template_ =
        ClickLabel::create(QStringLiteral("prevlab"), QStringLiteral("0"), this, {4, 2, 20, 16});
    template_->setAlignment(Qt::AlignCenter);
}

void SlotBar::createLabels(int usable) {
    template_->hide();
    const QColor face = palette().color(QPalette::Window);
    for (int i = 1; i <= kLabels; ++i) {
        auto* l = new ClickLabel(QStringLiteral("prevlab%1").arg(i), QString::number(i), this);
        l->setProperty("tag", i);
        l->setAlignment(template_->alignment());
        l->setGeometry(0, template_->y(), 20, template_->height());
        l->setColours(face, face);
        l->setVisible(i <= usable);
        labels_[size_t(i)] = l;
    }
}

ClickLabel* SlotBar::label(int i) const {
    return labels_[size_t(checkedIndex(i, 1, kLabels, "slot label"))];
}

void SlotBar::place(const QRect& row, const QList<QRect>& places, int usable) {
    setGeometry(row);
    for (int i = 1; i <= kLabels; ++i) {
        ClickLabel* l = labels_[size_t(i)];
        // Entries stay null until createLabels has run, so place only moves the row before that.
        if (!l)
            continue;
        l->setVisible(i <= usable);
        // A label with no rectangle of its own keeps the geometry it had.
        if (i <= places.size())
            l->setGeometry(places[i - 1]);
    }
}

} // namespace zv
