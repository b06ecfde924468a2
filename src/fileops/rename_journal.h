#pragma once

#include "platform/file_system.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zv {

// Called after every step that changes something on disk during a rename or its completion
// (a journal record, a file move, a written preview file). Tests throw from it to stand for a
// process killed at that moment; the program passes none.
using CrashSeam = std::function<void(const char* step)>;

// One record of a rename journal. Paths are logical and resolved (no alias references).
struct RenameRecord {
    enum class Kind {
        Move,    // a picture got its new name
        Aside,   // a file in the way went to a "_sv" or "_del" name; target: its planned name
        Failed,  // the move of the record before did not happen
        Written, // a preview file was rewritten; hash: its new content
    };
    Kind kind = Kind::Move;
    QString from;
    QString to;
    QString target;
    QString hash;
};

struct RenameJournalContents {
    QStringList previewFiles;
    QList<RenameRecord> records;
};

// The journal of a series rename, beside the preview file it belongs to. Every record is on the
// disk before the move it announces, so a run that is killed halfway can be completed later:
// the photos on disk are the truth, and the journal says which line follows which photo.
// One record per line, fields separated by tabs (no file name holds a control character).
class RenameJournal {
public:
    RenameJournal(FileSystem& fs, const QString& previewFile);

    static QString pathFor(const QString& previewFile);
    const QString& path() const { return path_; }
    bool exists() const;

    void setSeam(CrashSeam seam) { seam_ = std::move(seam); }

    // Creates the journal, naming the preview files whose lines follow the moves. 0 or errno.
    int begin(const QStringList& previewFiles);
    int appendMove(const QString& from, const QString& to);
    int appendAside(const QString& from, const QString& to, const QString& target);
    int appendFailed();
    int appendWritten(const QString& previewFile, const QString& hash);
    // The journal is gone once every preview file caught up.
    int remove();

    // Complete records only: a line torn by a crash while it was written is no record.
    static std::optional<RenameJournalContents> read(const FileSystem& fs,
                                                     const QString& journalPath);
    // The fingerprint a Written record holds.
    static QString hashOf(const QByteArray& bytes);

private:
    int append(const QStringList& fields);

    FileSystem& fs_;
    QString path_;
    CrashSeam seam_;
};

} // namespace zv
