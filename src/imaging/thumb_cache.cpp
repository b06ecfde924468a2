#include "imaging/thumb_cache.h"

#include "platform/stale_temps.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryFile>
#include <QUrl>

#include <cstdio>

namespace zv::imaging {

namespace {

const QString kUri = QStringLiteral("Thumb::URI");
const QString kMTime = QStringLiteral("Thumb::MTime");
const QString kSize = QStringLiteral("Thumb::Size");
const QString kWidth = QStringLiteral("Thumb::Image::Width");
const QString kHeight = QStringLiteral("Thumb::Image::Height");
const QString kSoftware = QStringLiteral("Software");
const QString kReason = QStringLiteral("Zentrovia::Error");

QString md5Name(const QString& uri) {
    return QString::fromLatin1(
               QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex()) +
           QStringLiteral(".png");
}

bool makePrivateDir(const QString& dir) {
    if (!QDir().mkpath(dir))
        return false;
    return QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The image at `path` when it is a valid entry for `uri` at `mtimeSecs`. (The keys are
// read from the decoded image: QImageReader mangles keys that contain "::".)
std::optional<QImage> readValid(const QString& path, const QString& uri, qint64 mtimeSecs,
                                qint64 fileSize) {
    // Most lookups miss (pictures with a camera thumbnail never get an entry): opening the
    // file first makes a miss one failed open instead of a reader's set-up.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&file, "png");
    QImage image = reader.read();
    if (image.isNull() || image.text(kUri) != uri)
        return std::nullopt;
    bool ok = false;
    const qint64 mtime = image.text(kMTime).toLongLong(&ok);
    if (!ok || mtime != mtimeSecs)
        return std::nullopt;
    const QString size = image.text(kSize);
    if (fileSize >= 0 && !size.isEmpty() && size.toLongLong() != fileSize)
        return std::nullopt;
    return image;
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
    auto image = readValid(pathFor(hostPath, f), fileUri(hostPath), mtimeSecs, fileSize);
    if (!image)
        return std::nullopt;
    Hit hit;
    const QSize picture(image->text(kWidth).toInt(), image->text(kHeight).toInt());
    if (picture.width() > 0 && picture.height() > 0)
        hit.pictureSize = picture;
    hit.image = image->format() == QImage::Format_RGB32
                    ? std::move(*image)
                    : image->convertToFormat(QImage::Format_RGB32);
    return hit;
}

std::optional<QString> ThumbCache::failure(const QString& hostPath, qint64 mtimeSecs,
                                           qint64 fileSize) const {
    const auto entry = readValid(failPathFor(hostPath), fileUri(hostPath), mtimeSecs, fileSize);
    if (!entry)
        return std::nullopt;
    return entry->text(kReason);
}

bool ThumbCache::write(const QString& target, const QImage& png) const {
    if (!writable())
        return false;
    const QString dir = QFileInfo(target).absolutePath();
    if (!makePrivateDir(QFileInfo(dir).absolutePath()) || !makePrivateDir(dir))
        return false;
    io::removeStaleTempsOnce(dir, io::thumbTempPattern());
    // QTemporaryFile creates its file with mode 0600; readers never see it half written
    // because only the finished file is renamed into place.
    QTemporaryFile temp(target + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return false;
    QImageWriter writer(&temp, "png");
    // zlib's fastest level: the default one costs more than decoding the picture did.
    writer.setQuality(80);
    if (!writer.write(png) || !temp.flush())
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
    QImage png = image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    png.setText(kUri, fileUri(hostPath));
    png.setText(kMTime, QString::number(mtimeSecs));
    png.setText(kSize, QString::number(fileSize));
    if (pictureSize.isValid()) {
        png.setText(kWidth, QString::number(pictureSize.width()));
        png.setText(kHeight, QString::number(pictureSize.height()));
    }
    png.setText(kSoftware, failName_);
    return write(pathFor(hostPath, f), png);
}

bool ThumbCache::storeFailure(const QString& hostPath, qint64 mtimeSecs, qint64 fileSize,
                              const QString& reason) const {
    QImage png(1, 1, QImage::Format_ARGB32);
    png.fill(Qt::transparent);
    png.setText(kUri, fileUri(hostPath));
    png.setText(kMTime, QString::number(mtimeSecs));
    png.setText(kSize, QString::number(fileSize));
    png.setText(kSoftware, failName_);
    png.setText(kReason, reason);
    return write(failPathFor(hostPath), png);
}

} // namespace zv::imaging
