/*
 * Parses the command line of zentrovia-cat and runs one command over preview files. run splits the
 * arguments with parse and rejects options and flags that the command does not take. It then maps
 * drives from the environment and --drive, loads aliases from zentro.ini into a Catalogue, expands
 * directories into their .frg files and dispatches to check, list-keys, import, query, xmp or set.
 * Catalogue holds the drive map, a FileSystem built over it, the alias table and the indices of
 * offline aliases; resolve turns a picture path into a host path through them. Exit status 2 means
 * a usage, read or write error, and check and import use 1 for findings.
 */
#include "cat/tool.h"

#include "cat/import.h"
#include "cat/query.h"
#include "cat/sets.h"
#include "cat/xmp.h"
#include "catalogue/key_text.h"
#include "catalogue/regstring.h"
#include "platform/logical_path.h"
#include "platform/regular_file.h"
#include "session/ini_text.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <sys/stat.h>
#include <unistd.h>

namespace zv::cat {

namespace {

const char* const kUsage =
    "usage: zentrovia-cat [--drive X=PATH]... [--ini FILE] COMMAND [OPTIONS] FILE.frg|DIR...\n"
    "\n"
    "Reads preview files (a directory: every .frg file below it) with the program's own\n"
    "reader, drives and aliases. Commands:\n"
    "  check      pictures missing, unreadable or no JPEG, aliases undefined or offline,\n"
    "             malformed and repeated lines\n"
    "  query      the registration lines that pass a filter\n"
    "  list-keys  every key with the number of lines that carry it\n"
    "  xmp        XMP sidecars (IMG_0001.JPG.xmp) with keys, date and rating\n"
    "  set        union, common part or difference of two preview files, as a new one\n"
    "  import     keywords, ratings and dates of sidecars and pictures into the lines\n"
    "\n"
    "Drives: ZENTROVIA_DRIVES=\"d=/media/archiv;e=/mnt/e\" and --drive d=/media/archiv, as for\n"
    "the program; z: is /. Aliases: zentro.ini of the start directory, or --ini FILE.\n"
    "'zentrovia-cat COMMAND --help' tells the options of a command.\n";

const char* const kCheckHelp =
    "usage: zentrovia-cat check [--ini FILE] FILE.frg|DIR...\n"
    "Reports, line by line, pictures that are missing, unreadable or no JPEG, aliases that are\n"
    "not defined, aliases and drives whose directory is not there (once each; their lines are\n"
    "counted, not listed), malformed lines and repeated pictures, then a summary.\n"
    "Exit status: 0 clean, 1 something found, 2 usage or read error.\n";

const char* const kListKeysHelp = "usage: zentrovia-cat list-keys FILE.frg|DIR...\n"
                                  "Every key of the registration lines, sorted, with the number of "
                                  "lines that carry it.\n";

// The argument list split into global options, the command, its options and operands.
struct Parsed {
    // Empty until the first argument that is neither an option nor an option's value.
    QString command;
    QStringList drives;
    QString ini;
    QMap<QString, QString> options; // "--keys" -> value
    QStringList flags;              // "--dry-run", "--help"
    QStringList operands;
    QString error;
};

// These options take a value, given either as --opt=value or as the next argument.
bool takesValue(const QString& option) {
    static const QStringList withValue{"--drive", "--ini", "--keys",  "--and-key",
                                       "--from",  "--to",  "--level", "--output"};
    return withValue.contains(option);
}

Parsed parse(const QStringList& args) {
    Parsed p;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Everything after -- is an operand, even text that starts with a dash.
        if (a == QLatin1String("--")) {
            p.operands << args.mid(i + 1);
            break;
        }
        if (a.startsWith(QLatin1String("--"))) {
            QString option = a;
            QString value;
            bool hasValue = false;
            // The split happens at the first '=', so --keys=a=b gives the value a=b; a value given
            // to a flag, as in --force=x, is dropped.
            const int eq = a.indexOf(QLatin1Char('='));
            if (eq > 0) {
                option = a.left(eq);
                value = a.mid(eq + 1);
                hasValue = true;
            }
            if (takesValue(option)) {
                if (!hasValue) {
                    if (i + 1 >= args.size()) {
                        p.error = option + QStringLiteral(" needs a value");
                        return p;
                    }
                    // The next argument is taken even when it starts with --, so "--keys --from"
                    // gives keys the text --from.
                    value = args[++i];
                }
                // Each --drive adds another mapping; for every other option a later value replaces
                // an earlier one, and --output is stored under -o so both spellings reach set
                // alike.
                if (option == QLatin1String("--drive"))
                    p.drives << value;
                else if (option == QLatin1String("--ini"))
                    p.ini = value;
                else if (option == QLatin1String("--output"))
                    p.options[QStringLiteral("-o")] = value;
                else
                    p.options[option] = value;
            } else if (option == QLatin1String("--help") || option == QLatin1String("--dry-run") ||
                       option == QLatin1String("--replace") || option == QLatin1String("--force")) {
                p.flags << option;
            } else {
                p.error = QStringLiteral("unknown option ") + option;
                return p;
            }
            continue;
        }
        if (a == QLatin1String("-o")) {
            if (i + 1 >= args.size()) {
                p.error = QStringLiteral("-o needs a value");
                return p;
            }
            p.options[QStringLiteral("-o")] = args[++i];
            continue;
        }
        if (a == QLatin1String("-h")) {
            p.flags << QStringLiteral("--help");
            continue;
        }
        // The first plain word is the command wherever it stands among the options, and every
        // later one is an operand.
        if (p.command.isEmpty())
            p.command = a;
        else
            p.operands << a;
    }
    return p;
}

// What check found, by kind, and what it read.
struct CheckCounts {
    int files = 0;
    int pictureLines = 0;
    int missing = 0;
    int unreadable = 0;
    int notJpeg = 0;
    int undefinedAlias = 0;
    int offlineLines = 0;
    int offlinePlaces = 0; // aliases or drives reported as not there
    int duplicates = 0;
    int malformed = 0;
    // offlinePlaces is left out, because offlineLines already counts each line behind those
    // places.
    int found() const {
        return missing + unreadable + notJpeg + undefinedAlias + offlineLines + duplicates +
               malformed;
    }
};

// Lower-cased, so the same drive written in either case is told as offline only once.
QString drivePart(const QString& logical) {
    return lpath::drive(logical).toLower();
}

// Checks each picture line in turn: shape, exact repeats, alias and drive resolution, repeats by
// path, resolved path or device and inode, then opening the picture and reading its first bytes.
// Only the first problem of a line is reported, because each branch ends with continue.
int check(Catalogue& c, const QStringList& files, QTextStream& out, QTextStream& err) {
    CheckCounts n;
    bool readError = false;
    // An alias or drive that is not there is told once; its lines are only counted.
    QSet<QString> offlineTold;
    const auto offline = [&](const QString& place, const QString& where, const QString& text) {
        ++n.offlineLines;
        // Only the first line of a place prints a message; later ones only raise offlineLines.
        if (offlineTold.contains(place))
            return;
        offlineTold.insert(place);
        ++n.offlinePlaces;
        out << where << text << ", which is not there; its lines are not checked\n";
    };
    for (const QString& file : files) {
        const auto doc = readPreview(file, err);
        if (!doc) {
            readError = true;
            continue;
        }
        ++n.files;
        // Both tables are per file, so a picture repeated across files is not reported; they map a
        // line text or key to the line number where it was first seen.
        QHash<QString, int> seenLine;
        // One picture named twice: by the same text, by paths that resolve alike (an alias
        // and the drive path it stands for), or by two names of one file on disk.
        int lineNo = 0;
        // Three kinds of key share this table: the lower-cased path, "=" before the lower-cased
        // resolved path, and "#device:inode" of the opened file.
        QHash<QString, int> seenPath;
        auto sameAs = [&](const QString& key, const QString& where, const QString& path) {
            if (const auto it = seenPath.constFind(key); it != seenPath.cend()) {
                ++n.duplicates;
                out << where << "same picture as line " << *it << ": " << path << '\n';
                return true;
            }
            // lineNo is read when sameAs is called, so the stored number is that of the current
            // line.
            seenPath.insert(key, lineNo);
            return false;
        };
        for (const PreviewDocument::Line& l : doc->lines()) {
            ++lineNo;
            const QString where = file + QLatin1Char(':') + QString::number(lineNo) + ": ";
            // Lines of any other kind are not checked.
            if (l.kind != PreviewDocument::Kind::Picture)
                continue;
            if (l.text.startsWith(QLatin1Char('#')))
                continue; // a comment the program keeps
            const QString path = regstringValue(QStringLiteral("path="), l.text);
            // A picture line must start with path= and give a nonempty path; otherwise it is
            // malformed and not counted as a picture line.
            if (!l.text.startsWith(QLatin1String("path=")) || path.isEmpty()) {
                ++n.malformed;
                out << where << "malformed line: " << l.text << '\n';
                continue;
            }
            ++n.pictureLines;
            // Identical text is reported as a repeat before any path comparison.
            if (const auto it = seenLine.constFind(l.text); it != seenLine.cend()) {
                ++n.duplicates;
                out << where << "repeats line " << *it << '\n';
                continue;
            }
            seenLine.insert(l.text, lineNo);
            // The written path is compared without letter case.
            if (sameAs(path.toLower(), where, path))
                continue;

            // Resolution uses the aliases loaded by run; an undefined or offline alias or an
            // offline drive stops here, and the picture is never opened.
            const Catalogue::Resolved r = c.resolve(path);
            using Status = Catalogue::Resolved::Status;
            if (r.status == Status::UndefinedAlias) {
                ++n.undefinedAlias;
                out << where << "alias %" << AliasTable::referencedName(path)
                    << "% is not defined: " << path << '\n';
                continue;
            }
            if (r.status == Status::OfflineAlias) {
                const QString name = c.aliases().name(r.alias);
                offline(AliasTable::reference(name), where,
                        QStringLiteral("alias %%1% names %2").arg(name, c.aliases().dir(r.alias)));
                continue;
            }
            if (r.status == Status::OfflineDrive) {
                offline(r.drive, where,
                        QStringLiteral("drive %1")
                            .arg(r.drive.isEmpty() ? QStringLiteral("?") : r.drive));
                continue;
            }
            const QString& logical = r.logical;
            const QString& host = r.host;
            // The resolved form is compared only when it differs from the written path, which the
            // first sameAs call has already covered.
            if (logical.toLower() != path.toLower() &&
                sameAs(QStringLiteral("=") + logical.toLower(), where, path))
                continue;
            int openCode = 0;
            QString openError;
            // The picture is opened with a cap of kMaxPictureFileBytes; ENOENT counts as missing
            // and any other failure as unreadable.
            io::RegularFile picture =
                io::RegularFile::open(host, io::kMaxPictureFileBytes, &openCode, &openError);
            if (!picture.isOpen()) {
                if (openCode == ENOENT) {
                    ++n.missing;
                    out << where << "missing picture: " << logical << '\n';
                } else {
                    ++n.unreadable;
                    out << where << "unreadable picture: " << logical << " (" << openError << ")\n";
                }
                continue;
            }
            struct stat st {};
            // Device and inode catch hard links and other names of a file already seen; when fstat
            // fails this comparison is skipped.
            if (::fstat(picture.fd(), &st) == 0 &&
                sameAs(QStringLiteral("#%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino)),
                       where, path))
                continue;
            // A JPEG starts with FF D8 FF, the start-of-image marker followed by the first byte of
            // the next marker; fewer than three bytes also means no JPEG.
            unsigned char head[3] = {0, 0, 0};
            const ssize_t got = ::read(picture.fd(), head, sizeof head);
            if (got < 0) {
                ++n.unreadable;
                out << where << "unreadable picture: " << logical << " (" << host << ")\n";
            } else if (got < 3 || head[0] != 0xFF || head[1] != 0xD8 || head[2] != 0xFF) {
                ++n.notJpeg;
                out << where << "not a JPEG: " << logical << '\n';
            }
        }
    }
    out << n.files << " preview file(s), " << n.pictureLines << " picture line(s): " << n.missing
        << " missing, " << n.unreadable << " unreadable, " << n.notJpeg << " not JPEG, "
        << n.undefinedAlias << " undefined alias, " << n.offlineLines << " offline ("
        << n.offlinePlaces << " alias(es) or drive(s) not there), " << n.duplicates << " repeated, "
        << n.malformed << " malformed\n";
    // A read error outranks findings, even when other files were checked.
    if (readError)
        return 2;
    return n.found() > 0 ? 1 : 0;
}

// The registration lines of the files, each once, as the program's reader takes them.
std::optional<QStringList> registrationLines(const QStringList& files, QTextStream& err) {
    // seen drops exact duplicate lines across all files, and the first-seen order is kept.
    QStringList lines;
    QSet<QString> seen;
    bool ok = true;
    for (const QString& file : files) {
        const auto doc = readPreview(file, err);
        // A file that cannot be read spoils the result, but the remaining files are still read so
        // that each error gets reported.
        if (!doc) {
            ok = false;
            continue;
        }
        for (const PreviewDocument::Line& l : doc->lines())
            if (l.kind == PreviewDocument::Kind::Picture &&
                l.text.startsWith(QLatin1String("path=")) && !seen.contains(l.text)) {
                seen.insert(l.text);
                lines << l.text;
            }
    }
    if (!ok)
        return std::nullopt;
    return lines;
}

int listKeys(const QStringList& files, QTextStream& out, QTextStream& err) {
    const auto lines = registrationLines(files, err);
    if (!lines)
        return 2;
    QMap<QString, int> counts;
    for (const QString& line : *lines) {
        // A key that appears twice in one line counts once for that line.
        QSet<QString> once;
        for (const QString& key : collectKeys(regstringValue(QStringLiteral("keys="), line)))
            if (!key.isEmpty() && !once.contains(key)) {
                once.insert(key);
                ++counts[key];
            }
    }
    QStringList keys = counts.keys();
    // Keys are sorted without letter case, and the plain comparison breaks ties so that keys
    // differing only in case keep a fixed order, such as Berg before berg.
    std::sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
        const int ci = a.compare(b, Qt::CaseInsensitive);
        return ci != 0 ? ci < 0 : a < b;
    });
    for (const QString& key : keys)
        out << key << '\t' << counts.value(key) << '\n';
    return 0;
}

