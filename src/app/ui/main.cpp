/*
 * Parses the command line and then takes one of four paths: print the version or usage and stop,
 * write a demo archive, run a scenario, or start the interactive program. The interactive path
 * builds a drive map from ZENTROVIA_DRIVES and then each --drive option, and turns the start
 * directory into a logical path through that map. Only then does it create the Program, give the
 * desktop its file system and the application its boundary, run start-up inside that boundary and
 * enter the event loop.
 */
#include "app/ui/demo_archive.h"
#include "app/ui/program.h"
#include "app/ui/scenario_runner.h"
#include "app/ui/translation.h"
#include "app/ui/zapplication.h"
#include "platform/ui/qt_desktop.h"

#include <QDir>
#include <cstring>
#include <iostream>

namespace {

void usage() {
    std::cout << "usage: zentrovia [--drive X=PATH]... [START_DIR]\n"
                 "       zentrovia --scenario FILE [--workdir DIR]\n"
                 "       zentrovia --make-demo DIR\n"
                 "       zentrovia --version\n";
}

} // namespace

int main(int argc, char** argv) {
    QStringList driveMappings;
    QString scenario;
    QString demoDir;
    QString startDir;
    QString workDir;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Options are handled in order, so an unknown option placed before --version ends the run
        // with code 2 before --version is reached.
        if (std::strcmp(a, "--version") == 0) {
            std::cout << "Zentrovia V6.1" << std::endl;
            return 0;
        }
        if (std::strcmp(a, "--help") == 0) {
            usage();
            return 0;
        }
        // An option that needs a value but stands last falls through to the '-' branch; "zentrovia
        // --drive" prints usage and returns 2.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(a, "--drive") == 0 && hasValue)
            driveMappings << QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(a, "--scenario") == 0 && hasValue)
            scenario = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(a, "--workdir") == 0 && hasValue)
            workDir = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(a, "--make-demo") == 0 && hasValue)
            demoDir = QString::fromLocal8Bit(argv[++i]);
        else if (a[0] == '-') {
            usage();
            return 2;
        } else
            startDir = QString::fromLocal8Bit(a);
    }
    // Scenarios and the demo archive need no screen.
    if ((!scenario.isEmpty() || !demoDir.isEmpty()) &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // The offscreen platform must be in the environment before this line, because the application
    // picks its platform plugin when it is constructed.
    zv::ZApplication app(argc, argv);
    QCoreApplication::setApplicationName(
        QStringLiteral("Zentrovia   Foto-Archivierung und Anzeige"));
    if (!zv::installGermanTranslation())
        std::cerr << "Qt-Übersetzung qtbase_de nicht gefunden: Dialoge bleiben englisch"
                  << std::endl;

    // When both --make-demo and --scenario are given, only the demo is made.
    if (!demoDir.isEmpty())
        return zv::makeDemoArchive(demoDir) ? 0 : 1;
    if (!scenario.isEmpty())
        return zv::ScenarioRunner(scenario, workDir).run();

    zv::DriveMap drives;
    QStringList errors;
    // Environment mappings are applied before the --drive options; a bad mapping is only reported
    // and does not stop start-up.
    drives.mapList(qEnvironmentVariable("ZENTROVIA_DRIVES"), &errors);
    for (const QString& mapping : driveMappings) {
        QString error;
        if (!drives.mapDrive(mapping, &error))
            errors << error;
    }
    for (const QString& e : errors)
        std::cerr << e.toStdString() << std::endl;
    const QString host = QDir(startDir.isEmpty() ? QDir::currentPath() : startDir).absolutePath();
    const QString logical = drives.toLogical(host);
    // The start directory must lie on a mapped drive (a non-empty logical path) and must exist.
    if (logical.isEmpty() || !QDir(host).exists()) {
        std::cerr << "Startverzeichnis " << host.toStdString() << " ist nicht erreichbar"
                  << std::endl;
        return 1;
    }
    QDir::setCurrent(host);

    zv::QtDesktop desktop;
    zv::Program program(drives, desktop, logical, false);
    desktop.setFileSystem(&program.fs);
    app.setBoundary(&program.boundary);
    program.boundary.run([&] { program.startUp(); });
    // Start-up can already end the program, in which case the event loop is never entered.
    if (program.state.terminated)
        return 0;
    const int rc = app.exec();
    // The boundary is detached while program still exists; program is declared after app and is
    // destroyed first, so app must not keep pointing at it.
    app.setBoundary(nullptr);
    return rc;
}
