#pragma once

#include "fileops/series_rename.h"
#include "widgets/click_label.h"

#include <QLineEdit>
#include <QMap>
#include <QPair>
#include <QWidget>
#include <memory>

namespace zv {

class Workspace;

// The rename window: renames the picture files of the current preview in series. The run
// itself is SeriesRename; this window holds its controls and ties it to the data window and
// the preview of the slot.
class TFotren : public QWidget, private RenameHost {
    Q_OBJECT
public:
    TFotren(Workspace& program, QWidget* owner);

    // Opens the rename window for slot s.
    void rename_start(int s);
    // The data window of slot s was clicked: its selection becomes the range.
    void takeSelectionRange(int s);
    // One step of the run; the aux cycle calls it while the window is shown.
    void rename_zyk(int s);
    // Ends the run with a code; a code that is no normal end is reported and closes the window.
    void rename_end(int s, int code);

    void rendolabClick();
    void rangelabDblClick();
    void reneditChange(const QString& text);

    const SeriesRename& run() const { return run_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool confirm(const QString& text) override;
    void report(const QString& procName, const QString& text) override;
    void lineChanged(int i, const QString& line, const QString& path, bool renamed) override;
    void pictureChosen(int i, const QString& path) override;

    bool buildPathList(int s);
    // A run starts: its journal beside the slot's preview file. False when it cannot be written.
    bool beginJournal(int s);
    // A run ended, however: the preview files on disk name the photos where they are now.
    void finishJournal();
    void setCurrentLine(int s, int i);
    bool hasSelection(int s) const;
    void showRange(int from, int to);
    // After a range was taken: the picture that comes first, the new name, the range.
    void showTaken(const QString& newName, int from, int to);
    void showNewName(const QString& text);

    Workspace& program_;
    SeriesRename run_;
    std::unique_ptr<RenameJournal> journal_;
    int changesBefore_ = 0;
    // Line index -> its text before the run and now, for the run's step in the history.
    QMap<int, QPair<QString, QString>> runLines_;
    bool runOpen_ = false; // a run began and its end was not handled yet
    int slot_ = 0;
    QLineEdit* srcedit_ = nullptr;
    QLineEdit* renedit_ = nullptr;
    ClickLabel* rendolab_ = nullptr;
    ClickLabel* rangelab_ = nullptr;
    ClickLabel* exLabel_ = nullptr;
};

} // namespace zv
