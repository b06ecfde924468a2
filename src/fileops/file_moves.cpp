/*
 * Renames picture files one by one, each announced in the rename journal before it happens.
 * refusalOfMoves first runs a series on a simulated name table, and performMoves then does it
 * through moveJournalled, stopping at the first failure. reversedMoves builds the series that
 * takes a run back. composedMoves folds a done prefix into a map from each picture's first path to
 * its last.
 */
#include "fileops/file_moves.h"

#include "platform/logical_path.h"

#include <QHash>

namespace zv {

int moveJournalled(FileSystem& fs, const FileMove& move, RenameJournal* journal,
                   const CrashSeam& seam, const char* step) {
    if (journal) {
        const int code = move.aside ? journal->appendAside(move.from, move.to, move.target)
                                    : journal->appendMove(move.from, move.to);
        if (code != 0)
            return code;
    }
    // A toName replaces only the file name of to, so the file lands in to's directory under the
    // spelling the disk is to show.
    const int code = fs.rename(
        move.from,
        move.toName.isEmpty() ? move.to : lpath::join(lpath::directory(move.to), move.toName));
    if (code != 0) {
        if (journal)
            journal->appendFailed();
        return code;
    }
    if (seam)
        seam(step);
    return 0;
}

QList<FileMove> reversedMoves(const QList<FileMove>& moves) {
    QList<FileMove> out;
    out.reserve(moves.size());
    // Each reversed move renames back to the old disk spelling, since fromName becomes toName. The
    // run a→a_sv, b→a, a_sv→b reverses to b→a_sv, a→b, a_sv→a, and the first of these is marked
    // aside with target a.
    for (auto it = moves.crbegin(); it != moves.crend(); ++it)
        out.append({it->to, it->from, false, QString(), it->stat, QString(), it->fromName});
    for (int k = 0; k < out.size(); ++k)
        for (int later = k + 1; later < out.size(); ++later)
            if (out[later].from.compare(out[k].to, Qt::CaseInsensitive) == 0) {
                out[k].aside = true;
                out[k].target = out[later].to;
                break;
            }
    return out;
}

namespace {

struct NameState {
    bool taken = false;
    std::optional<FileStat> stat;
};

bool sameStat(const FileStat& a, const FileStat& b) {
    return a.size == b.size && a.modified == b.modified;
}

} // namespace

QString refusalOfMoves(const FileSystem& fs, const QList<FileMove>& moves) {
    QHash<QString, NameState> names; // lower case, as lookups find files
    const auto state = [&](const QString& path) -> NameState& {
        const QString key = path.toLower();
        auto it = names.find(key);
        if (it == names.end())
            it = names.insert(key, {fs.exists(path), fs.stat(path)});
        return *it;
    };
    for (const FileMove& m : moves) {
        // This is a copy, not a reference: looking up m.to may insert into the hash, and a rehash
        // would leave a reference dangling.
        NameState from = state(m.from);
        if (!from.taken)
            return QStringLiteral("%1 fehlt").arg(m.from);
        if (m.stat && (!from.stat || !sameStat(*from.stat, *m.stat)))
            return QStringLiteral("%1 ist nicht mehr die umbenannte Datei").arg(m.from);
        if (m.from.compare(m.to, Qt::CaseInsensitive) == 0)
            continue; // only the letter case changes
        NameState& to = state(m.to);
        if (to.taken)
            return QStringLiteral("%1 ist belegt").arg(m.to);
        // The photo's state moves with it and its old name becomes free, so a later move of the
        // series may take that name.
        to = from;
        state(m.from) = NameState();
    }
    return QString();
}

MovesDone performMoves(FileSystem& fs, const QList<FileMove>& moves, RenameJournal* journal,
                       const CrashSeam& seam) {
    MovesDone result;
    for (const FileMove& m : moves) {
        if (const int code = moveJournalled(fs, m, journal, seam)) {
            result.error = code;
            return result;
        }
        ++result.done;
    }
    return result;
}

PathMoves composedMoves(const QList<FileMove>& moves, int count) {
    QHash<QString, QString> originAt; // where a picture is now (lower case) -> where it was
    PathMoves out;
    for (int k = 0; k < std::min(count, int(moves.size())); ++k) {
        const FileMove& m = moves[k];
        // take drops the intermediate place, so after a→t and t→b the map holds only a → b, with
        // the earlier entry a → t overwritten.
        const QString origin = originAt.take(m.from.toLower());
        const QString old = origin.isEmpty() ? m.from : origin;
        originAt.insert(m.to.toLower(), old);
        out.insert(old.toLower(), m.to);
    }
    return out;
}

} // namespace zv
