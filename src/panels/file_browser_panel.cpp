/*
 * Builds the file browser panel: a drive strip with the drive list and two labels, above a strip
 * holding the directory list and the file list. showDirectory fills the directory list with one
 * entry per level of a backslash-separated path. place moves every part to rectangles the caller
 * computes.
 */
#include "panels/file_browser_panel.h"
#include "widgets/middle_elide.h"
#include "widgets/panel.h"

namespace zv {

namespace {

QListWidget* box(const QString& name, QWidget* parent, QRect geometry, const QString& hint) {
    auto* l = new QListWidget(parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    l->setToolTip(hint);
    // One line of text each: long directories lay out without measuring every entry.
    l->setUniformItemSizes(true);
    // Full paths: elided in the middle, the drive and the last directories stay in sight.
    elideInTheMiddle(l);
    return l;
}

} // namespace

FileBrowserPanel::FileBrowserPanel(QWidget* parent, const QStringList& drives)
    : QWidget(parent) {
    setUpPanel(this, QStringLiteral("FileBrowserPanel"), {0, 0, 370, 90});
    drivePanel_ = makePanel(QStringLiteral("DrivePanel"), this, {0, 0, 370, 30});
    driveBox_ = new QComboBox(drivePanel_);
    driveBox_->setObjectName(QStringLiteral("DriveBox"));
    driveBox_->setGeometry(5, 4, 110, 22);
    // The drive list is filled once here from the caller's list; nothing in this panel refreshes
    // it.
    driveBox_->addItems(drives);
    adminlabel_ = ClickLabel::create(QStringLiteral("adminlabel"), QStringLiteral("SteuerDaten"),
                                     drivePanel_, {130, 6, 74, 18});
    showFilterMode_ =
        ClickLabel::create(QStringLiteral("ShowFilterMode"), QStringLiteral("Filter"), drivePanel_,
                           {222, 6, 148, 18}, QStringLiteral("mit/ohne Filterung"));
    dirFilePanel_ = makePanel(QStringLiteral("DirFilePanel"), this, {0, 30, 370, 56});
    dirBox_ = box(QStringLiteral("DirBox"), dirFilePanel_, {0, 0, 182, 52},
                  QStringLiteral("aktueller Directory-Baum"));
    fileBox_ = box(QStringLiteral("FileBox"), dirFilePanel_, {188, 0, 182, 52},
                   QStringLiteral("Files in aktueller Directory"));
    // Only the file list allows several entries at once; the directory list keeps QListWidget's
    // default single selection.
    fileBox_->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void FileBrowserPanel::showDirectory(const QString& dir) {
    dirBox_->clear();
    QString path;
    for (const QString& part : dir.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        path = path.isEmpty() ? part + QLatin1Char('\\') : path + part + QLatin1Char('\\');
        dirBox_->addItem(path);
    }
    // Selects the deepest level; for an empty path the count is 0, and row -1 leaves no current
    // row.
    dirBox_->setCurrentRow(dirBox_->count() - 1);
}

void FileBrowserPanel::place(const Places& places) {
    // Each geometry is relative to its own parent: the two strips to this panel, and the boxes and
    // labels to their strip.
    drivePanel_->setGeometry(places.drivePanel);
    dirFilePanel_->setGeometry(places.dirFilePanel);
    driveBox_->setGeometry(places.driveBox);
    adminlabel_->setGeometry(places.adminlabel);
    showFilterMode_->setGeometry(places.showFilterMode);
    dirBox_->setGeometry(places.dirBox);
    fileBox_->setGeometry(places.fileBox);
}

} // namespace zv
