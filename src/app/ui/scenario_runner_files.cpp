// The steps on files of the work directory: writing files and pictures, waiting for a file and
// checking what a file holds.
#include "app/ui/program.h"
#include "app/ui/scenario_runner.h"
#include "imaging/jpeg_encoder.h"
#include "imaging/synthetic.h"
#include "platform/text_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace zv {

bool ScenarioRunner::expectFile(const QString& path, const QString& text, QString* error) {
    if (text.isEmpty()) {
        // Without a text the step only asks that the file or directory exists.
        if (QFileInfo::exists(hostPath(path)))
            return true;
        *error = QStringLiteral("%1 does not exist").arg(path);
        return false;
    }
    QFile f(hostPath(path));
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    const QString content = text::decode(f.readAll());
    QString wanted = text;
    wanted.replace(QLatin1String("\\r"), QLatin1String("\r"))
        .replace(QLatin1String("\\n"), QLatin1String("\n"));
    if (content.contains(wanted))
        return true;
    *error = QStringLiteral("%1 lacks \"%2\"").arg(path, text);
    return false;
}

bool ScenarioRunner::waitFile(const QString& path, int seconds, QString* error) {
    // Another process, started beside this one on the same work directory, makes the file
    // when it has done its part; until then the program goes on handling its events.
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(hostPath(path))) {
        if (clock.elapsed() > qint64(seconds) * 1000) {
            *error = QStringLiteral("%1 did not appear within %2 s").arg(path).arg(seconds);
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    if (program_)
        program_->fs.forgetListings();
    return true;
}

bool ScenarioRunner::writeFile(const QString& path, const QString& content, QString* error) {
    const QString host = hostPath(path);
    QDir().mkpath(QFileInfo(host).absolutePath());
    QFile f(host);
    QString text = content;
    text.replace(QLatin1String("\\n"), QLatin1String("\r\n"));
    if (f.open(QIODevice::WriteOnly) && f.write(text::encode(text)) >= 0)
        return true;
    *error = QStringLiteral("cannot write %1").arg(path);
    return false;
}

bool ScenarioRunner::writePicture(const QStringList& args, QString* error) {
    const QString host = hostPath(args[0]);
    const QStringList size = args[1].split(QLatin1Char('x'));
    const int w = size.value(0).toInt();
    const int h = size.value(1).toInt();
    if (w <= 0 || h <= 0) {
        *error = QStringLiteral("size %1 is not WIDTHxHEIGHT").arg(args[1]);
        return false;
    }
    imaging::EncodeOptions options;
    options.orientation = args.value(2).toInt();
    QDir().mkpath(QFileInfo(host).absolutePath());
    const QImage image = imaging::makeLabelledImage(
        w, h, QFileInfo(host).baseName(), QColor::fromHsv(int(qHash(host) % 360), 160, 200));
    return imaging::writeJpegFile(host, image, options, error);
}

} // namespace zv
