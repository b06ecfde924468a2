/*
 * Lays out the date panel at fixed pixel positions: a caption, three date rows of a ">" label with
 * year, month and day combo boxes, three up-downs, and the Mini, Data and stop labels. Rows are
 * stored by date mode, not by screen order, so row 0 (registration) is the bottom line and row 2
 * (start) the top. showModeColours paints the rows' base colours and rangeInUse reads them back,
 * so both must keep silver as the greyed colour.
 */
#include "panels/date_panel.h"
#include "platform/errors.h"
#include "widgets/colours.h"
#include "widgets/panel.h"

#include <QSignalBlocker>

namespace zv {

namespace {

QSpinBox* upDown(const QString& name, QWidget* parent, QRect geometry, int lo, int hi, int pos) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setGeometry(geometry);
    s->setRange(lo, hi);
    s->setValue(pos);
    // Without wrapping, stepping past lo or hi stops at the bound.
    s->setWrapping(false);
    return s;
}

void paintBase(QComboBox* box, const QColor& c) {
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, c);
    box->setPalette(pal);
}

void paintFont(ClickLabel* label, const QColor& c) {
    label->setColours(label->background(), c);
}

} // namespace

DatePanel::DatePanel(QWidget* parent)
    : QWidget(parent) {
    setUpPanel(this, QStringLiteral("DatePanel"), {0, 0, 370, 77});
    filterLabel_ = ClickLabel::create(QStringLiteral("datefilterlab"),
                                      QStringLiteral("DatumFilter"), this, {2, 22, 75, 16});
    // The longer caption has to end before the row's ">" at 78, whatever the desktop's font.
    for (QFont f = filterLabel_->font();
         filterLabel_->fontMetrics().horizontalAdvance(filterLabel_->text()) > 74 &&
         f.pointSizeF() > 6;) {
        // Shrinks the caption in half-point steps until it measures at most 74 pixels or the size
        // is no longer above 6 points. A font set in pixels has no point size (-1), so the loop
        // does not run for it.
        f.setPointSizeF(f.pointSizeF() - 0.5);
        filterLabel_->setFont(f);
    }
    // From the top: start, end, registration; indexed by the date mode's row numbers.
    struct RowDesign {
        // mode is the index into rows_ and rowLabels_; r in the loop below is only the screen
        // line.
        int mode;
        const char* label;
        const char* boxes[3];
        const char* hints[3];
    };
    static const RowDesign design[3] = {
        {2,
         "showlwdatelab",
         {"showyearlwbox", "showmonthlwbox", "showdaylwbox"},
         {"Anfangsdatum-Jahr", "Anfangsdatum-Monat", "Anfangsdatum-Tag"}},
        {1,
         "showhidatelab",
         {"showyearhibox", "showmonthhibox", "showdayhibox"},
         {"Enddatum-Jahr", "Enddatum-Monat", "Enddatum-Tag"}},
        {0,
         "showregdatelab",
         {"regyearbox", "regmonthbox", "regdaybox"},
         {"Registrierungsdatum-Jahr", "Registrierungsdatum-Monat", "Registrierungsdatum-Tag"}}};
    for (int r = 0; r < 3; ++r) {
        const RowDesign& d = design[r];
        // y is 22, 40 and 58 for r = 0, 1 and 2: start on the first line, end on the second,
        // registration on the third.
        const int y = 22 + r * 18;
        rowLabels_[size_t(d.mode)] =
            ClickLabel::create(QLatin1String(d.label), QStringLiteral(">"), this, {78, y, 10, 16},
                               QStringLiteral("LBClick: akt. Datum; RBClick: letztes Datum"));
        const int widths[3] = {56, 50, 42};
        // Boxes start at x = 90 with 2-pixel gaps: year 90 to 145, month 148 to 197, day 200 to
        // 241, ending left of the Y M D label at 244.
        int x = 90;
        for (int c = 0; c < 3; ++c) {
            auto* box = new QComboBox(this);
            box->setObjectName(QLatin1String(d.boxes[c]));
            box->setGeometry(x, y, widths[c], 17);
            box->setEditable(true);
            box->setToolTip(QString::fromUtf8(d.hints[c]));
            rows_[size_t(d.mode)][size_t(c)] = box;
            x += widths[c] + 2;
        }
    }
    ClickLabel::create(QStringLiteral("YMDLabel"), QStringLiteral("   Y M D   "), this,
                       {244, 22, 46, 16});
    upDowns_[0] = upDown(QStringLiteral("UpDownYear"), this, {244, 40, 15, 34}, 1900, 2050, 2000);
    upDowns_[1] = upDown(QStringLiteral("UpDownMonth"), this, {259, 40, 15, 34}, 0, 11, 5);
    upDowns_[2] = upDown(QStringLiteral("UpDownDay"), this, {274, 40, 15, 34}, 1, 31, 31);
    miniLab_ = ClickLabel::create(QStringLiteral("MiniLab"), QStringLiteral("Mini"), this,
                                  {292, 40, 36, 16}, QStringLiteral("Miniaturen-Fenster anzeigen"));
    dataLab_ = ClickLabel::create(QStringLiteral("DataLab"), QStringLiteral("Data"), this,
                                  {330, 40, 36, 16}, QStringLiteral("RegData-Fenster anzeigen"));
    stopLab_ = ClickLabel::create(QStringLiteral("stoplab"), QStringLiteral("stop"), this,
                                  {292, 58, 74, 16}, QString::fromUtf8("Abläufe stoppen"));
}

