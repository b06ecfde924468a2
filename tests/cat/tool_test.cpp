/*
 * Tests the cat tool's commands check, list-keys, query and xmp, along with the shared filter
 * table and the date conversion of xmp::fromLine. CatTool supplies picture(), write() and host(),
 * and cat(), which runs the tool and leaves its text in out and err. In these tests status 0 means
 * clean, 1 means line faults or skipped pictures were found, and 2 means a usage error or a file
 * that could not be read or used. Several tests also compare picture and sidecar bytes before and
 * after a run.
 */
#include "cat/cat_fixture.h"
#include "cat/query.h"
#include "cat/tool.h"
#include "catalogue/xmp_sidecar.h"
#include "imaging/jpeg_encoder.h"
#include "imaging/synthetic.h"
#include "support/filter_table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace zv;

// check walks run/admin and its subdirectory. The comment and blank lines are not counted as
// picture lines, and %bilder% resolves through zentro.ini.
TEST_F(CatTool, ACleanTreeIsClean) {
    picture("pics/IMG_0001.JPG");
    picture("pics/sub/b.jpg");
    write("run/admin/a.frg", "#name A\r\npath=d:\\pics\\img_0001.jpg,keys=:x:,lev=1,date=\r\n"
                             "# eine Notiz\r\n\r\n");
    write("run/admin/sub/b.frg", "path=%bilder%\\sub\\b.jpg,keys=,lev=,date=\r\n");
    write("run/zentro.ini", "[pic]\r\nalias=:dev:bilder:\r\nbilder=d:\\pics\r\n");
    EXPECT_EQ(cat({"check", host("run/admin")}), 0) << out.toStdString() << err.toStdString();
    EXPECT_TRUE(out.startsWith("2 preview file(s), 2 picture line(s): 0 missing"))
        << out.toStdString();
}

TEST_F(CatTool, CheckReportsEachFaultAndAnOfflineAliasOnce) {
    picture("pics/a.jpg");
    write("pics/text.jpg", "no picture");
    write("run/zentro.ini", "[pic]\r\nalias=:dev:usb:\r\nusb=d:\\nicht\\gesteckt\r\n");
    write("run/x.frg", "#name X\r\n"
                       "path=d:\\pics\\a.jpg,keys=,lev=,date=\r\n"     // 2 fine
                       "path=d:\\pics\\fehlt.jpg,keys=,lev=,date=\r\n" // 3 missing
                       "path=d:\\pics\\text.jpg,keys=,lev=,date=\r\n"  // 4 not a JPEG
                       "path=%usb%\\u1.jpg,keys=,lev=,date=\r\n"       // 5 offline alias
                       "path=%usb%\\u2.jpg,keys=,lev=,date=\r\n"       // 6 offline, not listed
                       "path=%weg%\\w.jpg,keys=,lev=,date=\r\n"        // 7 undefined alias
                       "path=d:\\pics\\a.jpg,keys=,lev=,date=\r\n"     // 8 repeated line
                       "path=d:\\PICS\\A.jpg,keys=:k:,lev=,date=\r\n"  // 9 same picture
                       "keys=:nur:,lev=1\r\n"                          // 10 malformed
                       "path=q:\\fern\\f.jpg,keys=,lev=,date=\r\n");   // 11 unmapped drive
    EXPECT_EQ(cat({"check", host("run/x.frg")}), 1);
    const QString f = host("run/x.frg");
    EXPECT_TRUE(out.contains(f + ":3: missing picture: d:\\pics\\fehlt.jpg")) << out.toStdString();
    EXPECT_TRUE(out.contains(f + ":4: not a JPEG"));
    EXPECT_TRUE(out.contains(f + ":5: alias %usb% names d:\\nicht\\gesteckt, which is not there"));
    EXPECT_FALSE(out.contains(f + ":6:"));
    EXPECT_TRUE(out.contains(f + ":7: alias %weg% is not defined"));
    EXPECT_TRUE(out.contains(f + ":8: repeats line 2"));
    EXPECT_TRUE(out.contains(f + ":9: same picture as line 2"));
    EXPECT_TRUE(out.contains(f + ":10: malformed line"));
    EXPECT_TRUE(out.contains(f + ":11: drive q:, which is not there"));
    EXPECT_TRUE(out.contains("1 missing, 0 unreadable, 1 not JPEG, 1 undefined alias, 3 offline "
                             "(2 alias(es) or drive(s) not there), 2 repeated, 1 malformed"))
        << out.toStdString();
}

