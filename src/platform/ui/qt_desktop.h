#pragma once

#include "platform/desktop.h"
#include "platform/file_system.h"

#include <QIdentityProxyModel>

class QWidget;

namespace zv {

// The real desktop: Qt's message boxes with the program's button captions, input boxes, file
// dialogs, popup menus, beep, detached process start and the screen.
class QtDesktop : public Desktop {
public:
    QtDesktop() = default;
    // Logical paths of dialogs and command lines are mapped through this file system.
    void setFileSystem(const FileSystem* fs) { fs_ = fs; }

    void setDialogParent(QWidget* parent) { parent_ = parent; }

    Button messageBox(MsgType type, const QString& text, const Buttons& buttons) override;
    std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                    const QString& initial) override;
    std::optional<int> chooseItem(const QString& caption, const QString& prompt,
                                  const QStringList& items) override;
    std::optional<QString> openFileDialog(const FileDialogRequest& request) override;
    std::optional<QString> saveFileDialog(const FileDialogRequest& request) override;
    void popupMenu(QMenu* menu, const QPoint& screenPos) override;
    void beep() override;
    StartResult startProgram(const QString& program, const QStringList& arguments,
                             bool show) override;
    bool openHelp(const QString& logicalPath) override;
    QString shippedHelpPage() const override;
    QSize screenSize() const override;
    QDate today() const override { return QDate::currentDate(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }

private:
    std::optional<QString> fileDialog(bool save, const FileDialogRequest& request);

    const FileSystem* fs_ = nullptr;
    QWidget* parent_ = nullptr;
};

// "text|pattern|text|pattern" into Qt's "text (pattern);;..." form.
QString qtFilter(const QString& filter);

// A file dialog's list with sizes and dates in the program's locale (QLocale's default), where
// Qt's own dialog takes the machine's: "1,6 KiB", "09.12.26 07:10".
class LocalisedFileList : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit LocalisedFileList(QObject* parent = nullptr);
    QVariant data(const QModelIndex& index, int role) const override;
};

// Makes a dialog at least as wide as its title needs in the title bar (its bold font, and the
// icon and buttons beside it), within the screen: the window manager cuts a longer title.
void fitToTitle(QWidget& dialog);

} // namespace zv
