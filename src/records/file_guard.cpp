/*
 * Guards writes against changes made on disk since the program last read or wrote a file, by
 * comparing the disk with recorded file snapshots. readTextFile, previewFileRead and
 * previewFileWritten record bytes; confirmOverwrite, writeTextFile and planPreviewSave compare the
 * disk against those records before anything is written. For a preview file, a three-way merge
 * runs over the lines as last read, the lines to be saved and the lines now on disk; conflicts are
 * asked about, and the losing lines are appended to a ".konflikt" file. After the caller writes
 * the bytes that planPreviewSave returns, finishPreviewSave must run: it moves the slot's edit
 * marker, records the new bytes and updates the shown pictures. saveConfigFile offers the same
 * mine-or-disk choice for conflicting config values.
 */
#include "records/file_guard.h"

#include "catalogue/preview_merge.h"
#include "platform/text_file.h"
#include "session/config.h"
#include "workspace/workspace.h"

#include <QSet>
#include <cerrno>

namespace zv {

namespace {

PreviewMerge mergerFor(Workspace& p) {
    // The merger gets a function that turns a path into a comparable form: aliases are expanded,
    // then the file system maps the result to a host path, and the expanded text is used when that
    // mapping comes back empty.
    return PreviewMerge([&p](const QString& path) {
        const QString expanded = p.state.aliases.expandText(path);
        const QString host = p.fs.toHost(expanded);
        return host.isEmpty() ? expanded : host;
    });
}

QString changedText(const QString& path) {
    return QStringLiteral("%1 wurde inzwischen geändert").arg(path);
}

bool askOverwrite(Workspace& p, const QString& caller, const QString& path) {
    if (p.messages.ask(MsgType::Confirmation,
                       QStringLiteral("%1: überschreiben?").arg(changedText(path)),
                       {Button::Yes, Button::No}) == Button::Yes)
        return true;
    p.messages.reportError(caller, QStringLiteral("%1 nicht abgespeichert").arg(path));
    return false;
}

// The losing versions of conflicting lines, added to what the conflict file held before, so
// that an earlier conflict is never lost to a later one.
int keepLosers(Workspace& p, const QString& path, const PreviewMerge::Result& result,
               PreviewMerge::Side winner) {
    // The old content is read first so that it can be rewritten ahead of the new block; e.g.
    // "a.zvp" keeps its losers in "a.zvp.konflikt". A failed read returns its code, or EIO when it
    // gave none, and the caller then does not save.
    const QString file = path + QStringLiteral(".konflikt");
    QByteArray before;
    if (p.fs.fileExists(file)) {
        int code = 0;
        const auto old = p.fs.readAll(file, &code);
        if (!old)
            return code != 0 ? code : EIO;
        before = *old;
        // A missing final line break is added so that the new header starts on its own line
        // instead of running on from the last old line.
        if (!before.isEmpty() && !before.endsWith('\n') && !before.endsWith('\r'))
            before += "\r\n";
    }
    const MarkerOwner me = MarkerOwner::self();
    QStringList lines{
        QStringLiteral("# Konflikt beim Speichern von %1 am %2 auf %3 von %4: "
                       "nicht übernommene Fassungen")
            .arg(path, me.time.toLocalTime().toString(Qt::ISODate), me.host, me.user)};
    // For each conflict the losing side's line is kept. When the loser has no line (it deleted
    // it), the kept line is written behind a "gelöscht statt" marker. A conflict where neither
    // side has a line adds nothing.
    for (const PreviewMerge::Conflict& c : result.conflicts) {
        const auto lost = c.loser(winner);
        const auto kept = winner == PreviewMerge::Side::Ours ? c.ours : c.theirs;
        if (lost)
            lines << *lost;
        else if (kept)
            lines << QStringLiteral("# gelöscht statt: ") + *kept;
    }
    // The whole file is replaced atomically by the old content plus the new block; the result is 0
    // or the write's error code.
    return p.fs.writeAllAtomic(file, before + text::encode(text::joinLines(lines)));
}

} // namespace

bool claimPreviewFile(Workspace& p, int slot, const QString& path) {
    MarkerOwner owner;
    // A live marker means another instance is editing the file, and a No stops the open. An old
    // marker only offers its removal, with a missing time, host or user shown as "unbekannt" or
    // "?"; either answer then opens the file. Free and stale markers open without asking.
    switch (p.markers.look(path, &owner)) {
    case MarkerState::Live:
        if (p.messages.ask(MsgType::Confirmation,
                           QStringLiteral("Vorschau %1 wird gerade auf %2 von %3 bearbeitet\r\n"
                                          "Trotzdem öffnen?")
                               .arg(path, owner.host, owner.user),
                           {Button::Yes, Button::No}) != Button::Yes)
            return false;
        break;
    case MarkerState::Old:
        if (p.messages.ask(
                MsgType::Confirmation,
                QStringLiteral("Vorschau %1 ist seit %2 auf %3 von %4 zum Bearbeiten geöffnet\r\n"
                               "Markierung entfernen?")
                    .arg(path,
                         owner.time.isValid() ? owner.time.toLocalTime().toString(Qt::ISODate)
                                              : QStringLiteral("unbekannt"),
                         owner.host.isEmpty() ? QStringLiteral("?") : owner.host,
                         owner.user.isEmpty() ? QStringLiteral("?") : owner.user),
                {Button::Yes, Button::No}) == Button::Yes)
            p.markers.removeMarker(path);
        break;
    case MarkerState::Free:
    case MarkerState::Stale:
        break;
    }
    // A marker that cannot be written (a read-only share) only means that others are not
    // warned; the merge on saving still protects their work and ours.
    p.markers.hold(slot, path);
    return true;
}

void previewFileRead(Workspace& p, int slot, const QString& path, const QByteArray& bytes) {
    // This snapshot is what planPreviewSave later compares the disk against.
    p.pics(slot).fileSnapshots.recordBytes(p.fs, path, bytes);
}

void previewFileWritten(Workspace& p, int slot, const QString& path, const QByteArray& bytes) {
    Preview& pics = p.pics(slot);
    pics.fileSnapshots.recordBytes(p.fs, path, bytes);
    const QStringList files = pics.document.files();
    // The document takes the written bytes only when it has no file or exactly this one (absolute
    // paths compared case-insensitively). A preview mixed from several files keeps its document,
    // and planPreviewSave then asks instead of merging.
    if (files.isEmpty() ||
        (files.size() == 1 &&
         p.fs.absolute(files.first()).compare(p.fs.absolute(path), Qt::CaseInsensitive) == 0)) {
        pics.document = PreviewDocument::parse(bytes);
        // The path is set after parsing because parse works on bytes alone.
        pics.document.setFile(path);
    }
}

std::optional<PreviewSave> planPreviewSave(Workspace& p, int slot, const QString& path,
                                           const PreviewDocument::Composed& out) {
    Preview& pics = p.pics(slot);
    // The default plan writes out unchanged, with no merge and no message.
    PreviewSave save{out.bytes, out.lines, false, QString()};
    const FileSnapshot then = pics.fileSnapshots.recorded(p.fs, path);
    // When no snapshot was recorded for this path, there is nothing to compare with, so the file
    // is written as composed.
    if (!then.isRecorded())
        return save;
    QByteArray disk;
    const FileSnapshot now = FileSnapshot::take(p.fs, path, &disk);
    // A disk that still matches the snapshot means nobody else changed the file.
    if (then.sameContent(now))
        return save;
    // Without the file as it was read on its own (it is gone, or a series mixed several files
    // into this preview) there is nothing to merge from: the user decides.
    if (!now.exists() || pics.document.files().size() != 1) {
        if (!askOverwrite(p, QStringLiteral("regsaveAll"), path))
            return std::nullopt;
        return save;
    }
    // Three-way merge: the base is the document as last read or written, ours is out.lines, and
    // theirs is the disk parsed the same way. The first pass lets our side win conflicts.
    const PreviewMerge merger = mergerFor(p);
    const QStringList base = pics.document.rawLines();
    const QStringList theirs = PreviewDocument::parse(disk).rawLines();
    PreviewMerge::Side winner = PreviewMerge::Side::Ours;
    PreviewMerge::Result result = merger.merge(base, out.lines, theirs, winner);
    // The conflict count shown in the question and in the final message comes from this first
    // pass.
    const qsizetype conflicts = result.conflicts.size();
    if (conflicts > 0) {
        const Button choice = p.messages.ask(
            MsgType::Confirmation,
            QStringLiteral("%1: %2 Konflikt(e).\r\nJa = meine Fassung, Nein = die Fassung auf der "
                           "Platte, Abbrechen = nicht speichern")
                .arg(changedText(path))
                .arg(conflicts),
            {Button::Yes, Button::No, Button::Cancel});
        // Cancel, or any answer other than Yes or No, abandons the save.
        if (choice != Button::Yes && choice != Button::No) {
            p.messages.reportError(
                QStringLiteral("regsaveAll"),
                QStringLiteral("Vorschau-File %1 nicht abgespeichert").arg(path));
            return std::nullopt;
        }
        // Choosing the disk's version runs the merge again with the other side winning, rather
        // than swapping lines in the first result.
        if (choice == Button::No) {
            winner = PreviewMerge::Side::Theirs;
            result = merger.merge(base, out.lines, theirs, winner);
        }
        // The losers are stored before the preview is written; when that fails, the whole save is
        // cancelled so that neither version is lost.
        if (const int code = keepLosers(p, path, result, winner)) {
            p.messages.reportError(QStringLiteral("regsaveAll"),
                                   QStringLiteral("Konflikt-File %1.konflikt nicht geschrieben "
                                                  "(E/A-Fehler %2): %1 nicht abgespeichert")
                                       .arg(path)
                                       .arg(code));
            return std::nullopt;
        }
    }
    // Even without conflicts, the merged lines replace out, since the disk differed. They are
    // encoded by the document itself, and the message counts the changes taken from the disk.
    save.lines = result.lines;
    save.bytes = pics.document.encode(result.lines);
    save.merged = true;
    save.message = QStringLiteral("%1: %2 Änderung(en) von dort übernommen")
                       .arg(changedText(path))
                       .arg(result.takenFromTheirs);
    if (conflicts > 0)
        save.message +=
            QStringLiteral("\r\n%1 Konflikt(e); die andere Fassung steht in %2.konflikt")
                .arg(conflicts)
                .arg(path);
    return save;
}

void finishPreviewSave(Workspace& p, int slot, const QString& path, const PreviewSave& save) {
    Preview& pics = p.pics(slot);
    const QStringList held = p.markers.held(slot);
    // Unless the slot holds exactly this path, as after saving into another file, the marker moves
    // from the old file to this one.
    if (held.size() != 1 || held.first().compare(p.fs.absolute(path), Qt::CaseInsensitive) != 0) {
        // Saved into another file: the preview now edits that one.
        p.markers.release(slot);
        p.markers.hold(slot, path);
    }
    // The written bytes become the new baseline even for an unmerged save, so the next save
    // compares against them.
    previewFileWritten(p, slot, path, save.bytes);
    if (!save.merged)
        return;
    // The shown pictures take the lines the file has now; a picture the other side added or
    // removed shows only when the preview is built again.
    const PreviewMerge merger = mergerFor(p);
    // Maps each picture key to its merged line. Lines without a key are skipped, and a later line
    // with the same key replaces an earlier one.
    QHash<QString, QString> written;
    for (const QString& line : save.lines) {
        const QString key = merger.pictureKey(line);
        if (!key.isEmpty())
            written.insert(key, line);
    }
    // Pictures held back from display are left out of the "added" count below.
    QSet<QString> held_back;
    for (const QString& line : pics.kept)
        held_back.insert(merger.pictureKey(line));
    int updated = 0;
    int gone = 0;
    QSet<QString> shown;
    // A shown picture whose key is no longer written counts as gone. A changed line replaces the
    // shown entry, the first equal entry in source, and the thumbnail's string when it still holds
    // the old line. Thumbnails are numbered from 1, hence i + 1 checked against allocatedThumbs.
    for (int i = 0; i < pics.shownCount(); ++i) {
        const QString old = pics.shownAt(i);
        const QString key = merger.pictureKey(old);
        shown.insert(key);
        const auto it = written.constFind(key);
        if (it == written.constEnd()) {
            ++gone;
            continue;
        }
        if (it.value() == old)
            continue;
        pics.replaceShown(i, it.value());
        const qsizetype inSource = pics.source.indexOf(old);
        if (inSource >= 0)
            pics.source[inSource] = it.value();
        if (i + 1 <= pics.allocatedThumbs() && pics.thumb(i + 1).regString == old)
            pics.thumb(i + 1).regString = it.value();
        ++updated;
    }
    int added = 0;
    // Example: the file holds A, B and C while the preview shows A and D, with nothing kept back;
    // gone is 1 (D) and added is 2 (B and C).
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        added += shown.contains(it.key()) || held_back.contains(it.key()) ? 0 : 1;
    QString message = save.message;
    if (updated > 0)
        message += QStringLiteral("\r\n%1 Bild(er) der Vorschau zeigen jetzt die gespeicherte "
                                  "Fassung")
                       .arg(updated);
    if (gone > 0 || added > 0)
        message += QStringLiteral("\r\nDie Datei hat jetzt %1 Bild(er) mehr und %2 weniger als "
                                  "die Vorschau zeigt: Vorschau neu erzeugen, um sie zu sehen")
                       .arg(added)
                       .arg(gone);
    // After a merged save the user is always told what happened, even when no picture changed.
    p.messages.ask(MsgType::Information, message, {Button::Ok});
}

bool confirmOverwrite(Workspace& p, const QString& caller, const QString& path) {
    // True when changedOnDisk finds no change since the last recorded read or write, or when the
    // user agrees; a refusal has already been reported by askOverwrite.
    return !p.state.fileSnapshots.changedOnDisk(p.fs, path) || askOverwrite(p, caller, path);
}

int writeTextFile(Workspace& p, const QString& caller, const QString& path,
                  const QStringList& lines) {
    // ECANCELED means nothing was written and no snapshot was recorded.
    if (!confirmOverwrite(p, caller, path))
        return ECANCELED;
    const QByteArray bytes = text::encode(text::joinLines(lines));
    const int rc = p.fs.writeAllAtomic(path, bytes);
    // The snapshot is recorded only after a successful write, so a failed write leaves the old
    // baseline in place.
    if (rc == 0)
        p.state.fileSnapshots.recordBytes(p.fs, path, bytes);
    return rc;
}

int saveConfigFile(Workspace& p) {
    // The config is built from the global state, slot 0's settings and the current preview's
    // settings.
    Config config(p.state, p.fs, p.pics(0).settings(), p.pics(p.state.curPrev).settings());
    if (!config.worthWriting())
        return 0;
    // compose(true) keeps this program's values where they conflict with the disk; compose(false)
    // below keeps the disk's values.
    ConfigSave save = config.compose(true);
    if (!save.conflicts.isEmpty()) {
        const Button choice = p.messages.ask(
            MsgType::Confirmation,
            QStringLiteral("%1: %2 Konflikt(e) (%3).\r\nJa = meine Werte, Nein = die Werte auf "
                           "der Platte, Abbrechen = nicht speichern")
                .arg(changedText(config.path()))
                .arg(save.conflicts.size())
                .arg(save.conflicts.join(QStringLiteral(", "))),
            {Button::Yes, Button::No, Button::Cancel});
        if (choice != Button::Yes && choice != Button::No) {
            p.messages.reportError(QStringLiteral("writeConfig"),
                                   QStringLiteral("%1 nicht abgespeichert").arg(config.path()));
            // A cancelled save returns 0 after its report, so the caller sees no error code.
            return 0;
        }
        if (choice == Button::No)
            save = config.compose(false);
    }
    return config.store(save.bytes);
}

std::optional<QStringList> readTextFile(Workspace& p, const QString& path, int* errorCode,
                                        bool stopAtNul) {
    const auto bytes = p.fs.readAll(path, errorCode);
    if (!bytes)
        return std::nullopt;
    // The raw bytes are recorded before decoding, so a later confirmOverwrite compares exactly
    // what was read.
    p.state.fileSnapshots.recordBytes(p.fs, path, *bytes);
    return text::splitLines(text::decode(*bytes), stopAtNul);
}

} // namespace zv
