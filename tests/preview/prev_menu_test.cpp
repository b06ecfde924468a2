/*
 * Checks composePrevMenu, which turns one slot's PrevMenuState into the preview menu's named items
 * with captions and visibility. state() builds the state for slot 7 from flag letters. shown()
 * reads one item's caption: it is empty when the item is hidden and "<missing>" when no item has
 * that name. visibleNames lists the visible items in menu order. The tests fix which item appears
 * for each mix of flags, list count, build mode and counts. buildModeForSeriesCaption maps a
 * chosen list caption back to a build mode.
 */
#include "preview/prev_menu.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// Flags: F preview-file mode, N named, O display family, U in use, V preview (not a series).
PrevMenuState state(const char* flags, int listCount = 1, int buildMode = 0) {
    // Designated initialisers leave every field not named here at its default value, so the tests
    // set counts, other slots and file box fields by hand afterwards.
    const QString f = QString::fromLatin1(flags);
    return {.slot = 7,
            .inUse = f.contains('U'),
            .frgMode = f.contains('F'),
            .showOnly = f.contains('O'),
            .previewListCount = listCount,
            .buildMode = buildMode,
            .showPreview = f.contains('V'),
            .named = f.contains('N')};
}

// Caption of a visible item, empty when the item is hidden.
QString shown(const PrevMenuState& st, const char* name) {
    for (const MenuItem& item : composePrevMenu(st))
        if (item.name == QLatin1String(name))
            return item.visible ? item.caption : QString();
    // A distinct marker keeps a misspelt or absent item from looking like a hidden one, whose
    // caption would be empty.
    return QStringLiteral("<missing>");
}

std::string visibleNames(const PrevMenuState& st) {
    QStringList names;
    for (const MenuItem& item : composePrevMenu(st))
        if (item.visible)
            names << item.name;
    return names.join(' ').toStdString();
}

} // namespace

TEST(PrevMenu, ListItemsFollowTheFirstMatchingCase) {
    struct Row {
        const char* flags;
        int listCount, buildMode;
        const char* previewVerb; // empty: prevfun2 hidden
        const char* seriesVerb;  // empty: prevfun6 hidden
    } const rows[] = {
        {"FNV", 1, 0, "aktualisieren", ""},
        {"FNOU", 1, 0, "", "aktualisieren"},
        {"FOUV", 1, 0, "filtern", "filtern"},
        {"F", 3, 7, "erzeugen", "erzeugen"},
        {"FNOV", 1, 4, "erzeugen", "erzeugen"},
        {"FU", 1, 4, "", "aktualisieren"},
        {"FOUV", 1, 4, "aktualisieren", ""},
        {"FNUV", 0, 0, "", ""},
        {"NUV", 2, 0, "", ""},
    };
    // An empty verb in the table means the item must be hidden, so the expected caption is then
    // empty too.
    const auto expected = [](const char* kind, const char* verb) {
        return *verb ? QString(kind) + " 7 aus VorschauListe " + verb : QString();
    };
    // Each row is checked for both the preview item and the series item, and the flags are printed
    // to name the failing row.
    for (const Row& r : rows) {
        const PrevMenuState st = state(r.flags, r.listCount, r.buildMode);
        EXPECT_EQ(shown(st, "prevfun2"), expected("Vorschau", r.previewVerb)) << r.flags;
        EXPECT_EQ(shown(st, "prevfun6"), expected("Bildserie", r.seriesVerb)) << r.flags;
    }
    // The verb at the end of the caption picks the mode: aktualisieren gives 2, filtern 6 and
    // erzeugen 1.
    EXPECT_EQ(buildModeForSeriesCaption("Bildserie 7 aus VorschauListe aktualisieren"), 2);
    EXPECT_EQ(buildModeForSeriesCaption("Vorschau 7 aus VorschauListe filtern"), 6);
    EXPECT_EQ(buildModeForSeriesCaption("Vorschau 7 aus VorschauListe erzeugen"), 1);
}

