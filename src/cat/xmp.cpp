/*
 * Writes XMP sidecars for the pictures named in registration lines. For each line it turns the
 * line into XMP values, resolves the picture path through the Catalogue, and reads any sidecar
 * already beside the picture. It then merges the values into that sidecar and writes the result
 * with io::replaceFile, unless it is a dry run or the merged sidecar says the same as the old one.
 * Per-line outcomes are tallied into a summary line and an exit status, and xmpHelp supplies the
 * usage text for the command.
 */
#include "cat/xmp.h"

#include "catalogue/regstring.h"
#include "catalogue/xmp_sidecar.h"
#include "platform/regular_file.h"
#include "platform/safe_write.h"

#include <QFileInfo>

namespace zv::cat {

QString xmpHelp() {
    return QStringLiteral(
        "usage: zentrovia-cat xmp [--dry-run] [--replace] FILE.frg|DIR...\n"
        "Writes beside every picture a sidecar (IMG_0001.JPG.xmp) with its keys as dc:subject,\n"
        "its date as exif:DateTimeOriginal (2003-09-20, or 2003-09 and 2003 where only that is\n"
        "known; a date that is no day of the calendar is reported and not written) and a level\n"
        "of 1 to 5 as xmp:Rating. No JPEG is touched. A sidecar that is there keeps everything\n"
        "else it holds, and by default:\n"
        "  keywords   the catalogue's keys first, then the sidecar's own that the catalogue lacks\n"
        "  rating     written only where the sidecar has none\n"
        "  --replace  keywords and rating become the catalogue's, the sidecar's own are dropped\n"
        "  --dry-run  tell what would be written, write nothing\n");
}

int writeSidecars(Catalogue& c, const QStringList& lines, bool dryRun, bool replace,
                  QTextStream& out, QTextStream& err) {
    int written = 0;
    int unchanged = 0;
    int skipped = 0;
    int failed = 0;
    // Each line lands in at most one of written, unchanged, skipped and failed; refused is counted
    // beside them, since a line with a bad date still goes on to be processed.
    int refused = 0; // dates that name no day
    for (const QString& line : lines) {
        const QString path = regstringValue(QStringLiteral("path="), line);
        QString dateError;
        const xmp::Values values = xmp::fromLine(line, &dateError);
        // A refused date only drops the date. The line continues, so its keys and rating can still
        // be written.
        if (!dateError.isEmpty()) {
            ++refused;
            err << path << ": " << dateError << ", no date written\n";
        }
        if (values.isEmpty())
            continue; // nothing the catalogue knows beyond the picture itself
        const Catalogue::Resolved r = c.resolve(path);
        // Any status other than Ok (undefined or offline alias, offline drive), or a host path
        // that is not a regular file, counts as skipped. Skipped lines raise the exit status to 1.
        if (r.status != Catalogue::Resolved::Status::Ok || !QFileInfo(r.host).isFile()) {
            ++skipped;
            out << path << ": skipped, the picture is not there\n";
            continue;
        }
        // Beside the picture under its name on disk, as other tools look for it.
        const QString sidecar = QFileInfo(r.host).absoluteFilePath() + QStringLiteral(".xmp");
        QByteArray existing;
        if (QFileInfo::exists(sidecar)) {
            QString error;
            // The read is capped at io::kMaxTextFileBytes. A sidecar that cannot be read counts as
            // failed and is never overwritten.
            const auto bytes = io::readRegularFile(sidecar, io::kMaxTextFileBytes, nullptr, &error);
            if (!bytes) {
                ++failed;
                err << sidecar << ": cannot read: " << error << '\n';
                continue;
            }
            existing = *bytes;
        }
        QString error;
        // With no sidecar, existing is empty, so merge builds a fresh one.
        const auto merged =
            xmp::merge(existing, values, &error, replace ? xmp::Mode::Replace : xmp::Mode::Keep);
        if (!merged) {
            ++failed;
            err << sidecar << ": " << error << ", left as it is\n";
            continue;
        }
        // Compared by what it says, not byte for byte: another tool's layout is no change.
        if (const auto before = existing.isEmpty() ? std::nullopt : xmp::read(existing, &error);
            before && before == xmp::read(*merged, &error)) {
            ++unchanged;
            continue;
        }
        // A dry run counts as written, so the summary's "would write N" matches what a real run
        // would write.
        if (dryRun) {
            out << "would write " << sidecar << ": keys=" << values.keys.join(QLatin1Char(','))
                << " date=" << values.date << " rating=" << values.rating << '\n';
            ++written;
            continue;
        }
        // A nonzero result is an error number, shown through strerror. The old sidecar stays as it
        // was.
        if (const int rc = io::replaceFile(sidecar, *merged)) {
            ++failed;
            err << sidecar << ": not written (" << QString::fromLocal8Bit(strerror(rc)) << ")\n";
            continue;
        }
        ++written;
    }
    out << (dryRun ? "would write " : "wrote ") << written << " sidecar(s), " << unchanged
        << " unchanged, " << skipped << " skipped, " << failed << " failed";
    if (refused > 0)
        out << ", " << refused << " date(s) refused";
    out << '\n';
    // Failures outweigh everything else. For example, 3 written with 1 skipped gives 1, but adding
    // 1 failed gives 2.
    if (failed > 0)
        return 2;
    return skipped > 0 || refused > 0 ? 1 : 0;
}

} // namespace zv::cat
