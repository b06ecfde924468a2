#include "catalogue/overview_list.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(OverviewList, EntriesAndTheirPaths) {
    const QString a = overviewEntry("c:\\foto\\admin\\frg\\a.frg", 26, "#name Urlaub");
    EXPECT_EQ(a, "c:\\foto\\admin\\frg\\a.frg    #name Urlaub");
    // The blanks that line the names up are no part of the path: a file name here never ends
    // in a blank the way the list writes it.
    EXPECT_EQ(entryPath(a), "c:\\foto\\admin\\frg\\a.frg");
    EXPECT_EQ(entryPath("c:\\foto\\admin\\frg\\b.frg"), "c:\\foto\\admin\\frg\\b.frg");
    EXPECT_EQ(entryPath("#name nur"), "");
    EXPECT_EQ(overviewEntry("c:\\lang\\pfad.frg", 3, "#x"), "c:\\lang\\pfad.frg #x");
}

TEST(OverviewList, NameLineOrAMarker) {
    EXPECT_EQ(nameLineOf(QStringList{"#name Berge", "path=x"}), "#name Berge");
    EXPECT_EQ(nameLineOf(std::nullopt), "#(nicht lesbar)");
    EXPECT_EQ(nameLineOf(QStringList{}), "#(leer)");
    // A first line that is no name line would become part of the entry's path.
    EXPECT_EQ(nameLineOf(QStringList{"path=d:\\a.jpg,keys="}), "#(ohne Namen)");
}

TEST(OverviewList, MenusShowWhatCanBeDone) {
    auto visible = [](const QList<MenuItem>& items) {
        QStringList names;
        for (const MenuItem& m : items)
            if (m.visible)
                names << m.name;
        return names;
    };
    ListMenuState empty;
    EXPECT_EQ(visible(composePrevListMenu(empty)), QStringList({"prevlist1"}));
    EXPECT_EQ(visible(composeFrgListMenu(empty)), QStringList({"frglist3"}));
    ListMenuState full;
    full.previewListCount = 2;
    full.overviewCount = 3;
    full.overviewSelected = 1;
    full.standardPreview = true;
    full.currentNamed = true;
    full.standardOverviewExists = true;
    EXPECT_EQ(composePrevListMenu(full).size(), 6);
    EXPECT_EQ(visible(composePrevListMenu(full)).size(), 6);
    EXPECT_EQ(visible(composeFrgListMenu(full)),
              QStringList({"frglist1", "frglist2", "frglist4", "frglist5"}));
}