TEST(PrevMenu, VisibilityBySlotState) {
    EXPECT_EQ(visibleNames(state("FV", 2)), "prevfun2 prevfun6 prevfunquit");
    PrevMenuState files = state("OV", 0);
    EXPECT_EQ(visibleNames(files), "prevfunquit") << "display family needs a selection";
    // Selecting four files in a non-empty file box brings up prevfun1 and PrevFun9, and the
    // caption counts the selection.
    files.fileBoxSelected = 4;
    files.fileBoxEmpty = false;
    EXPECT_EQ(visibleNames(files), "prevfun1 PrevFun9 prevfunquit");
    // A slot in use with a shown picture trades PrevFun9 for prevfun7 and PrevFun13.
    files.inUse = true;
    files.shownCount = 1;
    EXPECT_EQ(visibleNames(files), "prevfun1 prevfun7 PrevFun13 prevfunquit");
    EXPECT_EQ(shown(files, "prevfun7"),
              QString::fromUtf8("4 BildFile(s) zu Vorschau 7 hinzufügen"));

    PrevMenuState used = state("FNUV", 1);
    used.slot = 3;
    used.shownCount = 20;
    used.showData = true;
    // The save caption counts changes, here 12, and the rename caption counts the shown pictures,
    // here 20.
    used.changes = 12;
    EXPECT_EQ(shown(used, "prevfun5"), QString::fromUtf8("Vorschau 3 abspeichern (12 Änderungen)"));
    EXPECT_EQ(shown(used, "prevfun4"), "BildFiles von Vorschau 3 umbenennen (20 items)");
    EXPECT_EQ(visibleNames(used),
              "prevfun2 prevfun3 prevfun4 prevfun5 PrevFun11 prevfun12 prevfunxmp prevfunquit");
    // A second preview list hides the rename item.
    used.previewListCount = 2;
    EXPECT_EQ(shown(used, "prevfun4"), "");
    // Build mode 4 cuts the menu to prevfun2, prevfun3, PrevFun11 and quit.
    used.buildMode = 4;
    EXPECT_EQ(visibleNames(used), "prevfun2 prevfun3 PrevFun11 prevfunquit");
    used.buildMode = 0;
    // As a series with no changes the slot drops prevfun2 and gains prevfun6, PrevFun8 and
    // prevfun14. prevfun5 stays visible even with zero changes.
    used.showPreview = false;
    used.changes = 0;
    EXPECT_EQ(shown(used, "prevfun14"), "Bildserie 3 in Vorschau 3 wandeln");
    EXPECT_EQ(
        visibleNames(used),
        "prevfun3 prevfun5 prevfun6 PrevFun8 PrevFun11 prevfun12 prevfunxmp prevfun14 prevfunquit");
}

// Combining needs a partner and the preview's pictures; taking in keywords edits the lines, so
// it is withheld where editing is (build mode 4) and in a slot without pictures.
TEST(PrevMenu, SetAndKeywordItemsFollowTheSlotsAround) {
    PrevMenuState st = state("FNUV", 1);
    st.slot = 2;
    st.shownCount = 5;
    EXPECT_EQ(shown(st, "prevfunsets"), "") << "no other preview to combine with";
    EXPECT_EQ(shown(st, "prevfunxmp"), QString::fromUtf8("Schlüssel aus XMP übernehmen"));
    // With one other preview the caption names its slot, and with several it stays general.
    st.otherPreviews = 1;
    st.otherSlot = 5;
    EXPECT_EQ(shown(st, "prevfunsets"), QString::fromUtf8("Vorschau 2 mit Vorschau 5 verknüpfen"));
    st.otherPreviews = 3;
    EXPECT_EQ(shown(st, "prevfunsets"),
              QString::fromUtf8("Vorschau 2 mit einer anderen Vorschau verknüpfen"));
    st.buildMode = 4;
    EXPECT_EQ(shown(st, "prevfunxmp"), "");
    EXPECT_NE(shown(st, "prevfunsets"), "") << "combining only reads this preview";
    // A slot with no shown pictures has nothing to combine.
    st.shownCount = 0;
    EXPECT_EQ(shown(st, "prevfunsets"), "");
    st.shownCount = 5;
    // Outside preview-file mode both new items are hidden.
    st.frgMode = false;
    EXPECT_EQ(shown(st, "prevfunsets"), "");
    EXPECT_EQ(shown(st, "prevfunxmp"), "");
    // The old items keep their names and order; the new ones sit after the sort item.
    QStringList names;
    for (const MenuItem& item : composePrevMenu(st))
        names << item.name;
    // The new items come right after prevfun12, and quit is still last.
    EXPECT_EQ(names.indexOf("prevfunsets"), names.indexOf("prevfun12") + 1);
    EXPECT_EQ(names.indexOf("prevfunxmp"), names.indexOf("prevfun12") + 2);
    EXPECT_EQ(names.last(), "prevfunquit");
}
