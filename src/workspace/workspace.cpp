/*
 * Builds the state every subsystem shares. Members are constructed in declaration order, so the
 * file system is ready before the directory walk's callbacks use it. The walk lists directories
 * through the file box's mask. Each slot gets a preview whose loader uses the one thumbnail cache.
 * The panel accessors dereference the main window, so attachMainWindow must run before any of
 * them.
 */
#include "workspace/workspace.h"

#include "session/ui/main_window.h"

#include <QFile>
#include <sys/stat.h>

namespace zv {

Workspace::Workspace(const DriveMap& driveMap, Desktop& desk, const QString& startDir,
                     bool isScripted)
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
               // If the path has no host form or stat fails, the host path itself serves as the
               // key, so such a directory is still identified, only not across links.
               if (host.isEmpty() || ::stat(QFile::encodeName(host).constData(), &st) != 0)
                   return host;
               // For example, device 2049 and inode 131073 give the key "2049:131073".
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
        // The slot is captured by value, so each callback releases only its own slot's markers.
        pictures_[size_t(slot)]->filesForgotten = [this, slot] { markers.release(slot); };
    }
}

Workspace::~Workspace() = default;

bool Workspace::renameActive(const QString& caller) const {
    Q_UNUSED(caller);
    return state.curPrev > 0 && state.renameVisible;
}

bool Workspace::noPreview(int slot, const QString& caller) {
    Q_UNUSED(caller);
    // Any slot below 1, including 0, counts as no preview.
    return slot < 1;
}

bool Workspace::noRegLine(const QString& caller) {
    Q_UNUSED(caller);
    // A current item of -1 counts as no current line.
    return state.curPrev < 1 || pics(state.curPrev).currentItem() < 0;
}

DatePanel& Workspace::datePanel() {
    return main_->datePanel();
}

ListArea& Workspace::listArea() {
    return main_->listArea();
}

FileBrowserPanel& Workspace::fileBrowser() {
    return main_->fileBrowser();
}

FilterPanel& Workspace::filterPanel() {
    return main_->filterPanel();
}

DataPanel& Workspace::dataPanel() {
    return main_->dataPanel();
}

Preview& Workspace::pics(int slot) {
    return *pictures_[size_t(checkedIndex(slot, 0, kSlotCount - 1, "slot"))];
}

} // namespace zv
