#pragma once

#include "preview/prev_menu.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QUndoCommand>

class QUndoStack;

namespace zv {

class Preview;

// A step of a preview's undo history. It changes the preview through its methods only (the
// windows follow the preview's signals), and tells the preview how many changes it counts so
// that the changes counter stays the distance from the saved state. A step that no longer
// finds the lines it changed (they were changed by something that is not undoable meanwhile)
// does nothing and leaves the history.
class PreviewCommand : public QUndoCommand {
public:
    PreviewCommand(Preview& preview, int weight, const QString& text);
    void redo() final;
    void undo() final;

protected:
    // Does the step (forward) or takes it back; false when the lines are not as it left them.
    virtual bool apply(bool forward) = 0;
    // Where a line stands now: at index if it is still there, else its first occurrence.
    int locate(int index, const QString& line) const;
    // Whether the step runs again (redone or undone), not for the first time as it is pushed:
    // the caller that pushed it updates the windows the first time.
    bool replaying() const { return done_; }
    Preview& preview_;

private:
    int weight_;
    bool done_ = false;
};

// Replaces the registration line at index by line (the keys, level and date of a picture):
// the shown line, the thumbnail that shows the old line and the source follow. Returns false
// when index is not a shown line.
bool replaceRegistration(Preview& preview, int index, const QString& old, const QString& line);

// Registering keys, level and date of the picture at shown line index.
class RegisterLineCommand : public PreviewCommand {
public:
    RegisterLineCommand(Preview& preview, int index, const QString& before, const QString& after,
                        const QString& text);

protected:
    bool apply(bool forward) override;

private:
    int index_;
    QString before_;
    QString after_;
    // The source as it was when the registration replaced it by the shown lines (it held lines
    // the preview does not show); undoing puts it back.
    QStringList replacedSource_;
    bool sourceReplaced_ = false;
};

// Taking shown line index out of the preview; its thumbnail k stays in the grid, marked as
// deleted with the frame colour given, until the grid is built anew.
class RemoveLineCommand : public PreviewCommand {
public:
    RemoveLineCommand(Preview& preview, int index, int thumb, const QColor& deletedFrame,
                      int weight, const QString& text);

protected:
    bool apply(bool forward) override;

private:
    int index_;
    int thumb_;
    QString line_;
    QColor deletedFrame_;
    int sourceIndex_ = -1;
    // The thumbnail as it was before it was marked.
    bool wasDeleted_ = false;
    QColor frame_;
    QImage image_;
};

// Adding a picture's line to the preview: at index shownAt of the shown lines and sourceAt of
// the source (both clamped to the lists' ends). Taking it back builds the grid anew.
class InsertLineCommand : public PreviewCommand {
public:
    InsertLineCommand(Preview& preview, const QString& line, int shownAt, int sourceAt,
                      const QString& text);

protected:
    bool apply(bool forward) override;

private:
    QString line_;
    int shownAt_;
    int sourceAt_;
};

// Putting the shown lines (and the source) into a new order, as sorting by date does; the grid
// is built anew from the lines afterwards. Counts one change per line.
class ReorderCommand : public PreviewCommand {
public:
    ReorderCommand(Preview& preview, const QStringList& after, const QString& text);

protected:
    bool apply(bool forward) override;

private:
    QStringList before_;
    QStringList beforeSource_;
    QStringList after_;
};

// Moving shown lines (items, ascending) to index at of the shortened list, as the grid's move
// does; the grid is built anew from the lines afterwards. Counts one change per line moved.
class MoveLinesCommand : public PreviewCommand {
public:
    // items must hold valid indexes of shown lines.
    MoveLinesCommand(Preview& preview, const QList<int>& items, int at, const QString& text);
    // The indexes of items that name shown lines, ascending and once each.
    static QList<int> validItems(const Preview& preview, QList<int> items);

protected:
    bool apply(bool forward) override;

private:
    QList<int> items_;
    int at_;
    QStringList moved_;
};

// Replacing several shown lines at once, as the alias and key menus do to every line of a
// preview (only the shown lines change, as those menus change them).
class ReplaceLinesCommand : public PreviewCommand {
public:
    struct Change {
        int index = -1;
        QString before;
        QString after;
    };
    // Counts weight changes (the menus count one per line, or none).
    ReplaceLinesCommand(Preview& preview, QList<Change> changes, int weight, const QString& text);

protected:
    bool apply(bool forward) override;

private:
    QList<Change> changes_;
};

// The file name of a registration line's picture (for the step's caption).
QString pictureNameOf(const QString& line);

// The popup menu's undo and redo items for a preview's history ("prevundo", "prevredo"),
// hidden when there is nothing to undo or redo.
QList<MenuItem> composeUndoMenu(const QUndoStack& stack);

} // namespace zv
