#pragma once

#include <QString>

namespace zv {

// One item of a popup menu as the program composes it: which action (by object name), its
// caption, and whether it shows.
struct MenuItem {
    QString name; // object name of the menu action
    QString caption;
    bool visible = false;
};

} // namespace zv
