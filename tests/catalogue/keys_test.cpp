#include "catalogue/key_pool.h"
#include "catalogue/key_text.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(KeyText, InsertAndRemove) {
    QString t = insertKey("", "Berg");
    EXPECT_EQ(t, ":Berg:");
    t = insertKey(t, "See");
    EXPECT_EQ(t, ":Berg:See:");
    EXPECT_EQ(insertKey(t, "See"), t);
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