QString startLogical(const Catalogue& c, const QString& startDir) {
    // A start directory outside every mapped drive falls back to the root of z:.
    const QString logical = c.drives().toLogical(startDir);
    return logical.isEmpty() ? QStringLiteral("z:\\") : logical;
}

} // namespace

Catalogue::Catalogue()
    : fs_(std::make_unique<FileSystem>(drives_)) {}

void Catalogue::loadAliases(const QByteArray& iniBytes, const QString& startLogical) {
    const IniText ini = IniText::parse(iniBytes);
    // The default device is the first two characters of the start path, such as d: from d:\fotos;
    // an inidev from the common section replaces it only when its directory exists.
    QString dev = startLogical.left(2).toLower();
    if (const auto inidev = ini.value(QStringLiteral("common"), QStringLiteral("inidev"));
        inidev && fs_->dirExists(*inidev))
        dev = inidev->toLower();
    // Reloading starts from empty tables, so offline indices stay in step with alias positions.
    aliases_.clear();
    offline_.clear();
    // The same device is given for both device arguments, and the callback does nothing.
    for (const ConfiguredAlias& a : configuredAliases(ini, dev, dev, [](const QString&) {})) {
        aliases_.add(a.name, a.dir);
        // An alias is offline when the configuration marks it unusable or its directory is
        // missing; its index is count() - 1, taken right after add.
        if (!a.usable || !fs_->dirExists(a.dir))
            offline_.insert(aliases_.count() - 1);
    }
}

