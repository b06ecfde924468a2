#pragma once

#include "platform/file_system.h"
#include "preview/undo_commands.h"

#include <QString>
#include <optional>

namespace zv {

class Workspace;

// A picture transferred into a preview: its file copied into the preview's directory and a line
// that names the copy. Taken back, the line goes, and the copy goes into the desktop's trash
// when the transfer made it (it replaced nothing and was no photo found there), it is still
// the file the transfer wrote (same size and date), and no line names it, neither of an open
// preview nor of a preview file in the admin tree; else the copy stays. Done again, a copy that
// went is made anew from the picture, never over a file that took its name meanwhile.
class TransferCommand : public InsertLineCommand {
public:
    TransferCommand(Workspace& p, Preview& to, const QString& line, int shownAt, int sourceAt,
                    const QString& source, const QString& copy, bool created);

protected:
    bool apply(bool forward) override;

private:
    // Whether the copy is still the transfer's own to take away.
    bool copyIsOwn() const;
    void trashCopy();
    bool copyAgain();

    Workspace& p_;
    QString source_;
    QString copy_;
    bool created_;
    bool trashed_ = false;
    std::optional<FileStat> written_;
};

} // namespace zv
