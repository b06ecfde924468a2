/*
 * Builds the running program on top of the Workspace and composes its windows. The constructor
 * attaches the export job and points three upper callbacks at free functions that copy a slot's
 * pictures or complete a rename journal. startUp creates the main window first, then one TFormJPG
 * per slot, then a hidden TSout and TSimg per slot, then the hidden rename window.
 * state.creatingSlot names the slot in question while each slot window is being constructed.
 * wireUndo runs after every window exists, because it installs undo keys on the windows and
 * connects each preview's refresh request.
 */
#include "app/ui/program.h"

#include "app/ui/tfoto.h"
#include "engine/preview_engine.h"
#include "engine/undo_keys.h"
#include "fileops/ui/export_commands.h"
#include "fileops/ui/rename_files.h"
#include "fileops/ui/tfotren.h"
#include "registration/ui/tsout.h"
#include "windows/tformjpg.h"
#include "windows/tsimg.h"

namespace zv {

Program::Program(const DriveMap& driveMap, Desktop& desk, const QString& startDir, bool isScripted)
    : Workspace(driveMap, desk, startDir, isScripted) {
    attachExportJob(&exportJob_);
    // The callbacks capture this, so they may only be called while this Program exists.
    upper.copyToDirectory = [this](int slot) { PrevFun8(*this, slot); };
    upper.copyToNewDirectory = [this](int slot) { PrevFun13(*this, slot); };
    upper.completeRenameJournal = [this](const QString& file) {
        recoverRenameJournalOf(*this, file);
    };
}

// foto() returns main_ rather than foto_ because, while TFoto's constructor runs, make_unique in
// startUp has not yet stored the pointer; setting main_ here first lets code that the constructor
// calls reach the main window.
void Program::attachMainWindow(TFoto* main) {
    main_ = main;
    Workspace::attachMainWindow(main);
}

Program::~Program() = default;

void Program::startUp() {
    foto_ = std::make_unique<TFoto>(*this);
    for (int i = 0; i < kSlotCount; ++i) {
        state.creatingSlot = i;
        jpg_[size_t(i)] = new TFormJPG(*this, foto_.get());
        // Every slot's preview starts with scale index 2.
        pics(i).settings().scaleIndex = 2;
    }
    // The second loop starts only once every slot has its TFormJPG.
    for (int i = 0; i < kSlotCount; ++i) {
        state.creatingSlot = i;
        sout_[size_t(i)] = new TSout(*this, foto_.get());
        sout_[size_t(i)]->hide();
        sout_[size_t(i)]->setTag(i);
        simg_[size_t(i)] = new TSimg(*this, foto_.get());
        simg_[size_t(i)]->hide();
        simg_[size_t(i)]->setTag(i);
    }
    // Reset after the loops so later code does not see the last slot as still being built.
    state.creatingSlot = 0;
    wireUndo();
    fotren_ = new TFotren(*this, foto_.get());
    fotren_->hide();
    foto_->show();
    foto_->finishCreation();
}

// Each window of a slot undoes in its slot's preview, the main window in the current one; a
// step that changed the order of the lines has the grid built anew.
void Program::wireUndo() {
    // stepIn takes a function rather than a slot number so that the main window reads
    // state.curPrev when the key is pressed, not when the key is installed.
    auto stepIn = [this](auto slotOf) {
        return [this, slotOf](bool redo) {
            boundary.run([&] {
                // A series rename works through the lines by their places: they stay as
                // they are until it ends.
                const int s = slotOf();
                // Slot 0 is never undone: with curPrev at 0, the main window's undo key does
                // nothing.
                if (s < 1 || s >= kSlotCount || state.renameVisible)
                    return;
                if (redo)
                    pics(s).redo();
                else
                    pics(s).undo();
            });
        };
    };
    installUndoKeys(foto_.get(), stepIn([this] { return state.curPrev; }));
    // The loop starts at 1, so the windows of slot 0 get no undo keys and no refresh connection.
    for (int i = 1; i < kSlotCount; ++i) {
        const auto slot = [i] { return i; };
        installUndoKeys(jpg_[size_t(i)], stepIn(slot));
        installUndoKeys(sout_[size_t(i)], stepIn(slot));
        installUndoKeys(simg_[size_t(i)], stepIn(slot));
        // pics(i) is the context object, so the connection is dropped when that preview is
        // destroyed.
        QObject::connect(&pics(i), &Preview::refreshRequested, &pics(i),
                         [this, i] { refreshPreview(*this, i); });
    }
}

TFormJPG& Program::jpg(int slot) {
    return *jpg_[size_t(checkedIndex(slot, 0, kSlotCount - 1, "slot"))];
}
TSout& Program::sout(int slot) {
    return *sout_[size_t(checkedIndex(slot, 0, kSlotCount - 1, "slot"))];
}
TSimg& Program::simg(int slot) {
    return *simg_[size_t(checkedIndex(slot, 0, kSlotCount - 1, "slot"))];
}
// Unlike simg(), this never goes through checkedIndex and can be asked before startUp has filled
// the array or with any slot number.
bool Program::hasSimg(int slot) const {
    return slot >= 0 && slot < kSlotCount && simg_[size_t(slot)] != nullptr;
}

} // namespace zv
