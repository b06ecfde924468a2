/*
 * Tests AliasTable, which maps alias names to directories and rewrites picture paths between the
 * plain form d:\dir\x and the reference form %name%\x. fotosAndAlt builds three entries: dev,
 * fotos, and alt, which lies inside fotos and is given in upper case with a trailing backslash.
 * The tests check normalisation, the choice between nested or equal directories, expansion,
 * rewriting of whole path= lines in both directions, the aligned box list, and name lookup after
 * large changes.
 */
#include "catalogue/alias_table.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// Indices are 0 for dev, 1 for fotos and 2 for alt. alt is stored lower-cased without its trailing
// backslash.
AliasTable fotosAndAlt() {
    AliasTable table;
    table.add("dev", "d:\\dev");
    table.add("fotos", "c:\\fotos");
    table.add("alt", "C:\\Fotos\\Alt\\");
    return table;
}

} // namespace

TEST(AliasTable, KeepsDirectoriesNormalisedAndFindsNamesIgnoringCase) {
    AliasTable table = fotosAndAlt();
    // An index out of range gives an empty dir, and removeAt with one is ignored, so count drops
    // from 3 to 2 only.
    EXPECT_EQ(table.dir(2), "c:\\fotos\\alt");
    EXPECT_EQ(table.indexOf("FOTOS"), 1);
    EXPECT_EQ(table.indexOf("none"), -1);
    EXPECT_EQ(table.dir(7), "");
    table.removeAt(0);
    table.removeAt(9);
    EXPECT_EQ(table.count(), 2);
    EXPECT_EQ(table.name(0), "fotos");
    // referencedName returns the name between a leading pair of "%" signs, and an empty string
    // when either sign is missing or the name is empty.
    EXPECT_EQ(AliasTable::referencedName("%fotos%\\a.jpg"), "fotos");
    EXPECT_EQ(AliasTable::referencedName("x%"), "");
    EXPECT_EQ(AliasTable::referencedName("%%"), "");
}

TEST(AliasTable, LongestDirectoryUnlessSelectedApplies) {
    const AliasTable table = fotosAndAlt();
    const QString path = "c:\\fotos\\alt\\a.jpg";
    // With -1 the longest applying directory wins (alt over fotos). A selected index is used when
    // its directory contains the path, even if it is shorter. When it does not (dev, index 0), the
    // result falls back to the longest. When no directory applies, the path comes back unchanged.
    EXPECT_EQ(table.path2Alias(path, -1), "%alt%\\a.jpg");
    EXPECT_EQ(table.path2Alias(path, 1), "%fotos%\\alt\\a.jpg");
    EXPECT_EQ(table.path2Alias(path, 0), "%alt%\\a.jpg"); // selected one does not apply
    EXPECT_EQ(table.aliasFormLongest(path), "%alt%\\a.jpg");
    EXPECT_EQ(table.path2Alias("e:\\x.jpg", 1), "e:\\x.jpg");
    // A new reference is written only at a directory boundary.
    EXPECT_EQ(table.aliasFormLongest("c:\\fotos2\\a.jpg"), "c:\\fotos2\\a.jpg");
    EXPECT_EQ(table.path2Alias("c:\\fotos2\\a.jpg", 1), "c:\\fotos2\\a.jpg");
    EXPECT_EQ(table.aliasFormLongest("c:\\fotos"), "%fotos%");
    // Old lines written the loose way still read as they always did.
    EXPECT_EQ(table.expandText("%fotos%2\\a.jpg"), "c:\\fotos2\\a.jpg");
}

TEST(AliasTable, EqualDirectoriesAndEmptyDirectory) {
    AliasTable table;
    table.add("blank", "");
    table.add("first", "c:\\fotos");
    table.add("second", "c:\\fotos");
    // For two equal directories, path2Alias picks the later entry and aliasFormLongest the earlier
    // one. A selected entry with an empty directory applies to nothing, and setAliasInLine then
    // gives "" to mean no change.
    EXPECT_EQ(table.path2Alias("c:\\fotos\\a.jpg", -1), "%second%\\a.jpg");
    EXPECT_EQ(table.aliasFormLongest("c:\\fotos\\a.jpg"), "%first%\\a.jpg");
    EXPECT_EQ(table.path2Alias("e:\\a.jpg", 0), "e:\\a.jpg");
    EXPECT_EQ(table.setAliasInLine("path=e:\\a.jpg,keys=", 0), "");
}

TEST(AliasTable, ExpandsLeadingReferenceOnly) {
    const AliasTable table = fotosAndAlt();
    EXPECT_EQ(table.expandText("%alt%\\a.jpg"), "c:\\fotos\\alt\\a.jpg");
    // Only a reference at the very start is expanded, and an unknown name stays as written.
    // matchReference gives the entry's index and the expanded path, and nothing for a plain path.
    EXPECT_EQ(table.expandText("x\\%alt%\\a.jpg"), "x\\%alt%\\a.jpg");
    EXPECT_EQ(table.expandText("%unknown%\\a.jpg"), "%unknown%\\a.jpg");
    const auto match = table.matchReference("%fotos%\\b.jpg");
    ASSERT_TRUE(match);
    EXPECT_EQ(match->index, 1);
    EXPECT_EQ(match->path, "c:\\fotos\\b.jpg");
    EXPECT_FALSE(table.matchReference("c:\\fotos\\b.jpg"));
}

