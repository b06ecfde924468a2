#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The record an export keeps of the files it wrote into its directory. Emptying a directory
// before the next export removes only what this record names and what is still exactly as the
// export left it (a regular file of the same size and modification time), so a photo, a
// catalogue file or anything a person put there is never removed, whatever the directory is
// called.
namespace zv::exportmanifest {

// The record's name inside the export directory.
inline constexpr char kFileName[] = ".zentrovia-export";

struct Entry {
    QString name; // a plain file name directly in the export directory
    qint64 size = 0;
    qint64 mtimeNs = 0;
    bool operator==(const Entry&) const = default;
};

// The record's text: a header line, then "size<TAB>mtime<TAB>name" per file. Lines that do not
// have this form, or whose name is not a plain name, are passed over.
QByteArray compose(const QList<Entry>& entries);
QList<Entry> parse(const QByteArray& bytes);

// The entry for a regular file (a link is not followed and never counts) in hostDir.
std::optional<Entry> statEntry(const QString& hostDir, const QString& name);

// What an earlier export left in hostDir: its record, read (bounded) if there is one.
struct Directory {
    bool exists = false;
    bool hasRecord = false;
    QList<Entry> unchanged; // recorded files still as the export left them
    QStringList foreign;    // every other entry except the record itself
};
Directory inspect(const QString& hostDir);

// Writes the record into hostDir (atomically); 0 or an errno code.
int write(const QString& hostDir, const QList<Entry>& entries);

} // namespace zv::exportmanifest
