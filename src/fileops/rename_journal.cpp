/*
 * Keeps the rename journal as a UTF-8 text file of tab-separated records beside the preview file.
 * begin creates it with a header and one line per preview file, each append method adds one
 * record, and remove deletes it at the end. Every write goes through appendDurably, which returns
 * only after fsync, so a record is on disk before the caller moves anything. read parses the
 * journal back and drops what is torn or unknown, and hashOf gives the fingerprint a Written
 * record holds.
 */
#include "fileops/rename_journal.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace zv {

namespace {

// Written only when the file is new. read skips it as a line of no known kind, so it is never
// checked.
const QByteArray kHeader("#zentrovia rename journal 1\n");

// The same words are written by the append methods and matched by read, so a change here alters
// both.
QString kindWord(RenameRecord::Kind kind) {
    switch (kind) {
    case RenameRecord::Kind::Move:
        return QStringLiteral("move");
    case RenameRecord::Kind::Aside:
        return QStringLiteral("aside");
    case RenameRecord::Kind::Failed:
        return QStringLiteral("failed");
    case RenameRecord::Kind::Written:
        return QStringLiteral("written");
    }
    return QString();
}

// Appends bytes and waits for the disk; a new file's directory entry is synced too.
int appendDurably(const QString& hostPath, const QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(hostPath);
    // Checked before open, which creates the file. Only a new file needs its directory synced, so
    // that its entry survives a crash.
    const bool created = !QFileInfo::exists(hostPath);
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    qint64 done = 0;
    int error = 0;
    // write may take fewer bytes than asked or be interrupted (EINTR), so it is repeated until
    // every byte is out.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        done += n;
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    ::close(fd);
    if (error == 0 && created) {
        const QByteArray dir = QFile::encodeName(QFileInfo(hostPath).absolutePath());
        const int dfd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            if (::fsync(dfd) != 0)
                error = errno;
            ::close(dfd);
        }
    }
    return error;
}

} // namespace

RenameJournal::RenameJournal(FileSystem& fs, const QString& previewFile)
    : fs_(fs)
    , path_(pathFor(previewFile)) {}

QString RenameJournal::pathFor(const QString& previewFile) {
    return previewFile + QStringLiteral(".rename-journal");
}

bool RenameJournal::exists() const {
    return fs_.fileExists(path_);
}

int RenameJournal::begin(const QStringList& previewFiles) {
    const QString host = fs_.toHost(path_);
    if (host.isEmpty())
        return ENOENT;
    QByteArray bytes;
    // The header goes in only when the journal is new; a second begin appends its preview lines
    // after the existing records.
    if (!QFileInfo::exists(host))
        bytes = kHeader;
    for (const QString& f : previewFiles)
        bytes += (QStringLiteral("preview\t") + f + QLatin1Char('\n')).toUtf8();
    const int code = appendDurably(host, bytes);
    fs_.forgetListings();
    if (code == 0 && seam_)
        seam_("journal begun");
    return code;
}

int RenameJournal::appendMove(const QString& from, const QString& to) {
    return append({kindWord(RenameRecord::Kind::Move), from, to});
}

int RenameJournal::appendAside(const QString& from, const QString& to, const QString& target) {
    return append({kindWord(RenameRecord::Kind::Aside), from, to, target});
}

int RenameJournal::appendFailed() {
    return append({kindWord(RenameRecord::Kind::Failed)});
}

int RenameJournal::appendWritten(const QString& previewFile, const QString& hash) {
    return append({kindWord(RenameRecord::Kind::Written), previewFile, hash});
}

// Fields are joined by tabs with a line end after them. A field holding a tab or line break would
// therefore give read a wrong field count, and the record would be dropped.
int RenameJournal::append(const QStringList& fields) {
    const QString host = fs_.toHost(path_);
    if (host.isEmpty())
        return ENOENT;
    const int code = appendDurably(host, (fields.join(QLatin1Char('\t')) + '\n').toUtf8());
    if (code == 0 && seam_)
        seam_("journal record");
    return code;
}

int RenameJournal::remove() {
    // An absent journal counts as removed and gives 0.
    if (!fs_.fileExists(path_))
        return 0;
    return fs_.remove(path_);
}

std::optional<RenameJournalContents> RenameJournal::read(const FileSystem& fs,
                                                         const QString& journalPath) {
    const auto bytes = fs.readAll(journalPath);
    if (!bytes)
        return std::nullopt;
    RenameJournalContents out;
    const QList<QByteArray> raw = bytes->split('\n');
    // The part after the last line end was cut off by a crash.
    for (qsizetype k = 0; k + 1 < raw.size(); ++k) {
        QByteArray line = raw[k];
        if (line.endsWith('\r'))
            line.chop(1); // a journal that went through a Windows editor
        const QStringList f = QString::fromUtf8(line).split(QLatin1Char('\t'));
        const QString& word = f.first();
        RenameRecord r;
        if (word == QLatin1String("preview") && f.size() == 2) {
            out.previewFiles << f[1];
            continue;
        }
        // A word counts only with its exact field count: "move", a and b separated by tabs is a
        // Move from a to b, "aside" needs four fields and "failed" one. Anything else, the header
        // included, is skipped.
        if (word == kindWord(RenameRecord::Kind::Move) && f.size() == 3) {
            r.kind = RenameRecord::Kind::Move;
        } else if (word == kindWord(RenameRecord::Kind::Aside) && f.size() == 4) {
            r.kind = RenameRecord::Kind::Aside;
            r.target = f[3];
        } else if (word == kindWord(RenameRecord::Kind::Failed) && f.size() == 1) {
            r.kind = RenameRecord::Kind::Failed;
        } else if (word == kindWord(RenameRecord::Kind::Written) && f.size() == 3) {
            r.kind = RenameRecord::Kind::Written;
            r.hash = f[2];
        } else {
            continue;
        }
        if (r.kind == RenameRecord::Kind::Move || r.kind == RenameRecord::Kind::Aside) {
            r.from = f[1];
            r.to = f[2];
        } else if (r.kind == RenameRecord::Kind::Written) {
            r.from = f[1];
        }
        out.records << r;
    }
    return out;
}

QString RenameJournal::hashOf(const QByteArray& bytes) {
    // SHA-256 in lower-case hexadecimal, 64 characters long.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace zv
