/*
 * CountPanel creates its three labels and the arrow panel at fixed geometry in the constructor.
 * The seven arrow labels take their names, captions and hints from three parallel tables by index.
 * showSlideState and markArrow later change only text and colours, and place moves the four parts
 * without touching the arrows inside the arrow panel.
 */
#include "app/ui/count_panel.h"
#include "platform/errors.h"
#include "widgets/colours.h"
#include "widgets/panel.h"

#include <algorithm>

namespace zv {

CountPanel::CountPanel(QWidget* parent)
    : QWidget(parent) {
    setUpPanel(this, QStringLiteral("CountPanel"), {0, 179, 370, 22});
    countLabel_ =
        ClickLabel::create(QStringLiteral("countlabel"), QString(), this, {4, 3, 110, 16});
    intervalLabel_ = ClickLabel::create(QStringLiteral("zyklabel"), QStringLiteral("0.1 s"), this,
                                        {116, 3, 40, 16}, QStringLiteral("Slideshow Intervall"));
    scaleLabel_ = ClickLabel::create(QStringLiteral("scalelab"), QStringLiteral("1:2"), this,
                                     {158, 3, 30, 16}, QStringLiteral("Skalierung"));
    arrowPanel_ = new QWidget(this);
    setUpPanel(arrowPanel_, QStringLiteral("ArrowPanel"), {190, 1, 175, 20});
    static const char* const names[kArrows] = {"beglabel",  "downlabel", "lastlabel", "pauselabel",
                                               "nextlabel", "uplabel",   "endlabel"};
    static const char* const captions[kArrows] = {"I<", "<<", "<", "o", ">", ">>", ">I"};
    static const char* const hints[kArrows] = {
        "An den Anfang gehen", "zyklisch rückwärts", "eins rückwärts",   "Stehenbleiben",
        "eins vorwärts",       "zyklisch vorwärts",  "An das Ende gehen"};
    for (int i = 0; i < kArrows; ++i) {
        // Arrow i sits at x = i*25 and is 23 wide, leaving a 2 px gap; arrow 6 spans 150 to 173,
        // inside the panel's 175 width.
        ClickLabel* a =
            ClickLabel::create(QLatin1String(names[i]), QLatin1String(captions[i]), arrowPanel_,
                               {i * 25, 1, 23, 18}, QString::fromUtf8(hints[i]));
        a->setAlignment(Qt::AlignCenter);
        a->setColours(colour::aqua, Qt::black);
        arrows_[size_t(i)] = a;
    }
}

ClickLabel* CountPanel::arrow(int i) const {
    return arrows_[size_t(checkedIndex(i, 0, kArrows - 1, "arrow"))];
}

void CountPanel::showSlideState(int intervalMs, int scaleIndex) {
    // Tenths are truncated, not rounded: 2500 ms shows "2.5 s" and 3099 ms shows "3.0 s".
    intervalLabel_->setText(
        QStringLiteral("%1.%2 s").arg(intervalMs / 1000).arg(intervalMs % 1000 / 100));
    static const char* const scales[5] = {"ww", "1:1", "1:2", "1:4", "1:8"};
    // An index outside 0..4 is clamped, so 7 shows "1:8" and -1 shows "ww".
    scaleLabel_->setText(QLatin1String(scales[std::clamp(scaleIndex, 0, 4)]));
}

void CountPanel::markArrow(int index) {
    for (int i = 0; i < kArrows; ++i)
        arrows_[size_t(i)]->setColours(arrows_[size_t(i)]->background(),
                                       i == index ? Qt::white : Qt::black);
}

void CountPanel::place(const QRect& count, const QRect& interval, const QRect& scale,
                       const QRect& arrows) {
    countLabel_->setGeometry(count);
    intervalLabel_->setGeometry(interval);
    scaleLabel_->setGeometry(scale);
    arrowPanel_->setGeometry(arrows);
}

} // namespace zv
