#pragma once

#include "fileops/export_job.h"
#include "workspace/workspace.h"

#include <array>
#include <memory>

namespace zv {

class TFoto;
class TFormJPG;
class TSout;
class TSimg;
class TFotren;

// The running program: the workspace every subsystem works on, and the windows it composes
// over it. Only the main window reaches the windows of a slot through it; everything else
// reaches a slot through its preview.
class Program : public Workspace {
public:
    // startDir is the logical start directory; scripted runs drive the aux cycle themselves.
    Program(const DriveMap& drives, Desktop& desktop, const QString& startDir, bool scripted);
    ~Program() override;

    // Creates the main window and then the windows of the 16 slots and the rename window,
    // in the order the slots' windows rely on.
    void startUp();
    TFoto& foto() { return *main_; }
    // Called first by the main window's constructor, so that what it calls can reach it.
    void attachMainWindow(TFoto* main);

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

    ExportJob exportJob_;
    std::unique_ptr<TFoto> foto_;
    TFoto* main_ = nullptr;
    std::array<TFormJPG*, kSlotCount> jpg_{};
    std::array<TSout*, kSlotCount> sout_{};
    std::array<TSimg*, kSlotCount> simg_{};
    TFotren* fotren_ = nullptr;
};

} // namespace zv