Catalogue::Resolved Catalogue::resolve(const QString& path) {
    Resolved r;
    r.logical = path;
    // Only paths that start with % go through the alias table, and the matched path becomes the
    // logical path.
    if (path.startsWith(QLatin1Char('%'))) {
        const auto match = aliases_.matchReference(path);
        if (!match) {
            r.status = Resolved::Status::UndefinedAlias;
            return r;
        }
        r.alias = match->index;
        if (offline_.contains(match->index)) {
            r.status = Resolved::Status::OfflineAlias;
            return r;
        }
        r.logical = match->path;
    }
    r.drive = drivePart(r.logical);
    // A path without a drive part, or a drive whose host root is unmapped or not a directory, is
    // offline.
    const auto root = r.drive.isEmpty() ? std::optional<QString>() : drives_.hostRoot(r.drive[0]);
    if (!root || !QFileInfo(*root).isDir()) {
        r.status = Resolved::Status::OfflineDrive;
        return r;
    }
    // host is filled only here, so it stays empty on every early return.
    r.host = fs_->toHost(r.logical);
    return r;
}

std::optional<PreviewDocument> readPreview(const QString& file, QTextStream& err) {
    QString error;
    const auto bytes = io::readRegularFile(file, io::kMaxTextFileBytes, nullptr, &error);
    if (!bytes) {
        err << file << ": cannot read: " << error << '\n';
        return std::nullopt;
    }
    return PreviewDocument::parse(*bytes);
}

