#include "fileops/rename_recovery.h"

#include "fileops/file_moves.h"

#include "platform/logical_path.h"

#include <QFileInfo>
#include <QSet>

namespace zv {

namespace {

bool isMove(const RenameRecord& r) {
    return r.kind == RenameRecord::Kind::Move || r.kind == RenameRecord::Kind::Aside;
}

// Whether the move of the last record happened: a run writes the record before it moves.
bool lastMoveHappened(const FileSystem& fs, const RenameRecord& r) {
    if (!fs.exists(r.from))
        return true;
    if (!fs.exists(r.to) || !fs.sameFile(r.from, r.to))
        return false;
    // Only the letter case changes: the name on disk tells.
    return QFileInfo(fs.toHost(r.to)).fileName() == lpath::fileName(r.to);
}

bool happened(const FileSystem& fs, const QList<RenameRecord>& records, int k) {
    if (!isMove(records[k]))
        return false;
    if (k + 1 < records.size())
        return records[k + 1].kind != RenameRecord::Kind::Failed;
    return lastMoveHappened(fs, records[k]);
}

bool isParkedName(const QString& path) {
    return path.endsWith(QLatin1String("_sv"), Qt::CaseInsensitive);
}

} // namespace

PathMoves composeMoves(const FileSystem& fs, const QList<RenameRecord>& records, int first) {
    QList<FileMove> moves;
    for (int k = std::max(0, first); k < records.size(); ++k)
        if (happened(fs, records, k))
            moves.append({records[k].from, records[k].to, false, QString(), std::nullopt});
    return composedMoves(moves, int(moves.size()));
}

namespace {

// The completion's own moves: journalled first like the run's.
class Mover {
public:
    Mover(FileSystem& fs, RenameJournal& journal, QList<RenameRecord>& records,
          const CrashSeam& seam)
        : fs_(fs)
        , journal_(journal)
        , records_(records)
        , seam_(seam) {}

    // By value: the names may come from the records this appends to.
    bool move(const QString from, const QString to) {
        if (journal_.appendMove(from, to) != 0)
            return false;
        records_.append({RenameRecord::Kind::Move, from, to, QString(), QString()});
        if (fs_.rename(from, to) != 0) {
            journal_.appendFailed();
            records_.append({RenameRecord::Kind::Failed, QString(), QString(), QString(), {}});
            return false;
        }
        ++moved;
        if (seam_)
            seam_("moved back");
        return true;
    }
    int moved = 0;

private:
    FileSystem& fs_;
    RenameJournal& journal_;
    QList<RenameRecord>& records_;
    const CrashSeam& seam_;
};

struct Parked {
    QString at;
    QString own;
    QString target;
};

QList<Parked> parkedPhotos(const FileSystem& fs, const QList<RenameRecord>& records) {
    // Every location that holds a photo moved by the journal, and the names the run parked
    // photos under (a photo taken back there is parked again).
    QSet<QString> held;
    QHash<QString, int> parkedBy;
    for (int k = 0; k < records.size(); ++k)
        if (happened(fs, records, k)) {
            held.remove(records[k].from.toLower());
            held.insert(records[k].to.toLower());
            if (records[k].kind == RenameRecord::Kind::Aside && isParkedName(records[k].to))
                parkedBy.insert(records[k].to.toLower(), k);
        }
    QList<Parked> out;
    for (auto it = parkedBy.cbegin(); it != parkedBy.cend(); ++it) {
        const RenameRecord& r = records[it.value()];
        if (held.contains(it.key()) && fs.exists(r.to))
            out.append({r.to, r.from, r.target});
    }
    return out;
}

void unparkAll(FileSystem& fs, QList<RenameRecord>& records, Mover& mover) {
    for (;;) {
        const QList<Parked> parked = parkedPhotos(fs, records);
        if (parked.isEmpty())
            return;
        bool progress = false;
        for (const Parked& p : parked) {
            if (!p.target.isEmpty() && !fs.exists(p.target))
                progress = mover.move(p.at, p.target) || progress;
            else if (!fs.exists(p.own))
                progress = mover.move(p.at, p.own) || progress;
        }
        if (!progress)
            break;
    }
    // Some photo can go neither on nor back. Taking the moves back in reverse order always
    // finds the name free that a move left (whatever took it since was taken back before), so
    // this ends at the latest state of the run, at worst its start, where nothing is parked.
    for (int k = int(records.size()) - 1; k >= 0; --k) {
        if (parkedPhotos(fs, records).isEmpty())
            return;
        if (!happened(fs, records, k))
            continue;
        const RenameRecord r = records[k];
        if (fs.exists(r.to) && !fs.exists(r.from))
            mover.move(r.to, r.from);
    }
}

} // namespace

RenameCompletion completeRenameJournal(FileSystem& fs, const AliasTable& aliases,
                                       const QString& journalPath, bool unpark,
                                       const CrashSeam& seam) {
    RenameCompletion result;
    int code = 0;
    auto contents = RenameJournal::read(fs, journalPath);
    if (!contents) {
        result.error = ENOENT;
        result.failedFile = journalPath;
        return result;
    }
    const QString suffix = RenameJournal::pathFor(QString());
    RenameJournal journal(fs, journalPath.left(journalPath.size() - suffix.size()));
    journal.setSeam(seam);
    QList<RenameRecord>& records = contents->records;
    // Settled before anything is added: the run's last move either happened or did not.
    if (!records.isEmpty() && isMove(records.last()) && !lastMoveHappened(fs, records.last())) {
        if (const int f = journal.appendFailed()) {
            result.error = f;
            result.failedFile = journalPath;
            return result;
        }
        records.append({RenameRecord::Kind::Failed, QString(), QString(), QString(), {}});
    }
    Mover mover(fs, journal, records, seam);
    if (unpark)
        unparkAll(fs, records, mover);
    result.filesMoved = mover.moved;
    result.previewFiles = contents->previewFiles;
    result.moves = composeMoves(fs, records);

    for (const QString& file : contents->previewFiles) {
        const auto bytes = fs.readAll(file, &code);
        if (!bytes)
            continue; // gone since: nothing names the photos there any more
        // A file that caught up already follows only what moved after that.
        const QString hash = RenameJournal::hashOf(*bytes);
        int first = 0;
        for (int k = int(records.size()) - 1; k >= 0; --k)
            if (records[k].kind == RenameRecord::Kind::Written &&
                records[k].from.compare(file, Qt::CaseInsensitive) == 0 &&
                records[k].hash == hash) {
                first = k + 1;
                break;
            }
        int changed = 0;
        QByteArray now;
        if (const int w = catchUpFile(fs, file, composeMoves(fs, records, first), aliases, &journal,
                                      &changed, &now, seam)) {
            result.error = w;
            result.failedFile = file;
            return result;
        }
        result.changedLines += changed;
        result.contents.insert(file, now);
    }
    if (const int r = journal.remove()) {
        result.error = r;
        result.failedFile = journalPath;
    }
    return result;
}

} // namespace zv
