/*
 * Joins keywords, ratings and dates from outside sources into the picture lines of preview files,
 * one file at a time. A file with an edit marker beside it is skipped. Otherwise its bytes are
 * read and parsed into a PreviewDocument, and a keywords::Importer reworks each line that starts
 * with path=. Problems and keyword renamings are reported as file:line, and changed lines are
 * replaced in the document. The file is written back with replaceFile only if a second read
 * returns the same bytes. The exit status is 2 on any read or write failure, else 1 when a source
 * was unreadable or a file was left alone, else 0.
 */
#include "cat/import.h"

#include "catalogue/keyword_import.h"
#include "catalogue/regstring.h"
#include "platform/edit_marker.h"
#include "platform/regular_file.h"
#include "platform/safe_write.h"

#include <QFileInfo>
#include <cstring>

namespace zv::cat {

QString importHelp() {
    return QStringLiteral(
        "usage: zentrovia-cat import [--dry-run] FILE.frg|DIR...\n"
        "Reads for every picture its sidecars (IMG_0001.JPG.xmp and IMG_0001.xmp) and the XMP\n"
        "and IPTC keywords inside the JPEG, and joins them into its registration line:\n"
        "  keywords   added after the line's own keys (one it holds in any letter case is not\n"
        "             added again); Reise|Italien becomes Reise/Italien, a colon, comma or line\n"
        "             break in a keyword becomes _, and each such change is reported\n"
        "  rating     1 to 5 becomes the level where the line has none\n"
        "  date       DateTimeOriginal becomes the date (2003sep20) where the line has none\n"
        "A sidecar that is a link, no plain file, over 4 MB or no readable XMP is reported, and\n"
        "the picture's line stays as it is until it can be read. Changed preview files are written "
        "again in their own encoding and line ends;\n"
        "pictures and sidecars are never written. A preview file open for editing (NAME.lock\n"
        "beside it) is left alone.\n"
        "  --dry-run  tell what would change, write nothing\n"
        "Exit status: 0 done, 1 something could not be read or was left alone, 2 usage, read\n"
        "or write error.\n");
}

int importKeywords(Catalogue& c, const QStringList& files, bool dryRun, QTextStream& out,
                   QTextStream& err) {
    // One importer serves every file and is built from the catalogue's aliases and file system.
    const keywords::Importer importer(c.aliases(), c.fs());
    int filesChanged = 0;
    int linesChanged = 0;
    int keysAdded = 0;
    int problems = 0;
    int leftAlone = 0;
    bool failed = false;
    for (const QString& file : files) {
        // The program merges its own saves with changes made on disk, but only those made
        // while nobody edits the file; one open for editing is left to its editor.
        if (QFileInfo::exists(EditMarkers::markerPath(file))) {
            ++leftAlone;
            err << file << ": open for editing (" << EditMarkers::markerPath(file)
                << "), left as it is\n";
            continue;
        }
        QString error;
        // A read failure here is a hard error (exit 2), unlike a file that is open for editing,
        // which only yields 1.
        const auto bytes = io::readRegularFile(file, io::kMaxTextFileBytes, nullptr, &error);
        if (!bytes) {
            failed = true;
            err << file << ": cannot read: " << error << '\n';
            continue;
        }
        PreviewDocument doc = PreviewDocument::parse(*bytes);
        int fileLines = 0;
        int fileKeys = 0;
        // An index loop, because i is needed both for doc.setText and for the line number in
        // messages.
        for (int i = 0; i < doc.lines().size(); ++i) {
            const PreviewDocument::Line& l = doc.lines()[i];
            if (l.kind != PreviewDocument::Kind::Picture ||
                !l.text.startsWith(QLatin1String("path=")))
                continue;
            // Messages use 1-based line numbers, so the document's first line is reported as
            // file:1.
            const QString where = file + QLatin1Char(':') + QString::number(i + 1) + ": ";
            QStringList found;
            // found receives one message for each source that could not be read, and each one
            // raises problems and so the exit status to at least 1.
            const keywords::LineImport li = importer.import(l.text, &found);
            for (const QString& p : found) {
                ++problems;
                err << where << p << '\n';
            }
            // A mapping with an empty target is a keyword that became blank and was dropped.
            for (const keywords::Mapping& m : li.mappings)
                out << where << "keyword \"" << m.from << "\" "
                    << (m.to.isEmpty() ? QStringLiteral("is blank, not taken")
                                       : QStringLiteral("taken as \"%1\"").arg(m.to))
                    << '\n';
            if (!li.changed())
                continue;
            QStringList what;
            if (!li.keysAdded.isEmpty())
                what << QStringLiteral("keys +") + li.keysAdded.join(QStringLiteral(" +"));
            // Level and date are read back from the new line, so the report shows exactly what was
            // written, such as lev=3.
            if (li.levelSet || li.dateSet) {
                const QString& line = li.line;
                if (li.levelSet)
                    what << QStringLiteral("lev=") + regstringValue(QStringLiteral("lev="), line);
                if (li.dateSet)
                    what << QStringLiteral("date=") + regstringValue(QStringLiteral("date="), line);
            }
            out << where << what.join(QStringLiteral(", ")) << '\n';
            doc.setText(i, li.line);
            ++fileLines;
            fileKeys += int(li.keysAdded.size());
        }
        // A file without changed lines is neither counted nor rewritten.
        if (fileLines == 0)
            continue;
        linesChanged += fileLines;
        keysAdded += fileKeys;
        ++filesChanged;
        out << file << ": " << fileLines << " line(s), " << fileKeys << " key(s) "
            << (dryRun ? "would be added" : "added") << '\n';
        // A dry run stops after counting and reporting, so the totals still say what would change.
        if (dryRun)
            continue;
        // A save of the program between our read and our write would otherwise be lost.
        const auto now = io::readRegularFile(file, io::kMaxTextFileBytes, nullptr, &error);
        // The whole byte arrays are compared, so any change at all stops the write, and so does a
        // file that can no longer be read.
        if (!now || *now != *bytes) {
            failed = true;
            err << file << ": changed while it was read, not written\n";
            continue;
        }
        // replaceFile gives 0 on success and otherwise an errno-style code, which strerror turns
        // into text.
        if (const int rc = io::replaceFile(file, doc.bytes())) {
            failed = true;
            err << file << ": not written (" << QString::fromLocal8Bit(strerror(rc)) << ")\n";
        }
    }
    out << (dryRun ? "would change " : "changed ") << filesChanged << " preview file(s), "
        << linesChanged << " line(s), " << keysAdded << " key(s); " << problems
        << " unreadable source(s), " << leftAlone << " file(s) left alone\n";
    // A hard failure outranks skipped files and unreadable sources.
    if (failed)
        return 2;
    return problems > 0 || leftAlone > 0 ? 1 : 0;
}

} // namespace zv::cat
