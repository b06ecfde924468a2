#include "thumbs_mode.h"

#include "imaging/thumbnail.h"
#include "measure.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <iostream>
#include <vector>

namespace zv::bench {

namespace {

// The thumbnails of one pass; they are all kept until the pass is reported, as the grid
// keeps them.
using Thumbnails = std::vector<imaging::Thumbnail>;

void report(int threads, const QStringList& paths, const Thumbnails& thumbs, double seconds) {
    const auto failed = std::count_if(thumbs.begin(), thumbs.end(),
                                      [](const imaging::Thumbnail& t) { return !t.ok; });
    const double rate = seconds > 0 ? paths.size() / seconds : 0.0;
    std::cout << "thumbs threads=" << threads << " pictures=" << paths.size()
              << " seconds=" << qPrintable(QString::number(seconds, 'f', 3))
              << " pictures_per_second=" << qPrintable(QString::number(rate, 'f', 1));
    if (failed > 0)
        std::cout << " failures=" << failed;
    std::cout << std::endl;
    int shown = 0;
    for (std::size_t i = 0; i < thumbs.size() && shown < 5; ++i) {
        if (thumbs[i].ok)
            continue;
        std::cerr << qPrintable(paths[int(i)]) << ": " << qPrintable(thumbs[i].error) << std::endl;
        ++shown;
    }
}

void runSerialPass(const QStringList& paths, int cellSize) {
    Thumbnails thumbs(paths.size());
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < paths.size(); ++i)
        thumbs[i] = imaging::makeThumbnail(paths[i], cellSize);
    report(1, paths, thumbs, clock.nsecsElapsed() / 1e9);
}

void runPooledPass(const QStringList& paths, int cellSize) {
    const int threads = std::max(1, QThread::idealThreadCount());
    Thumbnails thumbs(paths.size());
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    QElapsedTimer clock;
    clock.start();
    // Each task reads and decodes its own file and fills only its own slot.
    for (int i = 0; i < paths.size(); ++i)
        pool.start([&, i] { thumbs[i] = imaging::makeThumbnail(paths[i], cellSize); });
    pool.waitForDone();
    report(threads, paths, thumbs, clock.nsecsElapsed() / 1e9);
}

} // namespace

int runThumbs(const QString& dir, int cellSize) {
    if (!QFileInfo(dir).isDir()) {
        std::cerr << "not a directory: " << qPrintable(dir) << std::endl;
        return 1;
    }
    const QStringList paths = collectJpegs(dir);
    if (paths.isEmpty()) {
        std::cerr << "no *.jpg / *.jpeg below " << qPrintable(dir) << std::endl;
        return 1;
    }
    // The serial pass runs first, so it also pays for reading files the page cache does not
    // hold yet.
    runSerialPass(paths, cellSize);
    runPooledPass(paths, cellSize);
    std::cout << "peak_rss_mb=" << qPrintable(QString::number(peakRssMb(), 'f', 1)) << std::endl;
    return 0;
}

} // namespace zv::bench
