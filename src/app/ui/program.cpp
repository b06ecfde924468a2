#include "app/ui/program.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

#include "app/ui/tfoto.h"
#include "fileops/ui/tfotren.h"
#include "preview/ui/preview_engine.h"
#include "preview/ui/undo_keys.h"
#include "registration/ui/tsout.h"
#include "windows/tformjpg.h"
#include "windows/tsimg.h"

namespace zv {

Program::Program(const DriveMap& driveMap, Desktop& desk, const QString& startDir, bool isScripted)
    : drives(driveMap)
    , fs(drives)
    , desktop(desk)
    , messages(state, desktop)
    , boundary(state, desktop)
    , scripted(isScripted)
    , walk([this](const QString& dir) { return fs.fileBoxListing(dir, fileBox.mask()); },
           [this](const QString& dir) {
               // Device and inode: the same directory whatever link or mount leads to it.
               const QString host = fs.toHost(dir);
               struct stat st {};
               if (host.isEmpty() || ::stat(QFile::encodeName(host).constData(), &st) != 0)
                   return host;
               return QStringLiteral("%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
           })
    , thumbCache(std::make_shared<imaging::ThumbCache>(
          imaging::ThumbCache::defaultRoot(), QStringLiteral("zentrovia-" ZENTROVIA_VERSION)))
    , markers(fs) {
    fs.setCurrentDir(startDir);
    thumbCache->setWritable(!scripted);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        pictures_[size_t(slot)] = std::make_unique<Preview>(slot, fs);
        pictures_[size_t(slot)]->loader().setThumbCache(thumbCache);
        pictures_[size_t(slot)]->filesForgotten = [this, slot] { markers.release(slot); };
    }
}

Program::~Program() = default;

void Program::startUp() {
    foto_ = std::make_unique<TFoto>(*this);
    for (int i = 0; i < kSlotCount; ++i) {
        state.creatingSlot = i;
        jpg_[size_t(i)] = new TFormJPG(*this, foto_.get());
        state.slot(i).scaleIndex = 2;
    }
    for (int i = 0; i < kSlotCount; ++i) {
        state.creatingSlot = i;
        sout_[size_t(i)] = new TSout(*this, foto_.get());
        sout_[size_t(i)]->hide();
        sout_[size_t(i)]->setTag(i);
        simg_[size_t(i)] = new TSimg(*this, foto_.get());
        simg_[size_t(i)]->hide();
        simg_[size_t(i)]->setTag(i);
    }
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
    auto stepIn = [this](auto slotOf) {
        return [this, slotOf](bool redo) {
            boundary.run([&] {
                // A series rename works through the lines by their places: they stay as
                // they are until it ends.
                const int s = slotOf();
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
    for (int i = 1; i < kSlotCount; ++i) {
        const auto slot = [i] { return i; };
        installUndoKeys(jpg_[size_t(i)], stepIn(slot));
        installUndoKeys(sout_[size_t(i)], stepIn(slot));
        installUndoKeys(simg_[size_t(i)], stepIn(slot));
        QObject::connect(&pics(i), &Preview::refreshRequested, &pics(i),
                         [this, i] { refreshPreview(*this, i); });
    }
}

bool Program::renameActive(const QString& caller) const {
    Q_UNUSED(caller);
    return state.curPrev > 0 && state.renameVisible;
}

bool Program::noPreview(int slot, const QString& caller) {
    Q_UNUSED(caller);
    return slot < 1;
}

bool Program::noRegLine(const QString& caller) {
    Q_UNUSED(caller);
    return state.curPrev < 1 || pics(state.curPrev).currentItem() < 0;
}

MainWindow& Program::mainWindow() {
    return *main_;
}

DatePanel& Program::datePanel() {
    return main_->datePanel();
}

ListArea& Program::listArea() {
    return main_->listArea();
}

FileBrowserPanel& Program::fileBrowser() {
    return main_->fileBrowser();
}

FilterPanel& Program::filterPanel() {
    return main_->filterPanel();
}

DataPanel& Program::dataPanel() {
    return main_->dataPanel();
}

Preview& Program::pics(int slot) {
    return *pictures_[size_t(checkedIndex(slot, 0, kSlotCount - 1, "slot"))];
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
bool Program::hasSimg(int slot) const {
    return slot >= 0 && slot < kSlotCount && simg_[size_t(slot)] != nullptr;
}

} // namespace zv
