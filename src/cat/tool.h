#pragma once

#include "catalogue/alias_table.h"
#include "catalogue/preview_document.h"
#include "platform/file_system.h"
#include "session/config.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <memory>
#include <optional>

// zentrovia-cat: the catalogue from the command line. It reads preview files with the
// program's own reader, resolves pictures through the same drives and aliases and filters
// with the window's filter, so the command line and the window never disagree. Only `xmp`
// (sidecar files), `set` (the new preview file it is told to make) and `import` (the preview
// files it reads keys into) write, each through the atomic writer.
namespace zv::cat {

// Where the tool runs: the start directory (a host path), the drive mappings of
// ZENTROVIA_DRIVES, and its arguments after the program name.
struct Invocation {
    QStringList args;
    QString startDir;
    QString envDrives;
};

// Runs one command; the exit status (0 clean, 1 something found, 2 usage or read error).
int run(const Invocation& invocation, QTextStream& out, QTextStream& err);

// The drives and aliases pictures are resolved with.
class Catalogue {
public:
    Catalogue();
    DriveMap& drives() { return drives_; }
    const DriveMap& drives() const { return drives_; }
    FileSystem& fs() { return *fs_; }
    const AliasTable& aliases() const { return aliases_; }
    // Aliases whose directory is not there (a drive not mounted), by index.
    bool aliasOffline(int index) const { return offline_.contains(index); }

    // Where a line's picture path leads.
    struct Resolved {
        enum class Status { Ok, UndefinedAlias, OfflineAlias, OfflineDrive } status = Status::Ok;
        QString logical; // the path with its alias expanded
        QString host;    // the file on this machine (Ok only)
        int alias = -1;  // the alias used, -1 for none
        QString drive;   // "d:"
    };
    Resolved resolve(const QString& path);

    // Takes the aliases of zentro.ini (bytes may be empty: only "dev"); startLogical is the
    // start directory as a logical path.
    void loadAliases(const QByteArray& iniBytes, const QString& startLogical);

private:
    DriveMap drives_;
    std::unique_ptr<FileSystem> fs_;
    AliasTable aliases_;
    QSet<int> offline_;
};

// A preview file as the program's reader takes it; nothing (reported) when it cannot be read.
std::optional<PreviewDocument> readPreview(const QString& file, QTextStream& err);

// The preview files an operand names: a file itself, a directory every .frg file below it
// (sorted). Missing operands are listed in missing.
QStringList previewFiles(const QStringList& operands, QStringList* missing);

} // namespace zv::cat
