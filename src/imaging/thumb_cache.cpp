#include "imaging/thumb_cache.h"

#include "platform/stale_temps.h"

#include "imaging/png_walk.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryFile>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv::imaging {

namespace {

const QString kUri = QStringLiteral("Thumb::URI");
const QString kMTime = QStringLiteral("Thumb::MTime");
const QString kSize = QStringLiteral("Thumb::Size");
const QString kWidth = QStringLiteral("Thumb::Image::Width");
const QString kHeight = QStringLiteral("Thumb::Image::Height");
const QString kSoftware = QStringLiteral("Software");
const QString kReason = QStringLiteral("Zentrovia::Error");
// A 256-pixel PNG with its keys is far smaller; anything larger is no entry of this cache.
constexpr qint64 kMaxEntryBytes = 512 * 1024;

QString md5Name(const QString& uri) {
    return QString::fromLatin1(
               QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex()) +
           QStringLiteral(".png");
}

// Makes a cache directory with mode 0700. A directory that is there already, the program's
// or another's (or a link to one), keeps its mode: a shared directory must not become
// private because the program passed by.
bool makePrivateDir(const QString& dir) {
    const QByteArray path = QFile::encodeName(dir);
    struct stat st {};
    if (::stat(path.constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    return ::mkdir(path.constData(), 0700) == 0 || errno == EEXIST;
}

// A cache entry's bytes, when it is a regular file (not followed through a link, never a
// FIFO that would block the reader) of a size a thumbnail can have.
std::optional<QByteArray> readEntry(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    QByteArray bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
        st.st_size <= kMaxEntryBytes) {
        bytes.resize(qsizetype(st.st_size));
        qint64 got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += n;
        }
        bytes.truncate(qsizetype(got));
    }
    ::close(fd);
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

struct Entry {
    QImage image;
    PngFacts facts;
};

// The entry at `path` when it is a valid one for `uri` at `mtimeSecs`: its keys come from the
// bounded walk, and it is decoded only after the walk accepted it.
std::optional<Entry> readValid(const QString& path, const QString& uri, qint64 mtimeSecs,
                               qint64 fileSize, int maxSide) {
    // Most lookups miss (pictures with a camera thumbnail never get an entry): the open
    // fails and nothing else is done.
    const auto bytes = readEntry(path);
    if (!bytes)
        return std::nullopt;
    auto facts = walkPng(*bytes, {maxSide, 16384, 64});
    if (!facts || facts->text.value(kUri) != uri)
        return std::nullopt;
    bool ok = false;
    const qint64 mtime = facts->text.value(kMTime).toLongLong(&ok);
    if (!ok || mtime != mtimeSecs)
        return std::nullopt;
    const QString size = facts->text.value(kSize);
    if (fileSize >= 0 && !size.isEmpty() && size.toLongLong() != fileSize)
        return std::nullopt;
    Entry e;
    e.facts = std::move(*facts);
    if (!e.image.loadFromData(*bytes, "png") || e.image.width() != e.facts.width ||
        e.image.height() != e.facts.height)
        return std::nullopt;
    return e;
}

// Whether a w x h thumbnail serves a flavour of `side` pixels for a picture of the recorded
// size: its larger side is the flavour's (smaller only for a picture that is smaller itself),
// and its aspect is the picture's within a pixel, either way round (writers disagree on
// whether the recorded size is before or after the orientation).
bool fitsFlavor(int w, int h, QSize picture, int side) {
    const int larger = std::max(w, h);
    const bool known = picture.width() > 0 && picture.height() > 0;
    if (larger != side && !(known && std::max(picture.width(), picture.height()) < side &&
                            larger == std::max(picture.width(), picture.height())))
        return false;
    if (!known)
        return true;
    for (const QSize p : {picture, picture.transposed()}) {
        const QSize expected = p.scaled(larger, larger, Qt::KeepAspectRatio);
        if (std::abs(expected.width() - w) <= 1 && std::abs(expected.height() - h) <= 1)
            return true;
    }
    return false;
}

// The PNG of an entry: the image, then every key as an uncompressed tEXt chunk, which is what
// other programs' checks read (a compressed zTXt key is invisible to them).
std::optional<QByteArray> entryBytes(const QImage& image,
                                     const QList<QPair<QString, QString>>& keys) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // zlib's fastest level: the default one costs more than decoding the picture did.
    writer.setQuality(80);
    QImage plain = image;
    for (const QString& key : plain.textKeys())
        plain.setText(key, QString());
    if (!writer.write(plain))
        return std::nullopt;
    QList<QPair<QString, QString>> latin;
    for (const auto& [key, value] : keys) {
        QString v = value;
        for (QChar& c : v)
            if (c.unicode() > 0xff || c.unicode() < 0x20)
                c = QLatin1Char('?');
        latin.append({key, v});
    }
    return withTextChunks(png, latin);
}

} // namespace

