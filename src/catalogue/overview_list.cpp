/*
 * Builds and reads the lines of the overview list and composes its two list menus from a
 * ListMenuState. Each entry is a path padded to a common column and followed by a name line, and
 * entryPath recovers the path from such an entry.
 */
#include "catalogue/overview_list.h"

namespace zv {

// A "#" inside a file name would cut the path there; "a.txt   #x" gives "a.txt".
QString entryPath(const QString& entry) {
    const qsizetype hash = entry.indexOf(QLatin1Char('#'));
    QString path = hash < 0 ? entry : entry.left(hash);
    while (path.endsWith(QLatin1Char(' ')))
        path.chop(1);
    return path;
}

// Example: with longest 10, a 7-character path gets 4 blanks, so the name line starts at column
// 11. A path longer than longest still gets one blank.
QString overviewEntry(const QString& path, int longest, const QString& nameLine) {
    const int blanks = std::max(1, longest - int(path.size()) + 1);
    return path + QString(blanks, QLatin1Char(' ')) + nameLine;
}

// An unread file shows "#(nicht lesbar)", and an empty file or a blank first line shows "#(leer)".
QString nameLineOf(const std::optional<QStringList>& fileLines) {
    if (!fileLines)
        return QStringLiteral("#(nicht lesbar)");
    if (fileLines->isEmpty() || fileLines->first().trimmed().isEmpty())
        return QStringLiteral("#(leer)");
    const QString first = fileLines->first().trimmed();
    // Only a name line may follow the path: anything else would become part of the path.
    return first.startsWith(QLatin1Char('#')) ? first : QStringLiteral("#(ohne Namen)");
}

// The load-from-file entry is always enabled; saving and deleting need a non-empty preview list.
QList<MenuItem> composePrevListMenu(const ListMenuState& s) {
    const bool filled = s.previewListCount > 0;
    return {
        {QStringLiteral("prevlist1"), QStringLiteral("Übersichts-File in VorschauListe laden"),
         true},
        {QStringLiteral("prevlist2"), QStringLiteral("Übersichts-Auswahl in VorschauListe laden"),
         s.overviewSelected > 0},
        {QStringLiteral("prevlist3"), QStringLiteral("VorschauListe in File abspeichern"), filled},
        {QStringLiteral("prevlist4"), QStringLiteral("VorschauListe löschen"), filled},
        {QStringLiteral("prevlist5"), QStringLiteral("Standard-Vorschau in VorschauListe laden"),
         s.standardPreview},
        {QStringLiteral("prevlist6"),
         QStringLiteral("Mache aktuelle Vorschau zur Standard-Vorschau"), s.currentNamed},
    };
}

// Generating from the admin tree is offered only while the overview list is empty, and the other
// list actions only while it is filled.
QList<MenuItem> composeFrgListMenu(const ListMenuState& s) {
    const bool filled = s.overviewCount > 0;
    return {
        {QStringLiteral("frglist1"), QStringLiteral("ÜbersichtsListe in File abspeichern"), filled},
        {QStringLiteral("frglist2"), QStringLiteral("ÜbersichtsListe von File laden"), filled},
        {QStringLiteral("frglist3"), QStringLiteral("ÜbersichtsListe aus AdminTree erzeugen"),
         !filled},
        {QStringLiteral("frglist4"), QStringLiteral("ÜbersichtsListe löschen"), filled},
        {QStringLiteral("frglist5"), QStringLiteral("Standard-ÜbersichtsFile frglist.txt laden"),
         s.standardOverviewExists},
    };
}

} // namespace zv
