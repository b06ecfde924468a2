/*
 * Provides the desktop services with Qt widgets: every dialog runs modally on parent_, and file
 * dialogs and program starts convert between the program's logical paths and host paths through
 * fs_. Filters arrive as pipe-separated pairs and are rebuilt into Qt's syntax, and the file
 * dialog's list is shown through LocalisedFileList so that sizes and dates follow the default
 * locale. Each dialog maps Qt's outcome back to a button, a text, an index or a logical path, with
 * nullopt for a cancel.
 */
#include "platform/ui/qt_desktop.h"

#include "platform/logical_path.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QInputDialog>
#include <QLayout>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <QUrl>

namespace zv {

QString qtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(u';', u' '));
    return out.join(QStringLiteral(";;"));
}

Button QtDesktop::messageBox(MsgType type, const QString& text, const Buttons& buttons) {
    QMessageBox box(parent_);
    box.setWindowTitle(msgCaption(type));
    box.setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    switch (type) {
    case MsgType::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgType::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgType::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MsgType::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    }
    QList<QPair<QAbstractButton*, Button>> map;
    for (Button b : buttons) {
        // Cancel and No take the reject role, every other button the accept role; the buttons
        // appear in the order given.
        const auto role = (b == Button::Cancel || b == Button::No) ? QMessageBox::RejectRole
                                                                   : QMessageBox::AcceptRole;
        map << qMakePair(static_cast<QAbstractButton*>(box.addButton(buttonCaption(b), role)), b);
    }
    box.exec();
    // Each added Qt button was paired with its value, so the clicked one is found by pointer.
    for (const auto& [button, value] : map)
        if (box.clickedButton() == button)
            return value;
    // Closed with Escape or the window's close button: the most harmless choice.
    if (buttons.contains(Button::Cancel))
        return Button::Cancel;
    if (buttons.contains(Button::No))
        return Button::No;
    return buttons.value(0, Button::None);
}

LocalisedFileList::LocalisedFileList(QObject* parent)
    : QIdentityProxyModel(parent) {}

// Only the display text of columns 1 (size) and 3 (date) of a QFileSystemModel source is replaced;
// other roles, columns and sources pass through. A directory's size cell is empty, and QLocale()
// is the default locale, whose settings decide units and date order.
QVariant LocalisedFileList::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || (index.column() != 1 && index.column() != 3))
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    if (index.column() == 1)
        return files->isDir(source) ? QVariant(QString())
                                    : QVariant(QLocale().formattedDataSize(files->size(source)));
    return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
}

void fitToTitle(QWidget& dialog) {
    QFont font = dialog.font();
    font.setBold(true);
    // The window icon and three buttons of a usual title bar, and its margins.
    constexpr int kTitleBarExtras = 140;
    // Example: a bold title 300 pixels wide gives 440, capped at nine tenths of the available
    // screen width, 1152 on a 1280-pixel screen.
    int width = QFontMetrics(font).horizontalAdvance(dialog.windowTitle()) + kTitleBarExtras;
    if (const QScreen* screen = dialog.screen())
        width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    // A layout that sets the dialog's limits itself would undo a minimum set here.
    if (QLayout* layout = dialog.layout())
        layout->setSizeConstraint(QLayout::SetDefaultConstraint);
    dialog.setMinimumWidth(std::max(dialog.minimumWidth(), width));
    // The dialog keeps at least its size hint's width and takes the hint's height.
    dialog.resize(std::max(dialog.sizeHint().width(), dialog.minimumWidth()),
                  dialog.sizeHint().height());
}

