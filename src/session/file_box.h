#pragma once

#include "platform/file_system.h"

#include <QString>
#include <optional>

namespace zv {

// The state of the main window's file box: the directory it lists and with which mask, the
// drive chosen last, a directory the walk asks it to show, and the picture file last checked
// (for the captions).
class FileBox {
public:
    const QString& dir() const { return dir_; }
    const QString& mask() const { return mask_; }
    // A listing is shown: its directory, and its mask (an empty one keeps the last mask).
    void useMask(const QString& mask);
    void listed(const QString& dir) { dir_ = dir; }

    const QString& driveChosen() const { return driveChosen_; }
    // A drive is chosen; drive a: is refused (false), and the drive chosen before stays.
    bool chooseDrive(const QString& entry);
    // The drive of the start directory, whichever it is.
    void startOnDrive(const QString& entry) { driveChosen_ = entry; }

    // The walk went into a directory: the box is to follow it after the aux job.
    void requestDirectory(const QString& dir) { directoryRequest_ = dir; }
    void dropDirectoryRequest() { directoryRequest_.clear(); }
    bool directoryRequested() const { return !directoryRequest_.isEmpty(); }
    // Takes the request: the directory to list, or none when nothing (or the directory shown
    // already, in whatever case and with or without its trailing backslash) was asked for.
    std::optional<QString> takeDirectoryRequest();

    // Size and date of the picture file last passed by the file check.
    const std::optional<FileStat>& lastExamined() const { return lastExamined_; }
    void examined(const std::optional<FileStat>& stat) { lastExamined_ = stat; }

private:
    QString dir_;
    QString mask_ = QStringLiteral(";*.frg;");
    QString driveChosen_;
    QString directoryRequest_;
    std::optional<FileStat> lastExamined_;
};

} // namespace zv
