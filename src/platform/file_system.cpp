/*
 * Translates logical drive-letter paths into host paths and runs file operations on them. toHost
 * makes a path absolute against the current directory, takes the drive's host root, and resolves
 * components ignoring case. It first tries the whole path and the last component's directory
 * listing; failing that, it walks component by component and keeps the names as written once one
 * is missing. Every operation that adds or removes directory entries runs through changeIn, which
 * stamps the directory first and tells the shared DirListingCache which names left or entered.
 * Results are errno-style codes, with 0 for success.
 */
#include "platform/file_system.h"

#include "platform/logical_path.h"
#include "platform/regular_file.h"
#include "platform/safe_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {

namespace {

// Qt calls can fail with errno still 0; the fallback gives a code then.
int lastErrno(int fallback = EIO) {
    return errno != 0 ? errno : fallback;
}

// Whether a host path names anything (following symbolic links), as QFileInfo::exists
// answers it, without setting up a file info.
bool hostExists(const QString& path) {
    return !path.isEmpty() && ::access(QFile::encodeName(path).constData(), F_OK) == 0;
}

QString hostJoin(const QString& dir, const QString& name) {
    return dir.endsWith(QLatin1Char('/')) ? dir + name : dir + QLatin1Char('/') + name;
}

// "*.jpg; *.png" gives two case-insensitive wildcard patterns. An empty mask gives none, which
// fileBoxListing takes as match-all.
QList<QRegularExpression> maskPatterns(const QString& mask) {
    QList<QRegularExpression> patterns;
    for (const QString& p : mask.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString re = QRegularExpression::wildcardToRegularExpression(p.trimmed());
        patterns << QRegularExpression(re, QRegularExpression::CaseInsensitiveOption);
    }
    return patterns;
}

} // namespace

// The shared_ptr lets copies of a FileSystem use one cache. The starting directory is the root of
// the default z: drive.
FileSystem::FileSystem(const DriveMap& drives)
    : drives_(drives)
    , currentDir_(QStringLiteral("z:\\"))
    , dirCache_(std::make_shared<DirListingCache>()) {}

void FileSystem::setCurrentDir(const QString& logicalDir) {
    currentDir_ = absolute(logicalDir);
}

// "\fotos" is rooted on the current drive: with current directory "d:\x" it becomes "d:\fotos".
// Other relative paths are joined to the current directory.
QString FileSystem::absolute(const QString& logical) const {
    if (lpath::isAbsolute(logical))
        return logical;
    if (logical.startsWith(QLatin1Char('\\')))
        return lpath::drive(currentDir_) + logical;
    return lpath::join(currentDir_, logical);
}

// The exact name is tried first with one access call; only a miss costs a cache lookup.
QString FileSystem::resolveExisting(const QString& host, const QString& component) const {
    const QString direct = hostJoin(host, component);
    if (hostExists(direct))
        return direct;
    const QString name = dirCache_->find(host, component);
    return name.isEmpty() ? QString() : hostJoin(host, name);
}

// The stamp is read before op, so the cache can tell whether its listing was current just before
// this change. On failure, or without a stamp, the listing is dropped because what changed is
// unknown.
int FileSystem::changeIn(const QString& hostDir, const QStringList& gone, const QStringList& added,
                         const std::function<int()>& op) {
    DirListingCache::Stamp before;
    const bool known = DirListingCache::readStamp(hostDir, &before);
    const int rc = op();
    if (rc == 0 && known)
        dirCache_->ownChange(hostDir, before, gone, added);
    else
        dirCache_->invalidate(hostDir);
    return rc;
}

