#include "fileops/ui/rename_files.h"

#include "platform/edit_marker.h"

#include "workspace/workspace.h"

namespace zv {

namespace {

bool listed(const QStringList& files, const QString& file, const FileSystem& fs) {
    for (const QString& f : files)
        if (fs.absolute(f).compare(fs.absolute(file), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void complete(Workspace& p, const QString& journalPath) {
    const RenameCompletion done = completeRenameJournal(p.fs, p.state.aliases, journalPath, true);
    const QString suffix = RenameJournal::pathFor(QString());
    const QString previewFile = journalPath.left(journalPath.size() - suffix.size());
    if (done.error) {
        p.messages.reportError(
            QStringLiteral("Umbenennung"),
            QStringLiteral("Umbenennung von %1 wurde unterbrochen: %2 nicht angepasst "
                           "(E/A-Fehler %3)")
                .arg(previewFile, done.failedFile)
                .arg(done.error));
        return;
    }
    p.messages.ask(MsgType::Information,
                   QStringLiteral("Umbenennung von %1 wurde unterbrochen: %2 Zeile(n) angepasst")
                       .arg(previewFile)
                       .arg(done.changedLines),
                   {Button::Ok});
    // Preview files that are open take what is on disk now as the base of their saves.
    for (int s = 1; s <= p.state.anzPrev; ++s)
        for (const QString& f : done.previewFiles)
            if (listed(p.pics(s).document.files(), f, p.fs)) {
                adoptCompletion(p, s, done);
                break;
            }
}

} // namespace

QStringList renamePreviewFiles(Workspace& p, int slot) {
    Preview& pics = p.pics(slot);
    QStringList files;
    for (const QString& f : pics.document.files())
        if (p.fs.fileExists(f) && !listed(files, f, p.fs))
            files << f;
    if (!pics.previewFilePath.isEmpty() && p.fs.fileExists(pics.previewFilePath) &&
        !listed(files, pics.previewFilePath, p.fs))
        files << pics.previewFilePath;
    return files;
}

std::unique_ptr<RenameJournal> openRenameJournal(Workspace& p, int slot, const QString& procName,
                                                 bool* ok) {
    *ok = true;
    const QStringList files = renamePreviewFiles(p, slot);
    if (files.isEmpty())
        return nullptr;
    for (const QString& f : files)
        recoverRenameJournalOf(p, f);
    auto journal = std::make_unique<RenameJournal>(p.fs, files.first());
    // One that could not be completed stays: its records are still needed.
    const bool leftOver = journal->exists();
    if (const int code = journal->begin(files)) {
        p.messages.reportError(
            procName, QStringLiteral("Umbenennungs-Journal %1 nicht geschrieben (E/A-Fehler %2)")
                          .arg(journal->path())
                          .arg(code));
        if (!leftOver)
            journal->remove();
        *ok = false;
        return nullptr;
    }
    return journal;
}

bool closeRenameJournal(Workspace& p, int slot, std::unique_ptr<RenameJournal> journal) {
    if (!journal)
        return true;
    const QString journalPath = journal->path();
    journal.reset();
    const bool hasSlot = slot >= 1 && slot <= kMaxUsableSlots;
    // A file another instance changed since this one read it must not become the base of this
    // one's next save: that save would take the other's lines for lines removed here. Its
    // save merges with what is on disk instead.
    QStringList changedElsewhere;
    if (hasSlot)
        for (const QString& f : renamePreviewFiles(p, slot))
            if (p.pics(slot).fileSnapshots.changedOnDisk(p.fs, f))
                changedElsewhere << f;
    const RenameCompletion done = completeRenameJournal(p.fs, p.state.aliases, journalPath, false);
    if (done.error) {
        // The journal stays: the next start or read of the file completes it.
        p.messages.reportError(QStringLiteral("rename_end"),
                               QStringLiteral("Vorschau-File %1 nicht angepasst (E/A-Fehler %2)")
                                   .arg(done.failedFile)
                                   .arg(done.error));
        return false;
    }
    if (hasSlot)
        adoptCompletion(p, slot, done, changedElsewhere);
    offerOtherPreviewFiles(p, done.moves, done.previewFiles);
    return true;
}

void recoverRenameJournals(Workspace& p) {
    const QString admin = p.state.settings.adminDir;
    if (admin.isEmpty())
        return;
    const QString suffix = RenameJournal::pathFor(QString());
    for (const QString& journal : filesBelow(p.fs, admin, suffix))
        recoverRenameJournalOf(p, journal.left(journal.size() - suffix.size()));
}

void recoverRenameJournalOf(Workspace& p, const QString& previewFile) {
    if (previewFile.isEmpty())
        return;
    const QString journal = RenameJournal::pathFor(previewFile);
    // A journal of a file that another running instance holds may be a run in progress
    // there: it is that instance's to finish.
    if (p.fs.fileExists(journal) && p.markers.look(previewFile) != MarkerState::Live)
        complete(p, journal);
}

void offerOtherPreviewFiles(Workspace& p, const PathMoves& moves, const QStringList& own) {
    PathMoves real;
    for (auto it = moves.cbegin(); it != moves.cend(); ++it)
        if (it.key() != it.value().toLower())
            real.insert(it.key(), it.value());
    if (real.isEmpty() || p.state.settings.adminDir.isEmpty())
        return;
    QStringList others;
    for (const QString& f : filesBelow(p.fs, p.state.settings.adminDir, QStringLiteral(".frg"))) {
        if (listed(own, f, p.fs))
            continue;
        const auto bytes = p.fs.readAll(f);
        if (bytes && catchUpBytes(*bytes, real, p.state.aliases).changedLines > 0)
            others << f;
    }
    if (others.isEmpty())
        return;
    const Button answer = p.messages.ask(
        MsgType::Confirmation,
        QStringLiteral("%1 weitere Vorschau-File(s) nennen umbenannte Bilder: anpassen?")
            .arg(others.size()),
        {Button::Yes, Button::No});
    if (answer != Button::Yes)
        return;
    for (const QString& f : others) {
        int changed = 0;
        if (const int code =
                catchUpFile(p.fs, f, real, p.state.aliases, nullptr, &changed, nullptr))
            p.messages.reportError(
                QStringLiteral("Umbenennung"),
                QStringLiteral("Vorschau-File %1 nicht angepasst (E/A-Fehler %2)")
                    .arg(f)
                    .arg(code));
    }
}

void adoptCompletion(Workspace& p, int slot, const RenameCompletion& done,
                     const QStringList& changedElsewhere) {
    Preview& pics = p.pics(slot);
    const QStringList files = pics.document.files();
    for (const QString& f : files)
        if (listed(changedElsewhere, f, p.fs)) {
            // The next save merges with the other instance's file: its base is the file as
            // this one read it, with the photos' new names, so that only the other's own
            // changes count as theirs. A series of several files keeps its base as read (a
            // merge may then ask more, but loses nothing).
            if (files.size() == 1) {
                const QByteArray moved =
                    catchUpBytes(pics.document.bytes(), done.moves, p.state.aliases).bytes;
                pics.document = PreviewDocument::parse(moved);
                pics.document.setFile(f);
            }
            for (QString& line : pics.kept)
                line = lineAfterMoves(line, done.moves, p.state.aliases);
            return;
        }
    PreviewDocument doc;
    for (const QString& f : files) {
        QByteArray bytes;
        bool found = false;
        for (auto it = done.contents.cbegin(); it != done.contents.cend(); ++it)
            if (p.fs.absolute(it.key()).compare(p.fs.absolute(f), Qt::CaseInsensitive) == 0) {
                bytes = it.value();
                found = true;
            }
        if (!found) {
            const auto disk = p.fs.readAll(f);
            if (!disk)
                continue;
            bytes = *disk;
        }
        doc.appendFile(PreviewDocument::parse(bytes), f);
        // What the file holds now is this instance's own doing: a later save must not take
        // it for another instance's change.
        pics.fileSnapshots.recordBytes(p.fs, f, bytes);
    }
    if (!doc.isEmpty() || files.isEmpty())
        pics.document = doc;
    for (QString& line : pics.kept)
        line = lineAfterMoves(line, done.moves, p.state.aliases);
}

} // namespace zv
