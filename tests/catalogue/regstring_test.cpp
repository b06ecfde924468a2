/*
 * Tests the helpers for comma-separated "name=value" catalogue lines: reading one field by name,
 * composing a line from path, keys, level and date, the check for paths a line can hold, and
 * turning date texts into one number or into the three date-box texts.
 */
#include "catalogue/regstring.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(Regstring, ReadsFieldsInAnyOrderAndMissingOnesAsEmpty) {
    const QString line = "lev=3,date=2003sep20,path=c:\\fotos\\a.jpg,keys=:see:,extra=1";
    EXPECT_EQ(regstringValue("path=", line), "c:\\fotos\\a.jpg");
    EXPECT_EQ(regstringValue("keys=", line), ":see:");
    EXPECT_EQ(regstringValue("date=", line), "2003sep20");
    // A field at the end with nothing after its "=" reads as empty, just like a field the line
    // lacks.
    EXPECT_EQ(regstringValue("lev=", "path=x,keys=,lev="), "");
    EXPECT_EQ(regstringValue("date=", "path=x,keys=,lev="), "");
}

// A name counts only where it opens the line or follows a comma, so "update=" and ":lev=5:" match
// nothing.
TEST(Regstring, FieldNameInsideAValueIsNotAField) {
    const QString line = "path=d:\\update=2\\monkeys=\\a.jpg,keys=:lev=5:,lev=3";
    EXPECT_EQ(regstringValue("date=", line), "");
    EXPECT_EQ(regstringValue("keys=", line), ":lev=5:");
    EXPECT_EQ(regstringValue("lev=", line), "3");
}

TEST(Regstring, ComposedLineReadsBack) {
    const QString line = composeRegstring("%fotos%\\a.jpg", ":see:berg:", "3", "2003sep20");
    EXPECT_EQ(line, "path=%fotos%\\a.jpg,keys=:see:berg:,lev=3,date=2003sep20");
    EXPECT_EQ(regstringValue("keys=", line), ":see:berg:");
    EXPECT_EQ(regstringValue("date=", directoryListingLine("c:\\fotos")), "");
    EXPECT_EQ(regstringValue("keys=", directoryListingLine("c:\\fotos")), ":showpic:");
    EXPECT_TRUE(isStorablePath("c:\\fotos\\a b.jpg"));
    // A comma would split the path field and a line break would split the line, so such paths are
    // refused.
    EXPECT_FALSE(isStorablePath("c:\\a,b.jpg"));
    EXPECT_FALSE(isStorablePath("c:\\a\nb.jpg"));
    EXPECT_FALSE(isStorablePath("c:\\a\rb.jpg"));
}

TEST(Regstring, DateValue) {
    int reports = 0;
    const IntConversion toInt = [&](const QString& t) {
        bool ok = false;
        const int v = t.toInt(&ok);
        if (!ok)
            ++reports;
        return ok ? v : -1;
    };
    // Year, month and day give year*10000 + month*100 + day, with any missing part counting 0.
    EXPECT_EQ(dateVal("2003sep20", toInt), 20030920);
    EXPECT_EQ(dateVal("20030000", toInt), 20030000);
    EXPECT_EQ(dateVal("2003", toInt), 20030000);
    EXPECT_EQ(dateVal("", toInt), 0);
    // A month text that is no month adds 0 without calling the conversion, so nothing is reported.
    EXPECT_EQ(dateVal("2003xyz01", toInt), 20030001);
    EXPECT_EQ(reports, 0);
    // The failed year gives -1 and one report: -1*10000, plus 1200 for dec, plus 5.
    EXPECT_EQ(dateVal("abcddec05", toInt), -10000 + 1200 + 5);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(dateVal("2003sep20", nullptr), 20030920);
}

TEST(Regstring, DatePartPositions) {
    // Positions count from 0, and only lower-case names match.
    EXPECT_EQ(monthPosition("dec"), 11);
    EXPECT_EQ(monthPosition("Dec"), -1);
    const IntConversion toInt = [](const QString& t) { return t.toInt(); };
    EXPECT_EQ(yearPosition("", toInt), 0);
    EXPECT_EQ(dayPosition("07", toInt), 7);
}

TEST(Regstring, DateRowPartsOfFullAndPartialTexts) {
    using Parts = std::array<QString, 3>;
    EXPECT_EQ(dateRowParts("2003sep20"), Parts({"2003", "sep", "20"}));
    // When characters 4 to 6 are no month, the month box stays empty and the day box takes the
    // rest.
    EXPECT_EQ(dateRowParts("20030000"), Parts({"2003", "", "0000"}));
    // A row with the year left empty must not put the month into the year box.
    EXPECT_EQ(dateRowParts("sep07"), Parts({"", "sep", "07"}));
    EXPECT_EQ(dateRowParts("2003sep"), Parts({"2003", "sep", ""}));
    EXPECT_EQ(dateRowParts(""), Parts({"", "", ""}));
}
