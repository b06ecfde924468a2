#include "widgets/middle_elide.h"

#include <QApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

namespace zv {

namespace {

// The text's room in an item as the style draws it: its text rectangle less the margin the
// style keeps on both sides. Text elided for more room would be elided again by the style.
int textRoom(const QStyleOptionViewItem& option, const QWidget* widget) {
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    return style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget).width() - 2 * margin;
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
    if (option->rect.isValid())
        option->text =
            elideLine(option->fontMetrics, option->text, textRoom(*option, option->widget));
}

bool MiddleElideDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                    const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event && event->type() == QEvent::ToolTip && index.isValid()) {
        const QString text = index.data(Qt::DisplayRole).toString();
        // The item as it is drawn, so that the room is the one its text had.
        QStyleOptionViewItem drawn = option;
        initStyleOption(&drawn, index);
        if (elidedAt(drawn.fontMetrics, text, textRoom(drawn, view))) {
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

QString elideLine(const QFontMetrics& metrics, const QString& text, int width) {
    if (!elidedAt(metrics, text, width))
        return text;
    // The path runs to the first comma (the registration line's next field) or to the end.
    const qsizetype pathEnd = text.indexOf(QLatin1Char(','));
    QString path = pathEnd < 0 ? text : text.left(pathEnd);
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    const qsizetype headEnd = path.indexOf(QLatin1Char('\\'));
    const qsizetype tailStart = path.lastIndexOf(QLatin1Char('\\'));
    const QString ellipsis(QChar(0x2026));
    if (headEnd >= 0 && tailStart > headEnd) {
        const QString head = text.left(headEnd + 1);
        const QString tail = text.mid(tailStart);
        const QString middle = text.mid(headEnd + 1, tailStart - headEnd - 1);
        // As much of the directories' start as fits.
        for (qsizetype keep = middle.size(); keep >= 0; --keep) {
            const QString candidate = head + middle.left(keep) + ellipsis + tail;
            if (!elidedAt(metrics, candidate, width))
                return candidate;
        }
        // Narrower still: the name and what follows it, as much of that as there is room for.
        return metrics.elidedText(ellipsis + tail, Qt::ElideRight, width);
    }
    return metrics.elidedText(text, Qt::ElideMiddle, width);
}

} // namespace zv
