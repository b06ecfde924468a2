// zentrovia-bench: measures corpus generation, thumbnail throughput and preview loading.

#include "aliases_mode.h"
#include "corpus_mode.h"
#include "exif_mode.h"
#include "overview_mode.h"
#include "preview_mode.h"
#include "thumbs_mode.h"
#include "viewer_mode.h"

#include "app/ui/zapplication.h"

#include <QApplication>
#include <QRegularExpression>

#include <iostream>
#include <optional>

namespace zv::bench {

namespace {

// Cell size for thumbs when --size is absent.
constexpr int kDefaultCellSize = 70;
// Picture size for corpus when --size is absent.
const QSize kDefaultPictureSize(4000, 3000);

int usage() {
    std::cerr
        << "usage: zentrovia-bench corpus DIR N [--size WxH] [--camera]   (default 4000x3000)\n"
           "       zentrovia-bench thumbs DIR [--size S]        (default 70)\n"
           "       zentrovia-bench preview START_DIR FILE.frg [--hostile-cache]\n"
           "       zentrovia-bench overview START_DIR [FILES] [DIRS]  (default 5000 200)\n"
           "       zentrovia-bench exif DIR\n"
           "       zentrovia-bench aliases N\n"
           "       zentrovia-bench viewer DIR   (100 pictures of 6000x4000 made when DIR has "
           "none)\n";
    // Exit code 2 marks a usage error, apart from the 1 that modes return on failure.
    return 2;
}

// The arguments after the mode: positionals in order, and the value of "--size".
struct ModeArgs {
    QStringList positional;
    std::optional<QString> size;
    bool camera = false;
    bool hostileCache = false;
};

std::optional<ModeArgs> splitArgs(const QStringList& args) {
    ModeArgs result;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--size")) {
            // --size with no value after it, or given twice, rejects the whole command line.
            if (i + 1 >= args.size() || result.size)
                return std::nullopt;
            result.size = args[++i];
        } else if (args[i] == QLatin1String("--camera")) {
            result.camera = true;
        } else if (args[i] == QLatin1String("--hostile-cache")) {
            result.hostileCache = true;
        } else if (args[i].startsWith(QLatin1String("--"))) {
            return std::nullopt;
        } else {
            result.positional << args[i];
        }
    }
    return result;
}

std::optional<QSize> parsePictureSize(const QString& text) {
    // One to five digits on each side with x or X between, e.g. 800x600. Five digits cannot
    // overflow toInt, and zero is rejected below.
    static const QRegularExpression re(QStringLiteral("^(\\d{1,5})[xX](\\d{1,5})$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QSize size(m.captured(1).toInt(), m.captured(2).toInt());
    if (size.width() < 1 || size.height() < 1)
        return std::nullopt;
    return size;
}

int runMode(const QStringList& args) {
    if (args.isEmpty())
        return usage();
    const QString mode = args.first();
    const std::optional<ModeArgs> parsed = splitArgs(args.mid(1));
    if (!parsed)
        return usage();
    const QStringList& pos = parsed->positional;

    // corpus is matched first. The flag checks after it reject --camera and --hostile-cache for
    // every other mode.
    if (mode == QLatin1String("corpus") && pos.size() == 2) {
        bool ok = false;
        const int count = pos[1].toInt(&ok);
        const std::optional<QSize> size =
            parsed->size ? parsePictureSize(*parsed->size) : kDefaultPictureSize;
        if (!ok || count < 1 || !size)
            return usage();
        return runCorpus(pos[0], count, *size, parsed->camera);
    }
    if (parsed->camera && mode != QLatin1String("corpus"))
        return usage();
    if (parsed->hostileCache && mode != QLatin1String("preview"))
        return usage();
    if (mode == QLatin1String("thumbs") && pos.size() == 1) {
        bool ok = true;
        // thumbs reads --size as a plain integer, not WxH. Without --size, ok stays true and the
        // default 70 is used.
        const int cell = parsed->size ? parsed->size->toInt(&ok) : kDefaultCellSize;
        if (!ok || cell <= 8)
            return usage(); // a cell holds a 4-pixel margin on each side
        return runThumbs(pos[0], cell);
    }
    // aliases, viewer, exif and preview take no --size, so giving one ends in usage. aliases
    // accepts 0, which writes a list without generated names.
    if (mode == QLatin1String("aliases") && pos.size() == 1 && !parsed->size) {
        bool ok = false;
        const int count = pos[0].toInt(&ok);
        return ok && count >= 0 ? runAliases(count) : usage();
    }
    if (mode == QLatin1String("viewer") && pos.size() == 1 && !parsed->size)
        return runViewer(pos[0]);
    if (mode == QLatin1String("exif") && pos.size() == 1 && !parsed->size)
        return runExif(pos[0]);
    if (mode == QLatin1String("preview") && pos.size() == 2 && !parsed->size)
        return runPreview(pos[0], pos[1], parsed->hostileCache);
    // overview takes one to three positionals. Missing counts default to 5000 files in 200
    // directories, and either being below 1 is a usage error.
    if (mode == QLatin1String("overview") && !pos.isEmpty() && pos.size() <= 3 && !parsed->size) {
        bool filesOk = true;
        bool dirsOk = true;
        const int files = pos.size() > 1 ? pos[1].toInt(&filesOk) : 5000;
        const int dirs = pos.size() > 2 ? pos[2].toInt(&dirsOk) : 200;
        if (!filesOk || !dirsOk || files < 1 || dirs < 1)
            return usage();
        return runOverview(pos[0], files, dirs);
    }
    // A known mode with the wrong number of positionals also ends here.
    return usage();
}

} // namespace

} // namespace zv::bench

int main(int argc, char** argv) {
    // Every mode runs offscreen unless a platform was chosen explicitly.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's own application class, so that events take the path they take there.
    zv::ZApplication app(argc, argv);
    // The program name is dropped, so the mode is the first element runMode sees.
    return zv::bench::runMode(QApplication::arguments().mid(1));
}
