#pragma once

#include <QListView>
#include <QListWidget>
#include <QWidget>

namespace zv {

class Program;

// The data window of one slot: the preview's registration strings, one per line.
class TSout : public QWidget {
    Q_OBJECT
public:
    TSout(Program& program, QWidget* owner);

    int tag() const { return tag_; }
    void setTag(int slot) {
        tag_ = slot;
        setProperty("tag", slot);
        setObjectName(QStringLiteral("TSout%1").arg(slot));
    }
    QListView* regListBox() { return regListBox_; }
    QListWidget* tmpListBox() { return tmpListBox_; }
    // Selects line i of the shown list (none for an index outside it).
    void selectItem(int i);

private:
    Program& program_;
    int tag_ = 0;
    QWidget* outPanel_ = nullptr;
    QListView* regListBox_ = nullptr;
    QListWidget* tmpListBox_ = nullptr;
};

} // namespace zv
