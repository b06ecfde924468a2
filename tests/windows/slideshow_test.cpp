// The slideshow on the program's own timers and worker: every picture is shown before the
// show steps on, and the next picture is decoded ahead.

#include "engine/preview_engine.h"
#include "engine/slideshow.h"
#include "imaging/jpeg_encoder.h"
#include "imaging/synthetic.h"
#include "support/program_fixture.h"
#include "windows/tformjpg.h"

#include <QCoreApplication>
#include <QElapsedTimer>

using namespace zv;

namespace {

struct Slideshow : zv::testing::ProgramFixture {
    // Serves events until `done` holds (a guard against hanging, not a measurement).
    template <typename Done> static bool serveUntil(Done done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }

    // A Bildserie of three pictures of distinct sizes, built on the program's own timers.
    void buildSeries() {
        start(false);
        QDir().mkpath(host("p"));
        const QSize sizes[] = {{2400, 1800}, {1600, 1200}, {1200, 900}};
        Preview& pics = program->pics(1);
        for (int i = 0; i < 3; ++i) {
            QString error;
            const QImage image =
                imaging::makePhotoLikeImage(sizes[i].width(), sizes[i].height(), i);
            ASSERT_TRUE(
                imaging::writeJpegFile(host(QString("p/%1.jpg").arg(i)), image, {}, &error));
            pics.source << QString("path=d:\\p\\%1.jpg,keys=,lev=,date=").arg(i);
        }
        AppState& st = program->state;
        st.curPrev = 1;
        program->pics(1).settings().inUse = true;
        st.showPreview(1) = true;
        program->previewRun.markSeriesStarted();
        pics.previewName = "Drei";
        pics.pending = pics.seriesPos = pics.seriesEnd = pics.buildMode = 1;
        desktop.queueButton(Button::Ok);
        program->foto().startAux();
        ASSERT_TRUE(serveUntil([&] { return !buildPending(*program); }));
    }
};

} // namespace

TEST_F(Slideshow, ATickWaitsForThePictureOnShowAndTheNextOneIsReadyAtOnce) {
    buildSeries();
    Program& p = *program;
    Preview& pics = p.pics(1);
    TFormJPG& window = zv::testing::windowOf<TFormJPG>(p, "TFormJPG1");
    aClick(p, 1);
    ASSERT_EQ(pics.currentItem(), 0);
    ASSERT_TRUE(window.pictureLoading()) << "decoded on the worker";

    // The timer ticks while the first picture is still being decoded: no step yet...
    p.pics(1).settings().slideInterval = 100000; // no tick of its own during the test
    p.foto().slideTimer().setInterval(100000);
    p.foto().slideTimer().start();
    SlideTimerTimer(p);
    EXPECT_EQ(pics.currentItem(), 0);
    // ...but as soon as it is shown.
    ASSERT_TRUE(serveUntil([&] { return pics.currentItem() == 1 && !window.pictureLoading(); }));
    EXPECT_TRUE(window.windowTitle().contains("(400x300, 1:2)"))
        << window.windowTitle().toStdString();

    // The third picture was decoded ahead: stepping shows it without waiting.
    ASSERT_TRUE(serveUntil([&] { return window.hasPrefetched(); }));
    p.foto().slideTimer().stop();
    nextClick(p, 1);
    EXPECT_EQ(pics.currentItem(), 2);
    EXPECT_FALSE(window.pictureLoading());
    EXPECT_TRUE(window.windowTitle().contains("(300x225, 1:2)"))
        << window.windowTitle().toStdString();
    EXPECT_FALSE(window.hasPrefetched());
}

TEST_F(Slideshow, APictureBeyondTheDecodersLimitIsReportedNotShownBlank) {
    start();
    QDir().mkpath(host("p"));
    // A real small JPEG whose frame header claims 65000 x 65000 pixels.
    QByteArray jpeg = imaging::encodeJpeg(imaging::makePhotoLikeImage(16, 16, 1));
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    for (const qsizetype at : {sof + 5, sof + 7}) {
        jpeg[at] = char(0xFD);
        jpeg[at + 1] = char(0xE8);
    }
    writeHost("p/riesig.jpg", jpeg);
    AppState& st = program->state;
    st.curPrev = 1;
    program->pics(1).settings().inUse = true;
    program->pics(1).settings().scaleIndex = 1; // "1:1": decoded at 1/2, 32500 x 32500
    desktop.queueButton(Button::Ok);
    desktop.queueButton(Button::Yes); // go on confirming errors
    EXPECT_TRUE(showPicture(*program, "d:\\p\\riesig.jpg", 0));
    EXPECT_TRUE(transcript().contains("ist zu gross zum Anzeigen (65000 x 65000 Pixel)"))
        << transcript().toStdString();
    EXPECT_FALSE(zv::testing::windowOf<TFormJPG>(*program, "TFormJPG1").pictureLoading());
}