TEST(AliasTable, SetAliasInLine) {
    const AliasTable table = fotosAndAlt();
    const QString tail = ",keys=:a:,lev=,date=";
    // plain path, alias applies / does not apply
    EXPECT_EQ(table.setAliasInLine("path=c:\\fotos\\alt\\a.jpg" + tail, 2),
              "path=%alt%\\a.jpg" + tail);
    // setAliasInLine gives "" whenever the line is not rewritten: the alias does not apply, the
    // name is unknown, the line is malformed, or the index is out of range.
    EXPECT_EQ(table.setAliasInLine("path=e:\\a.jpg" + tail, 1), "");
    // path already using an alias: switched to t, or expanded when t does not apply
    EXPECT_EQ(table.setAliasInLine("path=%alt%\\a.jpg" + tail, 1),
              "path=%fotos%\\alt\\a.jpg" + tail);
    EXPECT_EQ(table.setAliasInLine("path=%fotos%\\b.jpg" + tail, 2),
              "path=c:\\fotos\\b.jpg" + tail);
    EXPECT_EQ(table.setAliasInLine("path=%unknown%\\b.jpg" + tail, 1), "");
    // a "%" inside the path or the keys is not a reference, and nothing before it is lost
    EXPECT_EQ(table.setAliasInLine("path=c:\\fotos\\100%\\a.jpg,keys=:%alt%:", 1),
              "path=%fotos%\\100%\\a.jpg,keys=:%alt%:");
    // malformed lines
    for (const QString& s :
         QStringList{"", "%", "path=", "path=%", "path=,keys=", "%fotos%\\a.jpg", "p%"})
        EXPECT_EQ(table.setAliasInLine(s, 1), "") << s.toStdString();
    EXPECT_EQ(table.setAliasInLine("path=c:\\fotos\\a.jpg" + tail, 9), "");
}

TEST(AliasTable, ResolveAliasInLineRoundTrip) {
    const AliasTable table = fotosAndAlt();
    const QString plain = "path=c:\\fotos\\alt\\a.jpg,keys=:see:,lev=3,date=";
    const QString aliased = table.setAliasInLine(plain, 2);
    EXPECT_EQ(aliased, "path=%alt%\\a.jpg,keys=:see:,lev=3,date=");
    // resolveAliasInLine is the inverse of setAliasInLine. Unlike it, a line that is malformed or
    // has nothing to resolve comes back unchanged rather than empty.
    EXPECT_EQ(table.resolveAliasInLine(aliased), plain);
    EXPECT_EQ(table.resolveAliasInLine("path=%alt%\\a.jpg"), "path=c:\\fotos\\alt\\a.jpg");
    // the entry for the aliased directory itself, with a backslash only in the keys
    EXPECT_EQ(table.resolveAliasInLine("path=%fotos%,keys=:a\\b:"), "path=c:\\fotos,keys=:a\\b:");
    // Alias names do not depend on case, in lookups as in the table.
    EXPECT_EQ(table.resolveAliasInLine("path=%Fotos%\\a.jpg"), "path=c:\\fotos\\a.jpg");
    EXPECT_EQ(table.expandText("%ALT%\\a.jpg"), "c:\\fotos\\alt\\a.jpg");
    for (const QString& s : QStringList{"", "%", "path=%", "%fotos%\\a.jpg", "path=x%\\", plain})
        EXPECT_EQ(table.resolveAliasInLine(s), s) << s.toStdString();
}

TEST(AliasTable, BoxEntriesLineUpAndSkipDuplicates) {
    AliasTable table;
    table.add("a", "c:\\x");
    table.add("long", "c:\\xyz");
    table.add("A", "C:\\X");
    // Each directory is listed once, ignoring case, so "A" is skipped as a second spelling of
    // c:\x. With short directories the names line up two columns after the longest (6 characters).
    // Once a 63-character directory exists, the first entry is padded only to 44 characters.
    EXPECT_EQ(table.boxEntries(), QStringList({"c:\\x    alias=%a%", "c:\\xyz  alias=%long%"}));
    table.add("deep", "c:\\" + QString(60, 'd'));
    EXPECT_EQ(table.boxEntries().at(0), "c:\\x" + QString(40, ' ') + " alias=%a%");
}

TEST(AliasTable, NamesAreFoundAfterEveryChangeOfTheTable) {
    AliasTable table;
    for (int i = 0; i < 20000; ++i)
        table.add(QStringLiteral("Alias%1").arg(i), QStringLiteral("d:\\dir%1").arg(i));
    table.add("ALIAS5", "d:\\zweites"); // a second spelling: the first one is found
    EXPECT_EQ(table.indexOf("alias5"), 5);
    EXPECT_EQ(table.indexOf("alias19999"), 19999);
    table.removeAt(5);
    // After entry 5 is removed, every later entry moves up one place. ALIAS5 is now at 19999, and
    // alias6 is at 5.
    EXPECT_EQ(table.indexOf("alias5"), 19999) << "the later spelling takes over";
    EXPECT_EQ(table.indexOf("alias6"), 5) << "positions move up";
    table.clear();
    EXPECT_EQ(table.indexOf("alias6"), -1);
}
