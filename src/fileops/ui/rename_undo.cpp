/*
 * Wraps a finished rename run as a step of the preview's undo history: the first apply accepts
 * what the run already did, and later applies move the picture files back or forward again. A
 * replay first checks every changed line and the whole set of moves. Only then does it perform the
 * moves under a rename journal and bring the preview's lines and thumbnails in line with the files
 * that really moved. A replay that stops partway still updates what moved, then reports the failed
 * move.
 */
#include "fileops/ui/rename_undo.h"

#include "fileops/rename_catch_up.h"
#include "fileops/ui/rename_files.h"
#include "workspace/workspace.h"

namespace zv {

namespace {

// The step's label uses the number of changed lines as its picture count.
QString stepText(int pictures) {
    return QStringLiteral("Umbenennung von %1 Bild(ern)").arg(pictures);
}

} // namespace

RenameRunCommand::RenameRunCommand(Workspace& p, int slot, QList<FileMove> moves, QList<Line> lines,
                                   int weight)
    : PreviewCommand(p.pics(slot), weight, stepText(int(lines.size())))
    , p_(p)
    , slot_(slot)
    , moves_(std::move(moves))
    , lines_(std::move(lines)) {}

void RenameRunCommand::refuse(bool forward, const QString& why) const {
    p_.messages.ask(MsgType::Warning,
                    (forward ? QStringLiteral("Umbenennung nicht wiederholt: ")
                             : QStringLiteral("Umbenennung nicht zurückgenommen: ")) +
                        why,
                    {Button::Ok});
}

bool RenameRunCommand::apply(bool forward) {
    if (!replaying())
        return true; // the run itself moved the files and changed the lines
    QList<int> at;
    for (const Line& l : lines_) {
        // Redoing expects each line to read as it did before the run, and undoing expects it to
        // read as after. One line with other text refuses the whole step before anything moves.
        const int i = locate(l.index, forward ? l.before : l.after);
        if (i < 0) {
            refuse(forward, QStringLiteral("die Zeile von %1 wurde seither geändert")
                                .arg(pictureNameOf(forward ? l.before : l.after)));
            return false;
        }
        at << i;
    }
    const QList<FileMove> moves = forward ? moves_ : reversedMoves(moves_);
    // Other programs may have changed the directories since: the check sees them as they are.
    p_.fs.forgetListings();
    if (const QString why = refusalOfMoves(p_.fs, moves); !why.isEmpty()) {
        refuse(forward, why);
        return false;
    }
    bool opened = true;
    // A journal that could not be written is already reported by openRenameJournal, so the step
    // only refuses.
    auto journal = openRenameJournal(p_, slot_, QStringLiteral("Umbenennung"), &opened);
    if (!opened)
        return false;
    const MovesDone done = performMoves(p_.fs, moves, journal.get());
    closeRenameJournal(p_, slot_, std::move(journal));

    // The lines follow the files: all of them as they were, or each after what moved.
    const bool complete = done.done == moves.size();
    // Only the first done.done moves are composed, so after a partial failure the lines follow
    // just the files that actually moved.
    const PathMoves moved = composedMoves(moves, done.done);
    Preview& pics = preview_;
    for (int k = 0; k < lines_.size(); ++k) {
        const QString now = pics.shownAt(at[k]);
        const QString line = complete ? (forward ? lines_[k].after : lines_[k].before)
                                      : lineAfterMoves(now, moved, p_.state.aliases);
        if (line != now)
            replaceRegistration(pics, at[k], now, line);
    }
    // Each thumbnail is looked up by its lower-cased picture path among the moves done, so only
    // pictures that moved get a new path.
    for (int k = 1; k <= std::min(pics.loadedCount, pics.allocatedThumbs()); ++k) {
        ThumbRecord& r = pics.thumb(k);
        const auto it = moved.constFind(r.picturePath.toLower());
        if (it != moved.cend()) {
            r.picturePath = *it;
            pics.touchThumb(k);
        }
    }
    if (!complete) {
        refuse(forward, QStringLiteral("%1 nach %2 (E/A-Fehler %3)")
                            .arg(moves[done.done].from, moves[done.done].to)
                            .arg(done.error));
        return false;
    }
    return true;
}

} // namespace zv
