#pragma once

#include <QString>
#include <QStringList>

namespace zv {

// A keys text is empty or ":" key ":" key ":" -- it begins and ends with a colon.

// False for a key that would break the keys text or its catalogue line: one holding a colon,
// a comma, CR or LF.
bool isStorableKey(const QString& key);

bool containsKey(const QString& keysText, const QString& key);

// Appends key unless it is empty, already contained or not storable (then text comes back
// unchanged).
QString insertKey(const QString& text, const QString& key);

// Removes the first occurrence of key; text without it comes back unchanged.
QString removeKey(const QString& text, const QString& key);

// Keys of a keys text in order; empty when the text is not one (shorter than 3 characters or
// not framed by colons). An empty run between two colons is an empty key.
QStringList collectKeys(const QString& text);

// Keys of a filter text ":a:b:". The piece after the last colon is unfinished and dropped; a
// text not beginning with a colon gives no keys.
QStringList parseFilterKeys(const QString& text);

// Whether a filter key matches a keys text (case-sensitive). "berg" matches the key berg only,
// "berg*" every key beginning with berg, "*see" every key ending with see. A star elsewhere in
// the key matches nothing.
bool keyMatches(const QString& key, const QString& keysText);

} // namespace zv
