#pragma once

#include "catalogue/picture_list.h"
#include "preview/thumb_loader.h"
#include "preview/undo_distance.h"
#include "session/preview_context.h"

#include <QItemSelectionModel>
#include <QObject>
#include <QRect>
#include <QUndoStack>

namespace zv {

// What the slideshow asks of the picture window of a preview, beyond what it tells through
// the preview's signals: whether a picture is still being decoded, and to step on once it is
// painted. The window implements it; the composition root hands it to the preview.
class PictureView {
public:
    virtual ~PictureView() = default;
    virtual bool pictureLoading() const = 0;
    virtual void stepWhenShown() = 0;
};

// How the grid of a preview is laid out: width and height shares of the screen (tenths),
// columns and the cell size. The build decodes thumbnails at the cell size, so it is the
// preview's, not only its window's.
struct GridSettings {
    int h = 4;
    int v = 2;
    int columns = 5;
    int cellSize = 70;
};

// The model of one preview slot: its lines (source and shown), the current line, the
// selection of the shown lines and the marks of the thumbnails, the changes counter, the
// build cursor, the grid settings and the thumbnail loader. Windows observe it: every change
// of the shown lines is announced (whether it came through a method here or through the list
// model, as the data window's edits do), and so are the current line, the selection, the
// counter, the build's progress and the preview's end. The build and the commands change the
// model and never call a window.
//
// Each change of the shown lines has an inverse that the change itself tells: insertShown(i)
// is undone by removeShown(i), replaceLine returns the line it replaced, moveShown's items
// go back by moving the block from `at` to their old places, so a command that records the
// call can undo it.
class Preview : public QObject, public PictureList {
    Q_OBJECT
public:
    Preview(int slot, const FileSystem& fs, QObject* parent = nullptr);

    int slot() const { return slot_; }

    // Replaces shown line i and returns the line it replaced.
    QString replaceLine(int i, const QString& line);

    // The current line (an index in the shown list, -1 for none): the picture the data
    // window, the picture window and the slideshow stand on.
    int currentItem() const { return currentItem_; }
    void setCurrentItem(int i);

    // The selection of the shown lines, shared by every view of them (the data window's list
    // view uses it as its own).
    QItemSelectionModel& selection() { return selection_; }
    // While a rename chooses its range, the lines are selected as a range rather than one by
    // one.
    bool rangeSelection() const { return rangeSelection_; }
    void setRangeSelection(bool on) {
        rangeSelection_ = on;
        Q_EMIT rangeSelectionChanged(on);
    }
    // Whether the grid window is on the screen, as it last told.
    bool gridShown() const { return gridShown_; }
    void setGridShown(bool on) { gridShown_ = on; }
    // Where the data window stands on the screen, as it last told (to place things beside it).
    QRect dataGeometry() const { return dataGeometry_; }
    void setDataGeometry(const QRect& r) { dataGeometry_ = r; }
    // Selects line i alone and makes it the selection's current index; an index outside the
    // list clears the selection.
    void selectLine(int i);

    // Thumbnail k's selection and mark (the modifier keys of its last click); k = 0 in the
    // signal means every thumbnail changed.
    void setThumbSelected(int k, bool on);
    void setThumbMark(int k, quint8 mark);
    void clearThumbSelection();
    // A thumbnail's record (picture, frame, mark) changed: its cell repaints (k = 0: all).
    void touchThumb(int k) { Q_EMIT thumbChanged(k); }

    // The slot's settings and remembered values (slot 0's are the template a new preview
    // starts from).
    PreviewContext& settings() { return settings_; }
    const PreviewContext& settings() const { return settings_; }

    GridSettings& grid() { return grid_; }
    // New grid settings for the preview (a slot taken up again): the grid shows them.
    void takeGridSettings(const GridSettings& g) {
        grid_ = g;
        Q_EMIT gridSettingsChanged();
    }
    // The grid's window limits may have changed (the screen, the shares): it sizes itself anew.
    void applyWindowLimits() { Q_EMIT windowLimitsChanged(); }
    const GridSettings& grid() const { return grid_; }
    ThumbLoader& loader() { return loader_; }

