/*
 * Undoes and redoes a picture transfer. Taking it back first removes the line through the base
 * command, then moves the copy into the trash only when copyIsOwn still finds it unchanged and
 * named by no line. Doing it again first remakes a trashed copy from the source, then restores the
 * line. trashed_ records whether the copy was moved away, and written_ holds the copy's size and
 * date as last written.
 */
#include "engine/transfer_undo.h"

#include "catalogue/path_moves.h"
#include "platform/files_below.h"
#include "platform/logical_path.h"
#include "workspace/workspace.h"

namespace zv {

// written_ is read only when the transfer made the copy; with created false it stays empty, so
// copyIsOwn always refuses and the copy is never trashed.
TransferCommand::TransferCommand(Workspace& p, Preview& to, const QString& line, int shownAt,
                                 int sourceAt, const QString& source, const QString& copy,
                                 bool created)
    : InsertLineCommand(to, line, shownAt, sourceAt,
                        lpath::fileName(copy) + QStringLiteral(" übertragen"))
    , p_(p)
    , source_(source)
    , copy_(copy)
    , created_(created)
    , written_(created ? p.fs.stat(copy) : std::nullopt) {}

bool TransferCommand::apply(bool forward) {
    if (forward) {
        // If the copy cannot be made anew, the redo fails and the line stays out.
        if (trashed_ && !copyAgain())
            return false;
        return InsertLineCommand::apply(true);
    }
    // If the line cannot be taken out, the copy is left alone.
    if (!InsertLineCommand::apply(false))
        return false;
    if (created_ && !trashed_ && copyIsOwn())
        trashCopy();
    return true;
}

bool TransferCommand::copyIsOwn() const {
    const auto now = p_.fs.stat(copy_);
    // A missing stat on either side, or any difference in size or modification time, means the
    // file is no longer the one the transfer wrote.
    if (!now || !written_ || now->size != written_->size || now->modified != written_->modified)
        return false;
    const AliasTable& aliases = p_.state.aliases;
    // Every usable slot is searched, not only the target preview, because a line anywhere keeps
    // the copy.
    for (int s = 1; s <= kMaxUsableSlots; ++s) {
        const Preview& pics = p_.pics(s);
        for (const QStringList* lines : {&pics.source, &pics.kept})
            for (const QString& line : *lines)
                if (lineNamesPicture(line, copy_, aliases))
                    return false;
        for (int i = 0; i < pics.shownCount(); ++i)
            if (lineNamesPicture(pics.shownAt(i), copy_, aliases))
                return false;
    }
    const QString admin = p_.state.settings.adminDir;
    if (!admin.isEmpty())
        for (const QString& f : filesBelow(p_.fs, admin, QStringLiteral(".frg")))
            if (const auto bytes = p_.fs.readAll(f);
                !bytes || bytesNamePicture(*bytes, copy_, aliases))
                return false; // a file that cannot be read may name it
    return true;
}

void TransferCommand::trashCopy() {
    // On failure trashed_ stays false, so a redo restores only the line and does not copy again.
    if (const int code = p_.fs.moveToTrash(copy_)) {
        p_.messages.ask(
            MsgType::Warning,
            QStringLiteral("Kopie %1 nicht in den Papierkorb gelegt (Fehler %2): bleibt")
                .arg(copy_)
                .arg(code),
            {Button::Ok});
        return;
    }
    trashed_ = true;
}

bool TransferCommand::copyAgain() {
    QString why;
    // The first failing check decides the reason shown.
    if (!p_.fs.fileExists(source_))
        why = QStringLiteral("%1 fehlt").arg(source_);
    else if (p_.fs.exists(copy_))
        why = QStringLiteral("%1 ist belegt").arg(copy_);
    else if (const int code = p_.fs.copyFile(source_, copy_))
        why = QStringLiteral("%1 nicht nach %2 kopiert (E/A-Fehler %3)")
                  .arg(source_, copy_)
                  .arg(code);
    if (!why.isEmpty()) {
        p_.messages.ask(MsgType::Warning, QStringLiteral("Übertragung nicht wiederholt: ") + why,
                        {Button::Ok});
        return false;
    }
    trashed_ = false;
    // Stat the new copy so a later undo recognises it as the transfer's own.
    written_ = p_.fs.stat(copy_);
    return true;
}

} // namespace zv
