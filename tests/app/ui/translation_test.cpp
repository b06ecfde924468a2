#include "app/ui/translation.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace zv;

TEST(Translation, StandardButtonsAndDialogsSpeakGerman) {
    ASSERT_TRUE(installGermanTranslation());
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), "Abbrechen");
    // Qt's own file dialog, as the open and save dialogs show it.
    QFileDialog dialog(nullptr, QString(), QString(), QString());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(dialog.labelText(QFileDialog::LookIn), QString::fromUtf8("Suchen in:"));
}