TEST_F(CatTool, OnePictureUnderTwoNamesIsARepeat) {
    picture("pics/ok.jpg");
    picture("pics/locked.jpg");
    QFile::link(host("pics/ok.jpg"), host("pics/verweis.jpg"));
    // Leaving only the write bit removes read permission for the owner.
    QFile::setPermissions(host("pics/locked.jpg"), QFileDevice::WriteOwner);
    write("run/zentro.ini", "[pic]\r\nalias=:dev:fotos:\r\nfotos=d:\\pics\r\n");
    write("run/x.frg", "#name X\r\n"
                       "path=%fotos%\\ok.jpg,keys=,lev=,date=\r\n"       // 2
                       "path=d:\\pics\\ok.jpg,keys=:a:,lev=,date=\r\n"   // 3 the same, by alias
                       "path=d:\\pics\\verweis.jpg,keys=,lev=,date=\r\n" // 4 the same file
                       "path=d:\\pics\\locked.jpg,keys=,lev=,date=\r\n");
    EXPECT_EQ(cat({"check", host("run/x.frg")}), 1);
    const QString f = host("run/x.frg");
    EXPECT_TRUE(out.contains(f + ":3: same picture as line 2: d:\\pics\\ok.jpg"))
        << out.toStdString();
    EXPECT_TRUE(out.contains(f + ":4: same picture as line 2"));
    if (::geteuid() != 0) { // root reads whatever the mode says
        EXPECT_TRUE(out.contains(f + ":5: unreadable picture: d:\\pics\\locked.jpg ("))
            << out.toStdString();
    }
}

TEST_F(CatTool, UsageAndReadErrorsAreStatusTwo) {
    EXPECT_EQ(cat({}), 2);
    EXPECT_EQ(cat({"sort", "x.frg"}), 2);
    EXPECT_EQ(cat({"check"}), 2);
    EXPECT_EQ(cat({"query", "--level"}), 2);
    EXPECT_EQ(cat({"check", "--keys", "a", host("run")}), 2) << "check has no filter";
    EXPECT_EQ(cat({"check", host("run/nicht.frg")}), 2);
    EXPECT_EQ(cat({"query", "--from", "gestern", host("run")}), 2);
    EXPECT_EQ(cat({"--help"}), 0);
    EXPECT_EQ(cat({"query", "--help"}), 0);
    EXPECT_TRUE(out.contains("--and-key"));
    // A FIFO is no preview file: reported, never read (it would block).
    QDir().mkpath(host("run"));
    // The FIFO is checked before any read, so check exits with status 2 instead of hanging.
    ASSERT_EQ(::mkfifo(QFile::encodeName(host("run/pipe.frg")).constData(), 0600), 0);
    EXPECT_EQ(cat({"check", host("run/pipe.frg")}), 2);
}

TEST_F(CatTool, ListKeysCountsLinesNotRepeats) {
    write("run/a.frg", "path=d:\\a.jpg,keys=:see:berg:,lev=,date=\r\n"
                       "path=d:\\a.jpg,keys=:see:berg:,lev=,date=\r\n"
                       "path=d:\\b.jpg,keys=:Berg:see:see:,lev=,date=\r\n");
    EXPECT_EQ(cat({"list-keys", host("run/a.frg")}), 0);
    EXPECT_EQ(out, "Berg\t1\nberg\t1\nsee\t2\n");
}

