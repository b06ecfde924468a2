/*
 * Tests the keyword import. storableKey maps keyword text to a form the keys field can hold.
 * mergeIntoLine folds a Found record (keywords, rating, date and two further members) into a
 * catalogue line and reports the keys it added and the mappings it made. catalogueDate turns date
 * stamps into the catalogue's date form. fromXmpPacket refuses broken packets and packets that
 * declare a DTD, filling the error text.
 */
#include "catalogue/keyword_import.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::keywords;

TEST(KeywordImport, KeywordsTheKeysFieldCannotHoldAreMappedNotDropped) {
    // A '|' becomes '/', field separators, tabs and line breaks become '_', surrounding blanks are
    // trimmed, and characters such as '*' or umlauts stay as they are.
    EXPECT_EQ(storableKey("Reise|Italien"), "Reise/Italien");
    EXPECT_EQ(storableKey("Ort: Rom, Italien"), "Ort_ Rom_ Italien");
    // Each break character is mapped on its own, so "\r\n" yields two underscores.
    EXPECT_EQ(storableKey("zwei\r\nZeilen\tTab"), "zwei__Zeilen_Tab");
    EXPECT_EQ(storableKey(QString("a") + QChar(0x2028) + "b"), "a_b");
    EXPECT_EQ(storableKey("  Berg  "), "Berg");
    EXPECT_EQ(storableKey("Müller*"), "Müller*");

    // Reise|Italien comes twice but is added once. The blank keyword trims to nothing, so it is
    // recorded as a mapping to an empty key yet adds no key.
    const Found found{{"Reise|Italien", "see", "a,b", "Reise|Italien", "   "}, 0, {}, {}, {}};
    const LineImport r = mergeIntoLine("path=d:\\a.jpg,keys=:See:,lev=,date=", found);
    EXPECT_EQ(r.line, "path=d:\\a.jpg,keys=:See:Reise/Italien:a_b:,lev=,date=")
        << "see is the line's See in another case";
    EXPECT_EQ(r.keysAdded, QStringList({"Reise/Italien", "a_b"}));
    EXPECT_EQ(r.mappings,
              QList<Mapping>({{"Reise|Italien", "Reise/Italien"}, {"a,b", "a_b"}, {"   ", ""}}));
}

TEST(KeywordImport, RatingAndDateFillOnlyWhatTheLineLacks) {
    // The rating is 4 and the date already in catalogue form. An empty lev= or date= takes them,
    // and the leading blanks of the line survive.
    const Found found{{}, 4, "2004jul01", {}, {}};
    const LineImport empty = mergeIntoLine("  path=d:\\a.jpg,keys=,lev=,date=", found);
    EXPECT_EQ(empty.line, "  path=d:\\a.jpg,keys=,lev=4,date=2004jul01");
    EXPECT_TRUE(empty.levelSet && empty.dateSet);
    // A line whose lev and date are already set keeps them, and the line's text stays identical.
    const QString full = "path=d:\\a.jpg,keys=:x:,lev=2,date=2003sep20";
    const LineImport kept = mergeIntoLine(full, found);
    EXPECT_FALSE(kept.changed());
    EXPECT_EQ(kept.line, full);
    EXPECT_EQ(mergeIntoLine("path=d:\\a.jpg", {{"k"}, 3, {}, {}, {}}).line,
              "path=d:\\a.jpg,keys=:k:,lev=3")
        << "fields the line lacks are added";
}

TEST(KeywordImport, DatesInTheCataloguesForm) {
    // Colon, ISO and ISO-with-zone stamps all reduce to year, month abbreviation and day. Shorter
    // inputs give only the parts they have.
    EXPECT_EQ(catalogueDate("2003:09:20 14:01:02"), "2003sep20");
    EXPECT_EQ(catalogueDate("2003-09-20T14:01:02+02:00"), "2003sep20");
    EXPECT_EQ(catalogueDate("2003-09-20"), "2003sep20");
    EXPECT_EQ(catalogueDate("2003-09"), "2003sep");
    EXPECT_EQ(catalogueDate("2003"), "2003");
    for (const char* bad :
         {"0000:00:00 00:00:00", "2003:02:30 10:00:00", "2003:13:01", "", "gestern", "2003-09-20x"})
        EXPECT_EQ(catalogueDate(bad), "") << bad;
}

TEST(KeywordImport, PacketsThatAreNoXmpOrDeclareEntitiesAreRefused) {
    QString error;
    // A truncated packet fails to parse and must leave a message in error.
    EXPECT_FALSE(fromXmpPacket("<x:xmpmeta kaputt", &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    // A well-formed packet that declares an internal entity is refused, and the error names the
    // DTD.
    EXPECT_FALSE(fromXmpPacket("<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaa\">]>"
                               "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>",
                               &error));
    EXPECT_TRUE(error.contains("DTD")) << error.toStdString();
}
