#include "platform/desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zv;

namespace {

void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

// The page is found beside a program in its build directory and from PREFIX/bin of an
// install; the build directory's copy comes first, and nothing is found where neither is.
TEST(HelpPage, FoundBesideTheProgramOrInItsInstallTree) {
    QTemporaryDir dir;
    const QString bin = dir.path() + "/prefix/bin";
    QDir().mkpath(bin);
    EXPECT_TRUE(findShippedHelpPage(bin).isEmpty());
    // A directory of that name is no page.
    QDir().mkpath(bin + "/" + kHelpPageName);
    EXPECT_TRUE(findShippedHelpPage(bin).isEmpty());
    QDir(bin).rmdir(kHelpPageName);

    const QString installed = dir.path() + "/prefix/share/zentrovia/" + kHelpPageName;
    touch(installed);
    EXPECT_EQ(findShippedHelpPage(bin), QDir::cleanPath(installed));
    touch(bin + "/" + kHelpPageName);
    EXPECT_EQ(findShippedHelpPage(bin), bin + "/" + kHelpPageName);
}
