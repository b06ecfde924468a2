#pragma once

#include <QListView>
#include <QStyledItemDelegate>

namespace zv {

// Draws a list's lines elided in the middle when they are wider than the list, so that the
// start of a path and its end (the file name, the keys behind it) both stay in sight; an
// elided line shows in full as its tool tip. Lines are laid out as wide as the list.
class MiddleElideDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit MiddleElideDelegate(QListView* list);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QListView* list_;
};

// Gives a list middle elision: the delegate above, no horizontal scroll bar, and a new layout
// whenever the list is resized. The delegate belongs to the list.
void elideInTheMiddle(QListView* list);

// True when `text` does not fit into `width` pixels of `metrics` and is drawn elided.
bool elidedAt(const QFontMetrics& metrics, const QString& text, int width);

// `text` shortened to `width` pixels. A line with a path ("path=d:\a\b\c.jpg,keys=…" or
// "d:\a\b\") loses the middle of its directories: its start up to the first backslash, its
// last name and all behind it stay; where that is too wide, the start goes too, and then the
// end. Other lines lose their middle.
QString elideLine(const QFontMetrics& metrics, const QString& text, int width);

} // namespace zv
