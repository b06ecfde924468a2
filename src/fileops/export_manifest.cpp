/*
 * Reads and writes the record of files an export wrote, and compares it with the directory.
 * compose and parse turn entries into tab-separated lines and back, and statEntry measures one
 * regular file with lstat. inspect combines them: a recorded entry counts as unchanged only when a
 * fresh statEntry equals it in name, size and nanosecond time. write stores the composed text
 * through io::replaceFile.
 */
#include "fileops/export_manifest.h"

#include "platform/regular_file.h"
#include "platform/safe_write.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <sys/stat.h>

namespace zv::exportmanifest {

namespace {

const QByteArray kHeader = QByteArrayLiteral("# zentrovia export: files written by the program");
// A record larger than this is not one the program wrote.
constexpr qint64 kMaxRecordBytes = qint64(16) << 20;

// Not empty, not . or .., with no slash or NUL, and not the record itself, so no entry can reach
// outside the directory or name the record.
bool isPlainName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) &&
           name != QLatin1String(kFileName);
}

} // namespace

QByteArray compose(const QList<Entry>& entries) {
    QByteArray out = kHeader + '\n';
    for (const Entry& e : entries) {
        // A name with a line break cannot stand in a line; such a file is not recorded and so
        // never removed.
        if (e.name.contains(QLatin1Char('\n')) || e.name.contains(QLatin1Char('\r')))
            continue;
        out += QByteArray::number(e.size) + '\t' + QByteArray::number(e.mtimeNs) + '\t' +
               e.name.toUtf8() + '\n';
    }
    return out;
}

QList<Entry> parse(const QByteArray& bytes) {
    QList<Entry> entries;
    for (const QByteArray& line : bytes.split('\n')) {
        const int a = line.indexOf('\t');
        // A line needs two tabs; the header and empty lines have fewer and are dropped. The name
        // is everything after the second tab, so it may itself hold tabs.
        const int b = a < 0 ? -1 : line.indexOf('\t', a + 1);
        if (b < 0)
            continue;
        bool sizeOk = false;
        bool timeOk = false;
        Entry e;
        e.size = line.left(a).toLongLong(&sizeOk);
        e.mtimeNs = line.mid(a + 1, b - a - 1).toLongLong(&timeOk);
        e.name = QString::fromUtf8(line.mid(b + 1));
        // A negative size is refused, while any parsed time is accepted.
        if (sizeOk && timeOk && e.size >= 0 && isPlainName(e.name))
            entries << e;
    }
    return entries;
}

std::optional<Entry> statEntry(const QString& hostDir, const QString& name) {
    if (!isPlainName(name))
        return std::nullopt;
    struct stat st {};
    const QByteArray path = QFile::encodeName(QDir(hostDir).filePath(name));
    if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return Entry{name, qint64(st.st_size),
                 qint64(st.st_mtim.tv_sec) * 1000000000 + qint64(st.st_mtim.tv_nsec)};
}

Directory inspect(const QString& hostDir) {
    Directory d;
    const QDir dir(hostDir);
    d.exists = !hostDir.isEmpty() && dir.exists();
    if (!d.exists)
        return d;
    QSet<QString> recorded;
    const QString record = dir.filePath(QLatin1String(kFileName));
    // Without bytes from readRegularFile, hasRecord stays false and every entry in the directory
    // is listed as foreign.
    if (const auto bytes = io::readRegularFile(record, kMaxRecordBytes)) {
        d.hasRecord = true;
        for (const Entry& e : parse(*bytes)) {
            // Once a name has been accepted, its later lines are skipped, so each name appears in
            // unchanged at most once.
            if (recorded.contains(e.name))
                continue;
            const auto now = statEntry(hostDir, e.name);
            if (now && *now == e) {
                recorded.insert(e.name);
                d.unchanged << e;
            }
        }
    }
    // Hidden and system entries are listed too, so every entry outside unchanged reaches foreign.
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (name != QLatin1String(kFileName) && !recorded.contains(name))
            d.foreign << name;
    }
    return d;
}

int write(const QString& hostDir, const QList<Entry>& entries) {
    return io::replaceFile(QDir(hostDir).filePath(QLatin1String(kFileName)), compose(entries));
}

} // namespace zv::exportmanifest