// Matching lines are printed in file order, ending in LF rather than the file's CRLF. --from takes
// 2003-01-01 and --to takes 2003dec31. In the second run b fails both the key list and the --to
// date.
TEST_F(CatTool, QueryPrintsWhatPassesInFileOrder) {
    write("run/a.frg", "#name A\r\npath=d:\\a.jpg,keys=:see:,lev=2,date=2003sep20\r\n"
                       "path=d:\\b.jpg,keys=:berg:,lev=2,date=2004sep20\r\n");
    EXPECT_EQ(cat({"query", "--from", "2003-01-01", host("run/a.frg")}), 0);
    EXPECT_EQ(out, "path=d:\\a.jpg,keys=:see:,lev=2,date=2003sep20\n"
                   "path=d:\\b.jpg,keys=:berg:,lev=2,date=2004sep20\n");
    EXPECT_EQ(cat({"query", "--keys", "see,wald", "--to", "2003dec31", host("run")}), 0);
    EXPECT_EQ(out, "path=d:\\a.jpg,keys=:see:,lev=2,date=2003sep20\n");
}

TEST(CatQuery, TheSharedTable) {
    // Only non-empty fields become options, so an empty field in the table means the option is
    // absent. Each case is compared as the list of indices of the lines that pass.
    for (const auto& c : zv::testing::filterCases()) {
        QMap<QString, QString> options;
        if (!c.keys.isEmpty())
            options["--keys"] = c.keys;
        if (!c.andKey.isEmpty())
            options["--and-key"] = c.andKey;
        if (!c.from.isEmpty())
            options["--from"] = c.from;
        if (!c.to.isEmpty())
            options["--to"] = c.to;
        if (!c.level.isEmpty())
            options["--level"] = c.level;
        QString error;
        const auto filter = cat::QueryFilter::fromOptions(options, &error);
        ASSERT_TRUE(filter) << c.name;
        std::vector<int> passing;
        for (int i = 0; i < zv::testing::filterLines().size(); ++i)
            if (filter->passes(zv::testing::filterLines()[i]))
                passing.push_back(i);
        EXPECT_EQ(passing, c.passing) << c.name;
    }
}

// fromLine turns yyyymmmdd into ISO text, as far as the date is known. A day of 00 or a month and
// day of 0000 are dropped. Impossible days (2003 is no leap year), an unknown month, or a short
// year give an empty date and an error.
TEST(XmpValues, DatesAreWrittenAsFarAsKnownAndOnlyWhenTheyExist) {
    const auto date = [](const QString& text, QString* error = nullptr) {
        return xmp::fromLine("path=d:\\a.jpg,keys=,lev=,date=" + text, error).date;
    };
    EXPECT_EQ(date("2003sep20"), "2003-09-20");
    EXPECT_EQ(date("2004feb29"), "2004-02-29");
    EXPECT_EQ(date("2003sep"), "2003-09");
    EXPECT_EQ(date("2003sep00"), "2003-09");
    EXPECT_EQ(date("2003"), "2003");
    EXPECT_EQ(date("20030000"), "2003");
    for (const QString bad : {"2003feb30", "2003feb29", "2003sep31", "2003xyz01", "200"}) {
        QString error;
        EXPECT_TRUE(date(bad, &error).isEmpty()) << bad.toStdString();
        EXPECT_FALSE(error.isEmpty()) << bad.toStdString();
    }
}

