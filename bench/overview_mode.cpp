/*
 * Benchmarks building the overview list over a generated admin tree. runOverview first writes the
 * preview files, then starts the real Program with a scripted desktop that answers dialogs
 * automatically, and runs a local event loop. A 10 ms poll waits for start-up to finish, then
 * triggers the frglist3 action after starting the clock and the stall meter. It stops both once
 * overviewBuildRunning reports false. The list's entry count, the timing and peak memory are
 * printed.
 */
#include "overview_mode.h"

#include "app/ui/program.h"
#include "app/ui/tfoto.h"
#include "app/ui/zapplication.h"
#include "measure.h"
#include "panels/list_area.h"
#include "platform/scripted_desktop.h"
#include "records/list_menus.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <iostream>

namespace zv::bench {

namespace {

bool makeTree(const QString& startDir, int files, int dirs) {
    const QString frg = startDir + QStringLiteral("/admin/frg");
    for (int i = 0; i < files; ++i) {
        // Files are spread round-robin over the directories: with 200 directories, file 205 goes
        // to d005 as v00205.frg.
        const QString dir = frg + QStringLiteral("/d%1").arg(i % dirs, 3, 10, QLatin1Char('0'));
        const QString path = dir + QStringLiteral("/v%1.frg").arg(i, 5, 10, QLatin1Char('0'));
        // Existing files are kept, so a later run over the same start directory reuses the tree.
        if (QFile::exists(path))
            continue;
        QDir().mkpath(dir);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(QStringLiteral(
                    "#name Vorschau %1\r\npath=d:\\fotos\\img_%1.jpg,keys=,lev=,date=\r\n\r\n")
                    .arg(i)
                    .toLatin1());
    }
    return true;
}

} // namespace

int runOverview(const QString& startDir, int files, int dirs) {
    if (!makeTree(startDir, files, dirs)) {
        std::cerr << "overview: cannot write the admin tree" << std::endl;
        return 1;
    }
    DriveMap drives;
    // Drive letters come from the ZENTROVIA_DRIVES variable, and the start directory is handed to
    // the program in that logical form.
    drives.mapList(qEnvironmentVariable("ZENTROVIA_DRIVES"));
    const QString start = drives.toLogical(QDir(startDir).absolutePath());
    ScriptedDesktop desktop;
    desktop.setAutoAnswer(true);
    Program program(drives, desktop, start, false);
    // The boundary is set while the program runs and reset to null below, before program goes out
    // of scope.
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
        // Nothing is measured until initPending clears, so start-up is not part of the figures.
        if (program.state.initPending)
            return;
        if (!started) {
            started = true;
            QAction* build = program.foto().findChild<QAction*>(QStringLiteral("frglist3"));
            clock.start();
            stalls.start();
            // Clock and stall meter start just before the trigger, from inside the running loop as
            // StallMeter requires.
            program.boundary.run([&] { build->trigger(); });
            return;
        }
        if (!overviewBuildRunning(program)) {
            seconds = clock.nsecsElapsed() / 1e9;
            stalls.stop();
            loop.quit();
        }
    });
    poll.start();
    loop.exec();
    if (auto* app = dynamic_cast<ZApplication*>(QCoreApplication::instance()))
        app->setBoundary(nullptr);
    const int n = program.listArea().overviewList()->count();
    std::cout << "entries=" << n << " seconds=" << seconds
              << " per_entry_ms=" << (n > 0 ? seconds * 1000.0 / n : 0.0)
              << " max_stall_ms=" << stalls.maxStallMs() << " peak_rss_mb=" << peakRssMb()
              << std::endl;
    // The result is always 0 once the tree is written, since the figures are only reported.
    return 0;
}

} // namespace zv::bench
