/*
 * Keeps the shown lines in a QStringListModel, with a count per line in shownIndex_ that lets
 * indexOfShown reject an absent line without scanning. Any model change not made by insertShown
 * marks that count stale, and the next lookup rebuilds it. Thumbnails are addressed from 1.
 */
#include "catalogue/picture_list.h"

namespace zv {

PictureList::PictureList()
    : shown_(std::make_unique<QStringListModel>()) {
    // insertShown sets ownChange_ around its own edits so that their signals do not mark the count
    // stale.
    auto invalidate = [this] {
        if (!ownChange_)
            indexDirty_ = true;
    };
    QObject::connect(shown_.get(), &QAbstractItemModel::dataChanged, invalidate);
    QObject::connect(shown_.get(), &QAbstractItemModel::rowsInserted, invalidate);
    QObject::connect(shown_.get(), &QAbstractItemModel::rowsRemoved, invalidate);
    QObject::connect(shown_.get(), &QAbstractItemModel::modelReset, invalidate);
}

void PictureList::rebuildIndex() const {
    shownIndex_.clear();
    for (const QString& line : shown_->stringList())
        ++shownIndex_[line];
    indexDirty_ = false;
}

QString PictureList::shownAt(int i) const {
    checkedIndex(i, 0, shownCount() - 1, "shown list");
    return shown_->data(shown_->index(i), Qt::DisplayRole).toString();
}

void PictureList::appendShown(const QString& line) {
    insertShown(shownCount(), line);
}

void PictureList::insertShown(int i, const QString& line) {
    checkedIndex(i, 0, shownCount(), "shown list");
    ownChange_ = true;
    shown_->insertRows(i, 1);
    shown_->setData(shown_->index(i), line);
    ownChange_ = false;
    // While the count is stale it is not touched, since the next lookup rebuilds it anyway.
    if (!indexDirty_)
        ++shownIndex_[line];
}

// Rows are removed from the back so that the earlier indices stay valid, and at counts in the list
// after the removals. Example: items {1,3} with at 0 put the old rows 1 and 3 at 0 and 1.
// Out-of-range indices are skipped.
int PictureList::moveShown(const QList<int>& items, int at) {
    QStringList taken;
    for (int j = int(items.size()) - 1; j >= 0; --j) {
        const int i = items[j];
        if (i < 0 || i >= shownCount())
            continue;
        taken.prepend(shownAt(i));
        removeShown(i);
    }
    for (int j = 0; j < taken.size(); ++j)
        insertShown(std::clamp(at + j, 0, shownCount()), taken[j]);
    return int(taken.size());
}

void PictureList::removeShown(int i) {
    checkedIndex(i, 0, shownCount() - 1, "shown list");
    shown_->removeRows(i, 1);
}

void PictureList::replaceShown(int i, const QString& line) {
    checkedIndex(i, 0, shownCount() - 1, "shown list");
    shown_->setData(shown_->index(i), line);
}

void PictureList::clearShown() {
    shown_->setStringList({});
}

// The count only shows whether the line is present; its first position is then found by a linear
// scan.
int PictureList::indexOfShown(const QString& line) const {
    if (indexDirty_)
        rebuildIndex();
    if (!shownIndex_.contains(line))
        return -1;
    const int n = shownCount();
    for (int i = 0; i < n; ++i)
        if (shown_->data(shown_->index(i), Qt::DisplayRole).toString() == line)
            return i;
    return -1;
}

// k runs from 1 to kMaxThumbnails and is stored at k-1, and the storage grows to k entries on
// first use.
ThumbRecord& PictureList::thumb(int k) {
    checkedIndex(k, 1, kMaxThumbnails, "thumbnail");
    if (size_t(k) > thumbs_.size())
        thumbs_.resize(size_t(k));
    return thumbs_[size_t(k - 1)];
}

} // namespace zv
