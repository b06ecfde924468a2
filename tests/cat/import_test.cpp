/*
 * Tests the catalogue tool's import command, which reads XMP sidecars beside pictures and carries
 * their keywords and ratings back into the lines of preview (.frg) files. The CatImport fixture
 * adds two helpers to CatTool. editSidecar rewrites an existing sidecar through Exiv2, as another
 * organiser would. sidecar builds a fresh packet with xmp::merge. Each test lays out pictures,
 * sidecars and preview files under host(), runs cat, and compares the exit status, the out/err
 * text and the bytes left on disk. In every case the sidecars and the JPEGs are expected to stay
 * byte-identical, and only preview lines may change.
 */
#include "cat/cat_fixture.h"
#include "catalogue/xmp_sidecar.h"

#include <exiv2/exiv2.hpp>
#include <sys/stat.h>

using namespace zv;

namespace {

// Helpers take paths relative to the test tree and reach disk through host() and write().
struct CatImport : CatTool {
    // Changes a sidecar as another organiser would: a keyword more, a rating.
    void editSidecar(const QString& rel, const std::string& keyword, int rating) {
        xmp::initialise();
        Exiv2::XmpData data;
        // An ASSERT inside a void helper returns from the helper only, so a failed decode leaves
        // the sidecar as it was and the calling test goes on.
        ASSERT_EQ(Exiv2::XmpParser::decode(data, readBytes(host(rel)).toStdString()), 0);
        // The old subject entries are copied into a new bag, and the keyword goes after them. The
        // old datum is erased so that the key ends up with a single bag holding, for example, see
        // followed by Berg.
        auto it = data.findKey(Exiv2::XmpKey("Xmp.dc.subject"));
        Exiv2::XmpArrayValue bag(Exiv2::xmpBag);
        if (it != data.end())
            for (long i = 0; i < it->count(); ++i)
                bag.read(it->toString(i));
        bag.read(keyword);
        if (it != data.end())
            data.erase(it);
        data.add(Exiv2::XmpKey("Xmp.dc.subject"), &bag);
        // The rating is stored as its decimal text, so 4 becomes "4".
        data["Xmp.xmp.Rating"] = std::to_string(rating);
        std::string packet;
        ASSERT_EQ(Exiv2::XmpParser::encode(packet, data), 0);
        write(rel, QByteArray::fromStdString(packet));
    }
    // Builds a packet from an empty base, with these keys, no date and this rating. A failure is
    // recorded as non-fatal with the merge error, and an empty array is returned so the test
    // carries on.
    QByteArray sidecar(const QStringList& keys, int rating) {
        QString error;
        const auto packet = xmp::merge({}, {keys, {}, rating}, &error);
        EXPECT_TRUE(packet) << error.toStdString();
        return packet.value_or(QByteArray());
    }
};

} // namespace

// The line's own keys are exported first and that sidecar is then edited. Import must therefore
// add only the difference, +Berg and level 4, and keep every other byte of the preview file.
TEST_F(CatImport, WhatAnotherToolChangedInOurSidecarComesBack) {
    picture("pics/IMG_0001.JPG");
    // LF line ends, a Windows-1252 comment and an indented line: all stay as they were.
    write("run/a.frg",
          "#name A\n# Notiz \xfc\n  path=d:\\pics\\img_0001.jpg,keys=:see:,lev=,date=\n\n");
    // The xmp command writes the sidecar under the picture's name on disk plus ".xmp". Its bytes
    // are the baseline that the edit is checked against.
    ASSERT_EQ(cat({"xmp", host("run/a.frg")}), 0) << err.toStdString();
    const QByteArray exported = readBytes(host("pics/IMG_0001.JPG.xmp"));
    editSidecar("pics/IMG_0001.JPG.xmp", "Berg", 4);
    const QByteArray edited = readBytes(host("pics/IMG_0001.JPG.xmp"));
    // Without a real difference the import checks below would pass with nothing imported.
    ASSERT_NE(edited, exported);
    const QByteArray jpeg = readBytes(host("pics/IMG_0001.JPG"));

    EXPECT_EQ(cat({"import", "--dry-run", host("run/a.frg")}), 0) << err.toStdString();
    EXPECT_TRUE(out.contains("keys +Berg, lev=4")) << out.toStdString();
    EXPECT_TRUE(readBytes(host("run/a.frg")).contains(",keys=:see:,lev=,")) << "dry run";

    // The directory is passed here, so the preview file must be found inside it.
    EXPECT_EQ(cat({"import", host("run")}), 0) << err.toStdString();
    EXPECT_EQ(
        readBytes(host("run/a.frg")),
        "#name A\n# Notiz \xfc\n  path=d:\\pics\\img_0001.jpg,keys=:see:Berg:,lev=4,date=\n\n");
    EXPECT_EQ(readBytes(host("pics/IMG_0001.JPG.xmp")), edited) << "sidecars are only read";
    EXPECT_EQ(readBytes(host("pics/IMG_0001.JPG")), jpeg);

    // Berg is already in the keys and lev is already 4, so a second run finds nothing to add and
    // reports zero changed files.
    EXPECT_EQ(cat({"import", host("run/a.frg")}), 0);
    EXPECT_TRUE(out.contains("changed 0 preview file(s)")) << "a second run has nothing to add";
}

