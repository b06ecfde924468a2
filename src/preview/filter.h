#pragma once

#include "catalogue/regstring.h"

#include <QString>
#include <QStringList>

namespace zv {

// What the combined filter looks at: the filter controls and the candidate's values.
struct FilterInput {
    bool filtering = false;  // the slot is in the filtering mode ("Vorschau", "filtern+anzeigen")
    QString keyFilter;       // text of the key filter box
    QStringList keys;        // its keys, parsed
    QStringList andKeys;     // the AND key box's keys (empty while AND is not active)
    bool rangeActive = true; // the date range rows are in use (not greyed)
    QString loDate;
    QString hiDate;
    QString levelFilter;  // text of the level filter box
    bool dateAnd = true;  // the date criterion is AND-joined (else OR)
    bool levelAnd = true; // the level criterion is AND-joined (else OR)
    // The candidate.
    QString lineKeys;
    QString lineDate;
    QString lineLevel;
};

// The key test: some key of the filter matches the line's keys and, while the AND box holds
// keys, some AND key matches too.
bool keyTest(const QStringList& keys, const QStringList& andKeys, const QString& lineKeys);
// The date test: inside lo..hi (both ends included); passes when both bounds are 0.
bool dateTest(const QString& lineDate, const QString& lo, const QString& hi,
              const IntConversion& toInt);
// The combined test on keys, date range and level, each AND- or OR-joined.
bool passesFilter(const FilterInput& in, const IntConversion& toInt);

// A key put into or taken out of a filter box text (":" key ":" form).
QString addFilterKey(const QString& text, const QString& key);
QString removeFilterKey(const QString& text, const QString& key);

} // namespace zv
