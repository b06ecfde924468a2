#include "catalogue/regstring.h"
#include "engine/preview_engine.h"
#include "records/preview_files.h"
#include "support/program_fixture.h"
#include "windows/tsimg.h"

#include "imaging/jpeg_encoder.h"
#include "imaging/synthetic.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>

using namespace zv;

namespace {

struct Engine : zv::testing::ProgramFixture {
    void SetUp() override {
        start();
        QString error;
        QDir().mkpath(host("p"));
        ASSERT_TRUE(imaging::writeJpegFile(host("p/a.jpg"), imaging::makePhotoLikeImage(64, 48, 1),
                                           {}, &error));
    }
    PictureList& pics() { return program->pics(1); }
    // Runs loading steps (as the aux cycle would) until the build is over.
    int build() {
        int steps = 0;
        while (buildPending(*program) && steps < 1000) {
            loadingPhase(*program);
            ++steps;
        }
        return steps;
    }
    // A Bildserie of n distinct lines for the same picture, ready to be loaded.
    void prepare(int n, bool showPreview) {
        AppState& st = program->state;
        st.curPrev = 1;
        program->pics(1).settings().inUse = true;
        st.showPreview(1) = showPreview;
        st.showData(1) = true;
        program->previewRun.markSeriesStarted();
        for (int i = 0; i < n; ++i)
            pics().source << QString("path=d:\\p\\a.jpg,keys=,lev=,date=%1").arg(10000 + i);
        pics().previewName = "Viele";
        pics().pending = 1;
        pics().seriesPos = 1;
        pics().seriesEnd = 1;
        pics().buildMode = 1;
    }
};

} // namespace

TEST_F(Engine, LoadsInBatchesOfAHundred) {
    prepare(250, true);
    desktop.queueButton(Button::Ok);
    loadingPhase(*program);
    EXPECT_EQ(pics().acceptedCount, 100);
    EXPECT_EQ(pics().cursor, 100);
    loadingPhase(*program);
    EXPECT_EQ(pics().acceptedCount, 200);
    loadingPhase(*program);
    EXPECT_EQ(pics().acceptedCount, 250);
    EXPECT_FALSE(buildPending(*program));
    EXPECT_TRUE(transcript().contains("  | Vorschau 1 erzeugt: 250 Foto(s)"));
    EXPECT_EQ(pics().thumb(250).image.size(), QSize(62, 52));
    EXPECT_EQ(pics().thumb(11).cellPos, QPoint(5, 5 + 2 * 70)) << "grid laid out after the step";
    EXPECT_EQ(pics().changes, 0) << "a named preview counts no changes while it loads";
}

TEST_F(Engine, TheTenThousandAndFirstPictureIsRefusedOnce) {
    prepare(kMaxThumbnails + 5, false);
    desktop.queueButton(Button::Ok);  // Zu viele Bilder
    desktop.queueButton(Button::Yes); // go on confirming errors
    desktop.queueButton(Button::Ok);  // result
    build();
    EXPECT_EQ(desktop.transcript().filter("Zu viele Bilder (max=10000)").size(), 1);
    EXPECT_TRUE(transcript().contains("Bildserie 1 erzeugt: 10000 Foto(s)"));
    EXPECT_EQ(pics().shownCount(), kMaxThumbnails);
    // The lines past the grid's limit stay the user's: kept for the file, in their order.
    ASSERT_EQ(pics().kept.size(), 5);
    EXPECT_EQ(pics().kept.first(), pics().source.at(kMaxThumbnails));
    EXPECT_EQ(pics().kept.last(), pics().source.last());
}

TEST_F(Engine, MissingPicturesArePassedOverNotTheRestOfTheFile) {
    AppState& st = program->state;
    prepare(0, true);
    pics().source << "path=d:\\p\\a.jpg,keys=,lev=,date=1"
                  << "path=d:\\p\\fehlt.jpg,keys=,lev=,date="
                  << "path=d:\\p\\a.jpg,keys=,lev=,date=2";
    desktop.queueButton(Button::Ok);
    desktop.queueButton(Button::Yes);
    desktop.queueButton(Button::Ok);
    build();
    EXPECT_TRUE(transcript().contains("File \"d:\\p\\fehlt.jpg\" existiert nicht"));
    EXPECT_EQ(pics().acceptedCount, 2);
    EXPECT_TRUE(transcript().contains("Vorschau 1 erzeugt: 2 Foto(s)"));
    EXPECT_FALSE(st.stopFlag);
}

