/*
 * Checks the preview filter. passesFilter decides from one FilterInput whether a picture line
 * passes by its keys, AND keys, date range and level, and the date and level joins choose which of
 * these must hold. FilterState is the panel's memory that fills such an input between candidates.
 * The helpers build an input in filtering mode, set the line's keys, date and level on a copy, and
 * pass toInt as the number parser. Filter boxes hold keys between colons, and addFilterKey and
 * removeFilterKey edit that text.
 */
#include "catalogue/key_text.h"
#include "preview/filter.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// Text that is not an integer, including an empty level, becomes -1 rather than 0.
int toInt(const QString& t) {
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok ? v : -1;
}

// Sets both the box text and its parsed keys, since the filter is given both. The default gives an
// empty key filter, which passes every picture.
FilterInput filtering(const QString& keyFilter = QString()) {
    FilterInput in;
    in.filtering = true;
    in.keyFilter = keyFilter;
    in.keys = parseFilterKeys(keyFilter);
    return in;
}

// Takes the input by value, so one prepared input can be tried against many lines without one
// call's line fields reaching the next.
bool passes(FilterInput in, const QString& keys, const QString& date = {},
            const QString& level = {}) {
    in.lineKeys = keys;
    in.lineDate = date;
    in.lineLevel = level;
    return passesFilter(in, toInt);
}

} // namespace

TEST(Filter, KeysMatchWholeOrByTheirStartOrEnd) {
    EXPECT_TRUE(passes(filtering(":berg:"), ":see:berg:"));
    EXPECT_FALSE(passes(filtering(":berg:"), ":bergsee:"));
    EXPECT_TRUE(passes(filtering(":berg*:"), ":bergsee:"));
    EXPECT_TRUE(passes(filtering(":berg*:"), ":see:berg:"));
    EXPECT_TRUE(passes(filtering(":*see:"), ":bergsee:"));
    // A star counts only at the start or end of a key, so :b*g: is not a pattern and matches no
    // key.
    EXPECT_FALSE(passes(filtering(":b*g:"), ":berg:")) << "a star inside a key matches nothing";
    EXPECT_FALSE(passes(filtering("berg"), ":berg:")) << "a filter without its leading colon";
    EXPECT_FALSE(passes(filtering(":berg:"), "")) << "a picture without keys";
    EXPECT_TRUE(passes(filtering(), "")) << "an empty key filter passes everything";
    FilterInput outside = filtering(":berg:");
    outside.filtering = false;
    EXPECT_TRUE(passes(outside, ":see:")) << "outside the filtering mode everything passes";
}

TEST(Filter, TheAndKeyNeedsBothKeys) {
    FilterInput in = filtering(":a:");
    in.andKeys = parseFilterKeys(":b:");
    EXPECT_TRUE(passes(in, ":a:b:"));
    EXPECT_FALSE(passes(in, ":a:"));
    EXPECT_FALSE(passes(in, ":b:"));
    in.andKeys.clear(); // AND not active: the box is not read
    EXPECT_TRUE(passes(in, ":a:"));
}

TEST(Filter, DateRangeAndLevel) {
    FilterInput in = filtering();
    EXPECT_TRUE(passes(in, "", "2003sep20")) << "both bounds empty";
    in.loDate = "2003jan01";
    // With only loDate set, even a date after it such as 2003sep20 fails.
    EXPECT_FALSE(passes(in, "", "2003sep20")) << "only one bound filled rejects everything";
    in.hiDate = "2003dec31";
    EXPECT_TRUE(passes(in, "", "2003sep20"));
    EXPECT_TRUE(passes(in, "", "2003dec31")) << "both ends belong to the range";
    EXPECT_FALSE(passes(in, "", "2004jan01"));
    EXPECT_FALSE(passes(in, "", "")) << "a picture without date fails a full range";
    in.rangeActive = false;
    EXPECT_TRUE(passes(in, "", "")) << "greyed range rows take no part";

    FilterInput level = filtering();
    level.levelFilter = "3";
    EXPECT_TRUE(passes(level, "", "", "1"));
    EXPECT_TRUE(passes(level, "", "", "3"));
    // The level filter acts as an upper bound: 1 and 3 pass a filter of 3, and 4 does not.
    EXPECT_FALSE(passes(level, "", "", "4"));
    EXPECT_FALSE(passes(level, "", "", "")) << "a picture without level";
}

