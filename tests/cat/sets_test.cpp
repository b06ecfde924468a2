/*
 * Tests the set command, which combines two preview files by union, minus or common and writes the
 * result to the file named by -o or --output. SetUp defines the alias urlaub and two preview files
 * that name the same picture in two ways, through %urlaub% in one and plain upper case in the
 * other. This shows that pictures are matched by their resolved path, ignoring case. Results take
 * the first input's #name line, line spelling and order. Refusals and usage errors give status 2,
 * and no file is written.
 */
#include "cat/cat_fixture.h"

using namespace zv;

namespace {

struct CatSet : CatTool {
    void SetUp() override {
        write("run/zentro.ini", "[pic]\r\nalias=:dev:urlaub:\r\nurlaub=d:\\bilder\\urlaub\r\n");
        // The aliased directory is created in the tree before any command runs.
        QDir().mkpath(host("bilder/urlaub"));
        write("run/a.frg", "#name Sommer\r\n"
                           "path=%urlaub%\\a.jpg,keys=:see:,lev=3,date=2003sep20\r\n"
                           "path=d:\\bilder\\b.jpg,keys=:b:,lev=,date=\r\n\r\n");
        write("run/b.frg", "#name Andere\r\n"
                           "path=d:\\bilder\\URLAUB\\A.JPG,keys=:berg:see:,lev=5,date=\r\n"
                           "path=d:\\bilder\\c.jpg,keys=,lev=,date=\r\n\r\n");
    }
};

} // namespace

TEST_F(CatSet, WritesTheResultInTheProgramsFormThroughTheAlias) {
    // a.jpg appears in both inputs. The result keeps a's %urlaub% line with lev=3 and its date,
    // and adds b's key berg after see without doubling see. c.jpg, which only b has, goes after
    // a's lines.
    ASSERT_EQ(cat({"set", "union", host("run/a.frg"), host("run/b.frg"), "-o", host("run/c.frg")}),
              0)
        << err.toStdString();
    EXPECT_EQ(readBytes(host("run/c.frg")),
              "#name Sommer\r\n"
              "path=%urlaub%\\a.jpg,keys=:see:berg:,lev=3,date=2003sep20\r\n"
              "path=d:\\bilder\\b.jpg,keys=:b:,lev=,date=\r\n"
              "path=d:\\bilder\\c.jpg,keys=,lev=,date=\r\n\r\n");
    // a.jpg is in b as URLAUB\A.JPG, so only b.jpg is left over from a.
    ASSERT_EQ(
        cat({"set", "minus", host("run/a.frg"), host("run/b.frg"), "--output", host("run/d.frg")}),
        0);
    EXPECT_EQ(readBytes(host("run/d.frg")),
              "#name Sommer\r\npath=d:\\bilder\\b.jpg,keys=:b:,lev=,date=\r\n\r\n");
    // With b first, the shared picture comes out in b's spelling and b's keys, and b's header is
    // used.
    ASSERT_EQ(cat({"set", "common", host("run/b.frg"), host("run/a.frg"), "-o", host("run/e.frg")}),
              0);
    EXPECT_EQ(readBytes(host("run/e.frg")),
              "#name Andere\r\npath=d:\\bilder\\URLAUB\\A.JPG,keys=:berg:see:,lev=5,date=\r\n\r\n");
}

TEST_F(CatSet, NeverReplacesAnInputAndAnOtherFileOnlyWhenForced) {
    const QByteArray a = readBytes(host("run/a.frg"));
    write("run/c.frg", "alt");
    const QStringList args{"set", "union",          host("run/a.frg"), host("run/b.frg"),
                           "-o",  host("run/c.frg")};
    // An existing file that is not an input is refused with a hint to use --force. It is replaced
    // only when --force is given.
    EXPECT_EQ(cat(args), 2);
    EXPECT_TRUE(err.contains("--force")) << err.toStdString();
    EXPECT_EQ(readBytes(host("run/c.frg")), "alt");
    EXPECT_EQ(cat(QStringList(args) << "--force"), 0) << err.toStdString();
    EXPECT_TRUE(readBytes(host("run/c.frg")).startsWith("#name Sommer"));

    // The input itself, under another spelling or through a link, even when forced.
    ASSERT_EQ(::symlink(host("run/a.frg").toLocal8Bit(), host("run/link.frg").toLocal8Bit()), 0);
    // The same input reached three ways (exact path, a ".." path and a symlink) is refused even
    // with --force, and a.frg stays unchanged.
    for (const QString& target :
         {host("run/a.frg"), host("run/../run/b.frg"), host("run/link.frg")}) {
        EXPECT_EQ(
            cat({"set", "minus", host("run/a.frg"), host("run/b.frg"), "-o", target, "--force"}), 2)
            << target.toStdString();
        EXPECT_TRUE(err.contains("input")) << err.toStdString();
    }
    EXPECT_EQ(readBytes(host("run/a.frg")), a);

    // Never anything but a preview file, however forced: a photo, zentro.ini, a key file.
    write("fotos/IMG_0001.JPG", "photo");
    write("run/zentro.ini", "[frg]\r\n");
    // A target is refused by its name alone, whether or not the file exists. The run/neu case
    // shows that nothing is created.
    for (const QString& target : {host("fotos/IMG_0001.JPG"), host("run/zentro.ini"),
                                  host("run/admin/fky/zentro.fky"), host("run/neu")}) {
        EXPECT_EQ(
            cat({"set", "union", host("run/a.frg"), host("run/b.frg"), "-o", target, "--force"}), 2)
            << target.toStdString();
        EXPECT_TRUE(err.contains("preview file name")) << err.toStdString();
    }
    EXPECT_EQ(readBytes(host("fotos/IMG_0001.JPG")), "photo");
    EXPECT_EQ(readBytes(host("run/zentro.ini")), "[frg]\r\n");
    EXPECT_FALSE(QFileInfo::exists(host("run/neu")));
}

TEST_F(CatSet, UsageErrors) {
    // The cases are a missing -o, an unknown operation, a missing input, and --force given to a
    // command without it. All give status 2, and x.frg is never created.
    EXPECT_EQ(cat({"set", "union", host("run/a.frg"), host("run/b.frg")}), 2) << "no -o";
    EXPECT_EQ(cat({"set", "xor", host("run/a.frg"), host("run/b.frg"), "-o", host("run/x.frg")}),
              2);
    EXPECT_EQ(
        cat({"set", "union", host("run/a.frg"), host("run/fehlt.frg"), "-o", host("run/x.frg")}),
        2);
    EXPECT_EQ(cat({"query", "--force", host("run/a.frg")}), 2);
    EXPECT_FALSE(QFileInfo::exists(host("run/x.frg")));
}
