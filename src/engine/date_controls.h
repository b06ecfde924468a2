#pragma once

#include <QString>
#include <Qt>

namespace zv {

class Workspace;
struct PreviewContext;

// The date panel: the registration row and the start and end rows of the date filter, set
// through one set of year, month and day up-downs acting on the active row (the date mode).

enum class DatePart { Year, Month, Day };

// An up-down was moved to `position`.
void upDownClick(Workspace& p, DatePart part, int position);
// Sets a row from a date text: 0 registration, 1 end, 2 start.
void setDateRow(Workspace& p, int row, const QString& dateText);
// Puts a slot's stored date rows back into the boxes (without storing them anywhere else),
// with its date mode, the up-downs on the active row and the colours of that mode.
void restoreDateArea(Workspace& p, const PreviewContext& ctx);
// The labels of the rows, with the button and the modifier keys of the click.
void showregdatelabMouseUp(Workspace& p, Qt::MouseButton b, Qt::KeyboardModifiers m);
void showhidatelabMouseUp(Workspace& p, Qt::MouseButton b, Qt::KeyboardModifiers m);
void showlwdatelabMouseUp(Workspace& p, Qt::MouseButton b, Qt::KeyboardModifiers m);
// Recolours the rows for the date mode.
void datecolors(Workspace& p);
// While a preview loads in the "Vorschau" mode: the range rows come to show the earliest and
// latest date of the pictures (unless the display family keeps the user's filter range).
void trackDateRange(Workspace& p, const QString& dateText, bool firstPicture);
// Today as a date text (2014oct13).
QString todayText(Workspace& p);

} // namespace zv
