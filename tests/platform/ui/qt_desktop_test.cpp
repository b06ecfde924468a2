#include "platform/ui/qt_desktop.h"

#include <QFile>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QInputDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zv;

// An input box with a long title and a short prompt is as wide as the title needs, so the
// window manager shows the whole title; a short title leaves the box as it was.
TEST(FitToTitle, TheBoxIsWideEnoughForItsTitle) {
    QInputDialog box;
    box.setInputMode(QInputDialog::TextInput);
    box.setLabelText("Name:");
    box.setWindowTitle("Registrierungsdaten abspeichern: Vorschaudatei");
    fitToTitle(box);
    box.show();
    QFont bold = box.font();
    bold.setBold(true);
    EXPECT_GT(box.width(), QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 60);

    QInputDialog plain;
    plain.setWindowTitle("Name");
    const int before = plain.minimumWidth();
    fitToTitle(plain);
    EXPECT_LE(plain.minimumWidth(), std::max(before, 300));
}

// The file dialog's list gives sizes and dates in the program's German locale, whatever the
// machine's is; names and types stay as the file system model has them.
TEST(LocalisedFileList, SizesAndDatesInTheProgramsLocale) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTemporaryDir dir;
    QFile file(dir.path() + "/bild.frg");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(1700, 'x'));
    file.close();
    QFileSystemModel files;
    QSignalSpy loaded(&files, &QFileSystemModel::directoryLoaded);
    const QModelIndex root = files.setRootPath(dir.path());
    ASSERT_TRUE(loaded.wait(5000));
    LocalisedFileList list;
    list.setSourceModel(&files);
    const QModelIndex name = list.index(0, 0, list.mapFromSource(root));
    ASSERT_TRUE(name.isValid());
    EXPECT_EQ(name.data().toString(), "bild.frg");
    EXPECT_EQ(name.siblingAtColumn(1).data().toString(), "1,66 KiB");
    const QDateTime modified = files.lastModified(files.index(dir.path() + "/bild.frg"));
    EXPECT_EQ(name.siblingAtColumn(3).data().toString(), modified.toString("dd.MM.yy HH:mm"));
    QLocale::setDefault(before);
}
