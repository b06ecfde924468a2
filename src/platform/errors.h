#pragma once

#include <QString>
#include <stdexcept>

namespace zv {

// An index outside its fixed table (slots, thumbnails, walk levels, command-line buffer).
// Raised instead of wrapping silently; the event boundary reports it and the program goes on.
class RangeError : public std::out_of_range {
public:
    explicit RangeError(const QString& where)
        : std::out_of_range(where.toStdString()) {}
};

// An input/output failure with the platform's error code (errno here).
class IoError : public std::runtime_error {
public:
    IoError(int code, const QString& what)
        : std::runtime_error(what.toStdString())
        , code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// Returns i when lo <= i <= hi, otherwise raises the range error.
inline int checkedIndex(int i, int lo, int hi, const char* table) {
    if (i < lo || i > hi)
        throw RangeError(QStringLiteral("%1[%2] outside %3..%4")
                             .arg(QLatin1String(table))
                             .arg(i)
                             .arg(lo)
                             .arg(hi));
    return i;
}

} // namespace zv