// One picture gets a new sidecar. The other has a sidecar from another tool, with keys alt and
// Berg, rating 4 and a photoshop:City field the catalogue does not know. The missing third picture
// makes each run exit with status 1.
TEST_F(CatTool, XmpSidecarsKeepWhatOtherToolsWrote) {
    picture("pics/IMG_0001.JPG");
    picture("pics/img_0002.jpg");
    const QByteArray before = [&] {
        QFile f(host("pics/IMG_0001.JPG"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // Another tool's sidecar: its title, keywords and rating stay; the catalogue's keys come
    // first.
    QString error;
    auto other = xmp::merge({}, {{"alt", "Berg"}, {}, 4}, &error);
    ASSERT_TRUE(other);
    // The extra attribute stands for data outside the catalogue's fields, which must survive the
    // merge.
    other->replace("<rdf:Description rdf:about=\"\"",
                   "<rdf:Description rdf:about=\"\" xmlns:photoshop="
                   "\"http://ns.adobe.com/photoshop/1.0/\" photoshop:City=\"Bern\"");
    write("pics/img_0002.jpg.xmp", *other);
    write("run/a.frg", "#name A\r\n"
                       "path=d:\\pics\\img_0001.jpg,keys=:see:Müller:,lev=3,date=2003sep20\r\n"
                       "path=d:\\pics\\img_0002.jpg,keys=:berg:,lev=2,date=2003sep\r\n"
                       "path=d:\\pics\\fehlt.jpg,keys=:x:,lev=1,date=\r\n");
    EXPECT_EQ(cat({"xmp", "--dry-run", host("run/a.frg")}), 1);
    EXPECT_FALSE(QFileInfo::exists(host("pics/IMG_0001.JPG.xmp"))) << "a dry run writes nothing";

    EXPECT_EQ(cat({"xmp", host("run/a.frg")}), 1) << "the missing picture is skipped";
    EXPECT_TRUE(out.contains("d:\\pics\\fehlt.jpg: skipped"));
    QFile first(host("pics/IMG_0001.JPG.xmp"));
    // The line says img_0001.jpg, but the sidecar takes the spelling found on disk, IMG_0001.JPG.
    ASSERT_TRUE(first.open(QIODevice::ReadOnly)) << "beside the picture, under its name on disk";
    const auto values = xmp::read(first.readAll(), &error);
    ASSERT_TRUE(values) << error.toStdString();
    EXPECT_EQ(values->keys, QStringList({"see", "Müller"}));
    EXPECT_EQ(values->date, "2003-09-20");
    EXPECT_EQ(values->rating, 3);

    QFile second(host("pics/img_0002.jpg.xmp"));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    const QByteArray merged = second.readAll();
    EXPECT_TRUE(merged.contains("Bern")) << merged.toStdString();
    const auto secondValues = xmp::read(merged, &error);
    ASSERT_TRUE(secondValues);
    // The catalogue's berg comes first. The other tool's Berg is dropped as the same key ignoring
    // case, and alt stays.
    EXPECT_EQ(secondValues->keys, QStringList({"berg", "alt"}));
    EXPECT_EQ(secondValues->date, "2003-09") << "as far as the date is known";
    EXPECT_EQ(secondValues->rating, 4) << "the other tool's rating stays";

    QFile jpeg(host("pics/IMG_0001.JPG"));
    jpeg.open(QIODevice::ReadOnly);
    EXPECT_EQ(jpeg.readAll(), before) << "the picture is never touched";
    // Run again: nothing changes.
    EXPECT_EQ(cat({"xmp", host("run/a.frg")}), 1);
    EXPECT_TRUE(out.contains("wrote 0 sidecar(s), 2 unchanged")) << out.toStdString();

    // --replace makes keys and rating the catalogue's.
    EXPECT_EQ(cat({"xmp", "--replace", host("run/a.frg")}), 1);
    second.close();
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    const auto replaced = xmp::read(second.readAll(), &error);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->keys, QStringList({"berg"}));
    EXPECT_EQ(replaced->rating, 2);

    // A sidecar that is no XMP is left alone.
    write("pics/img_0002.jpg.xmp", "kaputt <x");
    // A sidecar that cannot be parsed gives status 2 and keeps its bytes.
    EXPECT_EQ(cat({"xmp", host("run/a.frg")}), 2);
    QFile broken(host("pics/img_0002.jpg.xmp"));
    broken.open(QIODevice::ReadOnly);
    EXPECT_EQ(broken.readAll(), "kaputt <x");
}
