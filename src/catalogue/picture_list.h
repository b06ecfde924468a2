#pragma once

#include "catalogue/preview_document.h"
#include "platform/errors.h"
#include "platform/file_snapshot.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QStringList>
#include <QStringListModel>
#include <deque>
#include <functional>
#include <memory>

namespace zv {

constexpr int kMaxThumbnails = 10000;

// One thumbnail position of a preview (numbers 1..10000).
struct ThumbRecord {
    bool created = false;
    bool deleted = false;
    bool selected = false;
    bool visible = false;
    quint8 mark = 0; // modifier keys of the last left click: Shift 1, Alt 2, Ctrl 4
    QString regString;
    QString picturePath;
    QColor frameColour{128, 128, 128};
    QImage image;    // the picture at its cell size; null shows the placeholder
    QRect imageRect; // inside the cell, may overhang it
    QPoint cellPos;  // top left of the cell in the grid
};

// The changes counter of a preview: read and counted like an int, and whoever shows it is told
// of every change, however it came about (a store, a move, a save, a refresh, a close).
class ChangesCounter {
public:
    operator int() const { return value_; }
    // Zero says the preview has no unsaved changes (it was saved, discarded or built anew).
    ChangesCounter& operator=(int value) {
        set(value);
        if (value == 0 && cleared)
            cleared();
        return *this;
    }
    ChangesCounter& operator++() {
        set(value_ + 1);
        return *this;
    }
    ChangesCounter& operator+=(int n) {
        set(value_ + n);
        return *this;
    }
    // Called with the new value after every change of it.
    std::function<void(int)> changed;
    // Called after every assignment of zero.
    std::function<void()> cleared;

private:
    void set(int value) {
        if (value == value_)
            return;
        value_ = value;
        if (changed)
            changed(value_);
    }
    int value_ = 0;
};

// The picture list of one preview slot. The shown list is a QStringListModel so that the data
// window's list view and the preview engine work on the same list, not on copies.
class PictureList {
public:
    PictureList();

    // Shown list: item k (from 0) is thumbnail k + 1.
    QStringListModel& shownModel() { return *shown_; }
    int shownCount() const { return shown_->rowCount(); }
    QString shownAt(int i) const;
    void appendShown(const QString& line);
    void insertShown(int i, const QString& line);
    void removeShown(int i);
    void replaceShown(int i, const QString& line);
    void clearShown();
    // Takes the items at `items` (ascending, out-of-range ones ignored) out of the shown list
    // and puts them back, in their order, from index `at` of the shortened list on. Returns
    // how many moved.
    int moveShown(const QList<int>& items, int at);
    // The first index of a line in the shown list, -1 when it is not there. A hash of the
    // shown lines answers "not there" at once, so loading a large preview stays linear.
    int indexOfShown(const QString& line) const;
    QStringList shownLines() const { return shown_->stringList(); }

    // Range-checked thumbnail record 1..10000; records are allocated on first use.
    ThumbRecord& thumb(int k);
    int allocatedThumbs() const { return int(thumbs_.size()); }
    void releaseThumbs() { thumbs_.clear(); }

    QStringList source;    // candidate registration strings
    QStringList fileLines; // raw lines of the preview file being read
    QStringList scratch;   // lines of the preview file written last
    QStringList undefinedPaths;
    QStringList previewListCopy;
    QStringList previewKeys;

    // The preview files read for this preview, as they were, and the candidate lines that the
    // build did not show for a reason other than the filter (picture missing or unreadable,
    // alias not defined, no picture path, never reached). Saving writes them back.
    PreviewDocument document;
    QStringList kept;
    // Lines the filter held back since the files were read: the preview is then a subset of
    // its file, and saving it over that file asks first.
    int filteredOut = 0;
    // The preview files of the document as they were on disk when read or written last.
    FileSnapshots fileSnapshots;
    // Told when the preview lets go of its files (the program removes their edit markers).
    std::function<void()> filesForgotten;
    // Forgets what was read, before a new build or when the preview is closed.
    void forgetFiles() {
        document.clear();
        kept.clear();
        filteredOut = 0;
        fileSnapshots = FileSnapshots();
        if (filesForgotten)
            filesForgotten();
        if (historyDropped)
            historyDropped();
    }
    // Told with filesForgotten: what was done to the lines can no longer be undone.
    std::function<void()> historyDropped;

    int acceptedCount = 0;
    int loadedCount = 0;
    int createdCount = 0;
    int deletedCount = 0;
    int currentPicture = -1;
    ChangesCounter changes;
    int pending = 0;
    int seriesPos = 0;
    int seriesEnd = 0;
    int cursor = 0;
    int positionCounter = 0;
    int regRunState = 0;
    int buildMode = 0;

    QString previewFilePath;
    QString pictureDir;
    QString currentPicturePath;
    QString previewName;

protected:
    // Set while insertShown fills the row it inserted: the model tells of that as data changed,
    // though no line was replaced.
    bool inserting() const { return ownChange_; }

private:
    void rebuildIndex() const;

    std::unique_ptr<QStringListModel> shown_;
    // How often each line occurs in the shown list; rebuilt lazily after changes that come
    // through the model itself (the data window, a sort).
    mutable QHash<QString, int> shownIndex_;
    mutable bool indexDirty_ = true;
    bool ownChange_ = false;
    std::deque<ThumbRecord> thumbs_; // growing keeps references to existing records valid
};

} // namespace zv
