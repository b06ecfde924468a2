/*
 * Integer arithmetic for the thumbnail grid and its function bar. It covers row counts, cell
 * positions, the scroll box around the grid and the column count that fits a width. It also covers
 * range-checked stepping of the bar's fields, their captions, and packing a thumbnail's index and
 * slot into one image number.
 */
#include "preview/grid_math.h"

#include <algorithm>

namespace zv {

int effectiveColumns(int columns) {
    // 0 is the stored "default" value; a negative count would give negative rows.
    return columns > 0 ? columns : kDefaultColumns;
}

int gridRows(int count, int columns) {
    if (count <= 0)
        return 0;
    const int c = effectiveColumns(columns);
    // Rows are rounded up: 11 thumbnails in 5 columns give 2 + 1 = 3 rows.
    return count / c + (count % c != 0 ? 1 : 0);
}

QPoint cellPosition(int index, int columns, int cellSize) {
    if (index <= 1 || cellSize <= 0)
        return {kGridOrigin, kGridOrigin};
    const int c = effectiveColumns(columns);
    // A row ends at the first step k with origin + k × S > C × S. For S > 5 that is k = C;
    // smaller cells fit one cell fewer. Every row restarts at the origin, so rows repeat.
    const int rowLimit = c * cellSize - kGridOrigin;
    // C = 5 and S = 70 give rowLimit 345 and 5 per row, so index 7 (i = 6) lands at (75, 75). With
    // S = 4, rowLimit is 15 and 4 cells fit per row.
    const int perRow = rowLimit < 0 ? 1 : rowLimit / cellSize + 1;
    const int i = index - 1;
    return {kGridOrigin + (i % perRow) * cellSize, kGridOrigin + (i / perRow) * cellSize};
}

ScrollBoxGeometry scrollBoxGeometry(int count, int columns, int cellSize, int functionBarHeight) {
    const int rows = gridRows(count, columns);
    const int width = effectiveColumns(columns) * cellSize;
    ScrollBoxGeometry g;
    g.top = functionBarHeight + 5;
    // For 11 thumbnails, 5 columns and S = 70: 3 rows give height 250, width 370, vRange 230 and
    // hRange 350.
    g.height = rows * cellSize + 40;
    g.width = width + 20;
    g.vRange = rows * cellSize + 20;
    g.hRange = width;
    return g;
}

int columnsForWidth(int scrollBoxWidth, int cellSize) {
    // This inverts width + 20: a 370-pixel box with S = 70 fits 5 columns. A cell size of 0 yields
    // the minimum of 2.
    const int fitting = cellSize > 0 ? (scrollBoxWidth - 20) / cellSize : 0;
    return std::clamp(fitting, kColumnsRange.minimum, kColumnsRange.maximum);
}

QSize scrollBoxMaximum(int screenWidthLimit, int screenHeight, int h, int v) {
    return {screenWidthLimit * h / 10, screenHeight * v / 10};
}

StepResult stepValue(int current, int step, int minimum, int maximum, bool up) {
    const int next = up ? current + step : current - step;
    // A step leaving the range is refused, not clamped: S = 200 stepping up stays 200.
    if (next < minimum || next > maximum)
        return {false, current};
    return {true, next};
}

StepResult stepValue(int current, const StepRange& range, bool up) {
    return stepValue(current, range.step, range.minimum, range.maximum, up);
}

QString hCaption(int h) {
    return QStringLiteral("H=") + QString::number(h * 10) + QLatin1Char('%');
}

QString vCaption(int v) {
    return QStringLiteral("V=") + QString::number(v * 10) + QLatin1Char('%');
}

QString cCaption(int columns) {
    return QStringLiteral("Col=") + QString::number(columns);
}

QString sizeCaption(int cellSize) {
    return QString::number(cellSize);
}

int imageNumber(int index, int slot) {
    // Index 3 in slot 7 gives 157, and back gives 157 % 50 = 7 and 157 / 50 = 3. This round trip
    // holds only while the slot is below 50.
    return index * kImageNumberBase + slot;
}

int slotOfImageNumber(int n) {
    return n % kImageNumberBase;
}

int indexOfImageNumber(int n) {
    return n / kImageNumberBase;
}

} // namespace zv
