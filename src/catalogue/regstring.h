#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace zv {

// A registration string is one catalogue line per picture:
//   path=<path>,keys=<keys>,lev=<level>,date=<date>
// e.g. path=%fotos%\urlaub\img_0001.jpg,keys=:see:berg:,lev=3,date=2003sep20

// jan .. dec, the month part of a date text (2003sep20).
const QStringList& monthNames();

// Value of a field such as "keys=" in a registration string: the text after the field name up
// to the next comma. The field name counts only at the start of the line or directly after a
// comma, so a path like d:\update=2\a.jpg is not mistaken for a "date=" field. A missing field
// reads as empty; order and extra fields do not matter.
QString regstringValue(const QString& fieldWithEquals, const QString& line);

// The line with the value of a field replaced, found as regstringValue finds it. A field the
// line lacks is added: keys= right after the path, where the writer puts it, others at the end.
QString withRegstringValue(const QString& fieldWithEquals, const QString& line,
                           const QString& value);

QString composeRegstring(const QString& path, const QString& keys, const QString& level,
                         const QString& date);

// False for a path that would break its catalogue line (comma, CR or LF in it).
bool isStorablePath(const QString& path);

// Line used when a directory is listed as a picture entry.
QString directoryListingLine(const QString& path);

// The program's checked text-to-number conversion: the number, or -1 after it has reported a
// non-numeric text.
using IntConversion = std::function<int(const QString&)>;

// Sortable number of a date text: year*10000 + month*100 + day. Empty parts count 0, an unknown
// month name counts 0 without a report; a non-numeric year or day enters as the -1 the
// conversion returns. Without a conversion, a plain one (-1 on non-numeric text) is used.
int dateVal(const QString& dateText, const IntConversion& toInt);

// Index of a month abbreviation in monthNames(), -1 if it is none.
int monthPosition(const QString& text);
// Integer value of a year / day text, 0 for an empty text.
int yearPosition(const QString& text, const IntConversion& toInt);
int dayPosition(const QString& text, const IntConversion& toInt);
// The year, month and day boxes of a date row, from the row's text as stored (the three box
// texts joined). A full 9-character text is cut at its fixed places; a partial one ("sep",
// "2003sep") at the changes between digits and letters.
std::array<QString, 3> dateRowParts(const QString& text);

} // namespace zv
