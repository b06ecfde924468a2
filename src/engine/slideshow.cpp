/*
 * Drives the slideshow of a preview slot: the arrow buttons jump to the first or last shown line,
 * step once or start a timed show in either direction, or pause; the timer handler moves the show
 * on; and slideend, slidestop and exClick end, stop or close a slot. Moving selects a shown line
 * (0-based currentItem) and activates it, while showItem filters a given line, frames its
 * thumbnail (1-based currentPicture) and requests the picture. The main window's slideForward and
 * singleStep flags and its slide timer are shared by all these commands, and the slot keeps the
 * timer interval in its settings.
 */
#include "engine/slideshow.h"
#include "widgets/colours.h"

#include "browse/ui/file_browser.h"
#include "catalogue/regstring.h"
#include "engine/preview_commands.h"
#include "engine/preview_engine.h"
#include "panels/data_panel.h"
#include "panels/filter_panel.h"
#include "preview/picture_math.h"
#include "records/preview_files.h"
#include "records/preview_state.h"
#include "session/ui/main_window.h"
#include "workspace/workspace.h"

#include <QMainWindow>

namespace zv {

namespace {

// Passed to markArrow to mark which arrow command ran; each command below uses its own value.
enum Arrow { Beg, Down, Last, Pause, Next, Up, End };

// The commands that step need a current preview with a current line in its data window, and
// no rename in progress.
bool steppingAllowed(Workspace& p) {
    return !p.renameActive(QStringLiteral("slideshow")) &&
           !p.noRegLine(QStringLiteral("slideshow"));
}

// Resets thumbnail k to a grey frame and marks it for repainting. Numbers outside
// 1..allocatedThumbs are ignored, and a selected thumbnail keeps its frame unless evenSelected is
// set.
void greyFrame(Workspace& p, int slot, int k, bool evenSelected) {
    Preview& pics = p.pics(slot);
    if (k < 1 || k > pics.allocatedThumbs())
        return;
    ThumbRecord& r = pics.thumb(k);
    if (evenSelected || !r.selected) {
        r.frameColour = colour::grey;
        p.pics(slot).touchThumb(k);
    }
}

void selectAndShow(Workspace& p, int slot, int item) {
    p.pics(slot).selectLine(item);
    p.pics(slot).activate();
}

} // namespace

void aClick(Workspace& p, int slot) {
    if (p.state.renameVisible)
        return;
    MainWindow& f = p.mainWindow();
    f.markArrow(Beg);
    f.slideForward = true;
    f.singleStep = false;
    f.slideTimer().stop();
    Preview& pics = p.pics(slot);
    // currentPicture is -1 when nothing is current, so only a loaded thumbnail is greyed.
    if (pics.currentPicture >= 1 && pics.currentPicture <= pics.loadedCount)
        greyFrame(p, slot, pics.currentPicture, true);
    pics.setCurrentItem(0);
    pics.currentPicture = 1;
    if (pics.shownCount() > 1)
        selectAndShow(p, slot, 0);
}

namespace {

// One step in a direction, either alone (the timer stops) or as the start of a timed
// slideshow (the timer runs with its interval, which the slot keeps).
void step(Workspace& p, int slot, Arrow arrow, bool forward, bool timed) {
    if (!steppingAllowed(p))
        return;
    MainWindow& f = p.mainWindow();
    f.markArrow(arrow);
    f.slideForward = forward;
    // With singleStep set, showItem stops the timer once an accepted picture is shown, so a single
    // step never runs on.
    f.singleStep = !timed;
    if (timed) {
        f.slideTimer().start();
        // The interval is kept in the slot so showItem and SlideTimerTimer can restore it after
        // passOver shortened it.
        p.pics(slot).settings().slideInterval = f.slideTimer().interval();
    } else {
        f.slideTimer().stop();
    }
    if (forward)
        nextPic(p, slot);
    else
        lastPic(p, slot);
}

} // namespace

// Starts a timed show backwards.
void downClick(Workspace& p, int slot) {
    step(p, slot, Down, false, true);
}

void prevClick(Workspace& p, int slot) {
    step(p, slot, Last, false, false);
}

// Only the timer stops; slideForward and the current line stay, so a later step goes on from here.
void pauseClick(Workspace& p, int slot) {
    Q_UNUSED(slot);
    if (!steppingAllowed(p))
        return;
    p.mainWindow().markArrow(Pause);
    p.mainWindow().slideTimer().stop();
}

void nextClick(Workspace& p, int slot) {
    step(p, slot, Next, true, false);
}

// Starts a timed show forwards.
void upClick(Workspace& p, int slot) {
    step(p, slot, Up, true, true);
}

void eClick(Workspace& p, int slot) {
    if (p.state.renameVisible)
        return;
    MainWindow& f = p.mainWindow();
    f.markArrow(End);
    f.slideForward = false;
    f.slideTimer().stop();
    Preview& pics = p.pics(slot);
    if (pics.shownCount() == 0)
        return;
    if (pics.currentPicture >= 1 && pics.currentPicture <= pics.loadedCount)
        greyFrame(p, slot, pics.currentPicture, true);
    const int last = pics.shownCount() - 1;
    p.pics(slot).selectLine(last);
    pics.setCurrentItem(last);
    // The current picture becomes the last loaded thumbnail, which may lie before the last shown
    // line.
    pics.currentPicture = pics.loadedCount;
    pics.activate();
}

void nextPic(Workspace& p, int slot) {
    if (slot == 0)
        return;
    Preview& pics = p.pics(slot);
    const int c = pics.currentItem();
    if (c < 0)
        return;
    // c is 0-based, so with 5 shown lines and c = 4 the test 5 <= 5 holds and the series ends
    // instead of stepping.
    if (pics.shownCount() <= c + 1) {
        slideend(p, slot, QStringLiteral("Ende der Bildserie %1 erreicht").arg(slot));
        return;
    }
    p.pics(slot).selectLine(c + 1);
    pics.currentPicture = c + 1;
    if (p.state.showPreview(slot))
        greyFrame(p, slot, c + 1, false);
    pics.activate();
}

void lastPic(Workspace& p, int slot) {
    if (slot == 0)
        return;
    Preview& pics = p.pics(slot);
    const int c = pics.currentItem();
    if (c < 0)
        return;
    // At the first line (c = 0) there is nothing before it and the series ends with the "Anfang"
    // message.
    if (c > 0 && pics.shownCount() > 0) {
        p.pics(slot).selectLine(c - 1);
        if (p.state.showPreview(slot))
            greyFrame(p, slot, pics.currentPicture, false);
        pics.activate();
        return;
    }
    slideend(p, slot, QStringLiteral("Anfang der Bildserie %1 erreicht").arg(slot));
}

void showItem(Workspace& p, const QString& line, int slot) {
    AppState& st = p.state;
    MainWindow& f = p.mainWindow();
    const PreviewContext& ctx = p.pics(slot).settings();
    // In this mode the filter's remembered keys are dropped before the line is filtered again.
    if (ctx.frgMode && !ctx.showOnly) {
        p.filter.forgetKeys();
    }
    const bool ok = filterRegString(p, line);
    // A picture that vanished leaves no checked path behind; the check then names the file the
    // line stands for.
    const QString path = !st.registration.picturePath().isEmpty()
                             ? st.registration.picturePath()
                             : st.aliases.expandText(regstringValue(QStringLiteral("path="), line));
    Preview& pics = p.pics(slot);
    SlideTimer& timer = f.slideTimer();
    // An accepted picture restores the slot's interval, which a previous rejection may have cut to
    // 100 ms.
    if (ok) {
        if (timer.isActive())
            timer.setInterval(ctx.slideInterval);
        if (f.singleStep)
            timer.stop();
        // The position shown is 1-based against the number of accepted lines.
        f.showCount(pics.currentItem() + 1, pics.acceptedCount, -1);
    } else if (timer.isActive()) {
        // A picture the filter rejects is passed over quickly.
        timer.passOver(100);
    }
    // Looks among the loaded thumbnails for the first whose line equals this one; that thumbnail
    // becomes current, framed fuchsia if selected and yellow otherwise, and the former current one
    // is greyed only when it differs.
    if (st.showPreview(slot) && pics.loadedCount >= 1) {
        const int loaded = std::min(pics.loadedCount, pics.allocatedThumbs());
        for (int k = 1; k <= loaded; ++k) {
            if (pics.thumb(k).regString != line)
                continue;
            if (pics.currentPicture != k)
                greyFrame(p, slot, pics.currentPicture, false);
            pics.currentPicture = k;
            ThumbRecord& r = pics.thumb(k);
            r.frameColour = r.selected ? colour::fuchsia : colour::yellow;
            p.pics(slot).touchThumb(k);
            break;
        }
    }
    // Only an accepted line shows its picture; the path is kept so a scale change can show it
    // again.
    if (ok) {
        pics.currentPicturePath = path;
        showPicture(p, path, f.widget()->isMaximized() ? 1 : 0);
    }
}

void SlideTimerTimer(Workspace& p) {
    AppState& st = p.state;
    // Does nothing while a modal message holds busy or when no preview is current.
    if (st.busy || st.curPrev == 0)
        return;
    const int slot = st.curPrev;
    MainWindow& f = p.mainWindow();
    Preview& pics = p.pics(slot);
    // Steps only while a shown line follows the current one; at the last line, or once stopFlag is
    // set, the show ends below.
    if (!st.stopFlag && pics.shownCount() > pics.currentItem() + 1) {
        // Every picture is shown before the show moves on, however short the interval.
        if (pics.pictureLoading()) {
            // A picture still loading is not skipped: the step is deferred until it is shown.
            pics.stepWhenShown();
            return;
        }
        f.slideTimer().setInterval(p.pics(slot).settings().slideInterval);
        if (f.slideForward)
            nextPic(p, slot);
        else
            lastPic(p, slot);
        return;
    }
    // A stop request ends with slidestop and its message; running past the last line ends with
    // slideend.
    if (!st.stopFlag)
        slideend(p, slot, QStringLiteral("Slideshow beendet"));
    else
        slidestop(p, slot, QStringLiteral("Slideshow gestoppt"), true);
}

QString neighbourPicture(Workspace& p, int slot) {
    const Preview& pics = p.pics(slot);
    const int next = pics.currentItem() + (p.mainWindow().slideForward ? 1 : -1);
    if (pics.currentItem() < 0 || next < 0 || next >= pics.shownCount())
        return QString();
    const QString path =
        p.state.aliases.expandText(regstringValue(QStringLiteral("path="), pics.shownAt(next)));
    // A path that still holds '%' after alias expansion is given up as empty.
    return path.contains(QLatin1Char('%')) ? QString() : path;
}

void slideend(Workspace& p, int slot, const QString& text) {
    if (slot == 0)
        return;
    AppState& st = p.state;
    MainWindow& f = p.mainWindow();
    p.filterPanel().takelabel()->setColours(colour::grey,
                                            p.filterPanel().takelabel()->fontColour());
    f.resetSlideshow();
    st.stopFlag = false;
    Preview& pics = p.pics(slot);
    // With pending and seriesPos cleared, building() in the preview sources no longer counts the
    // slot as building.
    pics.pending = 0;
    pics.seriesPos = 0;
    const bool wasBusy = st.busy;
    // busy is held during the message box so SlideTimerTimer returns at once instead of stepping
    // behind it.
    st.busy = true;
    p.desktop.beep();
    p.desktop.messageBox(MsgType::Confirmation, text, {Button::Ok});
    st.busy = wasBusy;
    f.slideTimer().stop();
}

void delClick(Workspace& p, int slot) {
    if (p.state.renameVisible)
        return;
    Preview& pics = p.pics(slot);
    const int n = pics.currentPicture;
    if (n < 1 || n > pics.loadedCount || n > pics.allocatedThumbs())
        return;
    // The line to delete is found through the thumbnail's own line, not through the line currently
    // selected.
    const int index = pics.indexOfShown(pics.thumb(n).regString);
    if (index < 0)
        return;
    pics.setCurrentItem(index);
    DeletefromPreview(p, slot, false, true, true);
}

void zyklabelMouseUp(Workspace& p, Qt::MouseButton button) {
    MainWindow& f = p.mainWindow();
    int i = f.slideTimer().interval();
    // Left raises and right lowers the interval; other buttons change nothing. The new value is
    // stored for the current preview.
    if (button == Qt::LeftButton)
        i = intervalUp(i);
    else if (button == Qt::RightButton)
        i = intervalDown(i);
    else
        return;
    f.slideTimer().setInterval(i);
    p.pics(p.state.curPrev).settings().slideInterval = i;
    f.showSlideState();
}

void scalelabMouseUp(Workspace& p, Qt::MouseButton button) {
    AppState& st = p.state;
    const int slot = st.curPrev;
    if (slot == 0)
        return;
    int s = p.pics(slot).settings().scaleIndex;
    if (button == Qt::LeftButton)
        s = scaleLeft(s);
    else if (button == Qt::RightButton)
        s = scaleRight(s);
    else
        return;
    // Scale index 0 stands for the stretched mode, so the stretched flag follows it.
    st.stretched(slot) = (s == 0);
    p.pics(slot).settings().scaleIndex = s;
    p.mainWindow().showSlideState();
    p.pics(slot).placePicture(QPoint(1, 1));
    showPicture(p, p.pics(slot).currentPicturePath, s);
}

void stretchClick(Workspace& p, int slot) {
    AppState& st = p.state;
    // Already stretched: nothing to do.
    if (slot == 0 || st.stretched(slot))
        return;
    st.stretched(slot) = true;
    p.pics(slot).settings().scaleIndex = 0;
    showPicture(p, p.pics(slot).currentPicturePath, 0);
    p.mainWindow().showSlideState();
}

void slidestop(Workspace& p, int slot, const QString& text, bool announce) {
    if (slot == 0)
        return;
    AppState& st = p.state;
    MainWindow& f = p.mainWindow();
    Preview& pics = p.pics(slot);
    p.filterPanel().takelabel()->setColours(colour::grey,
                                            p.filterPanel().takelabel()->fontColour());
    f.resetSlideshow();
    st.stopFlag = false;
    pics.pending = 0;
    pics.seriesPos = 0;
    pics.dropPicture();
    pics.requestGrid(false);
    pics.currentPicturePath.clear();
    pics.setCurrentItem(-1);
    pics.currentPicture = -1;
    p.dataPanel().pathBox(slot)->setEditText(QString());
    p.dataPanel().rgKeybox()->setEditText(QString());
    f.slideTimer().stop();
    if (announce)
        p.messages.ask(MsgType::Confirmation, text, {Button::Ok});
    // offerSave is asked again until it returns true or the changes have dropped to zero;
    // afterwards the count is cleared either way.
    if (pics.changes >= 1) {
        const QString word =
            st.showPreview(slot) ? QStringLiteral(" Vorschau ") : QStringLiteral(" Bildserie ");
        while (pics.changes >= 1 &&
               !offerSave(p, slot,
                          QStringLiteral("%1%2 schliessen: %3 Änderung(en) speichern?")
                              .arg(word)
                              .arg(slot)
                              .arg(pics.changes))) {
        }
        pics.changes = 0;
    }
}

void exClick(Workspace& p, int slot) {
    AppState& st = p.state;
    if (st.renameVisible)
        return;
    // The slot given up below is the one ended here.
    st.curPrev = slot;
    slidestop(p, slot, QStringLiteral("preview(%1) stopped").arg(slot));
    Preview& pics = p.pics(slot);
    p.mainWindow().slideTimer().stop();
    pics.previewName.clear();
    pics.requestData(false);
    if (st.showPreview(slot))
        pics.releaseThumbnails();
    // The slot counts as empty afterwards; setCurPrev then leaves no preview current.
    pics.createdCount = pics.loadedCount = pics.acceptedCount = 0;
    p.pics(slot).settings().curPicDir.clear();
    setCurPrev(p, 0, QStringLiteral("TFoto.exClick"));
    refreshPrevState(p, QStringLiteral("TFoto.exClick"));
}

// Works on the current preview, not on a slot argument, and returns false when checkFile rejects
// the path; front is passed on unchanged to requestPicture.
bool showPicture(Workspace& p, QString path, int front) {
    const int slot = p.state.curPrev;
    if (!checkFile(p, path, slot))
        return false;
    p.pics(slot).requestPicture(path, front);
    MainWindow& f = p.mainWindow();
    p.filterPanel().takelabel()->setColours(colour::grey,
                                            p.filterPanel().takelabel()->fontColour());
    f.showSlideState();
    return true;
}

} // namespace zv
