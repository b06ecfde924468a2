#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// One table for the window's filter and for "zentrovia-cat query": the same settings must let
// the same lines through, in both.
namespace zv::testing {

inline const QStringList& filterLines() {
    static const QStringList lines{
        "path=d:\\p\\a.jpg,keys=:see:berg:,lev=2,date=2003sep20",
        "path=d:\\p\\b.jpg,keys=:seeufer:,lev=4,date=2004jan05",
        "path=d:\\p\\c.jpg,keys=,lev=,date=",
        "path=d:\\p\\d.jpg,keys=:berg:,lev=1,date=2003sep",
        "path=d:\\p\\e.jpg,keys=:Berg:wald:,lev=3,date=2003dec31",
    };
    return lines;
}

struct FilterCase {
    const char* name;
    QString keys;   // as the key filter box holds them
    QString andKey; // the AND box; empty while AND is off
    QString from;   // both range rows or none, in the boxes' form (2003jan01)
    QString to;
    QString level;
    std::vector<int> passing; // indexes into filterLines()
};

inline const std::vector<FilterCase>& filterCases() {
    static const std::vector<FilterCase> cases{
        {"nothing set", "", "", "", "", "", {0, 1, 2, 3, 4}},
        {"one key, case counts", ":berg:", "", "", "", "", {0, 3}},
        {"key beginning", ":see*:", "", "", "", "", {0, 1}},
        {"key end", ":*erg:", "", "", "", "", {0, 3, 4}},
        {"and key", ":see*:", ":berg:", "", "", "", {0}},
        {"date range, both ends in", "", "", "2003sep20", "2003dec31", "", {0, 4}},
        {"level at most", "", "", "", "", "2", {0, 3}},
        {"key and level", ":berg:", "", "", "", "1", {3}},
        {"key and date", ":wald:", "", "2004jan01", "2004dec31", "", {}},
    };
    return cases;
}

} // namespace zv::testing
