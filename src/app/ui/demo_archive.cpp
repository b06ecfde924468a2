#include "app/ui/demo_archive.h"

#include "imaging/jpeg_encoder.h"
#include "imaging/synthetic.h"
#include "platform/drive_map.h"
#include "platform/text_file.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <iostream>

namespace zv {

namespace {

bool writeText(const QString& hostPath, const QStringList& lines) {
    if (QFile::exists(hostPath))
        return true;
    QFile f(hostPath);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(text::encode(text::joinLines(lines))) >= 0;
}

} // namespace

bool makeDemoArchive(const QString& hostDir) {
    const QDir root(QDir(hostDir).absolutePath());
    for (const char* sub : {"admin/frg", "admin/fky", "admin/frglist", "bilder/urlaub"})
        if (!root.mkpath(QLatin1String(sub))) {
            std::cerr << "cannot create " << root.filePath(QLatin1String(sub)).toStdString()
                      << std::endl;
            return false;
        }
    const DriveMap drives;
    const QString logicalPictures =
        drives.toLogical(root.filePath(QStringLiteral("bilder/urlaub"))).toLower();
    struct Picture {
        const char* name;
        const char* keys;
        const char* level;
        const char* date;
        QColor colour;
        int w, h;
    };
    const Picture pictures[] = {
        {"img_0001.jpg", ":see:berg:", "3", "2003sep20", QColor(40, 110, 200), 1600, 1200},
        {"img_0002.jpg", ":berg:", "2", "2003sep21", QColor(60, 150, 60), 1600, 1200},
        {"img_0003.jpg", ":see:", "1", "2003sep22", QColor(200, 120, 40), 1200, 1600},
        {"img_0004.jpg", ":stadt:", "4", "2004jan05", QColor(150, 60, 160), 1600, 1200},
        {"img_0005.jpg", "", "", "20040000", QColor(90, 90, 90), 1400, 1400},
        {"img_0006.jpg", ":see:stadt:", "5", "2005may01", QColor(30, 160, 170), 1600, 1200}};
    QStringList frg{QStringLiteral("#name Urlaub (Demo)")};
    int n = 0;
    for (const Picture& p : pictures) {
        const QString host =
            root.filePath(QStringLiteral("bilder/urlaub/") + QLatin1String(p.name));
        if (!QFile::exists(host)) {
            const QImage image =
                imaging::makeLabelledImage(p.w, p.h, QStringLiteral("Demo %1").arg(++n), p.colour);
            QString error;
            if (!imaging::writeJpegFile(host, image, imaging::EncodeOptions{}, &error)) {
                std::cerr << error.toStdString() << std::endl;
                return false;
            }
        }
        frg << QStringLiteral("path=%1\\%2,keys=%3,lev=%4,date=%5")
                   .arg(logicalPictures, QLatin1String(p.name), QLatin1String(p.keys),
                        QLatin1String(p.level), QLatin1String(p.date));
    }
    frg << QString();
    const QString logicalRoot = drives.toLogical(root.absolutePath()).toLower();
    const QStringList ini = {QStringLiteral("[common]"),
                             QStringLiteral("anzprev=5"),
                             QStringLiteral("[frg]"),
                             QStringLiteral("admin=%1\\admin\\").arg(logicalRoot),
                             QStringLiteral("regfile=.\\admin\\frg\\urlaub.frg"),
                             QStringLiteral("[pic]"),
                             QStringLiteral("pictree=%1\\bilder").arg(logicalRoot),
                             QStringLiteral("picdir=%1\\bilder\\urlaub").arg(logicalRoot)};
    return writeText(root.filePath(QStringLiteral("admin/frg/urlaub.frg")), frg) &&
           writeText(root.filePath(QStringLiteral("zentro.ini")), ini);
}

} // namespace zv
