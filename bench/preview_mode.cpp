#include "preview_mode.h"

#include "app/ui/program.h"
#include "app/ui/tfoto.h"
#include "app/ui/zapplication.h"
#include "engine/preview_commands.h"
#include "engine/preview_engine.h"
#include "measure.h"
#include "panels/list_area.h"
#include "platform/scripted_desktop.h"

#include "imaging/thumb_cache.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <ctime>
#include <iostream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace zv::bench {

namespace {

// CPU time in seconds of the calling thread, and of the whole process.
double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

int shownPictures(Program& p) {
    return p.pics(1).acceptedCount;
}

struct Figures {
    int pictures = 0;
    double seconds = 0;
    double startupMs = 0;
    double maxStallMs = 0;
    double maxBusyMs = 0;
    // CPU seconds spent during the build by the GUI thread and by the whole process: when
    // the GUI thread's share comes near `seconds`, it bounds the build, not the workers.
    double guiCpu = 0;
    double processCpu = 0;
    bool ok = false;

    double perPictureMs() const { return pictures > 0 ? seconds * 1000.0 / pictures : 0.0; }
};

// Starts the real program, builds a Vorschau of `frg` in slot 1 and ends the program.
Figures buildOnce(const DriveMap& drives, const QString& start, const QString& frg) {
    Figures figures;
    // Only the dialogs are answered by script: the result message of the build is the one
    // expected. The program runs its real timers and thumbnail workers.
    ScriptedDesktop desktop;
    for (int i = 0; i < 4; ++i)
        desktop.queueButton(Button::Ok);
    QElapsedTimer startup;
    startup.start();
    Program program(drives, desktop, start, false);
    if (auto* app = dynamic_cast<ZApplication*>(QCoreApplication::instance()))
        app->setBoundary(&program.boundary);
    program.boundary.run([&] { program.startUp(); });

    QEventLoop loop;
    QElapsedTimer clock;
    StallMeter stalls;
    bool started = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (program.state.initPending)
            return;
        if (!started) {
            started = true;
            figures.startupMs = startup.nsecsElapsed() / 1e6;
            program.listArea().previewList()->clear();
            program.listArea().previewList()->addItem(frg);
            program.boundary.run([&] {
                prevlabMouseUp(program, 1, Qt::LeftButton);
                clock.start();
                stalls.start();
                figures.guiCpu = threadCpuSeconds();
                figures.processCpu = processCpuSeconds();
                prevfunClick(program, QStringLiteral("prevfun2"));
            });
            return;
        }
        if (!buildPending(program)) {
            figures.seconds = clock.nsecsElapsed() / 1e9;
            figures.guiCpu = threadCpuSeconds() - figures.guiCpu;
            figures.processCpu = processCpuSeconds() - figures.processCpu;
            stalls.stop();
            loop.quit();
        }
    });
    poll.start();
    loop.exec();
    if (auto* app = dynamic_cast<ZApplication*>(QCoreApplication::instance()))
        app->setBoundary(nullptr);

    for (const QString& line : desktop.transcript().filter(QStringLiteral("  | ")))
        std::cout << line.toStdString() << std::endl;
    figures.pictures = shownPictures(program);
    figures.maxStallMs = stalls.maxStallMs();
    figures.maxBusyMs = stalls.maxBusyMs();
    figures.ok = desktop.failures().isEmpty();
    return figures;
}

// Hostile entries for every picture of the preview file, in turn: a FIFO as the entry, a PNG
// whose text chunk claims 1.8 GB, a 1024-pixel PNG, and a FIFO as the failure entry.
void fillHostileCache(const DriveMap& drives, const QString& frgFile) {
    const FileSystem fs(drives);
    const imaging::ThumbCache cache(imaging::ThumbCache::defaultRoot(),
                                    QStringLiteral("zentrovia-" ZENTROVIA_VERSION));
    QByteArray bomb("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10\x08\x02\0\0\0"
                    "\0\0\0\0\x6e\x00\x00\x0etEXtThumb::URI",
                    8 + 25 + 18);
    bomb += QByteArray(240, 'x');
    QByteArray huge;
    {
        QImage image(1024, 1024, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QBuffer buffer(&huge);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "png");
    }
    QFile frg(frgFile);
    if (!frg.open(QIODevice::ReadOnly))
        return;
    int i = 0;
    for (const QByteArray& raw : frg.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (!line.startsWith(QLatin1String("path=")))
            continue;
        const QString host = fs.toHost(line.mid(5).section(QLatin1Char(','), 0, 0));
        const QString normal = cache.pathFor(host, imaging::ThumbCache::Flavor::Normal);
        const QString target = i % 4 == 3 ? cache.failPathFor(host) : normal;
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (i % 2 == 0) {
            ::mkfifo(QFile::encodeName(target).constData(), 0600);
        } else {
            QFile f(target);
            if (f.open(QIODevice::WriteOnly))
                f.write(i % 4 == 1 ? bomb : huge);
        }
        ++i;
    }
}

void print(const Figures& f) {
    std::cout << "pictures=" << f.pictures << " seconds=" << f.seconds
              << " per_picture_ms=" << f.perPictureMs() << " max_stall_ms=" << f.maxStallMs;
}

} // namespace

int runPreview(const QString& startDir, const QString& frgFile, bool hostileCache) {
    DriveMap drives;
    drives.mapList(qEnvironmentVariable("ZENTROVIA_DRIVES"));
    const QString start = drives.toLogical(QDir(startDir).absolutePath());
    const QString frg = drives.toLogical(QFileInfo(frgFile).absoluteFilePath()).toLower();
    if (start.isEmpty() || frg.isEmpty() || !QFileInfo::exists(frgFile)) {
        std::cerr << "preview: start directory or preview file not found" << std::endl;
        return 1;
    }
    // A thumbnail cache of its own: empty for the cold build, filled by it for the warm one,
    // and the user's cache is left alone.
    QTemporaryDir cache;
    if (!cache.isValid()) {
        std::cerr << "preview: no temporary directory for the thumbnail cache" << std::endl;
        return 1;
    }
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    if (hostileCache)
        fillHostileCache(drives, frgFile);
    const Figures cold = buildOnce(drives, start, frg);
    const Figures warm = buildOnce(drives, start, frg);

    std::cout << "cold ";
    print(cold);
    std::cout << " max_busy_ms=" << cold.maxBusyMs << " startup_ms=" << cold.startupMs
              << " gui_cpu_s=" << cold.guiCpu << " cpu_s=" << cold.processCpu << std::endl;
    std::cout << "warm ";
    print(warm);
    std::cout << " max_busy_ms=" << warm.maxBusyMs << " startup_ms=" << warm.startupMs
              << " gui_cpu_s=" << warm.guiCpu << " cpu_s=" << warm.processCpu << std::endl;
    // The last line keeps its form: the build with nothing cached.
    print(cold);
    std::cout << " peak_rss_mb=" << peakRssMb() << std::endl;
    return cold.ok && warm.ok ? 0 : 1;
}

} // namespace zv::bench
