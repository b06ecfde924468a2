#include "widgets/text_size.h"

#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace zv {

QSize textBoxSize(const QPlainTextEdit& box, const QStringList& lines) {
    const QFontMetrics metrics(box.font());
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // The document's margin on both sides, the frame, and a few pixels for the cursor's column.
    const int margins =
        2 * int(std::ceil(box.document()->documentMargin())) + 2 * box.frameWidth() + 4;
    return {width + margins,
            metrics.lineSpacing() * int(std::max<qsizetype>(1, lines.size())) + margins};
}

} // namespace zv