// The first picture's sidecar is named without the .JPG extension, and the second carries IPTC
// keywords and an EXIF date inside the JPEG. Keys the line already has are not doubled, new ones
// are appended, and the CRLF ends stay.
TEST_F(CatImport, ForeignSidecarsAndTheKeywordsInsideThePicture) {
    picture("pics/IMG_0002.JPG");
    picture("pics/IMG_0003.JPG");
    write("pics/IMG_0002.xmp", sidecar({"Reise|Italien", "Rom, Forum"}, 5));
    {
        xmp::initialise();
        auto image = Exiv2::ImageFactory::open(host("pics/IMG_0003.JPG").toStdString());
        image->readMetadata();
        Exiv2::StringValue value;
        for (const char* k : {"Strand", "Meer"}) {
            value.read(k);
            // Each add puts one more Keywords record into the picture, so it carries two: Strand
            // and Meer.
            image->iptcData().add(Exiv2::IptcKey("Iptc.Application2.Keywords"), &value);
        }
        // The expected line keeps date=2003, so this date does not replace a date the line already
        // has.
        image->exifData()["Exif.Photo.DateTimeOriginal"] = "2004:07:01 10:11:12";
        image->writeMetadata();
    }
    write("run/zentro.ini", "[pic]\r\nalias=:dev:bilder:\r\nbilder=d:\\pics\r\n");
    write("run/a.frg", "path=%bilder%\\img_0002.jpg,keys=,lev=,date=\r\n"
                       "path=d:\\pics\\img_0003.jpg,keys=:Meer:,lev=,date=2003\r\n");
    ASSERT_EQ(cat({"import", host("run/a.frg")}), 0) << err.toStdString();
    // A "|" in a keyword becomes "/", and a comma becomes "_". The first line keeps its %bilder%
    // form, and the second keeps lev empty because the picture has no rating.
    EXPECT_EQ(readBytes(host("run/a.frg")),
              "path=%bilder%\\img_0002.jpg,keys=:Reise/Italien:Rom_ Forum:,lev=5,date=\r\n"
              "path=d:\\pics\\img_0003.jpg,keys=:Meer:Strand:,lev=,date=2003\r\n");
    EXPECT_TRUE(out.contains("keyword \"Reise|Italien\" taken as \"Reise/Italien\""))
        << out.toStdString();
    EXPECT_TRUE(out.contains("keyword \"Rom, Forum\" taken as \"Rom_ Forum\""));
}

// Each picture has one sidecar the tool refuses. Import reports every one, exits with status 1,
// and leaves the preview file byte for byte as it was.
TEST_F(CatImport, HostileSidecarsAreReportedAndChangeNothing) {
    for (const char* name : {"a", "b", "c", "d"})
        picture(QString("pics/%1.jpg").arg(name));
    write("pics/secret.xmp", sidecar({"geheim"}, 5));
    ASSERT_EQ(
        ::symlink(host("pics/secret.xmp").toLocal8Bit(), host("pics/a.jpg.xmp").toLocal8Bit()), 0);
    // A FIFO is not read, since opening it would block the run.
    ASSERT_EQ(::mkfifo(host("pics/b.xmp").toLocal8Bit(), 0600), 0);
    write("pics/c.jpg.xmp", "<x:xmpmeta kaputt");
    // A good sidecar beside a broken one: its rating might be the lesser one, so nothing of
    // the picture is taken until both can be read.
    write("pics/c.xmp", sidecar({"gut"}, 1));
    // 5 << 20 gives 5,242,880 spaces. Only the words "larger than" are checked, not the limit
    // itself.
    write("pics/d.xmp", QByteArray(5 << 20, ' '));
    const QByteArray preview = "path=d:\\pics\\a.jpg,keys=,lev=,date=\r\n"
                               "path=d:\\pics\\b.jpg,keys=,lev=,date=\r\n"
                               "path=d:\\pics\\c.jpg,keys=,lev=,date=\r\n"
                               "path=d:\\pics\\d.jpg,keys=,lev=,date=\r\n";
    write("run/a.frg", preview);
    EXPECT_EQ(cat({"import", host("run/a.frg")}), 1);
    EXPECT_EQ(readBytes(host("run/a.frg")), preview);
    EXPECT_TRUE(err.contains("a.jpg.xmp: is a link")) << err.toStdString();
    EXPECT_TRUE(err.contains("b.xmp: is no plain file"));
    EXPECT_TRUE(err.contains("c.jpg.xmp: not readable as XMP"));
    EXPECT_TRUE(err.contains("d.xmp: larger than"));

    // A preview file someone has open for editing is not written behind their back.
    ::unlink(host("pics/a.jpg.xmp").toLocal8Bit());
    // The link is replaced by a real sidecar, so line a now has something to import. The lock file
    // alone must stop the write.
    write("pics/a.jpg.xmp", sidecar({"neu"}, 0));
    // A lock beside the preview file, three CRLF lines, makes the tool treat the file as open
    // elsewhere.
    write("run/a.frg.lock", "host\r\nuser\r\n1\r\n");
    EXPECT_EQ(cat({"import", host("run/a.frg")}), 1);
    EXPECT_TRUE(err.contains("open for editing")) << err.toStdString();
    EXPECT_EQ(readBytes(host("run/a.frg")), preview);
}
