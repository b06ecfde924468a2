#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

namespace zv {

// Thumbnails are square cells of cellSize pixels in a number of columns, placed without gaps
// row by row from (5, 5). A column count of 0 (or less) stands for the default of 5.
constexpr int kDefaultColumns = 5;
constexpr int kGridOrigin = 5;

int effectiveColumns(int columns);

// Rows needed for count thumbnails; 0 for an empty grid.
int gridRows(int count, int columns);

// Top-left corner of thumbnail index (1-based). Cells wrap to the next row once a cell's left
// edge would pass columns × cellSize, which for cells wider than the 5-pixel margin means
// exactly `columns` cells per row. Indices below 1 and cell sizes below 1 give the origin.
QPoint cellPosition(int index, int columns, int cellSize);

struct ScrollBoxGeometry {
    int top = 0;
    int height = 0;
    int width = 0;
    int vRange = 0; // vertical scroll range
    int hRange = 0; // horizontal scroll range
};

// Geometry of the scroll box that holds the thumbnails below the function bar.
ScrollBoxGeometry scrollBoxGeometry(int count, int columns, int cellSize, int functionBarHeight);

// The columns whose cells fill a scroll box of this width (the inverse of the width above),
// within the column range.
int columnsForWidth(int scrollBoxWidth, int cellSize);

// Largest scroll box: H and V are tenths of the usable screen width and of the screen height.
QSize scrollBoxMaximum(int screenWidthLimit, int screenHeight, int h, int v);

// Value fields of the function bar step within fixed ranges.
struct StepRange {
    int minimum;
    int maximum;
    int step;
};
constexpr StepRange kHRange{1, 10, 1};          // H, tenths of the screen width
constexpr StepRange kVRange{1, 10, 1};          // V, tenths of the screen height
constexpr StepRange kColumnsRange{2, 100, 1};   // Col
constexpr StepRange kCellSizeRange{20, 200, 5}; // S, pixels

struct StepResult {
    bool inRange = false; // false: the step was refused and value is the current one
    int value = 0;
};
StepResult stepValue(int current, int step, int minimum, int maximum, bool up);
StepResult stepValue(int current, const StepRange& range, bool up);

QString hCaption(int h);           // "H=50%"
QString vCaption(int v);           // "V=50%"
QString cCaption(int columns);     // "Col=5"
QString sizeCaption(int cellSize); // "70"

// A thumbnail's image number carries its index in the preview and its slot (1..15).
constexpr int kImageNumberBase = 50;
int imageNumber(int index, int slot);
int slotOfImageNumber(int n);
int indexOfImageNumber(int n);

} // namespace zv
