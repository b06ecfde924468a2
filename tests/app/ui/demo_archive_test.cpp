#include "app/ui/demo_archive.h"
#include "cat/tool.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zv;

// The demo is an archive a newcomer can try everything on, and the catalogue tool finds it
// clean: every picture there, every alias defined.
TEST(DemoArchive, ACleanCameraArchiveMadeOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(makeDemoArchive(dir.path()));
    QStringList pictures;
    for (QDirIterator it(dir.path() + "/bilder", {"*.JPG"}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        pictures << it.next();
    EXPECT_EQ(pictures.size(), 40);
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/admin/fky/zentro.fky"));
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/admin/frglist/frglist.txt"));

    QString out;
    QString err;
    QTextStream o(&out);
    QTextStream e(&err);
    cat::Invocation inv{{"check", dir.path() + "/admin"}, dir.path(), QString()};
    EXPECT_EQ(cat::run(inv, o, e), 0) << out.toStdString() << err.toStdString();
    o.flush();
    EXPECT_TRUE(out.contains("3 preview file(s)")) << out.toStdString();

    // A second start finds it complete and leaves the user's changes alone.
    QFile ini(dir.path() + "/zentro.ini");
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("[common]\r\nmainx=5\r\n");
    ini.close();
    ASSERT_TRUE(makeDemoArchive(dir.path()));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("mainx=5"));
}
