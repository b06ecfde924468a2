/*
 * Keeps three lists (alias, preview and overview) stacked at one place under a row of three
 * labels, with only one list visible at a time. show switches which list is visible and colours
 * its label. selectedAlias_ refers to an int owned by the caller. Both the selection signal and
 * selectAlias keep it in step with the alias box's selection, and -1 means nothing is selected.
 */
#include "panels/list_area.h"
#include "platform/errors.h"
#include "widgets/panel.h"

namespace zv {

ListArea::ListArea(QWidget* parent, int& selectedAlias)
    : QWidget(parent)
    , selectedAlias_(selectedAlias) {
    setUpPanel(this, QStringLiteral("ListPanel"), {0, 91, 370, 70});
    static const char* const labelNames[3] = {"aliaslistlabel", "prevlistlabel", "frglistlabel"};
    static const char* const captions[3] = {"Aliasliste", "Vorschauliste", "Übersichtsliste"};
    static const char* const listNames[3] = {"AliasBox", "prevListBox", "frgListBox"};
    static const char* const hints[3] = {"AliasListe", "VorschauListe", "Vorschau-ÜbersichtsListe"};
    for (int i = 0; i < 3; ++i) {
        labels_[size_t(i)] =
            ClickLabel::create(QLatin1String(labelNames[i]), QString::fromUtf8(captions[i]), this,
                               {5 + i * 123, 0, 118, 16});
        auto* l = new QListWidget(this);
        l->setObjectName(QLatin1String(listNames[i]));
        l->setGeometry(0, 17, 370, 53);
        l->setToolTip(QString::fromUtf8(hints[i]));
        // One line of text each: thousands of entries lay out without measuring every one.
        l->setUniformItemSizes(true);
        // Only the preview list is visible when the area is built.
        l->setVisible(i == PreviewList);
        lists_[size_t(i)] = l;
    }
    // The index follows the selection, which a Ctrl release removes without moving the
    // current row.
    connect(aliasBox(), &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> chosen = aliasBox()->selectedItems();
        // Example: if the first selected item sits in row 3, the index becomes 3; if nothing is
        // selected, it becomes -1.
        selectedAlias_ = chosen.isEmpty() ? -1 : aliasBox()->row(chosen.first());
    });
}

void ListArea::show(int which) {
    const QColor colours[3] = {QColor(128, 128, 128), QColor(0, 128, 128), QColor(0, 128, 0)};
    // The window's face colour: the admin part's white does not count.
    const QColor face = window()->palette().color(QPalette::Button);
    // The overview list switches to extended selection when it is first shown, and nothing here
    // switches it back.
    if (which == OverviewList)
        overviewList()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (int i = 0; i < 3; ++i) {
        lists_[size_t(i)]->setVisible(i == which);
        // The chosen label gets its own colour with white text; the others take the face colour
        // with black text, so they blend in.
        labels_[size_t(i)]->setColours(i == which ? colours[i] : face,
                                       i == which ? QColor(Qt::white) : QColor(Qt::black));
    }
}

void ListArea::selectAlias(int i) {
    QListWidget* box = aliasBox();
    // Example: i = -1, or i equal to count(), clears the selection and stores -1.
    const bool valid = i >= 0 && i < box->count();
    if (valid)
        box->setCurrentRow(i);
    else
        box->clearSelection();
    // Set here as well, in case setting the row does not change the selection and so emits no
    // signal.
    selectedAlias_ = valid ? i : -1;
}

ClickLabel* ListArea::label(int which) const {
    // which is checked against the range 0 to 2 before it is used as an index.
    return labels_[size_t(checkedIndex(which, 0, 2, "list label"))];
}

void ListArea::place(const std::array<QRect, 3>& labels, const QRect& lists) {
    for (size_t i = 0; i < 3; ++i) {
        labels_[i]->setGeometry(labels[i]);
        // All three lists get the same rectangle, since only one of them shows.
        lists_[i]->setGeometry(lists);
    }
}

} // namespace zv