std::array<QComboBox*, 3> DatePanel::row(int r) const {
    return rows_[size_t(checkedIndex(r, 0, 2, "date row"))];
}

QString DatePanel::rowText(int r) const {
    const auto boxes = row(r);
    // Joined with no separator, so boxes holding 2024, 05 and 31 give 20240531.
    return boxes[0]->currentText() + boxes[1]->currentText() + boxes[2]->currentText();
}

ClickLabel* DatePanel::rowLabel(int r) const {
    return rowLabels_[size_t(checkedIndex(r, 0, 2, "date row"))];
}

bool DatePanel::rangeInUse() const {
    // Only the year box of rows 1 and 2 is tested, since showModeColours paints all boxes of both
    // rows alike. The range counts only when neither row is silver.
    return rows_[1][0]->palette().color(QPalette::Base) != colour::silver &&
           rows_[2][0]->palette().color(QPalette::Base) != colour::silver;
}

void DatePanel::clearRegistrationDate() {
    for (QComboBox* box : rows_[0])
        box->setEditText(QString());
    const QSignalBlocker block(upDownDay());
    // 0 is below the range 1 to 31, so the spin box clamps it to 1, its lowest position; the
    // blocker keeps valueChanged from reaching the day up-down's handlers.
    upDownDay()->setValue(0);
}

void DatePanel::clearRows() {
    for (const auto& r : rows_)
        for (QComboBox* box : r)
            box->clear();
}

void DatePanel::showModeColours(bool frgMode, bool showOnly) {
    // Filtering needs both flags; the range rows are aqua then and silver otherwise, while the
    // registration row is silver only when showOnly is set.
    const bool filtering = frgMode && showOnly;
    for (int r : {1, 2})
        for (QComboBox* box : rows_[size_t(r)])
            paintBase(box, filtering ? colour::aqua : colour::silver);
    for (QComboBox* box : rows_[0])
        paintBase(box, showOnly ? colour::silver : colour::yellow);
    filterLabel_->setText(filtering ? QStringLiteral("DatumFilter") : QStringLiteral("Datum"));
    // Showing pictures filters nothing: the date filter's label is greyed.
    if (!frgMode && showOnly)
        paintFont(filterLabel_, colour::grey);
    // Each ">" label follows its row's boxes: teal where they are coloured, silver where they are
    // greyed.
    paintFont(rowLabels_[1], filtering ? colour::teal : colour::silver);
    paintFont(rowLabels_[2], filtering ? colour::teal : colour::silver);
    paintFont(rowLabels_[0], showOnly ? colour::silver : colour::teal);
}

void DatePanel::placeIndicators(const QRect& mini, const QRect& data, const QRect& stop) {
    miniLab_->setGeometry(mini);
    dataLab_->setGeometry(data);
    stopLab_->setGeometry(stop);
}

} // namespace zv