TEST(Filter, JoinsDecideWhichCriteriaMustHold) {
    FilterInput in = filtering(":see:");
    in.loDate = "2003jan01";
    in.hiDate = "2003dec31";
    in.levelFilter = "3";
    // All AND-joined: keys, date and level are all needed.
    EXPECT_FALSE(passes(in, ":see:", "2005may01", "2"));
    // Date OR-joined, level AND-joined: right keys and level pass outside the range ...
    in.dateAnd = false;
    EXPECT_TRUE(passes(in, ":see:", "2005may01", "2"));
    // ... and a date inside the range passes on its own.
    EXPECT_TRUE(passes(in, ":berg:", "2003may01", "5"));
    // Neither the keys nor the date hold here, so the OR-joined date cannot let the line through.
    EXPECT_FALSE(passes(in, ":berg:", "2005may01", "2"));
    // Level OR-joined as well: any one criterion is enough.
    in.levelAnd = false;
    // Level 1 is within 3, which now suffices alone even though keys and date both fail.
    EXPECT_TRUE(passes(in, ":berg:", "2005may01", "1"));
}

TEST(Filter, KeysGoIntoAndOutOfAFilterBox) {
    EXPECT_EQ(addFilterKey("", "berg"), ":berg:");
    EXPECT_EQ(addFilterKey(":berg:", "see"), ":berg:see:");
    EXPECT_EQ(addFilterKey(":berg:see:", "see"), ":berg:see:");
    EXPECT_EQ(removeFilterKey(":berg:see:", "berg"), ":see:");
    EXPECT_EQ(removeFilterKey(":see:", "see"), "");
    EXPECT_EQ(removeFilterKey(":berg:", "see"), ":berg:");
}

// The joins and the keys as the filter panel keeps them between candidates.
TEST(FilterState, KeysAreReadOnceAndTheAndBoxOnlyWhileActive) {
    FilterState f;
    EXPECT_TRUE(f.keysWanted());
    // After a non-empty read the keys are held until forgetKeys, so the boxes are not read again
    // for every candidate.
    f.readKeys(":a:b:", ":c:");
    EXPECT_FALSE(f.keysWanted()) << "read once per loading step";
    FilterInput in;
    // A stale value shows that fill overwrites andKeys rather than leaving what the caller had
    // there.
    in.andKeys = QStringList{"stale"};
    f.fill(in);
    EXPECT_EQ(in.keys, parseFilterKeys(":a:b:"));
    EXPECT_TRUE(in.andKeys.isEmpty()) << "the AND box does not count while AND is off";

    // Turning AND on makes fill copy the AND box's keys.
    f.toggleAnd();
    f.readKeys(":a:", ":c:");
    f.fill(in);
    EXPECT_EQ(in.andKeys, parseFilterKeys(":c:"));
    f.forgetKeys();
    EXPECT_TRUE(f.keysWanted());
    f.fill(in);
    EXPECT_TRUE(in.keys.isEmpty());
    EXPECT_TRUE(in.andKeys.isEmpty());

    f.readKeys(QString(), QString());
    EXPECT_TRUE(f.keysWanted()) << "an empty key filter is read again with every candidate";
}

TEST(FilterState, JoinsToggleAndStartAfreshWithAModeChange) {
    FilterState f;
    FilterInput in;
    // Both joins start false here, so the check shows that fill writes the state's default of AND
    // over them.
    in.dateAnd = false;
    in.levelAnd = false;
    f.fill(in);
    EXPECT_TRUE(in.dateAnd);
    EXPECT_TRUE(in.levelAnd);
    f.toggleDateJoin();
    f.toggleLevelJoin();
    f.setAndActive(true);
    f.fill(in);
    EXPECT_FALSE(in.dateAnd);
    EXPECT_FALSE(in.levelAnd);
    // resetJoins turns AND off and sets both joins back to AND.
    f.resetJoins();
    EXPECT_FALSE(f.andActive());
    EXPECT_TRUE(f.dateAnd());
    EXPECT_TRUE(f.levelAnd());
}
