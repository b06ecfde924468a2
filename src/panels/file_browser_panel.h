#pragma once

#include "widgets/click_label.h"

#include <QComboBox>
#include <QListWidget>
#include <QWidget>

namespace zv {

// The main window's file browser: the drive panel (drive box and the two mode labels) above
// the directory box and the file box.
class FileBrowserPanel : public QWidget {
    Q_OBJECT
public:
    FileBrowserPanel(QWidget* parent, const QStringList& drives);

    QComboBox* driveBox() const { return driveBox_; }
    // "Vorschau" / "Bilddaten" and the display or edit family.
    ClickLabel* adminlabel() const { return adminlabel_; }
    ClickLabel* showFilterMode() const { return showFilterMode_; }
    QListWidget* dirBox() const { return dirBox_; }
    QListWidget* fileBox() const { return fileBox_; }
    // Shows a directory as its chain of parents in the directory box, the last one current.
    void showDirectory(const QString& dir);

    struct Places {
        QRect drivePanel, dirFilePanel, driveBox, adminlabel, showFilterMode, dirBox, fileBox;
    };
    void place(const Places& places);

private:
    QWidget* drivePanel_ = nullptr;
    QWidget* dirFilePanel_ = nullptr;
    QComboBox* driveBox_ = nullptr;
    ClickLabel* adminlabel_ = nullptr;
    ClickLabel* showFilterMode_ = nullptr;
    QListWidget* dirBox_ = nullptr;
    QListWidget* fileBox_ = nullptr;
};

} // namespace zv
