#pragma once

#include "preview/filter.h"

#include <QMap>
#include <QString>
#include <optional>

namespace zv::cat {

// The filter of "zentrovia-cat query": the window's own filter ("filtern+anzeigen") with its
// boxes filled from the command line.
class QueryFilter {
public:
    // From --keys, --and-key, --from, --to and --level; nothing (with a reason) for a value
    // the window's boxes could not hold.
    static std::optional<QueryFilter> fromOptions(const QMap<QString, QString>& options,
                                                  QString* error);
    // The boxes as the window has them; the line's values are filled in by passes().
    static QueryFilter fromBoxes(const FilterInput& boxes) { return QueryFilter(boxes); }

    bool passes(const QString& line) const;
    const FilterInput& boxes() const { return boxes_; }

private:
    explicit QueryFilter(const FilterInput& boxes)
        : boxes_(boxes) {}
    FilterInput boxes_;
};

// A key filter text ":a:b:" from "a,b", "a:b" or ":a:b:".
QString keyFilterText(const QString& option);
// The date text of the date boxes (2003sep20) from 2003sep20, 2003-09-20 or 20030920.
std::optional<QString> dateText(const QString& option);

QString queryHelp();

} // namespace zv::cat