// Any "." or ".." goes to the full walk, since a plain string join would not resolve them. With
// root "/" and {"home","ann","IMG.JPG"}, direct is "/home/ann/IMG.JPG" and dirSize is 10, so dir
// is "/home/ann". With one component, dirSize is 1 and dir is the root.
std::optional<QString> FileSystem::resolveLastComponent(const QString& root,
                                                        const QStringList& comps) const {
    const auto special = [](const QString& c) {
        return c == QLatin1String(".") || c == QLatin1String("..");
    };
    if (comps.isEmpty() || std::any_of(comps.begin(), comps.end(), special))
        return std::nullopt;
    // Built in one string: a build asks this several times per picture.
    QString direct = root;
    direct.reserve(root.size() +
                   std::accumulate(comps.begin(), comps.end(), qsizetype(0),
                                   [](qsizetype n, const QString& c) { return n + c.size() + 1; }));
    qsizetype dirSize = 0;
    for (const QString& comp : comps) {
        if (!direct.endsWith(QLatin1Char('/')))
            direct += QLatin1Char('/');
        dirSize = direct.size();
        direct += comp;
    }
    if (hostExists(direct))
        return direct;
    // The directory as hostJoin would name it: without the separator, unless it is the root.
    const QString dir = dirSize > root.size() ? direct.left(dirSize - 1) : root;
    // Found in the listing: the directory exists as written, so every component before the
    // last one resolves to itself.
    const QString name = dirCache_->find(dir, comps.last());
    if (!name.isEmpty())
        return hostJoin(dir, name);
    // A miss in a single-component path, or in an existing directory, means only the last name is
    // missing, so it is returned as written. Otherwise an earlier component may differ in case,
    // and the walk decides.
    if (comps.size() == 1 || hostExists(dir))
        return direct;
    return std::nullopt;
}

QString FileSystem::toHost(const QString& logical) const {
    const QString abs = absolute(logical);
    if (!lpath::isAbsolute(abs))
        return QString();
    const auto root = drives_.hostRoot(abs[0]);
    if (!root)
        return QString();
    const QStringList comps = lpath::components(abs);
    // Most paths name their directory letter for letter and differ from the disk in the last
    // component at most (a camera's IMG_0001.JPG catalogued as img_0001.jpg): a look at the
    // whole path, or one into the directory's listing, answers them for the same result
    // as the walk below, which asks about every component on its way.
    if (auto quick = resolveLastComponent(*root, comps))
        return *quick;
    QString host = *root;
    bool resolving = true;
    // ".." drops the last host component but stops at the drive root; for root "/" and host "/x",
    // left(0) is empty and becomes "/". After the first component that cannot be found, the rest
    // are appended as written without lookups.
    for (const QString& comp : comps) {
        if (comp == QLatin1String("."))
            continue;
        if (comp == QLatin1String("..")) {
            if (host != *root && host.size() > root->size())
                host = host.left(host.lastIndexOf(QLatin1Char('/')));
            if (host.isEmpty())
                host = QStringLiteral("/");
            continue;
        }
        if (resolving) {
            const QString found = resolveExisting(host, comp);
            if (!found.isEmpty()) {
                host = found;
                continue;
            }
            resolving = false;
        }
        host = hostJoin(host, comp);
    }
    return host;
}

