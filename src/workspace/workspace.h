#pragma once

#include "catalogue/overview_build.h"
#include "imaging/thumb_cache.h"
#include "platform/desktop.h"
#include "platform/dir_walk.h"
#include "platform/drive_map.h"
#include "platform/edit_marker.h"
#include "platform/file_system.h"
#include "preview/filter.h"
#include "preview/preview.h"
#include "preview/preview_run.h"
#include "preview/thumb_move.h"
#include "session/app_state.h"
#include "session/error_boundary.h"
#include "session/file_box.h"
#include "session/messages.h"

#include <array>
#include <functional>
#include <memory>

namespace zv {

class MainWindow;
class DatePanel;
class ListArea;
class FileBrowserPanel;
class FilterPanel;
class DataPanel;
class ExportJob;

// What the engine and the preview-file commands start in the subsystems above them: the copies
// of a preview into a directory, and the completion of a rename's journal before a preview file
// is read. The program, which composes the subsystems, fills them in.
struct UpperCommands {
    std::function<void(int slot)> copyToDirectory;    // "… in neues Verzeichnis kopieren"
    std::function<void(int slot)> copyToNewDirectory; // "Neue Directory für Vorschau … erstellen"
    std::function<void(const QString& previewFile)> completeRenameJournal;
};

// What every subsystem works on: the program-wide state and services, the previews of the
// slots, the state objects shared between windows, and the main window as its interface.
// There are no globals: whoever needs any of it gets this object. It holds no window of a
// slot; the program that composes the windows extends it.
class Workspace {
public:
    // startDir is the logical start directory; scripted runs drive the aux cycle themselves.
    Workspace(const DriveMap& drives, Desktop& desktop, const QString& startDir, bool scripted);
    virtual ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    AppState state;
    DriveMap drives;
    FileSystem fs;
    Desktop& desktop;
    Messages messages;
    ErrorBoundary boundary;
    const bool scripted;
    // The one directory walk: registration runs and the overview list's build share it.
    DirWalk walk;
    // The desktop's thumbnail cache; scripted runs only read it.
    std::shared_ptr<imaging::ThumbCache> thumbCache;
    // The edit markers beside the preview files the slots have open; removed when a slot lets
    // go of its files and, at the latest, when the program ends.
    EditMarkers markers;
    // The one pending move or transfer of thumbnails: a transfer starts in one slot's grid and
    // ends in another's.
    ThumbMove thumbMove;
    // The file box's directory and mask; the directory walk lists with its mask.
    FileBox fileBox;
    // The preview engine's values between its loading steps.
    PreviewRun previewRun;
    // The filter's joins and the keys it read for the current loading step.
    FilterState filter;
    // Where the overview list's build from the admin tree stands.
    OverviewBuild overviewBuild;
    UpperCommands upper;

    // The model of each slot's preview.
    Preview& pics(int slot);

    // Guards of the commands. The caller's name only identifies the caller.
    // A series rename runs for the current preview: nothing may change it meanwhile.
    bool renameActive(const QString& caller) const;
    // No usable slot is given.
    static bool noPreview(int slot, const QString& caller);
    // No preview is current, or its data window has no current line.
    bool noRegLine(const QString& caller);

    // The main window as the subsystems see it, and its panels.
    MainWindow& mainWindow() { return *main_; }
    DatePanel& datePanel();
    ListArea& listArea();
    FileBrowserPanel& fileBrowser();
    FilterPanel& filterPanel();
    DataPanel& dataPanel();
    // Called first by the main window's constructor, so that what it calls can reach it.
    void attachMainWindow(MainWindow* main) { main_ = main; }

    // The copies of an export, carried out on a worker thread; the program owns the job.
    ExportJob& exportJob() { return *exportJob_; }

protected:
    void attachExportJob(ExportJob* job) { exportJob_ = job; }

private:
    std::array<std::unique_ptr<Preview>, kSlotCount> pictures_;
    MainWindow* main_ = nullptr;
    ExportJob* exportJob_ = nullptr;
};

} // namespace zv
