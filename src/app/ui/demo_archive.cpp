#include "app/ui/demo_archive.h"

#include "catalogue/overview_list.h"
#include "catalogue/preview_file.h"
#include "catalogue/regstring.h"
#include "imaging/jpeg_encoder.h"
#include "imaging/orientation.h"
#include "imaging/synthetic.h"
#include "platform/drive_map.h"
#include "platform/safe_write.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QtConcurrent>
#include <iostream>

namespace zv {

namespace {

// The demo's record: its version ("0" until it is complete), its place and the files it wrote.
// An archive whose mark has this version and place is complete and is not made again.
const char* const kMark = ".zentrovia-demo";
// 3: pictures held upright show the scene upright once turned.
const QByteArray kVersion = "3";

struct Folder {
    const char* dir;  // below bilder/
    const char* stem; // camera name stem
    int first;        // first number
    int count;
    int year;
    int month; // 1..12
    int firstDay;
    QStringList keys; // cycled through
};

// The three folders: a holiday, a city, the family; 40 pictures in all.
const QList<Folder>& folders() {
    static const QList<Folder> list{
        {"Urlaub 2003", "IMG_", 101, 16, 2003, 9, 14, {":see:", ":berg:wandern:", ":see:berg:"}},
        {"Stadt 2004", "DSC_", 2001, 12, 2004, 5, 1, {":stadt:", ":stadt:nacht:", ":markt:"}},
        {"Familie",
         "IMG_",
         301,
         12,
         2005,
         12,
         10,
         {":familie:", ":familie:geburtstag:", ":garten:"}},
    };
    return list;
}

struct Shot {
    QString host;     // where the file goes
    QString fileName; // as the camera named it
    QString keys;
    int level = 0;
    QString date; // catalogue form, 2003sep14
    QByteArray exifDate;
    int orientation = 1;
    bool thumbnail = true;
    quint32 seed = 0;
};

QList<Shot> shots(const QDir& root) {
    QList<Shot> list;
    quint32 seed = 1;
    for (const Folder& f : folders()) {
        for (int i = 0; i < f.count; ++i, ++seed) {
            Shot s;
            s.fileName = QStringLiteral("%1%2.JPG")
                             .arg(QLatin1String(f.stem))
                             .arg(f.first + i, 4, 10, QLatin1Char('0'));
            s.host =
                root.filePath(QStringLiteral("bilder/%1/%2").arg(QLatin1String(f.dir), s.fileName));
            s.keys = f.keys[i % f.keys.size()];
            s.level = 1 + int(seed * 7 % 5);
            const int day = std::min(28, f.firstDay + i / 2);
            s.date = QStringLiteral("%1%2%3")
                         .arg(f.year)
                         .arg(monthNames().at(f.month - 1))
                         .arg(day, 2, 10, QLatin1Char('0'));
            s.exifDate = QStringLiteral("%1:%2:%3 %4:%5:00")
                             .arg(f.year)
                             .arg(f.month, 2, 10, QLatin1Char('0'))
                             .arg(day, 2, 10, QLatin1Char('0'))
                             .arg(9 + i % 10, 2, 10, QLatin1Char('0'))
                             .arg(i * 7 % 60, 2, 10, QLatin1Char('0'))
                             .toLatin1();
            // Some held upright: the camera keeps its landscape frame and records the turn.
            s.orientation = seed % 6 == 0 ? 6 : seed % 11 == 0 ? 8 : 1;
            s.thumbnail = seed % 9 != 0; // a few from cameras that store no thumbnail
            s.seed = seed;
            list << s;
        }
    }
    return list;
}

bool writePicture(const Shot& s, QString* error) {
    // The camera saw an upright scene and wrote it in its landscape frame, turned the
    // other way; the orientation tag turns it back.
    const QSize upright =
        imaging::orientationSwapsDimensions(s.orientation) ? QSize(960, 1280) : QSize(1280, 960);
    const QImage image = imaging::unapplyOrientation(
        imaging::makePhotoLikeImage(upright.width(), upright.height(), s.seed), s.orientation);
    imaging::EncodeOptions options;
    options.quality = 85;
    options.orientation = s.orientation;
    options.exifDateTime = s.exifDate;
    if (s.thumbnail) {
        imaging::EncodeOptions thumb;
        thumb.quality = 80;
        options.exifThumbnail = imaging::encodeJpeg(
            image.scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), thumb, error);
        if (options.exifThumbnail.isEmpty())
            return false;
    }
    return imaging::writeJpegFile(s.host, image, options, error);
}

bool writeText(const QString& hostPath, const QStringList& lines) {
    return io::replaceFile(hostPath, text::encode(text::joinLines(lines))) == 0;
}

QString logical(const DriveMap& drives, const QString& host) {
    return drives.toLogical(host).toLower();
}

const QStringList& textFiles() {
    static const QStringList list{"admin/frg/urlaub.frg",      "admin/frg/stadt.frg",
                                  "admin/frg/beste.frg",       "admin/fky/zentro.fky",
                                  "admin/frglist/frglist.txt", "zentro.ini"};
    return list;
}

} // namespace

