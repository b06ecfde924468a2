#include "preview/line_commands.h"

#include "preview/preview.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace zv;

namespace {

// Paths are their own pictures, in any letter case; "%u%" stands for d:\urlaub.
QString resolve(const QString& path) {
    QString p = path;
    p.replace(QLatin1String("%u%"), QLatin1String("d:\\urlaub"), Qt::CaseInsensitive);
    return p;
}

struct LineCommands : ::testing::Test {
    DriveMap drives;
    FileSystem fs{drives};
    Preview s{1, fs};
    Preview t{2, fs};

    static void fill(Preview& p, const QStringList& shown, const QStringList& kept = {}) {
        for (const QString& line : shown)
            p.appendShown(line);
        p.source = shown;
        p.kept = kept;
    }
};

} // namespace

// A picture the preview cannot show at the moment (its drive is not mounted) is still one of
// its pictures: a union keeps it, and a difference does not let it back in.
TEST_F(LineCommands, PicturesHeldButNotShownTakePart) {
    fill(s, {"path=d:\\urlaub\\a.jpg,keys=:see:,lev=,date="},
         {"path=e:\\weg\\b.jpg,keys=,lev=,date=", "; ein Kommentar"});
    fill(t, {"path=%u%\\A.JPG,keys=:berg:,lev=,date=", "path=d:\\c.jpg,keys=,lev=,date="},
         {"path=E:\\WEG\\B.JPG,keys=:x:,lev=,date="});

    const PreviewSetResult u =
        combinePreviews(SetOperation::Union, setInput(s), setInput(t), resolve);
    EXPECT_EQ(linesForNewPreview(u.lines),
              QStringList({"path=d:\\urlaub\\a.jpg,keys=:see:berg:,lev=,date=",
                           "path=e:\\weg\\b.jpg,keys=:x:,lev=,date=",
                           "path=d:\\c.jpg,keys=,lev=,date=", "; ein Kommentar"}))
        << "T's new pictures follow S's last picture";
    EXPECT_EQ(u.pictures, 3);

    const PreviewSetResult minus =
        combinePreviews(SetOperation::Minus, setInput(t), setInput(s), resolve);
    EXPECT_EQ(linesForNewPreview(minus.lines), QStringList({"path=d:\\c.jpg,keys=,lev=,date="}))
        << "b.jpg is held by S though not shown";
}

// The new preview has no name until it is saved: the name line of S goes, comments stay.
TEST_F(LineCommands, NewPreviewLinesCarryNoName) {
    EXPECT_EQ(linesForNewPreview({"#name Urlaub", "path=d:\\a.jpg,keys=", "; notiz", "", "  "}),
              QStringList({"path=d:\\a.jpg,keys=", "; notiz"}));
    EXPECT_EQ(setOperationChoices(4).value(2), "ohne die Bilder von Vorschau 4");
    EXPECT_EQ(setOperationAt(2), SetOperation::Minus);
    EXPECT_EQ(setOperationAt(1), SetOperation::Common);
    EXPECT_EQ(setOperationAt(0), SetOperation::Union);
}

