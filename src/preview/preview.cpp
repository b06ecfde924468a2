/*
 * Passes the shown-line model's row, data and reset signals on as the preview's own line signals,
 * and hooks the changes counter and history callbacks to the save mark and the undo stack. It also
 * implements the setters for the current line, the line selection and the thumbnail records, which
 * emit a signal only when a value really changes.
 */
#include "preview/preview.h"

namespace zv {

namespace {
// Most undo steps the stack keeps; QUndoStack deletes the oldest command once this many are held.
constexpr int kUndoLimit = 1000;
}

Preview::Preview(int slot, const FileSystem& fs, QObject* parent)
    : QObject(parent)
    , slot_(slot)
    , selection_(&shownModel())
    , loader_(fs) {
    QStringListModel* model = &shownModel();
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { Q_EMIT linesInserted(first, last); });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { Q_EMIT linesRemoved(first, last); });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                // While inserting() holds, a dataChanged is not passed on, so filling in an
                // inserted line is not announced again as a replacement.
                if (!inserting())
                    Q_EMIT linesReplaced(from.row(), to.row());
            });
    connect(model, &QAbstractItemModel::modelReset, this, [this] { Q_EMIT linesReset(); });
    // Clearing the counter makes the current lines the saved state, and a dropped history empties
    // the undo stack and its distance.
    changes.changed = [this](int value) { Q_EMIT changesChanged(value); };
    changes.cleared = [this] { markSaved(); };
    historyDropped = [this] { dropUndo(); };
    undo_.setUndoLimit(kUndoLimit);
}

QString Preview::replaceLine(int i, const QString& line) {
    const QString old = shownAt(i);
    replaceShown(i, line);
    return old;
}

void Preview::setCurrentItem(int i) {
    // Setting the line that is already current emits nothing.
    if (i == currentItem_)
        return;
    currentItem_ = i;
    Q_EMIT currentChanged(i);
}

void Preview::selectLine(int i) {
    // -1, or any index past the end, clears the selection instead of building an invalid model
    // index.
    if (i < 0 || i >= shownCount()) {
        selection_.clearSelection();
        return;
    }
    selection_.setCurrentIndex(shownModel().index(i, 0), QItemSelectionModel::ClearAndSelect);
}

void Preview::releaseThumbnails() {
    loader_.clear();
    dropUndo();
    releaseThumbs();
    // The loader is cleared first so no pending decode lands in a record after the counters
    // restart at 0.
    createdCount = loadedCount = acceptedCount = 0;
    Q_EMIT thumbnailsReleased();
}

void Preview::setThumbSelected(int k, bool on) {
    ThumbRecord& r = thumb(k);
    if (r.selected == on)
        return;
    r.selected = on;
    Q_EMIT thumbSelectionChanged(k);
}

void Preview::setThumbMark(int k, quint8 mark) {
    ThumbRecord& r = thumb(k);
    if (r.mark == mark)
        return;
    r.mark = mark;
    Q_EMIT thumbChanged(k);
}

void Preview::clearThumbSelection() {
    bool any = false;
    // Thumbnails are numbered from 1 to allocatedThumbs(); every record is cleared, and one signal
    // with k = 0 goes out only if at least one was selected.
    for (int k = 1; k <= allocatedThumbs(); ++k) {
        ThumbRecord& r = thumb(k);
        any = any || r.selected;
        r.selected = false;
    }
    if (any)
        Q_EMIT thumbSelectionChanged(0);
}

} // namespace zv
