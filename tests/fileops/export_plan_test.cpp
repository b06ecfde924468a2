#include "fileops/export_plan.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace zv::exportplan;

TEST(ExportNumbering, TheAnswerGivesPrefixStepAndWidth) {
    EXPECT_EQ(numberInitial(12), "exp-0012-");
    EXPECT_EQ(numberCaption(12), "Präfix + Increment für 0012 Export-Objekte");
    EXPECT_EQ(numberPrompt(12), "Präfix exp + höchste Zahl = \"exp-0012-\"");

    const auto one = parseNumbering("exp-0012-", 12);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->prefix, "exp-");
    EXPECT_EQ(one->step, 1);
    EXPECT_EQ(namePrefix(*one, 1), "exp-0001-");
    EXPECT_EQ(namePrefix(*one, 12), "exp-0012-");

    const auto ten = parseNumbering("exp-120-", 12);
    ASSERT_TRUE(ten);
    EXPECT_EQ(ten->step, 10);
    EXPECT_EQ(namePrefix(*ten, 1), "exp-010-");
    EXPECT_EQ(namePrefix(*ten, 12), "exp-120-");
}

TEST(ExportNumbering, AnswersThatCannotNumberTheCopiesAreRefused) {
    EXPECT_FALSE(parseNumbering("exp-12", 12)) << "no second dash";
    EXPECT_FALSE(parseNumbering("-0012-", 12)) << "no prefix";
    EXPECT_FALSE(parseNumbering("exp--", 12)) << "no number";
    EXPECT_FALSE(parseNumbering("exp-1x-", 12));
    EXPECT_FALSE(parseNumbering("exp-+12-", 12));
    EXPECT_FALSE(parseNumbering("exp-11-", 12)) << "step 0";
    EXPECT_FALSE(parseNumbering("exp-144-", 12)) << "step 12";
    EXPECT_FALSE(parseNumbering("exp-99999999999-", 12)) << "beyond any number";
    // A single picture takes step 1: the question can be answered at all.
    ASSERT_TRUE(parseNumbering("exp-001-", 1));
    EXPECT_EQ(namePrefix(*parseNumbering("exp-001-", 1), 1), "exp-001-");
    EXPECT_FALSE(parseNumbering("exp-0-", 1));
}

TEST(ExportBatch, LinesAsAPersonReadsThem) {
    const auto numbering = *parseNumbering("exp-0012-", 12);
    const auto list =
        copies({"c:\\bilder\\Ein Bild.JPG", "c:\\bilder\\b.jpg"}, "c:\\foto\\export", numbering);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].target, "c:\\foto\\export\\exp-0001-ein bild.jpg");
    EXPECT_EQ(
        batchLines("c:\\foto\\export", list),
        QStringList({"if not exist \"c:\\foto\\export\" (mkdir \"c:\\foto\\export\")",
                     "del/Q \"c:\\foto\\export\\*.*\"",
                     "copy c:\\bilder\\Ein Bild.JPG \"c:\\foto\\export\\exp-0001-ein bild.jpg\"",
                     "copy c:\\bilder\\b.jpg \"c:\\foto\\export\\exp-0002-b.jpg\""}));
}

TEST(ExportBatch, TheFirstFreeExportName) {
    const QSet<QString> taken{"export1", "export2"};
    EXPECT_EQ(freeExportName([&](const QString& n) { return taken.contains(n); }), "export3");
    EXPECT_FALSE(freeExportName([](const QString&) { return true; }));
}
