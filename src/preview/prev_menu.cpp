#include "preview/prev_menu.h"

namespace zv {

namespace {

// While the slot runs in build mode 4 the items that edit, save or copy it are withheld.
constexpr int kNoEditBuildMode = 4;

struct SeriesCaptions {
    QString preview; // prevfun2
    QString series;  // prevfun6; an empty caption means the item is hidden
};

// The two items that build a slot from the preview list. A named preview, or a used slot in
// build mode 4, is refreshed, and then only the item of its own kind (preview or series) is
// offered; otherwise both are offered, filtering in the display family and building anew
// elsewhere.
SeriesCaptions seriesCaptions(const PrevMenuState& st) {
    if (st.previewListCount <= 0 || !st.frgMode)
        return {};
    const QString s = QString::number(st.slot);
    const QString fromList = QStringLiteral(" aus VorschauListe ");
    const auto both = [&](const QString& verb) {
        return SeriesCaptions{QStringLiteral("Vorschau ") + s + fromList + verb,
                              QStringLiteral("Bildserie ") + s + fromList + verb};
    };
    const auto refresh = [&]() {
        SeriesCaptions c = both(QStringLiteral("aktualisieren"));
        // Only the item matching the slot's kind refreshes it.
        if (st.showPreview)
            c.series.clear();
        else
            c.preview.clear();
        return c;
    };

    if (st.buildMode != kNoEditBuildMode) {
        if (st.named)
            return refresh();
        return both(st.showOnly ? QStringLiteral("filtern") : QStringLiteral("erzeugen"));
    }
    if (!st.inUse)
        return both(QStringLiteral("erzeugen"));
    return refresh();
}

} // namespace

QList<MenuItem> composePrevMenu(const PrevMenuState& st) {
    const QString s = QString::number(st.slot);
    const QString vorschau = QStringLiteral("Vorschau ") + s;
    const bool used = st.inUse;
    const bool frg = st.frgMode;
    const bool pictures = st.shownCount >= 1;
    const bool editable = st.buildMode != kNoEditBuildMode;
    const bool unchanged = st.changes == 0;
    const SeriesCaptions series = seriesCaptions(st);

    QList<MenuItem> menu;
    menu.reserve(17);
    menu.append({QStringLiteral("prevfun1"), vorschau + QStringLiteral(" aus BildFiles erzeugen"),
                 !frg && (!st.showOnly || st.fileBoxSelected > 0)});
    menu.append({QStringLiteral("prevfun2"), series.preview, !series.preview.isEmpty()});
    menu.append({QStringLiteral("prevfun3"),
                 (st.showPreview ? vorschau : QStringLiteral("Bildserie ") + s) +
                     QStringLiteral(" intern aktualisieren"),
                 used && frg && pictures});
    menu.append({QStringLiteral("prevfun4"),
                 QStringLiteral("BildFiles von ") + vorschau + QStringLiteral(" umbenennen (") +
                     QString::number(st.shownCount) + QStringLiteral(" items)"),
                 used && frg && st.showPreview && st.showData && editable &&
                     st.previewListCount < 2 && pictures});
    menu.append({QStringLiteral("prevfun5"),
                 vorschau + QStringLiteral(" abspeichern (") + QString::number(st.changes) +
                     QStringLiteral(" Änderungen)"),
                 used && frg && pictures && editable});
    menu.append({QStringLiteral("prevfun6"), series.series, !series.series.isEmpty()});
    menu.append({QStringLiteral("prevfun7"),
                 QString::number(st.fileBoxSelected) + QStringLiteral(" BildFile(s) zu ") +
                     vorschau + QStringLiteral(" hinzufügen"),
                 used && !frg && editable && st.fileBoxSelected > 0});
    menu.append({QStringLiteral("PrevFun8"),
                 vorschau + QStringLiteral(" in neues Verzeichnis kopieren"),
                 used && frg && editable && pictures && unchanged});
    menu.append({QStringLiteral("PrevFun9"), QStringLiteral("Bilddaten-Directory anzeigen"),
                 !used && !frg && st.showPreview && !st.fileBoxEmpty});
    menu.append({QStringLiteral("PrevFun10"), QString(), false});
    menu.append(
        {QStringLiteral("PrevFun11"), vorschau + QStringLiteral(" schliessen"), used && frg});
    menu.append({QStringLiteral("prevfun12"), vorschau + QStringLiteral(" nach Datum sortieren"),
                 used && frg && editable && pictures});
    // Commands over the preview's own lines: a new preview of them combined with another
    // one's, and keywords other tools keep taken into them.
    menu.append({QStringLiteral("prevfunsets"),
                 vorschau + (st.otherPreviews == 1
                                 ? QStringLiteral(" mit Vorschau %1 verknüpfen").arg(st.otherSlot)
                                 : QStringLiteral(" mit einer anderen Vorschau verknüpfen")),
                 used && frg && pictures && st.otherPreviews > 0});
    menu.append({QStringLiteral("prevfunxmp"), QStringLiteral("Schlüssel aus XMP übernehmen"),
                 used && frg && editable && pictures});
    menu.append({QStringLiteral("PrevFun13"),
                 QStringLiteral("Neue Directory für ") + vorschau + QStringLiteral(" erstellen"),
                 used && !frg && editable && pictures && unchanged});
    menu.append({QStringLiteral("prevfun14"),
                 QStringLiteral("Bildserie ") + s + QStringLiteral(" in ") + vorschau +
                     QStringLiteral(" wandeln"),
                 used && frg && !st.showPreview && editable && pictures});
    menu.append({QStringLiteral("prevfunquit"), QStringLiteral("QUIT"), true});
    return menu;
}

int buildModeForSeriesCaption(const QString& caption) {
    if (caption.contains(QStringLiteral("aktualisieren")))
        return 2;
    if (caption.contains(QStringLiteral("filtern")))
        return 6;
    return 1;
}

} // namespace zv
