#pragma once

#include "catalogue/picture_list.h"

#include <QImage>
#include <QWidget>

namespace zv {

// The painted thumbnail area of a preview window. One widget paints every cell straight from
// the picture list's records: a child widget per thumbnail would freeze the program at
// 10,000 pictures. The owner sets the widget's size (it sits inside a QScrollArea) and lays
// out the records' cellPos; after moving cells it calls update().
class ThumbGrid : public QWidget {
    Q_OBJECT
public:
    // Rows and columns of grid cells, inclusive; empty when last < first.
    struct CellSpan {
        int firstRow = 0;
        int lastRow = -1;
        int firstCol = 0;
        int lastCol = -1;
        bool isEmpty() const { return lastRow < firstRow || lastCol < firstCol; }
    };

    explicit ThumbGrid(PictureList& pictures, QWidget* parent = nullptr);

    // Layout the window uses for the records: cells of cellSize pixels, `columns` per row (0
    // or less: the default), records 1..count (clamped to 0..kMaxThumbnails) in the grid.
    void setGeometryParams(int cellSize, int columns, int count);
    int cellSize() const { return cellSize_; }
    int columns() const { return columns_; }
    int count() const { return count_; }

    // The record under pos: 1..count, or 0 when pos is on no created and visible cell.
    int thumbAt(const QPoint& pos) const;
    // The rectangle of thumbnail k (1-based) in the widget; empty when it is not shown.
    // (Scenarios click on a thumbnail through this.)
    Q_INVOKABLE QRect itemRect(int k) const;
    // The grid cells a rectangle of the widget touches, found arithmetically from the
    // standard layout; the records' real cellPos are checked afterwards.
    CellSpan candidatesIn(const QRect& area) const;
    // Records examined by the last paint (it should never be all of them).
    int lastPaintChecks() const { return lastPaintChecks_; }

    // Repaints cell k after its record changed; a k outside 1..count repaints everything.
    void updateThumb(int k);

Q_SIGNALS:
    // A mouse button was released over thumbnail k (1-based) with these modifier keys held.
    void thumbReleased(int k, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                       QPoint globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The record k when it exists and is shown; never allocates records.
    const ThumbRecord* shownRecord(int k) const;
    QRect cellRect(const ThumbRecord& record) const;
    void paintCell(QPainter& painter, const ThumbRecord& record, const QRect& cell);
    const QImage& placeholder();

    PictureList& pictures_;
    int cellSize_ = 0;
    int columns_ = 0;
    int count_ = 0;
    int lastPaintChecks_ = 0;
    QImage placeholder_; // for the current cell size, made on first need
};

} // namespace zv
