#pragma once

#include "platform/menu_item.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zv {

// An overview entry is a preview file path, optionally followed by blanks and the file's name
// line ("#name …"). Its path is the part before the first "#", without the blanks that only
// line the names up (a path with trailing blanks names no file here).
QString entryPath(const QString& entry);
// The path padded to the longest path of the list, then the name line.
QString overviewEntry(const QString& path, int longest, const QString& nameLine);
// What an entry shows instead of a name line when the file cannot say its name.
QString nameLineOf(const std::optional<QStringList>& fileLines);

// What the two list menus depend on.
struct ListMenuState {
    int previewListCount = 0;
    int overviewCount = 0;
    int overviewSelected = 0;
    bool standardPreview = false;        // regFile is set
    bool currentNamed = false;           // the current slot's preview has a name
    bool standardOverviewExists = false; // admin\frglist\frglist.txt is there
};

QList<MenuItem> composePrevListMenu(const ListMenuState& s);
QList<MenuItem> composeFrgListMenu(const ListMenuState& s);

} // namespace zv
