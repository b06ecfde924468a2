/*
 * FilterState keeps the joins and the parsed keys between loading steps, and fill copies them into
 * a FilterInput whose other fields the caller sets. passesFilter then decides one candidate line
 * by computing the key, date and level tests in that order. Each later test runs only where the
 * earlier results and the joins still let it matter. addFilterKey and removeFilterKey edit a box's
 * colon-delimited key text.
 */
#include "preview/filter.h"

#include "catalogue/key_text.h"

namespace zv {

void FilterState::resetJoins() {
    andActive_ = false;
    dateAnd_ = true;
    levelAnd_ = true;
}

void FilterState::forgetKeys() {
    filterKeys_.clear();
    andKeys_.clear();
}

void FilterState::readKeys(const QString& keyFilter, const QString& andKeyText) {
    filterKeys_ = parseFilterKeys(keyFilter);
    // The AND box is parsed only while AND is active, so an inactive box leaves andKeys empty and
    // keyTest needs only a main key to match.
    andKeys_ = andActive_ ? parseFilterKeys(andKeyText) : QStringList();
}

void FilterState::fill(FilterInput& in) const {
    in.keys = filterKeys_;
    in.andKeys = andKeys_;
    in.dateAnd = dateAnd_;
    in.levelAnd = levelAnd_;
}

bool keyTest(const QStringList& keys, const QStringList& andKeys, const QString& lineKeys) {
    // Filter keys are OR-ed among themselves, and so are the AND keys; the two groups are AND-ed
    // together.
    for (const QString& a : keys) {
        if (!keyMatches(a, lineKeys))
            continue;
        if (andKeys.isEmpty())
            return true;
        for (const QString& b : andKeys)
            if (keyMatches(b, lineKeys))
                return true;
    }
    return false;
}

bool dateTest(const QString& lineDate, const QString& lo, const QString& hi,
              const IntConversion& toInt) {
    const int n = dateVal(lineDate, toInt);
    const int h = dateVal(hi, toInt);
    const int l = dateVal(lo, toInt);
    // When the bounds add up to 0, as when both give 0, every date passes.
    if (h + l == 0)
        return true;
    return l <= n && n <= h;
}

bool passesFilter(const FilterInput& in, const IntConversion& toInt) {
    bool keyOk = true;
    if (in.filtering && !in.keyFilter.isEmpty())
        keyOk = !in.lineKeys.isEmpty() && keyTest(in.keys, in.andKeys, in.lineKeys);

    bool dateOk = true;
    // An AND-joined date cannot rescue a line whose key test failed, so the date is only tested
    // when keys passed or the date is OR-joined.
    if (in.filtering && in.rangeActive && (keyOk || !in.dateAnd)) {
        // Both bounds must be 9 characters long; otherwise dateOk holds only while both boxes are
        // empty.
        if (in.loDate.size() == 9 && in.hiDate.size() == 9)
            dateOk = !in.lineDate.isEmpty() && dateTest(in.lineDate, in.loDate, in.hiDate, toInt);
        else
            dateOk = in.loDate.isEmpty() && in.hiDate.isEmpty();
    }

    bool levelOk = true;
    if (((keyOk && (dateOk || !in.dateAnd)) || !in.levelAnd) && in.filtering &&
        !in.levelFilter.isEmpty())
        levelOk = !in.lineLevel.isEmpty() && toInt(in.lineLevel) <= toInt(in.levelFilter);

    // With the date OR-joined and the level AND-joined, a line passes on keys and level together,
    // or on its date alone.
    if (in.dateAnd && in.levelAnd)
        return keyOk && dateOk && levelOk;
    if (!in.dateAnd && in.levelAnd)
        return (keyOk && levelOk) || dateOk;
    if (in.dateAnd && !in.levelAnd)
        return (keyOk && dateOk) || levelOk;
    return keyOk || dateOk || levelOk;
}

// Empty text becomes ":dog:", and ":cat:" becomes ":cat:dog:". A key already present leaves the
// text unchanged.
QString addFilterKey(const QString& text, const QString& key) {
    const QString pattern = QLatin1Char(':') + key + QLatin1Char(':');
    if (text.contains(pattern))
        return text;
    return (text.isEmpty() ? QStringLiteral(":") : text) + key + QLatin1Char(':');
}

QString removeFilterKey(const QString& text, const QString& key) {
    const QString pattern = QLatin1Char(':') + key + QLatin1Char(':');
    const int at = text.indexOf(pattern);
    if (at < 0)
        return text;
    if (text == pattern)
        return QString();
    // Only the first occurrence is dropped, and its leading colon is kept: ":cat:dog:" minus "dog"
    // gives ":cat:".
    return text.left(at + 1) + text.mid(at + pattern.size());
}

} // namespace zv
