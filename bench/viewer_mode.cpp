#include "viewer_mode.h"

#include "app/ui/program.h"
#include "app/ui/tfoto.h"
#include "app/ui/zapplication.h"
#include "corpus_mode.h"
#include "engine/preview_commands.h"
#include "engine/preview_engine.h"
#include "panels/list_area.h"
#include "platform/scripted_desktop.h"
#include "registration/ui/tsout.h"
#include "windows/tformjpg.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <iostream>
#include <vector>

namespace zv::bench {

namespace {

constexpr int kPictures = 100;
const QSize kCameraSize(6000, 4000);
constexpr int kPacedMs = 300;

// Notes when the picture label paints a pixmap it did not paint before.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QLabel* label)
        : label_(label) {
        label->installEventFilter(this);
    }
    // Waits (running the event loop) until a new picture is painted; its time in ms since
    // `since`, or -1 after `timeoutMs`.
    double waitForNewPicture(const QElapsedTimer& since, int timeoutMs = 20000) {
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        painted_ = -1;
        loop_ = &loop;
        since_ = &since;
        timeout.start(timeoutMs);
        loop.exec();
        loop_ = nullptr;
        return painted_;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == label_ && event->type() == QEvent::Paint && loop_) {
            const qint64 key = label_->pixmap().cacheKey();
            if (!label_->pixmap().isNull() && key != lastKey_) {
                // Let the label paint first, then take the time.
                label_->removeEventFilter(this);
                QCoreApplication::sendEvent(label_, event);
                label_->installEventFilter(this);
                lastKey_ = key;
                painted_ = since_->nsecsElapsed() / 1e6;
                loop_->quit();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLabel* label_;
    qint64 lastKey_ = 0;
    double painted_ = -1;
    QEventLoop* loop_ = nullptr;
    const QElapsedTimer* since_ = nullptr;
};

void waitMs(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Series {
    std::vector<double> ms;
    int lost = 0; // steps whose picture never came

    double at(double q) const {
        if (ms.empty())
            return -1;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t i = std::min(sorted.size() - 1, std::size_t(q * double(sorted.size())));
        return sorted[i];
    }
    void print(const char* name) const {
        std::cout << "viewer " << name << " steps=" << ms.size() << " median_ms=" << at(0.5)
                  << " p95_ms=" << at(0.95) << " max_ms=" << at(1.0);
        if (lost > 0)
            std::cout << " lost=" << lost;
        std::cout << std::endl;
    }
};

// Steps `count` times with 'n' in the picture window; waits `pauseMs` after each picture is
// painted before the next step (0: none).
Series step(TFormJPG& window, PaintWatch& watch, int count, int pauseMs) {
    Series s;
    for (int i = 0; i < count; ++i) {
        if (pauseMs > 0)
            waitMs(pauseMs);
        QElapsedTimer clock;
        clock.start();
        window.FormKeyPress(QChar('n'), 'n');
        const double ms = watch.waitForNewPicture(clock);
        if (ms < 0)
            ++s.lost;
        else
            s.ms.push_back(ms);
    }
    return s;
}

} // namespace

int runViewer(const QString& dir) {
    const QString root = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    const QString frgFile = root + QStringLiteral("/corpus.frg");
    if (!QFileInfo::exists(frgFile)) {
        std::cout << "viewer making " << kPictures << " pictures of " << kCameraSize.width() << "x"
                  << kCameraSize.height() << " in " << qPrintable(root) << std::endl;
        if (const int rc = runCorpus(root, kPictures, kCameraSize, true))
            return rc;
    }
    QTemporaryDir cache; // thumbnails of its own, the user's cache is left alone
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));

    DriveMap drives;
    drives.mapList(qEnvironmentVariable("ZENTROVIA_DRIVES"));
    const QString start = drives.toLogical(root);
    const QString frg = drives.toLogical(frgFile).toLower();
    ScriptedDesktop desktop;
    desktop.setAutoAnswer(true);
    Program program(drives, desktop, start, false);
    if (auto* app = dynamic_cast<ZApplication*>(QCoreApplication::instance()))
        app->setBoundary(&program.boundary);
    program.boundary.run([&] { program.startUp(); });
    while (program.state.initPending)
        waitMs(10);

    // The preview of the corpus in slot 1, its thumbnails built.
    program.listArea().previewList()->clear();
    program.listArea().previewList()->addItem(frg);
    program.boundary.run([&] {
        prevlabMouseUp(program, 1, Qt::LeftButton);
        prevfunClick(program, QStringLiteral("prevfun2"));
    });
    while (buildPending(program))
        waitMs(10);
    const int pictures = program.pics(1).shownCount();
    if (pictures < 2) {
        std::cerr << "viewer: the preview holds " << pictures << " picture(s)" << std::endl;
        return 1;
    }
    const int steps = std::min(kPictures, pictures) - 1;

    // The picture window as the user finds it: the program hands out no windows.
    TFormJPG& window = *program.foto().findChild<TFormJPG*>(QStringLiteral("TFormJPG1"));
    PaintWatch watch(window.image());
    // The first picture, as a click on its line in the data window opens it.
    QElapsedTimer clock;
    clock.start();
    program.boundary.run([&] {
        program.pics(1).selectLine(0);
        program.pics(1).activate();
    });
    const double first = watch.waitForNewPicture(clock);
    const Series paced = step(window, watch, steps, kPacedMs);

    // Back to the first picture, then as fast as the pictures come.
    window.FormKeyPress(QChar('a'), 'a');
    clock.restart();
    watch.waitForNewPicture(clock);
    QElapsedTimer total;
    total.start();
    const Series fast = step(window, watch, steps, 0);
    const double seconds = total.nsecsElapsed() / 1e9;

    // The first picture once more, the window closed before: without the window's first show.
    window.FormKeyPress(QChar('q'), 'q');
    waitMs(kPacedMs);
    clock.restart();
    program.boundary.run([&] {
        program.pics(1).selectLine(1);
        program.pics(1).activate();
    });
    const double again = watch.waitForNewPicture(clock);

    std::cout << "viewer pictures=" << pictures << " size=" << kCameraSize.width() << "x"
              << kCameraSize.height() << " first_ms=" << first << " reopened_ms=" << again
              << std::endl;
    paced.print("paced_300ms");
    fast.print("fast");
    std::cout << "viewer fast seconds=" << seconds
              << " pictures_per_s=" << (seconds > 0 ? double(fast.ms.size()) / seconds : 0)
              << std::endl;
    if (auto* app = dynamic_cast<ZApplication*>(QCoreApplication::instance()))
        app->setBoundary(nullptr);
    return first >= 0 && paced.lost == 0 && fast.lost == 0 ? 0 : 1;
}

} // namespace zv::bench
