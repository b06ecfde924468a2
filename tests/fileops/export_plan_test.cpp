/*
 * Tests the planning side of an export. It covers reading the user's numbering answer into a
 * prefix, step and width, and listing the copies with their numbered lower-case targets. It also
 * covers writing them as cmd batch lines, refusing unusable directory names and places, and
 * finding a free export name.
 */
#include "fileops/export_plan.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace zv::exportplan;

TEST(ExportNumbering, TheAnswerGivesPrefixStepAndWidth) {
    EXPECT_EQ(numberInitial(12), "exp-0012-");
    EXPECT_EQ(numberCaption(12), "Präfix + Increment für 0012 Export-Objekte");
    EXPECT_EQ(numberPrompt(12), "Präfix exp + höchste Zahl = \"exp-0012-\"");

    // The prefix runs up to the first dash, the digits give the width, and the step is the number
    // divided by the count: 12/12 = 1 over four digits.
    const auto one = parseNumbering("exp-0012-", 12);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->prefix, "exp-");
    EXPECT_EQ(one->step, 1);
    EXPECT_EQ(namePrefix(*one, 1), "exp-0001-");
    EXPECT_EQ(namePrefix(*one, 12), "exp-0012-");

    // Here 120/12 gives step 10 over three digits, so picture 1 gets 010 and picture 12 gets 120.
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
    // 11/12 is 0 by integer division.
    EXPECT_FALSE(parseNumbering("exp-11-", 12)) << "step 0";
    EXPECT_FALSE(parseNumbering("exp-144-", 12)) << "step 12";
    EXPECT_FALSE(parseNumbering("exp-99999999999-", 12)) << "beyond any number";
    // A single picture takes step 1: the question can be answered at all.
    ASSERT_TRUE(parseNumbering("exp-001-", 1));
    EXPECT_EQ(namePrefix(*parseNumbering("exp-001-", 1), 1), "exp-001-");
    EXPECT_FALSE(parseNumbering("exp-0-", 1));
}

TEST(ExportBatch, EveryPathQuotedAndNothingCmdCouldMisread) {
    const auto numbering = *parseNumbering("exp-0012-", 12);
    // Every path, the empty one too, gets a copy entry numbered by its place.
    const auto list = copies({"c:\\bilder\\Ein Bild.JPG", "c:\\100%\\b&c.jpg",
                              "c:\\bilder\\zitat\"x.jpg", "c:\\bilder\\neu\nzeile.jpg", ""},
                             "c:\\foto\\export", numbering);
    ASSERT_EQ(list.size(), 5);
    EXPECT_EQ(list[0].target, "c:\\foto\\export\\exp-0001-ein bild.jpg");
    const QStringList lines = batchLines("c:\\foto\\export", {"exp-0001-alt.jpg"}, list);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "if not exist \"c:\\foto\\export\" (mkdir \"c:\\foto\\export\")");
    // Only what the program itself removes, one file at a time: never the whole directory.
    EXPECT_EQ(lines[1], "del /Q \"c:\\foto\\export\\exp-0001-alt.jpg\"");
    EXPECT_EQ(lines[2],
              "copy \"c:\\bilder\\Ein Bild.JPG\" \"c:\\foto\\export\\exp-0001-ein bild.jpg\"");
    // A percent sign is doubled so that cmd does not read it as a variable.
    EXPECT_EQ(lines[3], "copy \"c:\\100%%\\b&c.jpg\" \"c:\\foto\\export\\exp-0002-b&c.jpg\"");
    // A quote or a line break would let the rest of the name run as a command.
    for (int i : {4, 5}) {
        EXPECT_TRUE(lines[i].startsWith("rem ")) << lines[i].toStdString();
        EXPECT_FALSE(lines[i].contains('"') || lines[i].contains('\n') || lines[i].contains('&'))
            << lines[i].toStdString();
    }
    // The empty path turns into a comment rather than a copy.
    EXPECT_TRUE(lines[6].startsWith("rem Bild nicht gefunden"));
}

TEST(ExportName, OnlyOnePlainNameAWindowsDirectoryCanHave) {
    for (const QString ok : {"export", "Urlaub 2003", "a.b", "100%", "con2", "lpt"})
        EXPECT_FALSE(nameRefusal(ok)) << ok.toStdString();
    // Device names are refused in any case and with an extension, and so are names ending in a dot
    // or space.
    for (const QString bad : {"d:x", "admin\\frg", "admin/frg", "..", "..\\pics", "a..b", "x*",
                              "a\"b", "tab\tname", "con", "NUL.txt", "Com1", "ende.", "ende "})
        EXPECT_TRUE(nameRefusal(bad)) << bad.toStdString();
}

TEST(ExportPlace, NeverThePicturesTheCatalogueOrAnythingAboveThem) {
    Protected places;
    places.startDir = "/home/ann/run";
    places.adminDir = "/home/ann/run/admin";
    places.pictureDirs = {"/home/ann/run/bilder/urlaub", "/media/fotos"};
    places.catalogueDirs = {"/home/ann/listen"};
    // The start directory itself is refused, but a directory below it is allowed.
    EXPECT_FALSE(placeRefusal("/home/ann/run/export", places));
    EXPECT_FALSE(placeRefusal("/home/ann/run/bilder-export", places)) << "a prefix is no parent";
    EXPECT_FALSE(placeRefusal("/home/ann/run/bilder/urlaub/export", places))
        << "below a picture folder no picture of the preview lies";
    // Refused are the start and admin directories, everything below admin, every picture or
    // catalogue directory with all of its parents, and the empty path.
    for (const QString bad :
         {"/home/ann/run", "/home/ann", "/", "/home/ann/run/admin", "/home/ann/run/admin/frg",
          "/home/ann/run/bilder", "/home/ann/run/bilder/urlaub", "/media/fotos", "/media",
          "/home/ann/listen", ""})
        EXPECT_TRUE(placeRefusal(bad, places)) << bad.toStdString();
}

TEST(ExportBatch, TheFirstFreeExportName) {
    const QSet<QString> taken{"export1", "export2"};
    EXPECT_EQ(freeExportName([&](const QString& n) { return taken.contains(n); }), "export3");
    // When every name is taken, the result is empty.
    EXPECT_FALSE(freeExportName([](const QString&) { return true; }));
}