ThumbCache::ThumbCache(const QString& root, const QString& failName)
    : root_(root)
    , failName_(failName) {}

QString ThumbCache::defaultRoot() {
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.cache");
    return base + QStringLiteral("/thumbnails");
}

std::optional<ThumbCache::Flavor> ThumbCache::flavorFor(int S) {
    if (S <= 0 || S > 256)
        return std::nullopt;
    return S <= 128 ? Flavor::Normal : Flavor::Large;
}

QString ThumbCache::fileUri(const QString& hostPath) {
    return QString::fromLatin1(QUrl::fromLocalFile(hostPath).toEncoded());
}

QString ThumbCache::pathFor(const QString& hostPath, Flavor f) const {
    const QString dir =
        f == Flavor::Normal ? QStringLiteral("/normal/") : QStringLiteral("/large/");
    return root_ + dir + md5Name(fileUri(hostPath));
}

QString ThumbCache::failPathFor(const QString& hostPath) const {
    return root_ + QStringLiteral("/fail/") + failName_ + QLatin1Char('/') +
           md5Name(fileUri(hostPath));
}

std::optional<ThumbCache::Hit> ThumbCache::load(const QString& hostPath, qint64 mtimeSecs, Flavor f,
                                                qint64 fileSize) const {
    auto entry = readValid(pathFor(hostPath, f), fileUri(hostPath), mtimeSecs, fileSize, pixels(f));
    if (!entry)
        return std::nullopt;
    Hit hit;
    const QSize picture(entry->facts.text.value(kWidth).toInt(),
                        entry->facts.text.value(kHeight).toInt());
    if (picture.width() > 0 && picture.height() > 0)
        hit.pictureSize = picture;
    // Anything else is a miss: the picture is decoded and its entry written anew.
    if (!fitsFlavor(entry->image.width(), entry->image.height(), hit.pictureSize, pixels(f)))
        return std::nullopt;
    hit.image = entry->image.format() == QImage::Format_RGB32
                    ? std::move(entry->image)
                    : entry->image.convertToFormat(QImage::Format_RGB32);
    return hit;
}

std::optional<QString> ThumbCache::failure(const QString& hostPath, qint64 mtimeSecs,
                                           qint64 fileSize) const {
    const auto entry = readValid(failPathFor(hostPath), fileUri(hostPath), mtimeSecs, fileSize, 16);
    if (!entry)
        return std::nullopt;
    return entry->facts.text.value(kReason);
}

bool ThumbCache::write(const QString& target, const QImage& image,
                       const QList<QPair<QString, QString>>& keys) const {
    if (!writable())
        return false;
    const QString dir = QFileInfo(target).absolutePath();
    // The cache home ($XDG_CACHE_HOME) is the user's; below it the directories are private.
    if (!QDir().mkpath(QFileInfo(root_).absolutePath()) || !makePrivateDir(root_) ||
        !makePrivateDir(QFileInfo(dir).absolutePath()) || !makePrivateDir(dir))
        return false;
    io::removeStaleTempsOnce(dir, io::thumbTempPattern());
    const auto png = entryBytes(image, keys);
    if (!png)
        return false;
    // QTemporaryFile creates its file with mode 0600 and O_EXCL; readers never see it half
    // written because only the finished file is renamed into place (replacing a link at the
    // target, never writing through it).
    QTemporaryFile temp(target + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return false;
    if (temp.write(*png) != png->size() || !temp.flush())
        return false;
    temp.close();
    if (std::rename(QFile::encodeName(temp.fileName()).constData(),
                    QFile::encodeName(target).constData()) != 0)
        return false;
    temp.setAutoRemove(false);
    return true;
}

bool ThumbCache::store(const QString& hostPath, qint64 mtimeSecs, qint64 fileSize,
                       const QImage& image, QSize pictureSize, Flavor f) const {
    const int side = pixels(f);
    if (image.isNull() || std::max(image.width(), image.height()) < side)
        return false;
    const QImage png = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QList<QPair<QString, QString>> keys{{kUri, fileUri(hostPath)},
                                        {kMTime, QString::number(mtimeSecs)},
                                        {kSize, QString::number(fileSize)}};
    if (pictureSize.isValid()) {
        keys.append({kWidth, QString::number(pictureSize.width())});
        keys.append({kHeight, QString::number(pictureSize.height())});
    }
    keys.append({kSoftware, failName_});
    return write(pathFor(hostPath, f), png, keys);
}

bool ThumbCache::storeFailure(const QString& hostPath, qint64 mtimeSecs, qint64 fileSize,
                              const QString& reason) const {
    QImage png(1, 1, QImage::Format_ARGB32);
    png.fill(Qt::transparent);
    return write(failPathFor(hostPath), png,
                 {{kUri, fileUri(hostPath)},
                  {kMTime, QString::number(mtimeSecs)},
                  {kSize, QString::number(fileSize)},
                  {kSoftware, failName_},
                  {kReason, reason.left(4000)}});
}

} // namespace zv::imaging
