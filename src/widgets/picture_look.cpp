/*
 * Stateless helpers that set properties on the widget passed in: a text box's needed size, its
 * colours, and a picture scroll box's full-screen or windowed look.
 */
#include "widgets/picture_look.h"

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
    // An empty list still gets one line of height; three lines at spacing 16 with margins 14 give
    // 62.
    return {width + margins,
            metrics.lineSpacing() * int(std::max<qsizetype>(1, lines.size())) + margins};
}

void makeReadable(QPlainTextEdit& box, const QColor& ground) {
    QPalette readable = box.palette();
    // All three groups get the same colours, so the box looks alike whether focused, unfocused or
    // disabled.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (QPalette::ColorRole ink : {QPalette::Text, QPalette::WindowText})
            readable.setColor(g, ink, Qt::black);
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
            readable.setColor(g, role, ground);
    }
    box.setPalette(readable);
}

void setFullScreenLook(QScrollArea& box, bool fullScreen, QSize limit) {
    box.setMaximumSize(fullScreen ? QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX) : limit);
    box.setFrameShape(fullScreen ? QFrame::NoFrame : QFrame::StyledPanel);
    box.setAlignment(fullScreen ? Qt::AlignCenter : Qt::AlignHCenter | Qt::AlignTop);
    const Qt::ScrollBarPolicy bars = fullScreen ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
    box.setVerticalScrollBarPolicy(bars);
    box.setHorizontalScrollBarPolicy(bars);
}

} // namespace zv