QString demoRefusal(const QString& hostDir) {
    const QDir root(QDir(hostDir).absolutePath());
    const QFileInfo rootInfo(root.absolutePath());
    if (!rootInfo.exists())
        return QString();
    if (!rootInfo.isDir() || rootInfo.isSymLink())
        return QStringLiteral("%1 ist kein Verzeichnis: kein Demo-Archiv geschrieben")
            .arg(root.absolutePath());
    QFile mark(root.filePath(QLatin1String(kMark)));
    const bool marked = !QFileInfo(mark.fileName()).isSymLink() && mark.open(QIODevice::ReadOnly);
    if (!marked) {
        const QStringList there =
            root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        return there.isEmpty()
                   ? QString()
                   : QStringLiteral("%1 ist nicht leer und kein Demo-Archiv: nichts geschrieben")
                         .arg(root.absolutePath());
    }
    // The mark lists what the demo wrote (after its version and place); a mark of an earlier
    // version lists nothing, and then the demo's own files are taken as its.
    QStringList written = QString::fromUtf8(mark.readAll()).split(QLatin1Char('\n'));
    written = written.mid(2);
    written.removeAll(QString());
    QStringList own = textFiles();
    for (const Shot& s : shots(root))
        own << root.relativeFilePath(s.host);
    if (written.isEmpty())
        written = own;
    for (const QString& rel : own) {
        const QFileInfo there(root.filePath(rel));
        if (there.isSymLink())
            return QStringLiteral("%1 ist ein Verweis: kein Demo-Archiv geschrieben")
                .arg(there.filePath());
        if (there.exists() && !written.contains(rel))
            return QStringLiteral("%1 gehört nicht zum Demo-Archiv: nichts geschrieben")
                .arg(there.filePath());
    }
    return QString();
}