// Directories are searched recursively, hidden files included, for names ending in .frg in any
// case. Each directory's results are sorted, while operands keep their given order, and an
// existing non-directory operand is taken whatever its name. A nonexistent operand is added to
// missing, or silently dropped when missing is null.
QStringList previewFiles(const QStringList& operands, QStringList* missing) {
    QStringList files;
    for (const QString& op : operands) {
        const QFileInfo info(op);
        if (info.isDir()) {
            QStringList found;
            QDirIterator it(op, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString f = it.next();
                if (f.endsWith(QLatin1String(".frg"), Qt::CaseInsensitive))
                    found << f;
            }
            found.sort();
            files << found;
        } else if (info.exists()) {
            files << op;
        } else if (missing) {
            *missing << op;
        }
    }
    return files;
}

int run(const Invocation& invocation, QTextStream& out, QTextStream& err) {
    const Parsed p = parse(invocation.args);
    // help is read before the error check but only acts after the arguments have parsed.
    const bool help = p.flags.contains(QLatin1String("--help"));
    if (!p.error.isEmpty()) {
        err << "zentrovia-cat: " << p.error << '\n' << kUsage;
        return 2;
    }
    static const QStringList commands{"check", "query", "list-keys", "xmp", "set", "import"};
    if (p.command.isEmpty() || !commands.contains(p.command)) {
        // A bare --help or -h with no command prints the general usage and succeeds.
        if (help && p.command.isEmpty()) {
            out << kUsage;
            return 0;
        }
        err << (p.command.isEmpty() ? QStringLiteral("zentrovia-cat: no command\n")
                                    : QStringLiteral("zentrovia-cat: unknown command ") +
                                          p.command + QLatin1Char('\n'))
            << kUsage;
        return 2;
    }
    // Command help is answered before the option and flag checks, which would otherwise refuse
    // --help as an unknown flag.
    if (help) {
        if (p.command == QLatin1String("check"))
            out << kCheckHelp;
        else if (p.command == QLatin1String("query"))
            out << queryHelp();
        else if (p.command == QLatin1String("list-keys"))
            out << kListKeysHelp;
        else if (p.command == QLatin1String("set"))
            out << setHelp();
        else if (p.command == QLatin1String("import"))
            out << importHelp();
        else
            out << xmpHelp();
        return 0;
    }
    // These are the value options each command accepts; --output arrives here as -o.
    static const QMap<QString, QStringList> allowed{
        {"check", {}},     {"query", {"--keys", "--and-key", "--from", "--to", "--level"}},
        {"list-keys", {}}, {"xmp", {}},
        {"set", {"-o"}},   {"import", {}}};
    for (auto it = p.options.cbegin(); it != p.options.cend(); ++it)
        if (!allowed.value(p.command).contains(it.key())) {
            err << "zentrovia-cat " << p.command << ": unknown option " << it.key() << '\n';
            return 2;
        }
    static const QMap<QString, QStringList> allowedFlags{
        {"xmp", {"--dry-run", "--replace"}}, {"import", {"--dry-run"}}, {"set", {"--force"}}};
    for (const QString& flag : p.flags)
        if (!allowedFlags.value(p.command).contains(flag)) {
            err << "zentrovia-cat " << p.command << ": unknown option " << flag << '\n';
            return 2;
        }
    // Every command needs at least one operand, and for set the count is checked later.
    if (p.operands.isEmpty()) {
        err << "zentrovia-cat " << p.command << ": no preview file or directory given\n";
        return 2;
    }

    Catalogue c;
    QStringList driveErrors;
    // Environment mappings come first, then each --drive, and all mapping errors are gathered and
    // reported together.
    c.drives().mapList(invocation.envDrives, &driveErrors);
    for (const QString& d : p.drives) {
        QString error;
        if (!c.drives().mapDrive(d, &error))
            driveErrors << error;
    }
    if (!driveErrors.isEmpty()) {
        err << "zentrovia-cat: drive mapping: " << driveErrors.join(QStringLiteral("; ")) << '\n';
        return 2;
    }
    // Without --ini, zentro.ini in the start directory is optional and its absence leaves no
    // aliases; a file named with --ini must exist.
    const QString iniPath =
        p.ini.isEmpty() ? QDir(invocation.startDir).filePath(QStringLiteral("zentro.ini")) : p.ini;
    QByteArray iniBytes;
    if (QFileInfo::exists(iniPath)) {
        QString error;
        const auto bytes = io::readRegularFile(iniPath, io::kMaxTextFileBytes, nullptr, &error);
        if (!bytes) {
            err << iniPath << ": cannot read: " << error << '\n';
            return 2;
        }
        iniBytes = *bytes;
    } else if (!p.ini.isEmpty()) {
        err << p.ini << ": no such file\n";
        return 2;
    }
    // Aliases are loaded before any command runs, since resolve and the resolvers depend on them.
    c.loadAliases(iniBytes, startLogical(c, invocation.startDir));
    // set takes its operands as files directly and so skips the directory expansion below.
    if (p.command == QLatin1String("set"))
        return combineFiles(c, p.operands, p.options.value(QStringLiteral("-o")),
                            p.flags.contains(QLatin1String("--force")), out, err);

    QStringList missing;
    const QStringList files = previewFiles(p.operands, &missing);
    for (const QString& m : missing)
        err << m << ": no such file or directory\n";
    // Any missing operand stops the run before a command reads anything.
    if (!missing.isEmpty())
        return 2;

    if (p.command == QLatin1String("check"))
        return check(c, files, out, err);
    if (p.command == QLatin1String("list-keys"))
        return listKeys(files, out, err);
    if (p.command == QLatin1String("import"))
        return importKeywords(c, files, p.flags.contains(QLatin1String("--dry-run")), out, err);
    // query and xmp both work on the registration lines, deduplicated across all files.
    const auto lines = registrationLines(files, err);
    if (!lines)
        return 2;
    if (p.command == QLatin1String("query")) {
        QString error;
        const auto filter = QueryFilter::fromOptions(p.options, &error);
        if (!filter) {
            err << "zentrovia-cat query: " << error << '\n';
            return 2;
        }
        for (const QString& line : *lines)
            if (filter->passes(line))
                out << line << '\n';
        return 0;
    }
    // Only xmp can reach this point, since the command list allows no other names.
    return writeSidecars(c, *lines, p.flags.contains(QLatin1String("--dry-run")),
                         p.flags.contains(QLatin1String("--replace")), out, err);
}

} // namespace zv::cat
