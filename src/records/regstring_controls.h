#pragma once

#include <QString>

// The registration line and the main window's registration controls: building a line from the
// controls, applying a line to them, and the picture path of a line.
namespace zv {

class Workspace;

// The line for the current slot's path box, keys box, level box and registration date boxes;
// empty when no picture path is given (or the path cannot be stored in a line).
QString compose_regstring(Workspace& p);
// Applies a line to the registration controls and the current registration values.
void decompose_regstring(Workspace& p, const QString& line);
// The picture path of a line with its alias resolved; empty when there is no picture to show.
// With show set the path also goes into the current slot's path box.
QString getPicpath(Workspace& p, const QString& line, bool show);
// The date number of a date text (year x 10000 + month x 100 + day).
int DateVal(Workspace& p, const QString& dateText);

// The keys history of the key box: shows the text, selecting an equal entry or adding it.
void showKeysText(Workspace& p, const QString& keys);
// Every key of a keys text joins the collected keys, the slot's preview keys and the pool.
void collectKeys(Workspace& p, const QString& keys);
// Adds a key to the pool box; returns whether it was new.
bool addKeyToPool(Workspace& p, const QString& key);
// Empties the pool, the collected keys and the current slot's preview keys.
void clearKeys(Workspace& p);
// Empties the key box: its history and its text.
void clearKeysHistory(Workspace& p);
// Brings the pool box's entries in line with the pool.
void refreshPoolBox(Workspace& p);

} // namespace zv