    // The build's counts: pictures accepted, candidates passed.
    void reportProgress(int accepted, int passed) { Q_EMIT buildProgress(accepted, passed); }
    // Thumbnails were added or removed: the grid lays itself out anew.
    void relayout() { Q_EMIT layoutChanged(); }
    // The build wants the preview's windows shown or hidden: the grid and the data window
    // follow the slot's flags, the picture window closes when its picture is no longer there.
    void requestGrid(bool visible) { Q_EMIT gridRequested(visible); }
    // With withLines the data window shows the preview's lines (not the file written last).
    void requestData(bool visible, bool withLines = false) {
        Q_EMIT dataRequested(visible, withLines);
    }
    void dropPicture() { Q_EMIT pictureDropped(); }
    // Shows a picture in the picture window (front 1: raised and activated), or moves that
    // window.
    void requestPicture(const QString& path, int front) { Q_EMIT pictureRequested(path, front); }
    void placePicture(const QPoint& at) { Q_EMIT picturePlaced(at); }
    void setPictureView(PictureView* view) { pictureView_ = view; }
    bool pictureLoading() const { return pictureView_ && pictureView_->pictureLoading(); }
    void stepWhenShown() {
        if (pictureView_)
            pictureView_->stepWhenShown();
    }
    // The current line was chosen (a click in the data window, a step of the slideshow): it is
    // shown, or, while a rename runs, its selection becomes the rename's range.
    void activate() { Q_EMIT activated(); }
    void chooseRange() { Q_EMIT rangeChosen(); }
    void raiseGrid() { Q_EMIT gridRaised(); }
    // Lets go of every thumbnail (the preview was ended); the grid empties.
    void releaseThumbnails();
    // A new caption for the grid window; unless always, only a window on the screen takes it.
    void setTitle(const QString& title, bool always = false) { Q_EMIT titleChanged(title, always); }
    // The lines of the preview file as written last (the data window shows them on request).
    void setScratch(const QStringList& lines) {
        scratch = lines;
        Q_EMIT scratchChanged();
    }
    // The preview was closed: its windows close with it, and its undo history goes.
    void close() {
        dropUndo();
        Q_EMIT closed();
    }

    // The undo history of the preview's lines (undo_commands.h has its steps). Pushing does
    // the step; the changes counter then counts the distance from the state saved last.
    QUndoStack& undoStack() { return undo_; }
    void pushUndo(QUndoCommand* command);
    void undo() { undo_.undo(); }
    void redo() { undo_.redo(); }
    // Called by a step after it changed the lines: weight changes done (negative: undone).
    void undoStep(int weight);
    // The lines as they are now are the saved state.
    void markSaved();
    // Forgets the history (the preview is built anew or closed).
    void dropUndo();
    // The grid is built anew from the shown lines (a step changed their order).
    void requestRefresh() { Q_EMIT refreshRequested(); }

Q_SIGNALS:
    void linesInserted(int first, int last);
    void linesRemoved(int first, int last);
    void linesReplaced(int first, int last);
    void linesReset();
    void currentChanged(int item);
    void rangeSelectionChanged(bool on);
    void thumbSelectionChanged(int k);
    void thumbChanged(int k);
    void changesChanged(int value);
    void buildProgress(int accepted, int cursor);
    void layoutChanged();
    void gridSettingsChanged();
    void windowLimitsChanged();
    void gridRequested(bool visible);
    void dataRequested(bool visible, bool withLines);
    void pictureDropped();
    void titleChanged(const QString& title, bool always);
    void pictureRequested(const QString& path, int front);
    void picturePlaced(const QPoint& at);
    void activated();
    void rangeChosen();
    void gridRaised();
    void thumbnailsReleased();
    void scratchChanged();
    void closed();
    void refreshRequested();

private:
    int slot_;
    int currentItem_ = -1;
    bool rangeSelection_ = false;
    bool gridShown_ = false;
    QRect dataGeometry_;
    PictureView* pictureView_ = nullptr;
    QItemSelectionModel selection_;
    GridSettings grid_;
    PreviewContext settings_;
    ThumbLoader loader_;
    QUndoStack undo_;
    UndoDistance distance_;
};

} // namespace zv
