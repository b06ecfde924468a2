#pragma once

#include "platform/file_system.h"

#include <QString>

namespace zv {

// What copying a picture onto a target path would do to the file already there.
enum class CopyCase {
    Fresh,   // no file of that name: the copy makes one
    Same,    // the same photo is there already (equal bytes): nothing to copy
    Differs, // another file of that name: copying would destroy it
};
CopyCase copyCase(const FileSystem& fs, const QString& from, const QString& target);

// The first of name_1.ext, name_2.ext, … beside target that no file uses (names compared
// without regard to case, as lookups are).
QString freeName(const FileSystem& fs, const QString& target);

} // namespace zv
