#include "catalogue/picture_list.h"

namespace zv {

PictureList::PictureList()
    : shown_(std::make_unique<QStringListModel>()) {}

QString PictureList::shownAt(int i) const {
    checkedIndex(i, 0, shownCount() - 1, "shown list");
    return shown_->data(shown_->index(i), Qt::DisplayRole).toString();
}

void PictureList::appendShown(const QString& line) {
    insertShown(shownCount(), line);
}

void PictureList::insertShown(int i, const QString& line) {
    checkedIndex(i, 0, shownCount(), "shown list");
    shown_->insertRows(i, 1);
    shown_->setData(shown_->index(i), line);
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

int PictureList::indexOfShown(const QString& line) const {
    const int n = shownCount();
    for (int i = 0; i < n; ++i)
        if (shown_->data(shown_->index(i), Qt::DisplayRole).toString() == line)
            return i;
    return -1;
}

ThumbRecord& PictureList::thumb(int k) {
    checkedIndex(k, 1, kMaxThumbnails, "thumbnail");
    if (size_t(k) > thumbs_.size())
        thumbs_.resize(size_t(k));
    return thumbs_[size_t(k - 1)];
}

} // namespace zv