bool makeDemoArchive(const QString& hostDir) {
    const QDir root(QDir(hostDir).absolutePath());
    // The mark names the directory too: a copied or moved demo (cp -a of a checkout) still
    // has a zentro.ini and previews that point at the old place, and is made anew.
    QFile mark(root.filePath(QLatin1String(kMark)));
    if (mark.open(QIODevice::ReadOnly) && mark.readLine().trimmed() == kVersion &&
        mark.readLine().trimmed() == root.absolutePath().toUtf8())
        return true;
    mark.close();
    if (const QString why = demoRefusal(hostDir); !why.isEmpty()) {
        std::cerr << why.toStdString() << std::endl;
        return false;
    }
    const QList<Shot> all = shots(root);
    // The record of what the demo writes comes first, marked unfinished: a run that is killed
    // halfway leaves a directory that the next run knows as its own.
    QByteArray files = root.absolutePath().toUtf8() + '\n';
    for (const QString& rel : textFiles())
        files += rel.toUtf8() + '\n';
    for (const Shot& s : all)
        files += root.relativeFilePath(s.host).toUtf8() + '\n';
    if (!root.mkpath(QStringLiteral(".")) ||
        io::replaceFile(root.filePath(QLatin1String(kMark)), "0\n" + files) != 0) {
        std::cerr << "cannot write " << root.filePath(QLatin1String(kMark)).toStdString()
                  << std::endl;
        return false;
    }
    QStringList dirs{"admin/frg", "admin/fky", "admin/frglist"};
    for (const Folder& f : folders())
        dirs << QStringLiteral("bilder/") + QLatin1String(f.dir);
    for (const QString& sub : dirs)
        if (!root.mkpath(sub)) {
            std::cerr << "cannot create " << root.filePath(sub).toStdString() << std::endl;
            return false;
        }

    // Encoding is the slow part: on every core.
    const QList<QString> errors = QtConcurrent::blockingMapped(all, [](const Shot& s) {
        QString error;
        return writePicture(s, &error) ? QString() : s.host + QStringLiteral(": ") + error;
    });
    for (const QString& e : errors)
        if (!e.isEmpty()) {
            std::cerr << e.toStdString() << std::endl;
            return false;
        }

    const DriveMap drives;
    const QString logicalRoot = logical(drives, root.absolutePath());
    const QString bilder = logicalRoot + QStringLiteral("\\bilder");
    auto line = [&](const Shot& s, bool viaAlias) {
        QString path = logical(drives, s.host);
        if (viaAlias)
            path = QStringLiteral("%fotos%") + path.mid(bilder.size());
        return QStringLiteral("path=%1,keys=%2,lev=%3,date=%4")
            .arg(path, s.keys)
            .arg(s.level)
            .arg(s.date);
    };
    QStringList urlaub;
    QStringList stadt;
    QStringList beste;
    for (int i = 0; i < all.size(); ++i) {
        const Shot& s = all[i];
        if (i < 16)
            urlaub << line(s, false);
        else if (i < 28)
            stadt << line(s, true); // this preview survives moving the picture tree
        if (s.level >= 4)
            beste << line(s, false);
    }
    const QString frg = root.filePath(QStringLiteral("admin/frg/"));
    const QStringList previews{frg + "urlaub.frg", frg + "stadt.frg", frg + "beste.frg"};
    const QStringList names{"Urlaub 2003", "Stadt 2004 (über Alias)", "Die besten"};
    const QList<QStringList> contents{urlaub, stadt, beste};
    QStringList overview;
    int longest = 0;
    for (const QString& p : previews)
        longest = std::max(longest, int(logical(drives, p).size()));
    for (int i = 0; i < previews.size(); ++i) {
        if (!writeText(previews[i], composePreviewLines(names[i], contents[i])))
            return false;
        overview << overviewEntry(logical(drives, previews[i]), longest,
                                  QStringLiteral("#name ") + names[i]);
    }
    const QStringList keys{"see",   "berg",    "wandern",    "stadt",  "nacht",
                           "markt", "familie", "geburtstag", "garten", "urlaub"};
    const QStringList ini{QStringLiteral("[common]"),
                          QStringLiteral("anzprev=5"),
                          QStringLiteral("[frg]"),
                          QStringLiteral("admin=%1\\admin\\").arg(logicalRoot),
                          QStringLiteral("regfile=.\\admin\\frg\\urlaub.frg"),
                          QStringLiteral("[pic]"),
                          QStringLiteral("alias=:dev:fotos:"),
                          QStringLiteral("fotos=%1").arg(bilder),
                          QStringLiteral("pictree=%1").arg(bilder),
                          QStringLiteral("picdir=%1\\urlaub 2003").arg(bilder)};
    return writeText(root.filePath(QStringLiteral("admin/fky/zentro.fky")), keys) &&
           writeText(root.filePath(QStringLiteral("admin/frglist/frglist.txt")), overview) &&
           writeText(root.filePath(QStringLiteral("zentro.ini")), ini) &&
           io::replaceFile(root.filePath(QLatin1String(kMark)), kVersion + '\n' + files) == 0;
}

} // namespace zv
