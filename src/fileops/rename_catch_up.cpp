/*
 * Brings one preview file's lines up to date with moved pictures: it reads the file, rewrites it
 * in memory through catchUpBytes, then journals the new hash and replaces the file.
 */
#include "fileops/rename_catch_up.h"

namespace zv {

int catchUpFile(FileSystem& fs, const QString& file, const PathMoves& moves,
                const AliasTable& aliases, RenameJournal* journal, int* changed,
                QByteArray* nowInFile, const CrashSeam& seam) {
    if (changed)
        *changed = 0;
    int code = 0;
    const auto bytes = fs.readAll(file, &code);
    if (!bytes)
        return code ? code : ENOENT;
    const CaughtUp up = catchUpBytes(*bytes, moves, aliases);
    if (nowInFile)
        *nowInFile = up.changedLines > 0 ? up.bytes : *bytes;
    if (up.changedLines == 0)
        return 0;
    if (journal)
        if (const int j = journal->appendWritten(file, RenameJournal::hashOf(up.bytes)))
            return j;
    if (const int w = fs.writeAllAtomic(file, up.bytes)) {
        // The write failed, so the file still holds the old bytes, and the caller is handed those.
        if (nowInFile)
            *nowInFile = *bytes;
        return w;
    }
    if (seam)
        seam("preview file written");
    if (changed)
        *changed = up.changedLines;
    return 0;
}

} // namespace zv
