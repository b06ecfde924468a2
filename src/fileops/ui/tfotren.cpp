/*
 * Runs the rename window for one preview slot. It shows the current picture path, takes a new-name
 * pattern and a range (from a selection, or the whole list by double-clicking the range label),
 * and steps the rename run on each cycle. The run object is given this window at construction;
 * lineChanged applies each changed line to the shown lines, the source lines and the thumbnails,
 * and records it. A run is bracketed by beginJournal on its first running cycle and by
 * finishJournal, which closes the journal, restores the change count and pushes the run as one
 * undo step. slot_ is the slot served; cycles and selections of other slots are ignored.
 */
#include "fileops/ui/tfotren.h"

#include "browse/ui/file_browser.h"
#include "catalogue/regstring.h"
#include "fileops/ui/rename_files.h"
#include "fileops/ui/rename_undo.h"
#include "panels/data_panel.h"
#include "panels/filter_panel.h"
#include "records/regstring_controls.h"
#include "session/ui/main_window.h"
#include "widgets/colours.h"
#include "workspace/workspace.h"

#include <QElapsedTimer>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QSignalBlocker>

namespace zv {

namespace {
// Milliseconds after which a cycle stops calling step; the check follows each step, so the last
// step may overrun it.
constexpr qint64 kCycleBudgetMs = 8;
} // namespace

TFotren::TFotren(Workspace& program, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowCloseButtonHint)
    , program_(program)
    , run_(program.fs, program.state.aliases, *this) {
    setObjectName(QStringLiteral("TFotren"));
    setWindowTitle(QStringLiteral("Umbenennen"));
    auto* grid = new QGridLayout(this);
    srcedit_ = new QLineEdit(this);
    srcedit_->setObjectName(QStringLiteral("srcedit"));
    srcedit_->setReadOnly(true);
    renedit_ = new QLineEdit(this);
    renedit_->setObjectName(QStringLiteral("renedit"));
    rendolab_ = new ClickLabel(QStringLiteral("rendolab"), QStringLiteral("GO"), this);
    rendolab_->setColours(colour::silver, Qt::black);
    rangelab_ = new ClickLabel(QStringLiteral("rangelab"), QStringLiteral("range"), this);
    rangelab_->setColours(colour::teal, Qt::white);
    exLabel_ = new ClickLabel(QStringLiteral("ExLabel"), QStringLiteral("Exit"), this);
    grid->addWidget(srcedit_, 0, 0, 1, 3);
    grid->addWidget(renedit_, 1, 0, 1, 3);
    grid->addWidget(rendolab_, 2, 0);
    grid->addWidget(rangelab_, 2, 1);
    grid->addWidget(exLabel_, 2, 2);
    resize(330, 90);
    // Exit only hides the window; hideEvent stops the run and closes the journal.
    connect(exLabel_, &ClickLabel::mouseUp, this, [this] { hide(); });
    connect(rendolab_, &ClickLabel::mouseUp, this, [this] { rendolabClick(); });
    connect(rangelab_, &ClickLabel::doubleClicked, this, [this] { rangelabDblClick(); });
    connect(renedit_, &QLineEdit::textChanged, this,
            [this](const QString& text) { reneditChange(text); });
    // A click in a data window while the rename is open chooses its range there.
    for (int s = 1; s <= kMaxUsableSlots; ++s)
        connect(&program.pics(s), &Preview::rangeChosen, this,
                [this, s] { takeSelectionRange(s); });
}

void TFotren::rename_start(int s) {
    Preview& pics = program_.pics(s);
    slot_ = s;
    // A slot with no shown lines, or whose picture directory is missing, ends at once with
    // kBadAdminData, before the window is shown.
    if (pics.shownCount() == 0 || !program_.fs.dirExists(pics.pictureDir)) {
        program_.messages.reportError(
            QStringLiteral("rename_start"),
            QStringLiteral("rename_start: Vorschau %1 mit Fehler in Verwaltungsdaten").arg(s));
        rename_end(s, renamecode::kBadAdminData);
        return;
    }
    pics.requestData(true, true);
    pics.setRangeSelection(true);
    pics.selection().clearSelection();
    pics.selection().setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    program_.dataPanel().pathBox(s)->setEditText(QString());
    program_.filterPanel().keyselectbox()->setEditText(QString());
    show();
    const QRect data = pics.dataGeometry();
    // The window sits just above the data window, but its top is clamped to y 1.
    move(data.x(), std::max(1, data.y() - frameGeometry().height()));
    setWindowTitle(QStringLiteral("Rename : %1 %2").arg(s).arg(pics.previewName));
    run_.reset();
    srcedit_->clear();
    showNewName(QString());
    if (!buildPathList(s)) {
        rename_end(s, renamecode::kBadPathList);
        return;
    }
    rangelab_->setText(QStringLiteral("range=0/0"));
    program_.pics(s).settings().frgMode = false;
    program_.mainWindow().showModes(s, false);
    refreshFiles(program_, pics.pictureDir, QString());
}

// Resolves each shown line to its picture path, plus an alias index when the line's path= value
// matches an alias reference. A raised stopFlag ends the loop early, so run_ may get fewer
// resolved entries than lines. On success the run's current path becomes the registration's
// picture path.
bool TFotren::buildPathList(int s) {
    AppState& st = program_.state;
    const QStringList lines = program_.pics(s).shownLines();
    QList<RenameLine> resolved;
    resolved.reserve(lines.size());
    for (const QString& line : lines) {
        RenameLine r;
        r.path = getPicpath(program_, line, false);
        if (const auto match =
                st.aliases.matchReference(regstringValue(QStringLiteral("path="), line)))
            r.aliasIndex = match->index;
        resolved << r;
        if (st.stopFlag)
            break;
    }
    if (!run_.buildPathList(lines, resolved, program_.pics(s).pictureDir))
        return false;
    st.registration.setPicturePath(run_.currentPath);
    return true;
}

void TFotren::takeSelectionRange(int s) {
    if (!run_.hasPathList() || s != slot_)
        return;
    QItemSelectionModel* sel = &program_.pics(s).selection();
    const QModelIndexList rows = sel->selectedRows();
    if (rows.isEmpty())
        return;
    // Takes the lowest and highest selected row in any order: for example rows 7, 2 and 4 give
    // first 2 and last 7, shown as range=3/8. A range starting past the path list is ignored.
    int first = rows.first().row();
    int last = first;
    for (const QModelIndex& r : rows) {
        first = std::min(first, r.row());
        last = std::max(last, r.row());
    }
    if (first >= run_.paths().size())
        return;
    setCurrentLine(s, first);
    showTaken(run_.takeSelection(first, last), first + 1, last + 1);
}

void TFotren::showTaken(const QString& newName, int from, int to) {
    program_.state.registration.setPicturePath(run_.currentPath);
    srcedit_->setText(run_.currentPath);
    rangelab_->setColours(run_.wholeList ? colour::red : colour::teal, Qt::white);
    showNewName(newName);
    showRange(from, to);
}

void TFotren::showNewName(const QString& text) {
    // Shown, not typed: the name pattern already holds it.
    const QSignalBlocker quiet(renedit_);
    renedit_->setText(text);
}

void TFotren::rangelabDblClick() {
    const int s = program_.state.curPrev;
    if (s < 1 || !program_.pics(s).settings().inUse)
        return;
    // The path list is rebuilt for the current preview when no picture path is registered, no list
    // exists yet, or the current preview is not the slot served; slot_ then moves to the current
    // preview.
    if (program_.state.registration.picturePath().isEmpty() || !run_.hasPathList() || s != slot_) {
        slot_ = s;
        if (!buildPathList(s)) {
            program_.messages.reportError(
                QStringLiteral("rangelabDblClick"),
                QStringLiteral("rangelabDblClick: Vorschau %1 mit Fehler in piclist").arg(s));
            rename_end(s, renamecode::kBadRangeList);
            return;
        }
    }
    setCurrentLine(s, 0);
    showTaken(run_.takeWholeList(), 1, int(run_.paths().size()));
}

void TFotren::reneditChange(const QString& text) {
    run_.setNewName(text);
}

void TFotren::rendolabClick() {
    // GO only acts when green, the colour rename_zyk gives it while no run is going and a name and
    // a range are ready.
    if (rendolab_->background() != colour::green) {
        // Only a run in progress greys it; the next cycle colours it again.
        if (run_.running)
            rendolab_->setColours(colour::silver, Qt::black);
        return;
    }
    // From green the toggle normally starts a run; if it switches one off instead, that is
    // reported as an internal error.
    run_.running = !run_.running;
    if (run_.running) {
        rendolab_->setColours(colour::fuchsia, Qt::black);
    } else {
        rendolab_->setColours(colour::silver, Qt::black);
        program_.messages.reportError(QStringLiteral("rendolabClick"),
                                      QStringLiteral("rendolabClick: internal ERROR, rename "
                                                     "stopped"));
    }
}

void TFotren::rename_zyk(int s) {
    if (s != slot_)
        return;
    // The journal opens on the first cycle of a running run; if it cannot be written, the run
    // stops with kStopped before any rename.
    if (run_.running && !runOpen_ && !beginJournal(s)) {
        run_.running = false;
        rename_end(s, renamecode::kStopped);
        return;
    }
    if (run_.running) {
        rendolab_->setColours(colour::fuchsia, Qt::black);
        QItemSelectionModel* sel = &program_.pics(s).selection();
        const auto selected = [sel](int i) { return sel->isSelected(sel->model()->index(i, 0)); };
        // A long series takes as many renames per cycle as fit into a few milliseconds, so
        // the window stays responsive and ten thousand pictures do not take minutes.
        // Scripted runs keep one per cycle.
        QElapsedTimer budget;
        budget.start();
        do {
            // step returns an end code once the run is over, and rename_end then closes the
            // journal and ends the run.
            if (const auto end = run_.step(selected, sel->currentIndex().isValid())) {
                rename_end(s, *end);
                break;
            }
        } while (!program_.scripted && run_.running && budget.elapsed() < kCycleBudgetMs);
        // A run stopped by a refused name or counter ends here as well.
        if (!run_.running)
            finishJournal();
    } else {
        finishJournal(); // the GO label switched the run off
        // GO turns green only with a new-name pattern plus either a selection or the whole list
        // taken.
        const bool ready = !renedit_->text().isEmpty() && (hasSelection(s) || run_.wholeList);
        rendolab_->setColours(ready ? colour::green : colour::silver, Qt::black);
    }
    rangelab_->setColours(run_.wholeList ? colour::red : colour::teal, Qt::white);
}

void TFotren::rename_end(int s, int code) {
    if (s == 0)
        return;
    const QString text = run_.endText(code, s);
    // finishJournal takes the performed moves from run_, so it runs before run_.end().
    finishJournal();
    run_.end();
    program_.state.registration.setPicturePath(QString());
    if (s >= 1 && s <= kMaxUsableSlots)
        program_.pics(s).selection().setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    rendolab_->setColours(colour::silver, Qt::black);
    // Without an end text the window stays open. Otherwise the message is shown and the window
    // hides, where hideEvent finds the journal already closed.
    if (text.isEmpty())
        return;
    program_.messages.ask(MsgType::Information, text, {Button::Ok});
    hide();
}

bool TFotren::hasSelection(int s) const {
    return program_.pics(s).selection().hasSelection();
}

void TFotren::setCurrentLine(int s, int i) {
    program_.pics(s).setCurrentItem(i);
    QItemSelectionModel& sel = program_.pics(s).selection();
    sel.setCurrentIndex(sel.model()->index(i, 0), QItemSelectionModel::NoUpdate);
}

void TFotren::showRange(int from, int to) {
    rangelab_->setText(QStringLiteral("range=%1/%2").arg(from).arg(to));
}

bool TFotren::confirm(const QString& text) {
    return program_.messages.ask(MsgType::Confirmation, text, {Button::Yes, Button::No}) ==
           Button::Yes;
}

void TFotren::report(const QString& procName, const QString& text) {
    program_.messages.reportError(procName, text);
}

// Indexes outside the shown lines are ignored. runLines_ keeps each index's text from before its
// first change plus its latest text, so a line changed from A to B and then to C is recorded as A
// to C for the undo step.
void TFotren::lineChanged(int i, const QString& line, const QString& path, bool renamed) {
    const int s = slot_;
    Preview& pics = program_.pics(s);
    if (i < 0 || i >= pics.shownCount())
        return;
    const QString old = pics.shownAt(i);
    const auto known = runLines_.find(i);
    if (known == runLines_.end())
        runLines_.insert(i, {old, line});
    else
        known->second = line;
    pics.replaceShown(i, line);
    // Only the first source line holding the old text is replaced.
    const int inSource = pics.source.indexOf(old);
    if (inSource >= 0)
        pics.source[inSource] = line;
    // Thumbnails count from 1, so line i has thumb i+1; it changes only while the preview is shown
    // and that thumb is allocated.
    const int k = i + 1;
    if (program_.state.showPreview(s) && k <= pics.allocatedThumbs()) {
        ThumbRecord& r = pics.thumb(k);
        if (renamed)
            r.frameColour = colour::aqua;
        r.picturePath = path;
        r.regString = line;
        program_.pics(s).touchThumb(k);
    }
    ++pics.changes;
    if (renamed) {
        setCurrentLine(s, i);
        srcedit_->setText(path);
        program_.state.registration.setPicturePath(path);
        program_.mainWindow().showCount(i, run_.endMark, -1);
    }
}

void TFotren::pictureChosen(int i, const QString& path) {
    setCurrentLine(slot_, i);
    program_.state.registration.setPicturePath(path);
    srcedit_->setText(path);
    // The range runs from the chosen picture to the run's end mark, both counted from 1.
    showRange(i + 1, run_.endMark + 1);
}

void TFotren::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    program_.state.renameVisible = true;
}