bool FileSystem::fileExists(const QString& logical) const {
    const QString host = toHost(logical);
    if (host.isEmpty())
        return false;
    // stat follows links, so a link to a file counts; only directories are excluded.
    struct stat st {};
    return ::stat(QFile::encodeName(host).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool FileSystem::dirExists(const QString& logical) const {
    const QString host = toHost(logical);
    return !host.isEmpty() && QFileInfo(host).isDir();
}

std::optional<FileStat> FileSystem::stat(const QString& logical) const {
    const QFileInfo fi(toHost(logical));
    if (!fi.exists())
        return std::nullopt;
    return FileStat{fi.size(), fi.lastModified()};
}

// An existing directory returns 0 without changes. The parent must exist, so only one level is
// created.
int FileSystem::makeDir(const QString& logical) {
    const QString host = toHost(logical);
    if (host.isEmpty())
        return ENOENT;
    if (QFileInfo(host).isDir())
        return 0;
    const QFileInfo fi(host);
    if (!QFileInfo(fi.absolutePath()).isDir())
        return ENOENT;
    return changeIn(fi.absolutePath(), {}, {fi.fileName()}, [&host] {
        errno = 0;
        return QDir().mkdir(host) ? 0 : lastErrno(EACCES);
    });
}

namespace {

// lstat compares the entries themselves, not the targets of links.
bool sameHostFile(const QString& a, const QString& b) {
    struct stat sa {};
    struct stat sb {};
    return ::lstat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::lstat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

bool entryExists(const QString& host) {
    struct stat st {};
    return ::lstat(QFile::encodeName(host).constData(), &st) == 0;
}

// rename(2) that fails with EEXIST instead of replacing a file that is there, also one that
// appears between a check and the move.
int renameNoReplace(const QString& from, const QString& to) {
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return lastErrno();
    // A file system without the flag: a hard link cannot replace anything either.
    if (::link(src.constData(), dst.constData()) == 0) {
        if (::unlink(src.constData()) == 0)
            return 0;
        const int code = lastErrno();
        ::unlink(dst.constData());
        return code;
    }
    return lastErrno();
}

} // namespace

// Both the exact target name and whatever a case-blind lookup finds are checked. Either one being
// a different file gives EEXIST, while the same file is allowed, as in a change of letter case.
int FileSystem::rename(const QString& from, const QString& to) {
    const QString src = toHost(from);
    if (src.isEmpty() || !entryExists(src))
        return ENOENT;
    const QString dir = toHost(lpath::directory(to));
    const QString name = lpath::fileName(to);
    if (dir.isEmpty() || name.isEmpty())
        return ENOENT;
    // The target by its exact name, and the file a lookup of that name would find.
    const QString dst = hostJoin(dir, name);
    const QString found = toHost(to);
    for (const QString& there : {dst, found})
        if (entryExists(there) && !sameHostFile(there, src))
            return EEXIST;
    if (dst == src)
        return 0;
    const auto move = [&src, &dst] {
        errno = 0;
        int rc = renameNoReplace(src, dst);
        // On a case-insensitive file system, "a.jpg" -> "A.jpg" meets itself as the target. The
        // move goes through a free name instead, and the file goes back if the second step fails.
        if (rc == EEXIST && sameHostFile(src, dst)) {
            // A change of letter case on a file system that ignores case: through a free name.
            const QString step = dst + QStringLiteral(".zentrovia-rename");
            rc = renameNoReplace(src, step);
            if (rc == 0) {
                rc = renameNoReplace(step, dst);
                if (rc != 0)
                    renameNoReplace(step, src);
            }
        }
        return rc;
    };
    const QFileInfo source(src);
    const QFileInfo into(dst);
    // When the directories differ, the calls are nested so that both are stamped before the move
    // and each cached listing gets its side of the change.
    if (source.absolutePath() == into.absolutePath())
        return changeIn(into.absolutePath(), {source.fileName()}, {into.fileName()}, move);
    return changeIn(source.absolutePath(), {source.fileName()}, {},
                    [&] { return changeIn(into.absolutePath(), {}, {into.fileName()}, move); });
}

bool FileSystem::sameFile(const QString& a, const QString& b) const {
    const QString ha = toHost(a);
    const QString hb = toHost(b);
    return !ha.isEmpty() && !hb.isEmpty() && sameHostFile(ha, hb);
}

// Derives attribute bits from stat: read-only from missing write access, hidden from a leading
// dot, directory, archive for regular files and system for anything else. A path that cannot be
// statted has no bits, so only mask 0 passes; otherwise every bit in mask must be set.
bool FileSystem::hasAttr(const QString& logical, int mask) const {
    const QString host = toHost(logical);
    struct stat st {};
    if (host.isEmpty() || ::stat(QFile::encodeName(host).constData(), &st) != 0)
        return mask == 0;
    int attributes = 0;
    if (::access(QFile::encodeName(host).constData(), W_OK) != 0)
        attributes |= kAttrReadOnly;
    if (lpath::fileName(logical).startsWith(QLatin1Char('.')))
        attributes |= kAttrHidden;
    if (S_ISDIR(st.st_mode))
        attributes |= kAttrDirectory;
    else if (S_ISREG(st.st_mode))
        attributes |= kAttrArchive;
    else
        attributes |= kAttrSystem;
    return (attributes & mask) == mask;
}

int FileSystem::copyFile(const QString& from, const QString& to) {
    const QString src = toHost(from);
    const QString dst = toHost(to);
    if (src.isEmpty() || dst.isEmpty())
        return ENOENT;
    // Only a regular file is copied: reading a FIFO or a device would never end.
    int code = 0;
    io::RegularFile in = io::RegularFile::open(src, std::numeric_limits<qint64>::max(), &code);
    if (!in.isOpen())
        return code;
    const QFileInfo target(dst);
    // An existing target name leaves the listing unchanged, so only a new name is reported as
    // added.
    const QStringList added = entryExists(dst) ? QStringList() : QStringList{target.fileName()};
    return changeIn(target.absolutePath(), {}, added, [&] {
        io::AtomicFile out(dst);
        if (const int rc = out.open())
            return rc;
        char buffer[65536];
        // Reads interrupted by a signal are retried and the loop ends at end of file; commit's
        // code is the result.
        for (;;) {
            const ssize_t n = ::read(in.fd(), buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return EIO;
            if (n == 0)
                break;
            if (const int rc = out.write(buffer, n))
                return rc;
        }
        return out.commit();
    });
}

int FileSystem::remove(const QString& logical) {
    const QString host = toHost(logical);
    if (host.isEmpty() || !QFileInfo::exists(host))
        return ENOENT;
    const QFileInfo gone(host);
    return changeIn(gone.absolutePath(), {gone.fileName()}, {},
                    [&host] { return QFile::remove(host) ? 0 : EACCES; });
}

int FileSystem::moveToTrash(const QString& logical) {
    const QString host = toHost(logical);
    if (host.isEmpty() || !QFileInfo::exists(host))
        return ENOENT;
    // The home trash lives in the desktop's data directory, which a new account may not have.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    const QFileInfo gone(host);
    return changeIn(gone.absolutePath(), {gone.fileName()}, {},
                    [&host] { return QFile::moveToTrash(host) ? 0 : EACCES; });
}

std::optional<QByteArray> FileSystem::readAll(const QString& logical, int* errorCode) const {
    return io::readRegularFile(toHost(logical), io::kMaxTextFileBytes, errorCode);
}

int FileSystem::writeAllAtomic(const QString& logical, const QByteArray& bytes) {
    const QString host = toHost(logical);
    if (host.isEmpty())
        return ENOENT;
    const QFileInfo target(host);
    const QStringList added = entryExists(host) ? QStringList() : QStringList{target.fileName()};
    return changeIn(target.absolutePath(), {}, added, [&] { return io::replaceFile(host, bytes); });
}

// Produces the file box form that DirWalk reads: "[..]" except at the drive root, then "[name]"
// for each subdirectory, then the files that match the mask, hidden ones included. The sort
// ignores case and breaks ties by code units, so "A.jpg" comes before "a.jpg".
QStringList FileSystem::fileBoxListing(const QString& logicalDir, const QString& mask) const {
    const QString host = toHost(logicalDir);
    QStringList result;
    if (host.isEmpty() || !QFileInfo(host).isDir())
        return result;
    const QDir dir(host);
    // host is non-empty here, so the path is absolute and index 0 is its drive letter.
    const auto root = drives_.hostRoot(absolute(logicalDir)[0]);
    if (root && QDir::cleanPath(host) != QDir::cleanPath(*root))
        result << QStringLiteral("[..]");
    QStringList dirs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    auto ci = [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    };
    std::sort(dirs.begin(), dirs.end(), ci);
    std::sort(files.begin(), files.end(), ci);
    for (const QString& d : dirs)
        result << QLatin1Char('[') + d + QLatin1Char(']');
    const auto patterns = maskPatterns(mask);
    for (const QString& f : files) {
        bool match = patterns.isEmpty();
        for (const auto& re : patterns)
            match = match || re.match(f).hasMatch();
        if (match)
            result << f;
    }
    return result;
}

} // namespace zv