std::optional<QString> QtDesktop::inputBox(const QString& caption, const QString& prompt,
                                           const QString& initial) {
    QInputDialog dialog(parent_);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    fitToTitle(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<int> QtDesktop::chooseItem(const QString& caption, const QString& prompt,
                                         const QStringList& items) {
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    dialog.setOption(QInputDialog::UseListViewForComboBoxItems, true);
    fitToTitle(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The chosen text is mapped back to an index; with duplicate items this is the first one with
    // that text.
    const int i = items.indexOf(dialog.textValue());
    if (i < 0)
        return std::nullopt;
    return i;
}

std::optional<QString> QtDesktop::fileDialog(bool save, const FileDialogRequest& request) {
    const QString dir = fs_->toHost(request.initialDir);
    QString proposal = request.fileName;
    // A relative proposal is joined to the host start directory and an absolute logical one
    // converted on its own; with no proposal the dialog opens the directory itself.
    if (!proposal.isEmpty()) {
        proposal =
            lpath::isAbsolute(proposal) ? fs_->toHost(proposal) : dir + QLatin1Char('/') + proposal;
    } else {
        proposal = dir;
    }
    QFileDialog dialog(parent_, request.title, proposal, qtFilter(request.filter));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Qt's own dialog writes sizes and dates in the machine's locale; the program's is German.
    dialog.setProxyModel(new LocalisedFileList(&dialog));
    // Size, type and date as wide as they are written ("921 Bytes", "Einfaches Textdokument").
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        for (int column = 1; column <= 3; ++column)
            details->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        constexpr int kWideEnough = 800; // the four columns beside the places
        if (const QScreen* screen = dialog.screen())
            dialog.resize(std::max(dialog.width(),
                                   std::min(kWideEnough, screen->availableGeometry().width())),
                          dialog.height());
    }
    if (!request.defaultExt.isEmpty())
        dialog.setDefaultSuffix(QString(request.defaultExt).remove(QLatin1Char('.')));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // A host path with no logical form gives an empty string and is treated as a cancel.
    const QString logical = fs_->toLogical(dialog.selectedFiles().first());
    if (logical.isEmpty())
        return std::nullopt;
    return logical;
}

std::optional<QString> QtDesktop::openFileDialog(const FileDialogRequest& request) {
    return fileDialog(false, request);
}

std::optional<QString> QtDesktop::saveFileDialog(const FileDialogRequest& request) {
    return fileDialog(true, request);
}

void QtDesktop::popupMenu(QMenu* menu, const QPoint& screenPos) {
    menu->popup(screenPos);
}

void QtDesktop::beep() {
    QApplication::beep();
}

StartResult QtDesktop::startProgram(const QString& program, const QStringList& arguments,
                                    bool show) {
    if (program.isEmpty())
        return {false, 2};
    // Each element goes to the process as one argument; a logical path becomes its host path,
    // which is absolute and so never taken for an option.
    auto host = [this](const QString& arg) {
        // Only an absolute logical path with a backslash as its third character is converted; when
        // the conversion gives nothing, the argument goes through unchanged.
        if (lpath::isAbsolute(arg) && arg.size() > 2 && arg[2] == QLatin1Char('\\')) {
            const QString mapped = fs_->toHost(arg);
            if (!mapped.isEmpty())
                return mapped;
        }
        return arg;
    };
    QStringList args;
    for (const QString& arg : arguments)
        args << host(arg);
    QProcess process;
    process.setProgram(host(program));
    process.setArguments(args);
    // A hidden start sends the process's standard output and error to the null device.
    if (!show) {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    }
    // startDetached does not wait for the program; the result only says whether it could be
    // started.
    if (process.startDetached())
        return {true, 33};
    return {false, 0};
}

bool QtDesktop::openHelp(const QString& logicalPath) {
    // The result is whether the system could hand the file's URL to a handler.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fs_->toHost(logicalPath)));
}

QString QtDesktop::shippedHelpPage() const {
    return findShippedHelpPage(QCoreApplication::applicationDirPath());
}

QSize QtDesktop::screenSize() const {
    // The whole screen, including any area taken by task bars; with no screen at all the fixed
    // size 1280 by 1024 is reported.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->size();
    return QSize(1280, 1024);
}

} // namespace zv
