#pragma once

#include "catalogue/alias_table.h"
#include "fileops/file_moves.h"
#include "fileops/rename_journal.h"
#include "platform/file_system.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace zv {

// What a series rename needs from the windows around it.
class RenameHost {
public:
    virtual ~RenameHost() = default;
    // The confirmation for a target that belongs to a picture after the end mark; true for Ja.
    virtual bool confirm(const QString& text) = 0;
    virtual void report(const QString& procName, const QString& text) = 0;
    // Line i of the preview now reads `line`; its picture is the file `path`. With renamed
    // set the picture got its new name (not just moved aside).
    virtual void lineChanged(int i, const QString& line, const QString& path, bool renamed) = 0;
    // Index i is the picture that gets its new name next.
    virtual void pictureChosen(int i, const QString& path) = 0;
};

// One line of the preview as the rename sees it: its resolved picture path and the alias its
// stored path used (-1 for none).
struct RenameLine {
    QString path;
    int aliasIndex = -1;
};

// Ends of a run, as rename_end reports them.
namespace renamecode {
inline constexpr int kDone = 0;
inline constexpr int kRenamed = 1;
inline constexpr int kUnchanged = 2;
inline constexpr int kNoSource = -1;
inline constexpr int kBeyondEndMark = -2;
inline constexpr int kSaveAsideFailed = -3;
inline constexpr int kRenameFailed = -4;
inline constexpr int kStopped = -12;
inline constexpr int kBadPathList = -13;
inline constexpr int kBadAdminData = -14;
inline constexpr int kBadRangeList = -15;
} // namespace renamecode

// The series rename of one preview's picture files: a new name ending in a number, a range of
// pictures (a selection or the whole list), one picture per step. Files in the way are moved
// aside first ("_del" for files outside the preview, "_sv" for pictures still to come), so no
// photo is ever lost, and the preview's lines follow every file that moved.
class SeriesRename {
public:
    SeriesRename(FileSystem& fs, const AliasTable& aliases, RenameHost& host);

    // Back to idle: no range, no counter, not running.
    void reset();
    // A run ended: no counter, no picture in hand, not running; the range stays.
    void end();

    // The picture path list from the preview's lines and their resolved pictures. Fails when
    // a picture is missing, lies outside pictureDir or is no .jpg/.jpeg file.
    bool buildPathList(const QStringList& lines, const QList<RenameLine>& resolved,
                       const QString& pictureDir);
    bool hasPathList() const { return !paths_.isEmpty(); }

    // The range from line first to line last (a selection); the text for the new name field.
    QString takeSelection(int first, int last);
    // The range over every line; the text for the new name field.
    QString takeWholeList();
    // The new name as typed, without directory and extension.
    void setNewName(const QString& text);

    // One step of a run. selected tells whether a line is selected; hasCurrentLine whether
    // the data window has a current line. The end code when the run ended in this step.
    std::optional<int> step(const std::function<bool(int)>& selected, bool hasCurrentLine);

    // The counter and the number of characters in front of it: from the first position
    // where the rest of the name is a decimal number.
    static std::optional<std::pair<int, int>> counterFromName(const QString& name);
    // The new name's first counterPos characters, the counter padded to the digits the name
    // has after them, and the extension.
    static QString numberedName(const QString& newName, int counterPos, int counter,
                                const QString& extension);
    // The report of a run's end, "(code): " and its text; empty for a normal end.
    QString endText(int code, int slot) const;

    // Moves the picture at index i to t, moving a file in the way aside first.
    int renameObject(const QString& t, int i);

    // Every move is written to the journal before it happens (none without a journal).
    void setJournal(RenameJournal* journal) { journal_ = journal; }
    void setSeam(CrashSeam seam) { seam_ = std::move(seam); }
    // Why a typed new name cannot be used; empty when it can.
    static QString refusedName(const QString& name);

    bool running = false;
    bool wholeList = false;
    int counter = -1;
    int index = -1;
    int rangeStart = -1;
    int endMark = -1;
    int counterPos = 0;
    QString pattern;
    QString targetDir;
    QString extension;
    QString firstExtension;
    QString lastTarget;
    QString saveAside;
    QString currentPath;

    // The moves of files this run made so far, in order, handed over once: a finished run
    // becomes a step of the preview's history with them.
    QList<FileMove> takePerformed() { return std::exchange(performed_, {}); }

    const QStringList& paths() const { return paths_; }
    const QStringList& lines() const { return lines_; }

private:
    // Advances to the next picture of the range; the end code once the end mark is passed.
    std::optional<int> nextPicture(const std::function<bool(int)>& selected);
    // The line of index i with its path replaced by path, in the alias form it had.
    QString lineWithPath(int i, const QString& path) const;
    void choose(int i);
    // The name the run will give the picture at index j, as things stand.
    QString plannedTarget(int j, const QString& pathNow) const;
    // A move journalled first; 0 or the move's error.
    int journalledMove(const QString& from, const QString& to, const QString& target, bool aside);
    void atSeam(const char* step) const {
        if (seam_)
            seam_(step);
    }

    FileSystem& fs_;
    const AliasTable& aliases_;
    RenameHost& host_;
    QStringList paths_;
    QStringList lines_;
    QList<int> aliasIndex_;
    QString newName_;
    // Lines whose pictures this run moved aside: they get their new names whether selected or
    // not (a "_sv" in a path proves nothing, a folder may be called so).
    QSet<int> movedAside_;
    RenameJournal* journal_ = nullptr;
    CrashSeam seam_;
    QList<FileMove> performed_;
};

} // namespace zv
