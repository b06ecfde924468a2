#pragma once

#include "catalogue/alias_table.h"
#include "catalogue/key_pool.h"
#include "platform/errors.h"
#include "platform/file_snapshot.h"
#include "platform/file_system.h"

#include <QRgb>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace zv {

constexpr int kSlotCount = 16; // slots 0..15; slot 0 is the template slot
constexpr int kMaxUsableSlots = 15;

// Per-slot settings and remembered state; slot 0 is the template new previews copy from.
struct PreviewContext {
    bool inUse = false;
    bool frgMode = true;   // file box lists preview files ("Vorschau") or pictures ("Bilddaten")
    bool showOnly = false; // display family (true) or edit family (false)
    int aliasIndex = -1;
    QRgb andColor = 0;
    QString andKey;
    QString filterKey;
    int levelIndex = -1;
    QString listText;
    QString frgDir;
    QString picDir;
    QString curPicDir;
    QString hiDate;
    QString loDate;
    QString regDate;
    QString countText;
    int dateMode = 0;
    int gridH = 4;
    int gridV = 2;
    int thumbSize = 70;
    int columns = 5;
    int scaleIndex = 2;
    int slideInterval = 100;
};

// Program-wide state. There are no C++ globals: whoever needs this state gets this object.
class AppState {
public:
    // Range-checked slot access: an index outside 0..15 raises the range error.
    PreviewContext& slot(int i) { return slots_[checkedIndex(i, 0, kSlotCount - 1, "slot")]; }
    const PreviewContext& slot(int i) const {
        return slots_[checkedIndex(i, 0, kSlotCount - 1, "slot")];
    }
    bool& showPreview(int i) { return showPreview_[checkedIndex(i, 0, kSlotCount - 1, "slot")]; }
    bool& showData(int i) { return showData_[checkedIndex(i, 0, kSlotCount - 1, "slot")]; }
    // The slot's picture window shows its picture stretched to the screen.
    bool& stretched(int i) { return stretched_[checkedIndex(i, 0, kSlotCount - 1, "slot")]; }
    bool showPreview(int i) const {
        return showPreview_[checkedIndex(i, 0, kSlotCount - 1, "slot")];
    }
    bool showData(int i) const { return showData_[checkedIndex(i, 0, kSlotCount - 1, "slot")]; }
    void resetSlots() { slots_.fill(PreviewContext{}); }

    int curPrev = 0;
    int lastPrev = 0;
    int anzPrev = 1;
    int creatingSlot = 0;
    bool initPending = false;
    bool busy = false;
    bool stopFlag = false;
    bool confirmErrors = true;
    bool exitFlag = false;
    int auxPhase = 0;
    // Files waiting to be opened in the text editor on the next aux cycle (a logical path;
    // empty when the editor is to start without a file).
    std::optional<QString> pendingEdit1;
    std::optional<QString> pendingEdit2;

    QString runDir;           // start directory, lower case, no trailing backslash
    QString dev;              // drive prefix, first two characters of runDir
    int screenWidthLimit = 0; // 9/10 of the screen width
    int screenHeight = 0;

    // Settings from the configuration file.
    QString editor;
    QString bildeditor;
    // The editor values split once into program and fixed arguments, as they are started.
    QStringList editorCommand;
    QStringList bildeditorCommand;
    QString adminDir;
    QString picTree;
    QString aliasString = QStringLiteral(":dev:");
    QStringList aliasesKept; // configured aliases not usable now, kept in zentro.ini as written
    QString regFile;
    QString keyFile;
    QString frgListFile;
    QString helpFile;
    int mainx = 100; // the main window's frame, as the window manager reports it
    int mainy = 100;
    int mainw = 0; // its client size; 0 while none is remembered (the design size then)
    int mainh = 0;
    int aboutx = 100;
    int abouty = 700;
    int imageSize = 70;

    // Menu options that are not stored: both start checked.
    bool saveConfigOnExit = true;
    bool showKeysAndDate = true;

    // Current registration values: the line last applied to the registration panel.
    QString curRegString;
    QString curPicPath;
    QString curKeys;
    QString curLevel;
    QString curDate;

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
    KeyList collectedKeys;
    KeysHistory keysHistory;

    // Stretched pictures are shown at 20 / zoomDivisor of their fitted size.
    int zoomDivisor = 20;

    // The filter's joins: AND key box in use; date and level criteria AND-joined (else OR).
    bool andActive = false;
    bool dateAnd = true;
    bool levelAnd = true;

    // Active row of the date panel: 0 registration, 1 end, 2 start of the date filter.
    int dateMode = 0;
    // The registration row's date as last set, and the up-downs' last accepted positions.
    QString lastRegDate;
    std::array<int, 3> lastDatePositions{};

    // Preview engine: candidates per loading step, whether a series command ran, lines read.
    int batchSize = 100;
    bool seriesStarted = false;
    int runningTotal = 0;
    // Keys of the key filter and the AND key box, parsed on demand by the filter.
    QStringList filterKeys;
    QStringList andKeys;

    // A move or transfer of thumbnails waiting for its insert position.
    int moveSource = 0;
    int transferSource = 0;
    int insertPosition = 0;
    int transferSlot = 0;
    int movePhase = 0;

    // The overview list's build from the admin tree: its step (0 idle, 1..4), the entry being
    // given its name line, the longest path so far, and whether the list was still empty.
    int frgBuildStep = 0;
    int frgFormatPos = 0;
    int frgLongest = 0;
    bool frgListEmpty = true;
    // The drive box's entry chosen last (a refused choice goes back to it).
    QString driveChosen;
    // Registration runs walk into subdirectories (an option, off at start).
    bool walkRecursive = false;
    // A directory the walk asks the file box to show, applied after the aux phase job.
    QString directoryRequest;

    // The file box: its directory (logical) and mask.
    QString fileBoxDir;
    QString fileBoxMask = QStringLiteral(";*.frg;");

    // Size and date of the picture file last passed by the file check, for the captions.
    std::optional<FileStat> lastExamined;

    // Set while the rename window is visible.
    bool renameVisible = false;
    // Set by the owner of the program: the program has ended (its main window closed).
    bool terminated = false;

private:
    std::array<PreviewContext, kSlotCount> slots_{};
    std::array<bool, kSlotCount> showPreview_{};
    std::array<bool, kSlotCount> showData_{};
    std::array<bool, kSlotCount> stretched_{};
};

} // namespace zv
