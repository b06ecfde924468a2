#include "windows/thumb_grid.h"

#include "imaging/thumbnail.h"
#include "preview/grid_math.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace zv {

namespace {

// Division rounding towards minus infinity: points left of or above the origin must land in
// column/row -1, not 0.
int floorDiv(int a, int b) {
    const int q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

} // namespace

ThumbGrid::ThumbGrid(PictureList& pictures, QWidget* parent)
    : QWidget(parent)
    , pictures_(pictures) {}

void ThumbGrid::setGeometryParams(int cellSize, int columns, int count) {
    const int size = std::max(0, cellSize);
    if (size != cellSize_)
        placeholder_ = QImage();
    cellSize_ = size;
    columns_ = effectiveColumns(columns);
    count_ = std::clamp(count, 0, kMaxThumbnails);
    update();
}

const ThumbRecord* ThumbGrid::shownRecord(int k) const {
    // thumb() allocates up to k; looking at the grid must not grow the list.
    if (k < 1 || k > count_ || k > pictures_.allocatedThumbs())
        return nullptr;
    const ThumbRecord& record = pictures_.thumb(k);
    return record.created && record.visible ? &record : nullptr;
}

QRect ThumbGrid::cellRect(const ThumbRecord& record) const {
    return {record.cellPos, QSize(cellSize_, cellSize_)};
}

ThumbGrid::CellSpan ThumbGrid::candidatesIn(const QRect& area) const {
    if (cellSize_ < 1 || count_ < 1 || area.isEmpty())
        return {};
    const int rows = gridRows(count_, columns_);
    CellSpan span;
    span.firstCol = std::max(0, floorDiv(area.left() - kGridOrigin, cellSize_));
    span.lastCol = std::min(columns_ - 1, floorDiv(area.right() - kGridOrigin, cellSize_));
    span.firstRow = std::max(0, floorDiv(area.top() - kGridOrigin, cellSize_));
    span.lastRow = std::min(rows - 1, floorDiv(area.bottom() - kGridOrigin, cellSize_));
    return span.isEmpty() ? CellSpan{} : span;
}

QRect ThumbGrid::itemRect(int k) const {
    if (k < 1 || k > count_ || k > pictures_.allocatedThumbs())
        return QRect();
    const ThumbRecord& r = pictures_.thumb(k);
    if (!r.created || !r.visible)
        return QRect();
    return QRect(r.cellPos, QSize(cellSize_, cellSize_));
}

int ThumbGrid::thumbAt(const QPoint& pos) const {
    if (cellSize_ < 1)
        return 0;
    const int col = floorDiv(pos.x() - kGridOrigin, cellSize_);
    const int row = floorDiv(pos.y() - kGridOrigin, cellSize_);
    if (col < 0 || col >= columns_ || row < 0)
        return 0;
    const int k = row * columns_ + col + 1;
    const ThumbRecord* record = shownRecord(k);
    // The arithmetic only names a candidate; the record's own cell decides.
    return record && cellRect(*record).contains(pos) ? k : 0;
}

void ThumbGrid::updateThumb(int k) {
    if (k >= 1 && k <= count_ && k <= pictures_.allocatedThumbs()) {
        // Not only shown records: one that was just hidden must have its cell cleared.
        update(cellRect(pictures_.thumb(k)));
    } else {
        update();
    }
}

const QImage& ThumbGrid::placeholder() {
    if (placeholder_.isNull())
        placeholder_ = imaging::missingPicturePlaceholder(cellSize_ / 2);
    return placeholder_;
}

void ThumbGrid::paintCell(QPainter& painter, const ThumbRecord& record, const QRect& cell) {
    painter.fillRect(cell, record.frameColour);
    if (!record.deleted) {
        painter.save();
        painter.setClipRect(cell); // pictures may overhang their cell
        if (record.image.isNull()) {
            const QImage& missing = placeholder();
            const QPoint offset((cellSize_ - missing.width()) / 2,
                                (cellSize_ - missing.height()) / 2);
            painter.drawImage(cell.topLeft() + offset, missing);
        } else {
            const QRect target = record.imageRect.isEmpty()
                                     ? QRect(record.imageRect.topLeft(), record.image.size())
                                     : record.imageRect;
            painter.drawImage(target.translated(cell.topLeft()), record.image);
        }
        painter.restore();
    }
    // The border goes on last so that an overhanging picture cannot cover it: every cell
    // keeps its frame, like a panel whose picture sits inside the border.
    painter.setPen(record.frameColour.darker(150));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
}

void ThumbGrid::paintEvent(QPaintEvent* event) {
    lastPaintChecks_ = 0;
    const CellSpan span = candidatesIn(event->rect());
    if (span.isEmpty())
        return;
    QPainter painter(this);
    for (int row = span.firstRow; row <= span.lastRow; ++row) {
        for (int col = span.firstCol; col <= span.lastCol; ++col) {
            const int k = row * columns_ + col + 1;
            if (k > count_)
                break;
            ++lastPaintChecks_;
            const ThumbRecord* record = shownRecord(k);
            if (!record)
                continue;
            const QRect cell = cellRect(*record);
            if (event->region().intersects(cell))
                paintCell(painter, *record, cell);
        }
    }
}

bool ThumbGrid::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const int k = thumbAt(help->pos());
    if (k == 0) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    const ThumbRecord& record = pictures_.thumb(k);
    // Passing the cell hides the tip as soon as the mouse leaves it.
    QToolTip::showText(help->globalPos(), record.regString, this, cellRect(record));
    return true;
}

void ThumbGrid::mouseReleaseEvent(QMouseEvent* event) {
    const int k = thumbAt(event->position().toPoint());
    if (k == 0) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    // Last statement: a receiver may rebuild the grid or delete this widget.
    Q_EMIT thumbReleased(k, event->button(), event->modifiers(), event->globalPosition().toPoint());
}

} // namespace zv
