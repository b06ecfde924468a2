#pragma once

#include "catalogue/alias_table.h"
#include "catalogue/current_registration.h"
#include "catalogue/key_pool.h"
#include "platform/errors.h"
#include "platform/file_snapshot.h"
#include "platform/file_system.h"
#include "session/settings.h"

#include <QRgb>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace zv {

constexpr int kSlotCount = 16; // slots 0..15; slot 0 is the template slot
constexpr int kMaxUsableSlots = 15;

// Program-wide state. There are no C++ globals: whoever needs this state gets this object.
class AppState {
public:
    // Range-checked slot access: an index outside 0..15 raises the range error.
    bool& showPreview(int i) { return showPreview_[checkedIndex(i, 0, kSlotCount - 1, "slot")]; }
    bool& showData(int i) { return showData_[checkedIndex(i, 0, kSlotCount - 1, "slot")]; }
    // The slot's picture window shows its picture stretched to the screen.
    bool& stretched(int i) { return stretched_[checkedIndex(i, 0, kSlotCount - 1, "slot")]; }
    bool showPreview(int i) const {
        return showPreview_[checkedIndex(i, 0, kSlotCount - 1, "slot")];
    }
    bool showData(int i) const { return showData_[checkedIndex(i, 0, kSlotCount - 1, "slot")]; }

    int curPrev = 0;
    int lastPrev = 0;
    int anzPrev = 1;
    int creatingSlot = 0;
    bool initPending = false;
    bool busy = false;
    bool stopFlag = false;
    bool confirmErrors = true;
    bool exitFlag = false;

    QString runDir;           // start directory, lower case, no trailing backslash
    QString dev;              // drive prefix, first two characters of runDir
    int screenWidthLimit = 0; // 9/10 of the screen width
    int screenHeight = 0;

    // Settings from the configuration file.
    Settings settings;

    // Menu options that are not stored: both start checked.
    bool saveConfigOnExit = true;
    bool showKeysAndDate = true;

    // The registration values of the line last applied to the registration panel.
    CurrentRegistration registration;

    AliasTable aliases;
    int aliasBoxIndex = -1; // entry selected in the alias box, -1 for none
    KeyPool keyPool;
    // Key files, list files and zentro.ini as last read or written, so that a save notices
    // when another program changed the file meanwhile.
    FileSnapshots fileSnapshots;
    // zentro.ini as it was read at start (empty when there was none) or written last: what the
    // save at shut-down merges from when the file changed on disk meanwhile.
    std::optional<QByteArray> configAsRead;
    // The settings at the end of start-up when the start directory had no zentro.ini (see
    // Config::worthWriting); empty when it had one.
    std::optional<QByteArray> settingsAtStart;

    // Stretched pictures are shown at 20 / zoomDivisor of their fitted size.
    int zoomDivisor = 20;

    // Registration runs walk into subdirectories (an option, off at start).
    bool walkRecursive = false;

    // Set while the rename window is visible.
    bool renameVisible = false;
    // Set by the owner of the program: the program has ended (its main window closed).
    bool terminated = false;

private:
    std::array<bool, kSlotCount> showPreview_{};
    std::array<bool, kSlotCount> showData_{};
    std::array<bool, kSlotCount> stretched_{};
};

} // namespace zv
