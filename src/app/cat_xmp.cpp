/*
 * For each catalogue line, writeSidecars takes the XMP values the line carries and resolves its
 * path to the picture file on disk. It reads any sidecar already beside that file, merges the
 * values into it, and replaces it only when the merged result reads differently. Every picture
 * ends up counted as written, unchanged, skipped or failed; the counts are printed at the end and
 * decide the exit code. xmpHelp supplies the command's usage text.
 */
#include "app/cat_xmp.h"

#include "catalogue/regstring.h"
#include "catalogue/xmp_sidecar.h"
#include "platform/regular_file.h"
#include "platform/safe_write.h"

#include <QFileInfo>

namespace zv::cat {

QString xmpHelp() {
    return QStringLiteral(
        "usage: zentrovia-cat xmp [--dry-run] FILE.frg|DIR...\n"
        "Writes beside every picture a sidecar (IMG_0001.JPG.xmp) with its keys as dc:subject,\n"
        "a full date as exif:DateTimeOriginal and a level of 1 to 5 as xmp:Rating. A sidecar\n"
        "that is there keeps everything else it holds. No JPEG is touched.\n"
        "  --dry-run  tell what would be written, write nothing\n");
}

int writeSidecars(Catalogue& c, const QStringList& lines, bool dryRun, QTextStream& out,
                  QTextStream& err) {
    int written = 0;
    int unchanged = 0;
    int skipped = 0;
    int failed = 0;
    for (const QString& line : lines) {
        const QString path = regstringValue(QStringLiteral("path="), line);
        const xmp::Values values = xmp::fromLine(line);
        // Lines with no values fall into none of the four counts and are left out of the summary.
        if (values.isEmpty())
            continue; // nothing the catalogue knows beyond the picture itself
        const Catalogue::Resolved r = c.resolve(path);
        // A path that does not resolve, or resolves to something other than a regular file, is
        // skipped rather than failed.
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
            // The read is capped at kMaxTextFileBytes; when it fails, the sidecar is counted as
            // failed and is neither merged nor written.
            const auto bytes = io::readRegularFile(sidecar, io::kMaxTextFileBytes, nullptr, &error);
            if (!bytes) {
                ++failed;
                err << sidecar << ": cannot read: " << error << '\n';
                continue;
            }
            existing = *bytes;
        }
        QString error;
        const auto merged = xmp::merge(existing, values, &error);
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
        // A dry run counts the sidecar as written, so the summary gives the same totals a real run
        // would.
        if (dryRun) {
            out << "would write " << sidecar << ": keys=" << values.keys.join(QLatin1Char(','))
                << " date=" << values.date << " rating=" << values.rating << '\n';
            ++written;
            continue;
        }
        // replaceFile returns 0 on success and otherwise an error number, which strerror turns
        // into text.
        if (const int rc = io::replaceFile(sidecar, *merged)) {
            ++failed;
            err << sidecar << ": not written (" << QString::fromLocal8Bit(strerror(rc)) << ")\n";
            continue;
        }
        ++written;
    }
    out << (dryRun ? "would write " : "wrote ") << written << " sidecar(s), " << unchanged
        << " unchanged, " << skipped << " skipped, " << failed << " failed\n";
    // Failures outrank skips. With 3 written, 1 skipped and 0 failed the result is 1; any failure
    // gives 2.
    if (failed > 0)
        return 2;
    return skipped > 0 ? 1 : 0;
}

} // namespace zv::cat
