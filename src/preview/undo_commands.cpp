/*
 * Implements undoable steps on a preview's shown lines, its source list and its thumbnail records.
 * redo and undo call the subclass's apply; on success they pass plus or minus the weight to the
 * preview's undoStep, which keeps the change counter in step with the history. On failure they
 * mark the command obsolete, so QUndoStack drops it. Each apply finds its lines again through
 * locate, because edits that cannot be undone may have shifted them. replaceRegistration does the
 * work for registration steps; pictureNameOf and composeUndoMenu supply captions and the popup's
 * undo and redo items.
 */
#include "preview/undo_commands.h"

#include "catalogue/regstring.h"
#include "preview/preview.h"

#include <QUndoStack>
#include <algorithm>

namespace zv {

PreviewCommand::PreviewCommand(Preview& preview, int weight, const QString& text)
    : preview_(preview)
    , weight_(weight) {
    setText(text);
}

void PreviewCommand::redo() {
    const bool applied = apply(true);
    // Set only after the first apply, so replaying() is false during the redo that
    // QUndoStack::push makes and true on every later redo or undo.
    done_ = true;
    if (applied)
        preview_.undoStep(weight_);
    else
        setObsolete(true);
}

void PreviewCommand::undo() {
    if (apply(false))
        preview_.undoStep(-weight_);
    else
        setObsolete(true);
}

// Tries the remembered index first. For example, if a line stood at 3 and a deletion before it
// shifted it to 2, the check at 3 fails and the search returns 2. A negative result means the line
// is gone.
int PreviewCommand::locate(int index, const QString& line) const {
    if (index >= 0 && index < preview_.shownCount() && preview_.shownAt(index) == line)
        return index;
    return preview_.indexOfShown(line);
}

bool replaceRegistration(Preview& pics, int index, const QString& old, const QString& line) {
    if (index < 0 || index >= pics.shownCount())
        return false;
    // Removing and re-inserting puts the new text at the same index.
    pics.removeShown(index);
    pics.insertShown(index, line);
    // The thumbnail that shows this picture; until the grid is rebuilt after deletions it may
    // stand at another number than index + 1.
    int k = 0;
    // Thumbnails are numbered from 1 and only those that are both loaded and allocated are
    // searched.
    const int records = std::min(pics.loadedCount, pics.allocatedThumbs());
    // Fast path: the thumbnail at index + 1 is taken if it still shows the old line and is not
    // marked deleted.
    if (index + 1 <= records && pics.thumb(index + 1).regString == old &&
        !pics.thumb(index + 1).deleted)
        k = index + 1;
    // Otherwise the first undeleted thumbnail showing the old line is used; k stays 0 when none
    // does, and then no thumbnail is touched.
    for (int i = 1; k == 0 && i <= records; ++i)
        if (!pics.thumb(i).deleted && pics.thumb(i).regString == old)
            k = i;
    if (k > 0) {
        pics.thumb(k).regString = line;
        pics.touchThumb(k);
    }
    pics.setCurrentItem(index);
    // When the source and the shown lines have equal length, only the first case-insensitive match
    // in the source is replaced. Otherwise the whole source becomes the shown lines, and lines the
    // preview does not show are dropped.
    if (pics.source.size() == pics.shownCount()) {
        for (QString& s : pics.source)
            if (s.compare(old, Qt::CaseInsensitive) == 0) {
                s = line;
                break;
            }
    } else {
        pics.source = pics.shownLines();
    }
    return true;
}

RegisterLineCommand::RegisterLineCommand(Preview& preview, int index, const QString& before,
                                         const QString& after, const QString& text)
    : PreviewCommand(preview, 1, text)
    , index_(index)
    , before_(before)
    , after_(after) {}

bool RegisterLineCommand::apply(bool forward) {
    const QString& from = forward ? before_ : after_;
    const QString& to = forward ? after_ : before_;
    const int i = locate(index_, from);
    if (i < 0)
        return false;
    index_ = i;
    if (forward) {
        // Checked before replaceRegistration runs, because that call may overwrite the source when
        // the lengths differ; the copy kept here is what undo restores.
        sourceReplaced_ = preview_.source.size() != preview_.shownCount();
        replacedSource_ = sourceReplaced_ ? preview_.source : QStringList();
    }
    if (!replaceRegistration(preview_, i, from, to))
        return false;
    // This must come after replaceRegistration. On undo the lengths are equal by then, so that
    // call only swaps the line, and this assignment then brings back the longer source.
    if (!forward && sourceReplaced_)
        preview_.source = replacedSource_;
    return true;
}

RemoveLineCommand::RemoveLineCommand(Preview& preview, int index, int thumb,
                                     const QColor& deletedFrame, int weight, const QString& text)
    : PreviewCommand(preview, weight, text)
    , index_(index)
    , thumb_(thumb)
    , line_(preview.shownAt(index))
    , deletedFrame_(deletedFrame) {}

bool RemoveLineCommand::apply(bool forward) {
    Preview& pics = preview_;
    // The thumbnail is this line's only while the grid was not built anew since.
    const bool hasThumb =
        thumb_ >= 1 && thumb_ <= pics.allocatedThumbs() && pics.thumb(thumb_).regString == line_;
    if (forward) {
        const int i = locate(index_, line_);
        if (i < 0)
            return false;
        index_ = i;
        pics.removeShown(i);
        if (hasThumb) {
            ThumbRecord& r = pics.thumb(thumb_);
            // The record's earlier state is saved so that undo can restore exactly what was
            // marked.
            wasDeleted_ = r.deleted;
            frame_ = r.frameColour;
            image_ = r.image;
            r.deleted = true;
            r.frameColour = deletedFrame_;
            r.image = QImage();
            pics.touchThumb(thumb_);
        }
        // Stays -1 when the line is not in the source; undo then inserts nothing there.
        sourceIndex_ = int(pics.source.indexOf(line_));
        if (sourceIndex_ >= 0)
            pics.source.removeAt(sourceIndex_);
        ++pics.deletedCount;
        return true;
    }
    // Clamped because non-undoable edits may have shortened the list since the removal.
    const int at = std::clamp(index_, 0, pics.shownCount());
    pics.insertShown(at, line_);
    // The record is restored only while it is still marked. If the grid was rebuilt, a refresh
    // builds it from the lines instead.
    if (hasThumb && pics.thumb(thumb_).deleted) {
        ThumbRecord& r = pics.thumb(thumb_);
        r.deleted = wasDeleted_;
        r.frameColour = frame_;
        r.image = image_;
        pics.touchThumb(thumb_);
    } else {
        pics.requestRefresh();
    }
    if (sourceIndex_ >= 0)
        pics.source.insert(std::min(sourceIndex_, int(pics.source.size())), line_);
    --pics.deletedCount;
    pics.setCurrentItem(at);
    return true;
}

InsertLineCommand::InsertLineCommand(Preview& preview, const QString& line, int shownAt,
                                     int sourceAt, const QString& text)
    : PreviewCommand(preview, 1, text)
    , line_(line)
    , shownAt_(shownAt)
    , sourceAt_(sourceAt) {}

bool InsertLineCommand::apply(bool forward) {
    Preview& pics = preview_;
    if (forward) {
        // The clamped positions are stored, so undo looks for the line where it actually went.
        sourceAt_ = std::clamp(sourceAt_, 0, int(pics.source.size()));
        pics.source.insert(sourceAt_, line_);
        shownAt_ = std::clamp(shownAt_, 0, pics.shownCount());
        pics.insertShown(shownAt_, line_);
        // The first time, the caller that pushed the step updates the windows itself.
        if (replaying())
            pics.requestRefresh();
        return true;
    }
    const int i = locate(shownAt_, line_);
    if (i < 0)
        return false;
    pics.removeShown(i);
    // Removes the line at its recorded source position if it is still there; otherwise removes its
    // first occurrence.
    if (sourceAt_ < pics.source.size() && pics.source.at(sourceAt_) == line_)
        pics.source.removeAt(sourceAt_);
    else
        pics.source.removeOne(line_);
    pics.requestRefresh();
    return true;
}

ReorderCommand::ReorderCommand(Preview& preview, const QStringList& after, const QString& text)
    : PreviewCommand(preview, int(after.size()), text)
    , before_(preview.shownLines())
    , beforeSource_(preview.source)
    , after_(after) {}

bool ReorderCommand::apply(bool forward) {
    Preview& pics = preview_;
    // The step applies only if the shown lines are exactly in the state it expects; any other edit
    // in between fails it.
    if (pics.shownLines() != (forward ? before_ : after_))
        return false;
    pics.shownModel().setStringList(forward ? after_ : before_);
    // Forward, the source takes the new shown order; undo restores the full source saved at
    // construction.
    pics.source = forward ? after_ : beforeSource_;
    if (!forward || replaying())
        pics.requestRefresh();
    return true;
}

// Example: items {5, 2, 2, -1} with 4 shown lines become {2}. The list is sorted, the duplicate is
// removed, and -1 and 5 are dropped as out of range.
QList<int> MoveLinesCommand::validItems(const Preview& preview, QList<int> items) {
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    items.removeIf([&](int i) { return i < 0 || i >= preview.shownCount(); });
    return items;
}

MoveLinesCommand::MoveLinesCommand(Preview& preview, const QList<int>& items, int at,
                                   const QString& text)
    : PreviewCommand(preview, int(items.size()), text)
    , items_(items)
    // Where the block starts once moved: moveShown puts it at the end of the shortened list
    // when at lies beyond it.
    , at_(std::clamp(at, 0, std::max(0, preview.shownCount() - int(items.size())))) {
    // The texts are captured now, so apply can check that the same lines still stand at those
    // indexes.
    for (int i : items_)
        moved_ << preview.shownAt(i);
}

bool MoveLinesCommand::apply(bool forward) {
    Preview& pics = preview_;
    const int n = int(items_.size());
    if (forward) {
        for (int j = 0; j < n; ++j)
            if (items_[j] >= pics.shownCount() || pics.shownAt(items_[j]) != moved_[j])
                return false;
        pics.moveShown(items_, at_);
    } else {
        // Where the block stands after the move: the lines were taken out, then put in from
        // at_ on, or at the end of the shortened list.
        const int start = std::clamp(at_, 0, std::max(0, pics.shownCount() - n));
        if (start + n > pics.shownCount())
            return false;
        for (int j = 0; j < n; ++j)
            if (pics.shownAt(start + j) != moved_[j])
                return false;
        // Removing at start n times takes out the whole block, because each removal shifts the
        // next line to start.
        for (int j = 0; j < n; ++j)
            pics.removeShown(start);
        // Ascending, each line goes back to the index it had.
        for (int j = 0; j < n; ++j)
            pics.insertShown(std::min(items_[j], pics.shownCount()), moved_[j]);
    }
    if (!forward || replaying())
        pics.requestRefresh();
    return true;
}

ReplaceLinesCommand::ReplaceLinesCommand(Preview& preview, QList<Change> changes, int weight,
                                         const QString& text)
    : PreviewCommand(preview, weight, text)
    , changes_(std::move(changes)) {}

bool ReplaceLinesCommand::apply(bool forward) {
    // All lines are found first: a step that finds only some changes none.
    QList<int> at;
    for (const Change& c : changes_) {
        const int i = locate(c.index, forward ? c.before : c.after);
        if (i < 0)
            return false;
        at << i;
    }
    // Stored indexes let locate's fast path hit on the next replay. Only shown lines change; the
    // source is left alone.
    for (int k = 0; k < changes_.size(); ++k) {
        changes_[k].index = at[k];
        preview_.replaceShown(at[k], forward ? changes_[k].after : changes_[k].before);
    }
    return true;
}

QString pictureNameOf(const QString& line) {
    const QString path = regstringValue(QStringLiteral("path="), line);
    const int cut =
        int(std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/'))));
    return path.mid(cut + 1);
}

// The German captions put the stack's undo or redo text after a fixed prefix; the third field
// follows canUndo and canRedo.
QList<MenuItem> composeUndoMenu(const QUndoStack& stack) {
    return {{QStringLiteral("prevundo"), QStringLiteral("Rückgängig: ") + stack.undoText(),
             stack.canUndo()},
            {QStringLiteral("prevredo"), QStringLiteral("Wiederholen: ") + stack.redoText(),
             stack.canRedo()}};
}

} // namespace zv
