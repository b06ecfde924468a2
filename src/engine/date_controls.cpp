/*
 * Drives the date panel's three rows of year, month and day boxes (row 0 the registration date,
 * row 1 the filter's end, row 2 its start) together with its spin boxes. Every change to a row
 * fills the boxes through setBox with signals blocked. storeRow then copies the row's text into
 * the current slot's PreviewContext, which is what restoreDateArea later puts back. The date
 * state's mode picks the row the spin boxes edit, and datecolors repaints labels and rows to show
 * it. trackDateRange widens the start and end rows around each picture's date while the slot's
 * frgMode is on.
 */
#include "engine/date_controls.h"
#include "widgets/colours.h"

#include "catalogue/regstring.h"
#include "panels/date_panel.h"
#include "records/regstring_controls.h"
#include "workspace/workspace.h"

#include <QSignalBlocker>

namespace zv {

namespace {

// The boxes of a row (0 registration, 1 end, 2 start): year, month, day.
std::array<QComboBox*, 3> rowBoxes(Workspace& p, int row) {
    return p.datePanel().row(row);
}

QString rowText(Workspace& p, int row) {
    return p.datePanel().rowText(row);
}

// Remembers what a row shows: the registration date, or the slot's filter bounds.
void storeRow(Workspace& p, int row) {
    AppState& st = p.state;
    PreviewContext& ctx = p.pics(st.curPrev).settings();
    const QString text = rowText(p, row);
    // Row 0 is also remembered in the date state, which is where a right click on a row label gets
    // the last registration date from.
    if (row == 0) {
        p.datePanel().dateState().rememberRegDate(text);
        ctx.regDate = text;
    } else if (row == 1) {
        ctx.hiDate = text;
    } else {
        ctx.loDate = text;
    }
}

void setBox(QComboBox* box, const QString& text) {
    // Signals are blocked while the box is refilled, so the change emits nothing. Afterwards the
    // box holds exactly one item, the given text.
    const QSignalBlocker block(box);
    box->clear();
    box->addItem(text);
    box->setCurrentIndex(0);
    box->setEditText(text);
}

void moveUpDowns(Workspace& p, int row) {
    const DatePanel& f = p.datePanel();
    const auto boxes = rowBoxes(p, row);
    // Year and day pass through messages.strToIntChecked, which reports non-numeric text and
    // returns -1.
    auto toInt = [&p](const QString& t) { return p.messages.strToIntChecked(t); };
    // The blockers keep the spin boxes from emitting change signals while they are set to match
    // the row.
    const QSignalBlocker y(f.upDownYear()), m(f.upDownMonth()), d(f.upDownDay());
    f.upDownYear()->setValue(yearPosition(boxes[0]->currentText(), toInt));
    f.upDownMonth()->setValue(monthPosition(boxes[1]->currentText()));
    f.upDownDay()->setValue(dayPosition(boxes[2]->currentText(), toInt));
}

void paintRow(Workspace& p, int row, const QColor& background, const QColor& font) {
    for (QComboBox* box : rowBoxes(p, row)) {
        QPalette pal = box->palette();
        // An invalid colour leaves the Base colour as it is, so only the text colour changes.
        if (background.isValid())
            pal.setColor(QPalette::Base, background);
        pal.setColor(QPalette::Text, font);
        box->setPalette(pal);
    }
}

} // namespace

// Builds a text such as "2003sep05": the month name indexed by month-1, and the day padded to two
// digits.
QString todayText(Workspace& p) {
    const QDate d = p.desktop.today();
    return QString::number(d.year()) + monthNames().value(d.month() - 1) +
           QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
}

void upDownClick(Workspace& p, DatePart part, int position) {
    static const char* const procs[3] = {"UpDownYearClick", "UpDownMonthClick", "UpDownDayClick"};
    // Indexed as words[mode][part], so an out-of-range message names the active row and part.
    static const char* const words[3][3] = {
        {"Jahreswert (", "Monatswert (", "Tageswert ("},
        {"Jahres-Endwert (", "Monats-Endwert (", "Tages-Endwert ("},
        {"Jahres-Anfangswert (", "Monats-Anfangswert (", "Tages-Anfangswert ("}};
    const int i = int(part);
    DateState& dates = p.datePanel().dateState();
    const int mode = dates.mode();
    // Without a valid mode there is no row to write to: the position is refused and reported with
    // the registration row's wording.
    if (!dates.modeValid()) {
        p.messages.reportError(QLatin1String(procs[i]),
                               QString::fromUtf8(words[0][i]) + QStringLiteral("0) falsch"));
        dates.refusePosition(i);
        return;
    }
    // Day positions are accepted from 1 to 31 whatever the month. Month positions are indices
    // 0..11 into monthNames. Years run 1901..2049 on the registration row and 1900..2050 on the
    // range rows.
    int lo = 1;
    int hi = 31;
    if (part == DatePart::Year) {
        lo = mode == 0 ? 1901 : 1900;
        hi = mode == 0 ? 2049 : 2050;
    } else if (part == DatePart::Month) {
        lo = 0;
        hi = 11;
    }
    if (position < lo || position > hi) {
        p.messages.reportError(QLatin1String(procs[i]),
                               QString::fromUtf8(words[mode][i]) +
                                   QStringLiteral("%1) außerhalb Grenzen").arg(position));
        dates.refusePosition(i);
        return;
    }
    QComboBox* box = rowBoxes(p, mode)[size_t(i)];
    if (part == DatePart::Year)
        setBox(box, QString::number(position));
    else if (part == DatePart::Month)
        setBox(box, monthNames().value(position));
    else
        setBox(box, QStringLiteral("%1").arg(position, 2, 10, QLatin1Char('0')));
    // The row is stored before the date state accepts the position, so the slot's context already
    // holds the new text by then.
    storeRow(p, mode);
    dates.acceptPosition(i, position);
}

void setDateRow(Workspace& p, int row, const QString& dateText) {
    const auto boxes = rowBoxes(p, row);
    const auto parts = dateRowParts(dateText);
    for (size_t i = 0; i < 3; ++i)
        setBox(boxes[i], parts[i]);
    storeRow(p, row);
    // An empty date leaves the spin boxes where they are.
    if (!dateText.isEmpty())
        moveUpDowns(p, row);
}

void restoreDateArea(Workspace& p, const PreviewContext& ctx) {
    // Array order matches the row numbers 0, 1, 2 used by rowBoxes.
    const QString rows[3] = {ctx.regDate, ctx.hiDate, ctx.loDate};
    for (int row = 0; row < 3; ++row) {
        const auto boxes = rowBoxes(p, row);
        const auto parts = dateRowParts(rows[row]);
        for (size_t i = 0; i < 3; ++i)
            setBox(boxes[i], parts[i]);
    }
    DateState& dates = p.datePanel().dateState();
    // The mode is set only after all boxes are filled. The spin boxes follow the active row only
    // when its stored text is non-empty.
    dates.setMode(ctx.dateMode);
    if (dates.modeValid() && !rows[dates.mode()].isEmpty())
        moveUpDowns(p, dates.mode());
    datecolors(p);
}

namespace {

void clearRow(Workspace& p, int row) {
    for (QComboBox* box : rowBoxes(p, row))
        setBox(box, QString());
    storeRow(p, row);
}

// A click on a row's label: left sets today, left with Ctrl makes the row active, right sets
// the last registration date, right with Alt empties the row. The registration label acts
// only in the edit family, the range labels only in the filtering mode.
void dateRowLabel(Workspace& p, int row, Qt::MouseButton b, Qt::KeyboardModifiers m) {
    AppState& st = p.state;
    const PreviewContext& ctx = p.pics(st.curPrev).settings();
    const bool acts = row == 0 ? !ctx.showOnly : ctx.frgMode && ctx.showOnly;
    // While renameVisible is set, no row label reacts at all.
    if (st.renameVisible || !acts)
        return;
    QSpinBox* day = p.datePanel().upDownDay();
    if (b == Qt::LeftButton && m == Qt::ControlModifier) {
        // Ctrl-left makes the row active but moves only the day spin box to it; the year and month
        // spin boxes keep their values.
        p.datePanel().dateState().setMode(row);
        datecolors(p);
        const QSignalBlocker block(day);
        auto toInt = [&p](const QString& t) { return p.messages.strToIntChecked(t); };
        day->setValue(dayPosition(rowBoxes(p, row)[2]->currentText(), toInt));
    } else if (b == Qt::LeftButton) {
        setDateRow(p, row, todayText(p));
    } else if (b == Qt::RightButton && m == Qt::AltModifier) {
        clearRow(p, row);
        // Emptying the registration row also sets the day spin box to 0.
        if (row == 0) {
            const QSignalBlocker block(day);
            day->setValue(0);
        }
    } else if (b == Qt::RightButton) {
        // When the last registration date is empty, the row is cleared and the spin boxes stay
        // put.
        setDateRow(p, row, p.datePanel().dateState().lastRegDate());
    }
}

} // namespace

void showregdatelabMouseUp(Workspace& p, Qt::MouseButton b, Qt::KeyboardModifiers m) {
    dateRowLabel(p, 0, b, m);
}

void showhidatelabMouseUp(Workspace& p, Qt::MouseButton b, Qt::KeyboardModifiers m) {
    dateRowLabel(p, 1, b, m);
}

void showlwdatelabMouseUp(Workspace& p, Qt::MouseButton b, Qt::KeyboardModifiers m) {
    dateRowLabel(p, 2, b, m);
}

void datecolors(Workspace& p) {
    const DatePanel& f = p.datePanel();
    ClickLabel* reg = f.rowLabel(0);
    ClickLabel* end = f.rowLabel(1);
    ClickLabel* start = f.rowLabel(2);
    auto alternate = [](ClickLabel* l) {
        // The active label's font colour switches between red and teal on each call, so repeated
        // calls make it alternate.
        l->setColours(l->background(), l->fontColour() == colour::red ? colour::teal : colour::red);
    };
    auto colour = [](ClickLabel* l, const QColor& c) { l->setColours(l->background(), c); };
    // In each mode the active row's boxes get black text (yellow background for row 0) and the
    // other rows grey text; the inactive labels are silver or teal.
    switch (p.datePanel().dateState().mode()) {
    case 0:
        alternate(reg);
        colour(start, colour::silver);
        colour(end, colour::silver);
        paintRow(p, 1, QColor(), colour::grey);
        paintRow(p, 2, QColor(), colour::grey);
        paintRow(p, 0, colour::yellow, Qt::black);
        break;
    case 1:
        colour(reg, colour::silver);
        colour(start, colour::teal);
        alternate(end);
        paintRow(p, 1, QColor(), Qt::black);
        paintRow(p, 2, QColor(), colour::grey);
        paintRow(p, 0, colour::silver, colour::grey);
        break;
    case 2:
        colour(reg, colour::silver);
        colour(end, colour::teal);
        alternate(start);
        paintRow(p, 2, QColor(), Qt::black);
        paintRow(p, 1, QColor(), colour::grey);
        paintRow(p, 0, colour::silver, colour::grey);
        break;
    default:
        p.messages.reportError(QStringLiteral("datecolors"),
                               QStringLiteral("Date Selection Error"));
        break;
    }
}

void trackDateRange(Workspace& p, const QString& dateText, bool firstPicture) {
    AppState& st = p.state;
    const PreviewContext& ctx = p.pics(st.curPrev).settings();
    if (!ctx.frgMode)
        return;
    // At the first picture outside showOnly, both range rows are emptied so the range is built
    // from this picture on.
    if (firstPicture && !ctx.showOnly) {
        clearRow(p, 1);
        clearRow(p, 2);
    }
    const int c = DateVal(p, dateText);
    // Only real dates mark the range: no date, or a year alone (20040000), says nothing about
    // the earliest or latest day.
    if (c <= 0 || c % 100 == 0 || c / 100 % 100 == 0)
        return;
    int l = DateVal(p, rowText(p, 2));
    const int h = DateVal(p, rowText(p, 1));
    // An empty start (0) or a later start takes the picture's date. Example with both rows empty:
    // l = 0 and h = 0, so the start becomes c.
    if ((c < l || l == 0) && l <= h && !ctx.showOnly)
        setDateRow(p, 2, dateText);
    // The start is read again because it may just have changed. In the example it is now c with h
    // = 0, so the end is set to c as well, and the first dated picture fills both rows.
    l = DateVal(p, rowText(p, 2));
    if (c > h && (l < c || h == 0) && !ctx.showOnly)
        setDateRow(p, 1, dateText);
}

} // namespace zv