TEST_F(Engine, ClosingAChangedPreviewWindowAsksBeforeDroppingTheChanges) {
    prepare(3, true);
    desktop.queueButton(Button::Ok);
    build();
    pics().changes = 2;
    desktop.queueButton(Button::No);
    zv::testing::windowOf<TSimg>(*program, "TSimg1").close();
    EXPECT_TRUE(transcript().contains("  |  Vorschau 1 schliessen: 2 Änderung(en) speichern?"));
    EXPECT_EQ(pics().changes, 0);
    EXPECT_EQ(pics().previewName, "");
    EXPECT_FALSE(zv::testing::windowOf<TSimg>(*program, "TSimg1").isVisible());
    EXPECT_EQ(pics().shownCount(), 3) << "the thumbnails and the shown list stay";

    // Ja saves through the preview writer before the counter is cleared.
    pics().previewName = "Viele";
    pics().changes = 1;
    desktop.queueButton(Button::Yes);
    desktop.queueText("Gerettet");
    desktop.queueText("d:\\run\\gerettet.frg");
    desktop.queueButton(Button::No);
    zv::testing::windowOf<TSimg>(*program, "TSimg1").show();
    zv::testing::windowOf<TSimg>(*program, "TSimg1").close();
    EXPECT_TRUE(QFile::exists(host("run/gerettet.frg")));
}

// With its own timers the program decodes thumbnails on the pool ahead of the cursor; the
// result must be the same grid as when every picture is decoded on the spot.
struct EngineOnItsOwnTimers : zv::testing::ProgramFixture {
    // A running program with a Bildserie of n pictures (every third one upright when
    // `portraits` is set) ready to be loaded.
    PictureList& prepare(int n, QSize size, bool portraits) {
        start(false);
        QDir().mkpath(host("p"));
        for (int i = 0; i < n; ++i) {
            QString error;
            const QSize s = portraits && i % 3 == 0 ? size.transposed() : size;
            const QImage image = imaging::makePhotoLikeImage(s.width(), s.height(), i);
            EXPECT_TRUE(
                imaging::writeJpegFile(host(QString("p/%1.jpg").arg(i)), image, {}, &error));
        }
        AppState& st = program->state;
        st.curPrev = 1;
        program->pics(1).settings().inUse = true;
        st.showPreview(1) = true;
        program->previewRun.markSeriesStarted();
        Preview& pics = program->pics(1);
        for (int i = 0; i < n; ++i)
            pics.source << QString("path=d:\\p\\%1.jpg,keys=,lev=,date=").arg(i);
        pics.previewName = "Pool";
        pics.pending = pics.seriesPos = pics.seriesEnd = pics.buildMode = 1;
        return pics;
    }
    // Lets the aux timer run the build to its end.
    void runToEnd() {
        desktop.queueButton(Button::Ok);
        program->foto().startAux();
        QElapsedTimer t;
        t.start();
        while (buildPending(*program) && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_FALSE(buildPending(*program));
    }
};

TEST_F(EngineOnItsOwnTimers, BuildsTheWholeGridFromThePool) {
    PictureList& pics = prepare(30, QSize(800, 600), true);
    runToEnd();
    EXPECT_EQ(pics.acceptedCount, 30);
    for (int k = 1; k <= 30; ++k) {
        const QSize expected = (k - 1) % 3 ? QSize(62, 52) : QSize(52, 62);
        EXPECT_EQ(pics.thumb(k).image.size(), expected) << "thumbnail " << k;
        EXPECT_EQ(pics.thumb(k).regString, pics.shownAt(k - 1));
    }
    EXPECT_TRUE(transcript().contains("Vorschau 1 erzeugt: 30 Foto(s)"));
}

// Each step asks the pool only for the candidates that came into its window; when the list
// changes under those requests, the new candidates must be asked for, not decoded on the spot
// or left to wait for thumbnails of pictures no longer in the list.
TEST_F(EngineOnItsOwnTimers, AListChangedUnderTheRequestsIsRequestedAgain) {
    PictureList& pics = prepare(40, QSize(1024, 768), false);
    Program& p = *program;
    loadingPhase(p);
    const int cursor = pics.cursor;
    ASSERT_LT(cursor, 30);
    // The rest of the list turns round, as when another preview file takes its place.
    std::reverse(pics.source.begin() + cursor, pics.source.end());
    loadingPhase(p);
    ThumbLoader& loader = p.pics(1).loader();
    const int s = p.pics(1).grid().cellSize;
    for (int i = pics.cursor; i < pics.source.size(); ++i) {
        const QString path = regstringValue("path=", pics.source[i]);
        EXPECT_NE(loader.state(i, path, s), ThumbLoader::State::Unknown) << "candidate " << i;
    }
    // Built to the end, every thumbnail shows its own picture's line.
    runToEnd();
    EXPECT_EQ(pics.acceptedCount, 40);
    for (int k = 1; k <= 40; ++k)
        EXPECT_EQ(pics.thumb(k).regString, pics.shownAt(k - 1));
}
