#pragma once

#include "fileops/file_moves.h"
#include "preview/undo_commands.h"

#include <QList>
#include <QString>

namespace zv {

class Workspace;

// A finished series rename run as a step of its preview's history. Taking it back moves the
// picture files to the names they had, newest move first; doing it again repeats the run's
// moves. Either way nothing is ever replaced: the moves are checked as a whole before the
// first one (a file missing, another photo under a name, a name taken refuses the step), each
// move is journalled beside the preview file as in a run, and the preview files on disk follow
// the photos. The preview's lines follow the files that moved, also when a move fails halfway.
class RenameRunCommand : public PreviewCommand {
public:
    // A line of the preview the run changed: its index and its text before and after.
    struct Line {
        int index = -1;
        QString before;
        QString after;
    };
    // weight: the changes the run counted (none when its preview files follow on disk).
    RenameRunCommand(Workspace& p, int slot, QList<FileMove> moves, QList<Line> lines, int weight);

protected:
    bool apply(bool forward) override;

private:
    void refuse(bool forward, const QString& why) const;

    Workspace& p_;
    int slot_;
    QList<FileMove> moves_;
    QList<Line> lines_;
};

} // namespace zv
