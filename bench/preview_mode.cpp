#include "preview_mode.h"

#include "app/ui/program.h"
#include "app/ui/tfoto.h"
#include "app/ui/zapplication.h"
#include "measure.h"
#include "platform/scripted_desktop.h"
#include "preview/ui/preview_commands.h"
#include "preview/ui/preview_engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <iostream>

namespace zv::bench {

namespace {

int shownPictures(Program& p) {
    return p.pics(1).acceptedCount;
}

} // namespace

int runPreview(const QString& startDir, const QString& frgFile) {
    DriveMap drives;
    drives.mapList(qEnvironmentVariable("ZENTROVIA_DRIVES"));
    const QString start = drives.toLogical(QDir(startDir).absolutePath());
    const QString frg = drives.toLogical(QFileInfo(frgFile).absoluteFilePath()).toLower();
    if (start.isEmpty() || frg.isEmpty() || !QFileInfo::exists(frgFile)) {
        std::cerr << "preview: start directory or preview file not found" << std::endl;
        return 1;
    }
    // The real program with its real timers; only the dialogs are answered by script: the
    // result message of the build is the one expected.
    ScriptedDesktop desktop;
    for (int i = 0; i < 4; ++i)
        desktop.queueButton(Button::Ok);
    Program program(drives, desktop, start, false);
    if (auto* app = dynamic_cast<ZApplication*>(QCoreApplication::instance()))
        app->setBoundary(&program.boundary);
    program.boundary.run([&] { program.startUp(); });

    QEventLoop loop;
    QElapsedTimer clock;
    StallMeter stalls;
    double seconds = 0;
    bool started = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (program.state.initPending)
            return;
        if (!started) {
            started = true;
            TFoto& f = program.foto();
            f.prevListBox()->clear();
            f.prevListBox()->addItem(frg);
            program.boundary.run([&] {
                prevlabMouseUp(program, 1, Qt::LeftButton);
                clock.start();
                stalls.start();
                prevfunClick(program, QStringLiteral("prevfun2"));
            });
            return;
        }
        if (!buildPending(program)) {
            seconds = clock.nsecsElapsed() / 1e9;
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
    const int n = shownPictures(program);
    std::cout << "pictures=" << n << " seconds=" << seconds
              << " per_picture_ms=" << (n > 0 ? seconds * 1000.0 / n : 0.0)
              << " max_stall_ms=" << stalls.maxStallMs() << " peak_rss_mb=" << peakRssMb()
              << std::endl;
    return desktop.failures().isEmpty() ? 0 : 1;
}

} // namespace zv::bench
