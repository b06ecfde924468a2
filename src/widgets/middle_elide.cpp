#include "widgets/middle_elide.h"

#include <QApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

namespace zv {

namespace {

// The text's room in an item: its rectangle less the style's margins on both sides.
int textRoom(const QStyleOptionViewItem& option, const QWidget* widget) {
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return option.rect.width() - 2 * margin;
}

} // namespace

MiddleElideDelegate::MiddleElideDelegate(QListView* list)
    : QStyledItemDelegate(list)
    , list_(list) {}

QSize MiddleElideDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    // Every line exactly as wide as the list: with uniform item sizes the first line's width
    // would otherwise be taken for all.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(std::max(1, list_->viewport()->width()));
    return size;
}

void MiddleElideDelegate::initStyleOption(QStyleOptionViewItem* option,
                                          const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    option->textElideMode = Qt::ElideMiddle;
}

bool MiddleElideDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                    const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event && event->type() == QEvent::ToolTip && index.isValid()) {
        const QString text = index.data(Qt::DisplayRole).toString();
        if (elidedAt(option.fontMetrics, text, textRoom(option, view))) {
            QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void elideInTheMiddle(QListView* list) {
    list->setItemDelegate(new MiddleElideDelegate(list));
    list->setTextElideMode(Qt::ElideMiddle);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setResizeMode(QListView::Adjust);
}

bool elidedAt(const QFontMetrics& metrics, const QString& text, int width) {
    return metrics.horizontalAdvance(text) > width;
}

} // namespace zv
