/*
 * Keeps the file box's listing mask, its chosen drive (refusing drive a:) and a pending directory
 * request, which is handed out once and only when it differs from the listed directory.
 */
#include "session/file_box.h"

namespace zv {

void FileBox::useMask(const QString& mask) {
    if (!mask.isEmpty())
        mask_ = mask;
}

bool FileBox::chooseDrive(const QString& entry) {
    if (!entry.isEmpty() && entry.at(0).toLower() == QLatin1Char('a'))
        return false;
    driveChosen_ = entry;
    return true;
}

std::optional<QString> FileBox::takeDirectoryRequest() {
    const QString wanted = directoryRequest_;
    directoryRequest_.clear();
    // The request is cleared before any check, so one shorter than two characters, or naming the
    // shown directory, is dropped too.
    if (wanted.size() < 2)
        return std::nullopt;
    auto normal = [](QString d) {
        d = d.toLower();
        return d.endsWith(QLatin1Char('\\')) ? d : d + QLatin1Char('\\');
    };
    if (normal(wanted) == normal(dir_))
        return std::nullopt;
    return wanted;
}

} // namespace zv