void TFotren::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    program_.state.renameVisible = false;
    if (slot_ >= 1 && slot_ <= kMaxUsableSlots)
        program_.pics(slot_).setRangeSelection(false);
    // Hiding mid-run still closes the journal, so the moves done so far become an undo step.
    run_.running = false;
    run_.wholeList = false;
    finishJournal();
    rendolab_->setColours(colour::silver, Qt::black);
    rangelab_->setColours(colour::teal, Qt::white);
}

bool TFotren::beginJournal(int s) {
    // This discards moves left in run_ from earlier and notes the change count, so finishJournal
    // can separate the run's changes from the user's. With no preview file on disk,
    // openRenameJournal gives no journal but leaves ok true, and the run proceeds without one.
    run_.takePerformed();
    runLines_.clear();
    changesBefore_ = program_.pics(s).changes;
    bool ok = true;
    journal_ = openRenameJournal(program_, s, QStringLiteral("rendolabClick"), &ok);
    if (!ok)
        return false;
    runOpen_ = true;
    run_.setJournal(journal_.get());
    return true;
}

void TFotren::finishJournal() {
    // Guarded by runOpen_, so each path that ends a run may call it and only the first acts.
    if (!runOpen_)
        return;
    runOpen_ = false;
    run_.setJournal(nullptr);
    const bool withFiles = journal_ != nullptr;
    const QList<FileMove> moves = run_.takePerformed();
    // When a preview file could not be brought in line, the change count stays raised and no undo
    // step is pushed.
    if (!closeRenameJournal(program_, slot_, std::move(journal_)))
        return;
    const int s = slot_;
    if (s < 1 || s > kMaxUsableSlots)
        return;
    Preview& pics = program_.pics(s);
    // What the run changed is on disk now when the preview has files; the user's own edits
    // stay to be saved. Without files the run's line changes count until the preview is saved.
    const int counted = pics.changes - changesBefore_;
    pics.changes = changesBefore_;
    // A run that moved nothing leaves no undo step.
    if (moves.isEmpty())
        return;
    QList<RenameRunCommand::Line> lines;
    for (auto it = runLines_.cbegin(); it != runLines_.cend(); ++it)
        lines.append({it.key(), it->first, it->second});
    runLines_.clear();
    pics.pushUndo(new RenameRunCommand(program_, s, moves, lines, withFiles ? 0 : counted));
}

} // namespace zv