// Each changed line is replaced through the model (the data window and the grid follow), in
// the source list and in its thumbnail record, and counts as one change; a line whose sources
// could not all be read stays as it is, and what could not be read is collected.
TEST_F(LineCommands, ImportReplacesChangedLinesThroughThePreview) {
    fill(s, {"path=d:\\a.jpg,keys=:alt:,lev=,date=", "path=d:\\b.jpg,keys=,lev=,date=",
             "path=d:\\c.jpg,keys=,lev=,date="});
    s.thumb(1).regString = s.shownAt(0);
    s.thumb(2).regString = s.shownAt(1);
    QSignalSpy replaced(&s, &Preview::linesReplaced);
    QSignalSpy changes(&s, &Preview::changesChanged);
    const LineImporter fake = [](const QString& line, QStringList* problems) {
        keywords::LineImport li;
        li.line = line;
        if (line.contains("a.jpg")) {
            li.line = "path=d:\\a.jpg,keys=:alt:Reise/Italien:neu:,lev=4,date=";
            li.keysAdded = QStringList{"Reise/Italien", "neu"};
            li.levelSet = true;
            li.mappings = {{"Reise|Italien", "Reise/Italien"}};
        } else if (line.contains("c.jpg")) {
            li.line = "path=d:\\c.jpg,keys=:Neu:,lev=,date=2003sep20";
            li.keysAdded = QStringList{"Neu"};
            li.dateSet = true;
            li.mappings = {{"Reise|Italien", "Reise/Italien"}}; // held already: not added
        } else {
            *problems << "/x/b.jpg.xmp: is a link, not read";
            li.mappings = {{"x|y", "x/y"}};
        }
        return li;
    };

    const KeywordImportReport r = importKeywords(s, fake);
    EXPECT_EQ(r.lines, 2);
    EXPECT_EQ(r.keysAdded, 3);
    EXPECT_EQ(r.levels, 1);
    EXPECT_EQ(r.dates, 1);
    EXPECT_EQ(r.keys, QStringList({"Reise/Italien", "neu"})) << "Neu is neu in another case";
    ASSERT_EQ(r.mappings.size(), 1) << "told once, and only where a key was added";
    EXPECT_EQ(r.mappings[0].from, "Reise|Italien");
    EXPECT_EQ(r.problems, QStringList({"/x/b.jpg.xmp: is a link, not read"}));

    EXPECT_EQ(replaced.count(), 2);
    EXPECT_EQ(int(s.changes), 2);
    EXPECT_FALSE(changes.isEmpty());
    EXPECT_EQ(s.shownAt(0), "path=d:\\a.jpg,keys=:alt:Reise/Italien:neu:,lev=4,date=");
    EXPECT_EQ(s.shownAt(1), "path=d:\\b.jpg,keys=,lev=,date=");
    EXPECT_EQ(s.source, s.shownLines());
    EXPECT_EQ(s.thumb(1).regString, s.shownAt(0));
    EXPECT_EQ(s.indexOfShown("path=d:\\c.jpg,keys=:Neu:,lev=,date=2003sep20"), 2);

    // A second run finds nothing new and changes nothing.
    const LineImporter none = [](const QString& line, QStringList*) {
        keywords::LineImport li;
        li.line = line;
        return li;
    };
    EXPECT_EQ(importKeywords(s, none).lines, 0);
    EXPECT_EQ(int(s.changes), 2);
}

TEST(LineCommandsText, ImportReportTellsChangesMappingsAndProblems) {
    KeywordImportReport r;
    r.lines = 2;
    r.keysAdded = 3;
    r.levels = 1;
    r.mappings = {{"Reise|Italien", "Reise/Italien"}, {"  ", ""}};
    for (int i = 0; i < 12; ++i)
        r.problems << QString("/x/%1.xmp: not readable as XMP").arg(i);
    const QString text = keywordImportText(3, r);
    EXPECT_TRUE(text.startsWith("Vorschau 3: Schlüssel aus XMP übernommen")) << text.toStdString();
    EXPECT_TRUE(text.contains("2 Zeile(n) geändert: 3 Schlüssel hinzugefügt, Level in 1 Zeile(n) "
                              "gesetzt\r\n"))
        << "no date was set: none is told";
    EXPECT_TRUE(text.contains("\"Reise|Italien\" übernommen als \"Reise/Italien\""));
    EXPECT_TRUE(text.contains("/x/9.xmp")) << "ten problems are listed";
    EXPECT_FALSE(text.contains("/x/10.xmp"));
    EXPECT_TRUE(text.contains("… und 2 weitere"));
    EXPECT_TRUE(keywordImportText(1, {}).contains("keine neuen Schlüssel"));
}

// The reasons come in the catalogue tool's words; the message tells them in the program's. The
// file named before a reason may itself hold ": ".
TEST(LineCommandsText, UnreadableSourcesAreToldInGerman) {
    EXPECT_EQ(problemText("/f/a: b.jpg.xmp: is a link, not read"),
              "/f/a: b.jpg.xmp: ist eine Verknüpfung, nicht gelesen");
    EXPECT_EQ(problemText("/f/b.xmp: not readable as XMP (XML parse error)"),
              "/f/b.xmp: kein lesbares XMP");
    EXPECT_EQ(problemText("/f/b.xmp: larger than 4194304 bytes, not read"),
              "/f/b.xmp: größer als 4194304 Bytes, nicht gelesen");
    EXPECT_EQ(problemText("/f/c.jpg: cannot be read: Permission denied"),
              "/f/c.jpg: nicht lesbar (Permission denied)");
    EXPECT_EQ(problemText("/f/c.jpg: its XMP declares a DTD, not read"),
              "/f/c.jpg: XMP mit DTD, nicht gelesen");
    EXPECT_EQ(problemText("/f/d.jpg: something new"), "/f/d.jpg: something new");
}
