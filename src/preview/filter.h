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

// The filter's joins and the keys it works with: whether the AND key box takes part, whether
// the date and level criteria are AND-joined (else OR), and the boxes' keys as parsed for the
// current loading step.
class FilterState {
public:
    bool andActive() const { return andActive_; }
    bool dateAnd() const { return dateAnd_; }
    bool levelAnd() const { return levelAnd_; }
    // A mode change starts the joins afresh: AND key box off, date and level AND-joined.
    void resetJoins();
    void setAndActive(bool on) { andActive_ = on; }
    void toggleAnd() { andActive_ = !andActive_; }
    void toggleDateJoin() { dateAnd_ = !dateAnd_; }
    void toggleLevelJoin() { levelAnd_ = !levelAnd_; }

    // The boxes are read once per loading step, so that edits count from the next step; an
    // empty key filter is read again every time.
    bool keysWanted() const { return filterKeys_.isEmpty(); }
    void forgetKeys();
    // Parses the key filter box and, while AND is active, the AND key box.
    void readKeys(const QString& keyFilter, const QString& andKeyText);
    // Puts the keys and the joins into a filter's input.
    void fill(FilterInput& in) const;

private:
    bool andActive_ = false;
    bool dateAnd_ = true;
    bool levelAnd_ = true;
    QStringList filterKeys_;
    QStringList andKeys_;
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
