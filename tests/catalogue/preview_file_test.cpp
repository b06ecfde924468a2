/*
 * Tests the plain preview-file helpers. composePreviewLines writes a #name line, the registrations
 * and an empty last line. readPreviewLines reads one file's lines into a name and a source list
 * that is shared across several files. Two path helpers find the admin directory and add the .frg
 * extension.
 */
#include "catalogue/preview_file.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(PreviewFile, ComposedLinesReadBack) {
    const QStringList regs{"path=c:\\a.jpg,keys=,lev=,date=", "path=c:\\b.jpg,keys=,lev=,date="};
    const QStringList lines = composePreviewLines("Urlaub 2003", regs);
    EXPECT_EQ(lines, QStringList({"#name Urlaub 2003", regs[0], regs[1], ""}));
    QString name;
    QStringList sources;
    readPreviewLines(lines, "x:\\u.frg", name, sources);
    EXPECT_EQ(name, "Urlaub 2003");
    EXPECT_EQ(sources, regs);
    // Each line break character in the name becomes a blank, so the name stays on one line.
    EXPECT_EQ(composePreviewLines("a\r\nb", {}).at(0), "#name a  b");
}

TEST(PreviewFile, SkipsDuplicatesAndShortLinesAcrossFiles) {
    QString name = "old";
    QStringList sources{"path=c:\\a.jpg"};
    // Lines shorter than four characters and lines already in sources are skipped. A file without
    // a name line takes its path as the name.
    readPreviewLines({"path=c:\\a.jpg", "abc", "ab", "x", "", "path=c:\\b.jpg", "path=c:\\b.jpg"},
                     "x:\\one.frg", name, sources);
    EXPECT_EQ(name, "x:\\one.frg");
    EXPECT_EQ(sources, QStringList({"path=c:\\a.jpg", "path=c:\\b.jpg"}));
    // The last name line read wins, and a file with no lines leaves the name as it was.
    readPreviewLines({"#name first", "abcd", "#name second"}, "x:\\two.frg", name, sources);
    EXPECT_EQ(name, "second");
    EXPECT_EQ(sources.size(), 3);
    readPreviewLines({}, "x:\\empty.frg", name, sources);
    EXPECT_EQ(name, "second");
}

TEST(PreviewFile, NameMarkerNotAtLineStart) {
    QString name;
    QStringList sources;
    // An indented name line still counts, but '#name' inside a path is part of that source line.
    readPreviewLines({" #name Berge", "path=c:\\#name x\\a.jpg,keys="}, "f.frg", name, sources);
    EXPECT_EQ(name, "Berge");
    EXPECT_EQ(sources, QStringList({"path=c:\\#name x\\a.jpg,keys="}));
}

TEST(PreviewFile, AdminDirectoryAndExtension) {
    // Only a preview inside admin\frg yields the admin directory. withFrgExtension adds .frg
    // unless the name already ends in it, in any letter case.
    EXPECT_EQ(adminDirFromPreviewPath("x:\\foto\\admin\\frg\\u.frg"), "x:\\foto\\admin\\");
    EXPECT_EQ(adminDirFromPreviewPath("x:\\foto\\admin\\u.frg"), "");
    EXPECT_EQ(adminDirFromPreviewPath("x:\\foto\\frg\\u.frg"), "");
    EXPECT_EQ(adminDirFromPreviewPath("u.frg"), "");
    EXPECT_EQ(withFrgExtension("urlaub"), "urlaub.frg");
    EXPECT_EQ(withFrgExtension("urlaub.frg"), "urlaub.frg");
    EXPECT_EQ(withFrgExtension("urlaub.FRG"), "urlaub.FRG");
    EXPECT_EQ(withFrgExtension("a.frg.alt"), "a.frg.alt");
}
