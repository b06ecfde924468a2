#pragma once

#include "browse/dir_walk.h"
#include "browse/file_box.h"
#include "catalogue/overview_build.h"
#include "fileops/export_job.h"
#include "imaging/thumb_cache.h"
#include "platform/desktop.h"
#include "platform/drive_map.h"
#include "platform/edit_marker.h"
#include "platform/file_system.h"
#include "preview/filter.h"
#include "preview/preview.h"
#include "preview/preview_run.h"
#include "preview/thumb_move.h"
#include "session/app_state.h"
#include "session/error_boundary.h"
#include "session/messages.h"

#include <array>
#include <memory>

namespace zv {

class TFoto;
class MainWindow;
class TAboutBox;
class TFormJPG;
class TSout;
class TSimg;
class TFotren;
class DatePanel;
class ListArea;
class FileBrowserPanel;
class FilterPanel;
class DataPanel;

// The running program: its state, its services and its windows. Everything that needs the
// program-wide state gets this object; there are no globals.
class Program {
public:
    // startDir is the logical start directory; scripted runs drive the aux cycle themselves.
    Program(const DriveMap& drives, Desktop& desktop, const QString& startDir, bool scripted);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Creates the main window and then the windows of the 16 slots and the rename window,
    // in the order the slots' windows rely on.
    void startUp();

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
    // The copies of an export, carried out on a worker thread.
    ExportJob exportJob;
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

    // The model of each slot's preview.
    Preview& pics(int slot);

    // Guards of the commands. The caller's name only identifies the caller.
    // A series rename runs for the current preview: nothing may change it meanwhile.
    bool renameActive(const QString& caller) const;
    // No usable slot is given.
    static bool noPreview(int slot, const QString& caller);
    // No preview is current, or its data window has no current line.
    bool noRegLine(const QString& caller);
    TFoto& foto() { return *main_; }
    // The main window as the subsystems see it, and its panels.
    MainWindow& mainWindow();
    DatePanel& datePanel();
    ListArea& listArea();
    FileBrowserPanel& fileBrowser();
    FilterPanel& filterPanel();
    DataPanel& dataPanel();
    // Called first by the main window's constructor, so that what it calls can reach it.
    void attachMainWindow(TFoto* main) { main_ = main; }

private:
    void wireUndo();
    // The windows of the slots, for the main window that composes them; every other part of
    // the program reaches a slot through its preview.
    friend class TFoto;
    TFormJPG& jpg(int slot);
    TSout& sout(int slot);
    TSimg& simg(int slot);
    bool hasSimg(int slot) const;
    TFotren& fotren() { return *fotren_; }

    std::array<std::unique_ptr<Preview>, kSlotCount> pictures_;
    std::unique_ptr<TFoto> foto_;
    TFoto* main_ = nullptr;
    std::array<TFormJPG*, kSlotCount> jpg_{};
    std::array<TSout*, kSlotCount> sout_{};
    std::array<TSimg*, kSlotCount> simg_{};
    TFotren* fotren_ = nullptr;
};

} // namespace zv
