#pragma once

#include <QListView>
#include <QListWidget>
#include <QWidget>

namespace zv {

class Workspace;

// The data window of one slot: the preview's registration lines, one per line, in thumbnail
// order. Its list is the preview's shown list itself; a second list shows the lines of the
// preview file written last.
class TSout : public QWidget {
    Q_OBJECT
public:
    TSout(Workspace& program, QWidget* owner);

    int tag() const { return tag_; }
    void setTag(int slot) {
        tag_ = slot;
        setProperty("tag", slot);
        setObjectName(QStringLiteral("TSout%1").arg(slot));
    }
    QListView* regListBox() { return regListBox_; }
    QListWidget* tmpListBox() { return tmpListBox_; }
    // A click on a line: it becomes the current picture and is shown.
    void reglistboxClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void reglistboxMouseUp(Qt::MouseButton button);
    void tmpListBoxMouseUp(Qt::MouseButton button);

    Workspace& program_;
    int tag_ = 0;
    QWidget* outPanel_ = nullptr;
    QListView* regListBox_ = nullptr;
    QListWidget* tmpListBox_ = nullptr;
    bool placed_ = false; // placed beside the main window when first shown; then the user's
};

} // namespace zv
