/*
 * Generates a benchmark corpus of synthetic JPEGs and a preview file that lists them. runCorpus
 * hands each picture index to a two-thread pool, and each task writes one file through
 * writePicture and records its result in its own slot of a vector. The workers share only an
 * atomic counter and a mutex around progress output. After all tasks finish, the slots are read in
 * index order, the successful paths are collected, and writePreviewFile writes corpus.frg through
 * QSaveFile. Camera mode varies shape, orientation and Exif thumbnail by index.
 */
#include "corpus_mode.h"

#include "catalogue/preview_file.h"
#include "imaging/jpeg_encoder.h"
#include "imaging/orientation.h"
#include "imaging/synthetic.h"
#include "platform/drive_map.h"
#include "platform/text_file.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QPainter>
#include <QSaveFile>
#include <QThreadPool>

#include <atomic>
#include <iostream>
#include <vector>

namespace zv::bench {

namespace {

constexpr int kThreads = 2; // encoding is slow; two workers keep the machine usable
constexpr int kProgressEvery = 50;

// Plain names are zero-padded to five digits (7 gives img_00007.jpg) and camera names to four in
// upper case (IMG_0007.JPG). Indexes wider than that just grow longer.
QString pictureName(int index, bool camera) {
    if (camera)
        return QStringLiteral("IMG_%1.JPG").arg(index, 4, 10, QLatin1Char('0'));
    return QStringLiteral("img_%1.jpg").arg(index, 5, 10, QLatin1Char('0'));
}

// Every 7th picture is the portrait form of the requested size.
QSize pictureSize(int index, QSize size) {
    return index % 7 == 0 ? size.transposed() : size;
}

const QSize kCameraThumbnail(160, 120);

// A camera keeps the sensor's landscape frame and records the turn in the orientation; a
// 16:9 picture gets its thumbnail letterboxed into the usual 4:3.
QImage cameraThumbnail(const QImage& picture) {
    const QImage scaled =
        picture.scaled(kCameraThumbnail, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // A 4:3 picture scales to exactly 160x120 and needs no padding. A 16:9 one of 4000x2250 scales
    // to 160x90 and is centred with 15-pixel black bars above and below.
    if (scaled.size() == kCameraThumbnail)
        return scaled;
    QImage padded(kCameraThumbnail, QImage::Format_RGB32);
    padded.fill(Qt::black);
    QPainter painter(&padded);
    painter.drawImage((padded.width() - scaled.width()) / 2,
                      (padded.height() - scaled.height()) / 2, scaled);
    return padded;
}

bool writePicture(const QString& path, int index, QSize size, bool camera, QString* error) {
    if (!camera) {
        const QSize s = pictureSize(index, size);
        const QImage image = imaging::makePhotoLikeImage(s.width(), s.height(), quint32(index));
        return imaging::writeJpegFile(path, image, imaging::EncodeOptions{}, error);
    }
    // Every 13th camera picture keeps its width and takes a 16:9 height by integer division, e.g.
    // 4000 wide gives 4000x2250.
    const QSize s = index % 13 == 0 ? QSize(size.width(), size.width() * 9 / 16) : size;
    imaging::EncodeOptions options;
    // Most indexes get 1. Among multiples of 7, those that are also multiples of 14 get 8 and the
    // rest get 6, so index 7 gets 6 and index 14 gets 8.
    options.orientation = index % 7 != 0 ? 1 : index % 14 == 0 ? 8 : 6;
    // The scene the camera saw upright, stored turned the other way in the landscape frame.
    const QSize seen = options.orientation == 1 ? s : s.transposed();
    const QImage image = imaging::unapplyOrientation(
        imaging::makePhotoLikeImage(seen.width(), seen.height(), quint32(index)),
        options.orientation);
    // Every 10th index gets no Exif thumbnail. An empty thumbnail result fails the whole picture,
    // leaving in error whatever encodeJpeg put there.
    if (index % 10 != 0) {
        imaging::EncodeOptions thumbOptions;
        thumbOptions.quality = 80;
        options.exifThumbnail = imaging::encodeJpeg(cameraThumbnail(image), thumbOptions, error);
        if (options.exifThumbnail.isEmpty())
            return false;
    }
    return imaging::writeJpegFile(path, image, options, error);
}

struct Outcome {
    bool ok = false;
    qint64 bytes = 0;
    QString error;
};

// Each picture becomes one line with its logical path lowered and fixed keys, level and date. The
// name carries the count of pictures listed.
bool writePreviewFile(const QString& frgPath, const QStringList& picturePaths, QString* error) {
    const DriveMap drives;
    QStringList regLines;
    regLines.reserve(picturePaths.size());
    for (const QString& path : picturePaths)
        regLines << QStringLiteral("path=%1,keys=:bench:,lev=3,date=2003sep20")
                        .arg(drives.toLogical(path).toLower());
    const QString name = QStringLiteral("Benchmark %1").arg(picturePaths.size());
    // QSaveFile replaces frgPath only on a successful commit, so a failed write leaves any earlier
    // corpus.frg in place.
    QSaveFile file(frgPath);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    file.write(text::encode(text::joinLines(composePreviewLines(name, regLines))));
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

int runCorpus(const QString& dir, int count, QSize size, bool camera) {
    // The root is made absolute and cleaned, so every path built from it, including those written
    // into the preview file, is absolute.
    const QString root = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    if (!QDir().mkpath(root)) {
        std::cerr << "cannot create " << qPrintable(root) << std::endl;
        return 1;
    }

    // One slot per picture at index i - 1, so each task writes only its own Outcome and the vector
    // needs no lock. It is sized before any task starts and is never resized.
    std::vector<Outcome> outcomes(count);
    std::atomic_int done = 0;
    QMutex printMutex;
    QElapsedTimer clock;
    clock.start();

    QThreadPool pool;
    pool.setMaxThreadCount(kThreads);
    for (int i = 1; i <= count; ++i) {
        // The lambda captures locals by reference. This holds only because waitForDone below
        // blocks until every task has returned.
        pool.start([&, i] {
            const QString path = root + QLatin1Char('/') + pictureName(i, camera);
            Outcome& out = outcomes[i - 1];
            out.ok = writePicture(path, i, size, camera, &out.error);
            if (out.ok)
                out.bytes = QFileInfo(path).size();
            // ++done gives each task a distinct count, so exactly one task prints at each multiple
            // of 50, whatever order they finish in. The mutex keeps those lines from interleaving.
            const int n = ++done;
            if (n % kProgressEvery == 0) {
                const QMutexLocker lock(&printMutex);
                std::cout << "corpus progress " << n << "/" << count << " seconds="
                          << qPrintable(QString::number(clock.elapsed() / 1000.0, 'f', 1))
                          << std::endl;
            }
        });
    }
    pool.waitForDone();
    const double seconds = clock.elapsed() / 1000.0;

    QStringList written;
    qint64 bytes = 0;
    int failures = 0;
    // Walking the slots in index order keeps the preview file in name order, however the workers
    // finished.
    for (int i = 1; i <= count; ++i) {
        const Outcome& out = outcomes[i - 1];
        if (out.ok) {
            written << root + QLatin1Char('/') + pictureName(i, camera);
            bytes += out.bytes;
        } else {
            // Only the first five failures are printed, but all of them are counted.
            if (failures++ < 5)
                std::cerr << qPrintable(pictureName(i, camera)) << ": " << qPrintable(out.error)
                          << std::endl;
        }
    }

    // The preview file is written even when some pictures failed, and it lists only the ones that
    // succeeded.
    const QString frgPath = root + QStringLiteral("/corpus.frg");
    QString error;
    if (!writePreviewFile(frgPath, written, &error)) {
        std::cerr << qPrintable(frgPath) << ": " << qPrintable(error) << std::endl;
        return 1;
    }

    // With nothing written, the mean is printed as 0 instead of dividing by zero.
    const double mb = bytes / (1024.0 * 1024.0);
    std::cout << "corpus pictures=" << written.size() << " size=" << size.width() << "x"
              << size.height() << " total_mb=" << qPrintable(QString::number(mb, 'f', 1))
              << " mean_mb="
              << qPrintable(QString::number(written.isEmpty() ? 0.0 : mb / written.size(), 'f', 2))
              << " seconds=" << qPrintable(QString::number(seconds, 'f', 1));
    if (failures > 0)
        std::cout << " failures=" << failures;
    std::cout << "\ncorpus preview_file=" << qPrintable(frgPath) << std::endl;
    // Any failed picture makes the exit code 1, even though the corpus and its preview file exist.
    return failures > 0 ? 1 : 0;
}

} // namespace zv::bench
