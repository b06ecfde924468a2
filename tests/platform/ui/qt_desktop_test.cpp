#include "platform/ui/qt_desktop.h"

#include <QFontMetrics>
#include <QInputDialog>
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
