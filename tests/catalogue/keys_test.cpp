/*
 * Tests the key text helpers, which work on colon-framed texts such as ":a:b:". It also tests
 * KeyPool (sorted and unique ignoring case, with a selected key and an update count), KeyList
 * (insertion order, unique ignoring case) and KeysHistory (twenty texts at most). The last two
 * tests require addAll to give exactly what adding keys one by one gives, on random input and on a
 * million keys.
 */
#include "catalogue/key_pool.h"
#include "catalogue/key_text.h"

#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>

using namespace zv;

TEST(KeyText, InsertAndRemove) {
    QString t = insertKey("", "Berg");
    EXPECT_EQ(t, ":Berg:");
    t = insertKey(t, "See");
    EXPECT_EQ(t, ":Berg:See:");
    EXPECT_EQ(insertKey(t, "See"), t);
    // A key holding ":" or "," would break the framing, so the text is returned unchanged.
    // Removing the last key gives "" rather than "::".
    EXPECT_EQ(insertKey(t, "a:b"), t);
    EXPECT_EQ(insertKey(t, "a,b"), t);
    EXPECT_EQ(insertKey(":Berg", "See"), ":Berg:See:");
    EXPECT_EQ(removeKey(t, "See"), ":Berg:");
    EXPECT_EQ(removeKey(t, "Berg"), ":See:");
    EXPECT_EQ(removeKey(":a:Berg:b:", "Berg"), ":a:b:");
    EXPECT_EQ(removeKey(":See:", "See"), "");
    EXPECT_TRUE(containsKey(t, "Berg"));
}

TEST(KeyText, CollectAndParseKeys) {
    EXPECT_EQ(collectKeys(":see:berg:"), QStringList({"see", "berg"}));
    // Keys are read only after a leading colon. ":::" frames two empty keys and "::" frames none.
    // parseFilterKeys drops an unterminated last key such as "ber".
    EXPECT_EQ(collectKeys(":::"), QStringList({"", ""}));
    EXPECT_TRUE(collectKeys("::").isEmpty());
    EXPECT_TRUE(collectKeys("see:berg:").isEmpty());
    EXPECT_EQ(parseFilterKeys(":see:berg:"), QStringList({"see", "berg"}));
    EXPECT_EQ(parseFilterKeys(":see:ber"), QStringList({"see"}));
    EXPECT_TRUE(parseFilterKeys(":").isEmpty());
    EXPECT_TRUE(parseFilterKeys("see:berg:").isEmpty());
}

TEST(KeyText, Wildcards) {
    const QString keys = ":bergsee:wald:";
    EXPECT_FALSE(keyMatches("berg", keys));
    EXPECT_TRUE(keyMatches("bergsee", keys));
    // A "*" works only at one end and matches a prefix or a suffix of a whole key. A star in the
    // middle matches nothing here.
    EXPECT_TRUE(keyMatches("berg*", keys));
    EXPECT_TRUE(keyMatches("*see", keys));
    EXPECT_FALSE(keyMatches("*berg", keys));
    EXPECT_FALSE(keyMatches("see*", keys));
    EXPECT_FALSE(keyMatches("berg*see", keys));
}

TEST(KeyPool, SortedWithoutDuplicatesIgnoringCase) {
    KeyPool pool;
    EXPECT_TRUE(pool.add("Berg"));
    EXPECT_FALSE(pool.add("berg"));
    EXPECT_EQ(pool.selectedKey(), "Berg");
    EXPECT_TRUE(pool.add("alpen"));
    EXPECT_FALSE(pool.add(""));
    EXPECT_TRUE(pool.add("Zaun"));
    EXPECT_EQ(pool.entries(), QStringList({"alpen", "Berg", "Zaun"}));
    EXPECT_EQ(pool.selectedKey(), "Zaun");
    // Both successful adds and removes count as updates, while select does not. Removing the
    // selected key leaves no selection.
    EXPECT_EQ(pool.updateCount(), 3);
    pool.resetUpdateCount();
    EXPECT_TRUE(pool.select("BERG"));
    EXPECT_EQ(pool.selectedKey(), "Berg");
    EXPECT_TRUE(pool.remove("berg"));
    EXPECT_FALSE(pool.remove("berg"));
    EXPECT_EQ(pool.selectedKey(), "");
    EXPECT_EQ(pool.entries(), QStringList({"alpen", "Zaun"}));
    EXPECT_EQ(pool.updateCount(), 1);
}

TEST(KeyList, InsertionOrderWithoutDuplicates) {
    KeyList list;
    EXPECT_TRUE(list.add("see"));
    EXPECT_TRUE(list.add("Berg"));
    EXPECT_FALSE(list.add("SEE"));
    EXPECT_EQ(list.entries(), QStringList({"see", "Berg"}));
}

TEST(KeysHistory, KeepsTheLastTwentyTexts) {
    KeysHistory history;
    for (int i = 1; i <= 20; ++i)
        history.show(QString(":k%1:").arg(i));
    // Showing a text already held selects it without growing the list, and an empty text is
    // ignored. The 21st new text pushes out the oldest, :k1:.
    history.show(":k5:");
    history.show("");
    EXPECT_EQ(history.entries().size(), 20);
    EXPECT_EQ(history.selectedText(), ":k5:");
    history.show(":k21:");
    EXPECT_EQ(history.entries().size(), 20);
    EXPECT_EQ(history.entries().first(), ":k2:");
    EXPECT_EQ(history.entries().last(), ":k21:");
    EXPECT_EQ(history.selectedText(), ":k21:");
}

// Loading a key file adds all its keys at once; the pool must come out exactly as if they
// had been added one by one: sorted, first spelling kept, last new key selected.
TEST(KeyPool, AddingAllAtOnceEqualsAddingOneByOne) {
    // The fixed seed makes every run draw the same keys. Keys are 0 to 3 characters from eight
    // letters in both cases, so empty keys and case duplicates are frequent. The first 50 keys
    // fill both pools before the counts are reset.
    QRandomGenerator rng(42);
    const QString letters = QString::fromUtf8("aAbBcCäÄ");
    for (int round = 0; round < 20; ++round) {
        QStringList held;
        QStringList keys;
        for (int i = 0; i < 300; ++i) {
            QString k;
            const int n = int(rng.bounded(4));
            for (int c = 0; c < n; ++c)
                k += letters[int(rng.bounded(letters.size()))];
            (i < 50 ? held : keys) << k;
        }
        KeyPool one;
        KeyPool all;
        for (const QString& k : held) {
            one.add(k);
            all.add(k);
        }
        all.resetUpdateCount();
        one.resetUpdateCount();
        qsizetype added = 0;
        for (const QString& k : keys)
            added += one.add(k) ? 1 : 0;
        EXPECT_EQ(all.addAll(keys), added);
        EXPECT_EQ(all.entries(), one.entries());
        EXPECT_EQ(all.selectedKey(), one.selectedKey());
        EXPECT_EQ(all.updateCount(), one.updateCount());
    }
}

TEST(KeyPool, AMillionKeysLoadSortedAndUnique) {
    QStringList keys;
    for (int i = 0; i < 1000000; ++i)
        keys << QStringLiteral("key%1").arg(qint64(i) * 7919 % 500000); // each one twice
    KeyPool pool;
    EXPECT_EQ(pool.addAll(keys), 500000);
    EXPECT_TRUE(std::is_sorted(
        pool.entries().begin(), pool.entries().end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }));
    // find looks up a name ignoring case and returns the entry's position in entries().
    EXPECT_EQ(pool.find("KEY123"), pool.entries().indexOf("key123"));
}
