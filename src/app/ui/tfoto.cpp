/*
 * Main window of the program. The constructor wires the changes and build-progress signals of each
 * preview slot to the count label, builds the menus and panels, reads the start directory and the
 * configuration, and starts a 5 ms aux timer unless the run is scripted. auxTick drives the aux
 * cycle and the slideshow, and sets the interval to 0 while thumbnails are loading, an overview
 * list is being built or a rename is running. Closing goes through closeQuery and closeHandler;
 * state_.terminated then lets any further close event through without asking.
 */
#include "app/ui/tfoto.h"
#include "app/ui/count_panel.h"
#include "app/ui/slot_bar.h"
#include "widgets/colours.h"

#include "app/ui/program.h"
#include "app/ui/taboutbox.h"
#include "browse/ui/file_browser.h"
#include "engine/date_controls.h"
#include "engine/preview_commands.h"
#include "engine/preview_engine.h"
#include "engine/slideshow.h"
#include "fileops/ui/rename_files.h"
#include "fileops/ui/tfotren.h"
#include "panels/data_panel.h"
#include "panels/date_panel.h"
#include "panels/file_browser_panel.h"
#include "panels/filter_panel.h"
#include "panels/list_area.h"
#include "platform/logical_path.h"
#include "records/alias_dialogs.h"
#include "records/file_guard.h"
#include "records/list_menus.h"
#include "records/preview_files.h"
#include "records/preview_state.h"
#include "records/regstring_controls.h"
#include "registration/ui/tsout.h"
#include "session/config.h"
#include "session/paths.h"
#include "windows/tformjpg.h"
#include "windows/tsimg.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>

namespace zv {

namespace {
const QString kTitle = QStringLiteral("Zentrovia   V6.1");
} // namespace

TFoto::TFoto(Program& program)
    : QMainWindow(nullptr)
    , program_(program)
    , state_(program.state)
    , aux_(program.state, program.messages, *this)
    , slideTimer_(program.scripted) {
    program.attachMainWindow(this);
    // The count label follows the build's progress, and its ">n<" the current preview's
    // changes counter.
    for (int slot = 1; slot < kSlotCount; ++slot) {
        Preview& preview = program.pics(slot);
        connect(&preview, &Preview::changesChanged, this, [this, slot] {
            // The caption is redrawn only for the current slot and only when the last count had no
            // third number. It reuses the first two numbers, for example "12/40  >3<".
            if (slot == state_.curPrev && shownCount_.c < 0)
                showCount(shownCount_.a, shownCount_.b, -1);
        });
        // Build progress from any slot redraws the count label, whether or not that slot is
        // current.
        connect(&preview, &Preview::buildProgress, this,
                [this](int accepted, int passed) { showCount(accepted, passed, -1); });
    }
    setObjectName(QStringLiteral("TFoto"));
    setWindowTitle(kTitle + QLatin1Char(' '));
    setMinimumSize(mainlayout::kMinWidth, mainlayout::kMinHeight);
    setMaximumHeight(mainlayout::kMaxHeight);
    buildMenu();
    buildPanels();
    resize(mainlayout::kMinWidth, mainlayout::kMinHeight);

    // 1-4: start directory, screen, drive prefix.
    state_.initPending = true;
    // The start directory is kept in lower case without a trailing backslash, so "C:\Fotos\"
    // becomes "c:\fotos". Its first two characters give the drive.
    QString runDir = program.fs.currentDir().toLower();
    if (runDir.endsWith(QLatin1Char('\\')))
        runDir.chop(1);
    state_.runDir = runDir;
    {
        // The drive of the start directory is the one chosen at start.
        const QSignalBlocker quiet(fileBrowser_->driveBox());
        fileBrowser_->driveBox()->setCurrentIndex(
            std::max(0, fileBrowser_->driveBox()->findText(runDir.left(2))));
        program_.fileBox.startOnDrive(fileBrowser_->driveBox()->currentText());
    }
    state_.exitFlag = false;
    const QSize screen = program.desktop.screenSize();
    // The width limit is nine tenths of the screen width, for example 1728 for a 1920-pixel
    // screen.
    state_.screenWidthLimit = screen.width() * 9 / 10;
    state_.screenHeight = screen.height();
    state_.dev = runDir.left(2);
    // 5-7
    about_ = new TAboutBox(this);
    about_->hide();
    aux_.restart();
    beenden_->setText(QStringLiteral("Zentrovia  beenden"));
    listArea_->previewList()->show();
    // 8: the template slot label only lends its properties.
    // 10-12
    for (int i = 0; i < kSlotCount; ++i)
        program_.pics(i).settings() = PreviewContext{};
    datePanel_->clearRows();
    datePanel_->upDownDay()->setValue(0);
    // 13: in scripted runs the scenario drives the ticks.
    connect(&auxTimer_, &QTimer::timeout, this, [this] { auxTick(); });
    // In scripted runs the timer stays stopped, and startAux and wakeAux leave it that way.
    auxTimer_.setInterval(5);
    if (!program.scripted)
        auxTimer_.start();
    // 14-16
    state_.settings.helpFile = (runDir + QStringLiteral("\\zentro.hlp")).toLower();
    state_.settings.adminDir = (runDir + QStringLiteral("\\admin\\")).toLower();
    readConfig();
    // The fky and frglist subdirectories are created when they are missing. A non-zero code from
    // makeDir is thrown as an IoError inside boundary.run.
    if (program.fs.dirExists(state_.settings.adminDir)) {
        const QString fky = state_.settings.adminDir + QStringLiteral("fky");
        const QString frglist = state_.settings.adminDir + QStringLiteral("frglist");
        for (const QString& dir : {fky, frglist}) {
            if (program.fs.dirExists(dir))
                continue;
            if (const int code = program.fs.makeDir(dir))
                program.boundary.run([code] { throw IoError(code, QStringLiteral("mkdir")); });
        }
        // The key file and the overview list file are set only when the admin directory exists.
        state_.settings.keyFile = fky + QStringLiteral("\\zentro.fky");
        state_.settings.frgListFile = frglist + QStringLiteral("\\frglist.txt");
    }
    // 17: aliases, and the preview list starts with the standard preview file.
    refreshAliasBox(program_);
    listArea_->previewList()->clear();
    if (!state_.settings.regFile.isEmpty())
        listArea_->previewList()->addItem(state_.settings.regFile);
    // The window may never be taller than the screen.
    if (state_.screenHeight < maximumHeight())
        setMaximumHeight(state_.screenHeight);
    // 18: slideshow interval and scale captions.
    slideTimer_.setInterval(3000);
    connect(&slideTimer_, &SlideTimer::timeout, this, [this] { SlideTimerTimer(program_); });
    showSlideState();
    // 19-21
    buildSlotLabels();
    buildRuntimeCombos();
    buildPrevPopupMenu();
    // These filters feed eventFilter, which handles double clicks on the key boxes and releases on
    // the lists.
    fileBrowser_->fileBox()->viewport()->installEventFilter(this);
    listArea_->aliasBox()->viewport()->installEventFilter(this);
    shwkeybox()->lineEdit()->installEventFilter(this);
    andkeybox()->lineEdit()->installEventFilter(this);
    rgKeybox()->lineEdit()->installEventFilter(this);
    // 22
    about_->setDirectories(state_.runDir, state_.settings.adminDir, state_.settings.picTree);
    about_->hide();
}

TFoto::~TFoto() = default;

ClickLabel* TFoto::slotLabel(int i) {
    return slotBar_->label(i);
}

void TFoto::auxTick() {
    aux_.tick();
    // The slideshow advances by the nominal 5 ms on every tick, even when the timer fires with
    // interval 0.
    slideTimer_.advance(5);
    // While a loading step has its thumbnails ready the ticks follow each other at once (the
    // event loop still runs between them); otherwise the normal 5 ms rhythm.
    if (!program_.scripted && auxTimer_.isActive())
        auxTimer_.setInterval((loadingReady(program_) && buildPending(program_)) ||
                                      overviewBuildRunning(program_) || renameRunning()
                                  ? 0
                                  : 5);
}

void TFoto::initFun() {
    // A series rename the last session did not finish is completed before any preview is read.
    recoverRenameJournals(program_);
    {
        DatePanel& date = *datePanel_;
        // The three up-downs are blocked while the date is set to 15.06.2000, so their change
        // handlers do not run for each part.
        const QSignalBlocker y(date.upDownYear()), m(date.upDownMonth()), d(date.upDownDay());
        date.upDownYear()->setValue(2000);
        date.upDownMonth()->setValue(6);
        date.upDownDay()->setValue(15);
    }
    datePanel_->dateState().leaveNoNegativeMode();
    datecolors(program_);
    // The inner list is cleared once per preview slot. Only pathBox(i) differs from one round to
    // the next.
    for (int i = 1; i <= state_.anzPrev; ++i)
        for (QComboBox* box : {keyselectbox(), shwkeybox(), dataPanel_->pathBox(i), rgKeybox(),
                               andkeybox(), shwlevelbox(), rglevelbox()})
            box->setCurrentText(QString());
    state_.busy = false;
    for (QComboBox* box :
         {dataPanel_->pathBox(state_.curPrev), keyselectbox(), rglevelbox(), rgKeybox()}) {
        // Setting the index to -1 drops the chosen item, and the edit text is then emptied as
        // well.
        box->setCurrentIndex(-1);
        box->setCurrentText(QString());
    }
    for (int i = 1; i <= state_.anzPrev; ++i)
        program_.pics(i).clearShown();
    // A stored size is used only when both its width and its height are positive.
    if (state_.settings.mainw > 0 && state_.settings.mainh > 0) {
        wantedSize_ = QSize(state_.settings.mainw, state_.settings.mainh);
        resize(*wantedSize_);
    }
    // The placement starts from the saved position and the screen's available area. A window with
    // no screen gets an empty rectangle.
    placement_.emplace(QPoint(state_.settings.mainx, state_.settings.mainy),
                       screen() ? screen()->availableGeometry() : QRect());
    move(placement_->firstMove());
    about_->move(state_.settings.aboutx, state_.settings.abouty);
    state_.creatingSlot = 0;
    showModes(state_.curPrev, false, true);
    program_.pics(state_.curPrev).previewFilePath =
        paths::rerootAdmin(state_.settings.regFile, state_.settings.adminDir);
    refreshPrevState(program_, QStringLiteral("TFoto.InitFun"));
    Config(state_, program_.fs, program_.pics(0).settings(),
           program_.pics(state_.curPrev).settings())
        .noteSettingsAtStart();
    state_.initPending = false;
    // The first layout for the real size: one pixel less forces it.
    layoutMain(QSize(centralWidget()->width(), centralWidget()->height() - 1));
    about_->hide();
}

void TFoto::setTitles(int s) {
    // Nothing changes until the image window of slot 0 exists.
    if (!program_.hasSimg(0))
        return;
    // A negative slot sets the title back to the base title.
    if (s < 0) {
        setWindowTitle(kTitle + QLatin1Char(' '));
        return;
    }
    Preview& pics = program_.pics(s);
    const QString& name = pics.previewName;
    QString picture = lpath::fileName(pics.currentPicturePath);
    // When the file box has examined a file and a picture is current, the file's size and
    // modification time are appended in parentheses.
    if (const auto& examined = program_.fileBox.lastExamined(); !picture.isEmpty() && examined)
        picture += QStringLiteral(" (%1/%2)")
                       .arg(examined->size)
                       .arg(examined->modified.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    // Slot 0 shows no number. For slot 3 with the preview name "Urlaub", the title becomes the
    // base title followed by " - 3 : Urlaub".
    setWindowTitle(kTitle + (s != 0 ? QStringLiteral(" - %1").arg(s) : QString()) +
                   QStringLiteral(" : ") + name);
    const QString pictureTitle = picture + QStringLiteral(" - %1").arg(s);
    program_.jpg(s).setPictureTitle(pictureTitle);
    TSout& data = program_.sout(s);
    // The data and preview windows are retitled only while they are visible.
    if (data.isVisible())
        data.setWindowTitle(s != 0 ? QStringLiteral("RegData %1 - %2").arg(s).arg(name) : name);
    TSimg& preview = program_.simg(s);
    if (preview.isVisible())
        preview.setWindowTitle(s != 0 ? QStringLiteral("%1 - %2").arg(s).arg(name) : name);
}

void TFoto::showCount(int a, int b, int c) {
    // Negative parts are left out. For example, (12, 40, -1) with 3 changes gives "12/40  >3<",
    // and (5, -1, 7) gives "5 7 ".
    shownCount_ = {a, b, c};
    QString caption;
    if (a >= 0)
        caption += QString::number(a);
    if (b >= 0)
        caption += QLatin1Char('/') + QString::number(b);
    if (c >= 0) {
        caption += QStringLiteral(" %1 ").arg(c);
    } else {
        // With no preview current (curPrev 0), the changes are shown as 0.
        const int changes = state_.curPrev >= 1 ? program_.pics(state_.curPrev).changes : 0;
        caption += QStringLiteral("  >%1<").arg(changes);
    }
    countPanel_->countLabel()->setText(caption);
    // The caption is also stored in the current preview's settings.
    program_.pics(state_.curPrev).settings().countText = caption;
}

void TFoto::rememberWindowPositions() {
    // Until placement_ has settled, each call may restore the wanted size and move the window, and
    // nothing is saved into the settings.
    if (placement_ && !placement_->settled()) {
        const QRect frame = frameGeometry();
        // The frame differs from the client size once the window manager has added its
        // decorations.
        const bool framed = frame.size() != size();
        // A size asked for before the window was framed may be lost on the way.
        if (framed && wantedSize_ && size() != *wantedSize_)
            resize(*wantedSize_);
        if (const auto to = placement_->look(frame, framed))
            move(*to);
        return;
    }
    state_.settings.mainx = x();
    state_.settings.mainy = y();
    state_.settings.mainw = width();
    state_.settings.mainh = height();
    // The about box's position is saved only while the box is visible.
    if (about_->isVisible()) {
        state_.settings.aboutx = about_->x();
        state_.settings.abouty = about_->y();
    }
}

void TFoto::followMainWindowState() {
    const bool minimised = isMinimized();
    auto follow = [minimised](QWidget* w) {
        // Changing only the minimised bit never shows a hidden window.
        w->setWindowState(minimised ? (w->windowState() | Qt::WindowMinimized)
                                    : (w->windowState() & ~Qt::WindowMinimized));
    };
    follow(about_);
    for (int i = 1; i <= state_.anzPrev; ++i) {
        follow(&program_.simg(i));
        follow(&program_.sout(i));
    }
}

bool TFoto::hasPendingWork() const {
    // Any of these keeps the program busy. A file-box release that advanceFileBoxClick has not yet
    // handled counts too.
    return aux_.editPending() || buildPending(program_) || state_.initPending ||
           fileBoxReleases_ > 0 || overviewBuildRunning(program_) || renameRunning() ||
           program_.exportJob().running();
}

void TFoto::startRename(int slot) {
    program_.fotren().rename_start(slot);
}

void TFoto::closeRename() {
    program_.fotren().hide();
}

void TFoto::overviewBuildStep() {
    if (overviewBuildRunning(program_))
        CreateFRGList(program_);
}

bool TFoto::renameRunning() const {
    // A series rename of thousands of pictures should take seconds, not an aux cycle each.
    return state_.renameVisible && program_.fotren().run().running;
}

void TFoto::renameStep() {
    if (state_.curPrev > 0 && state_.renameVisible)
        program_.fotren().rename_zyk(state_.curPrev);
}

void TFoto::registrationStep() {
    registrationPhase(program_);
}

bool TFoto::slideshowAt100ms() const {
    return slideTimer_.isActive() && slideTimer_.runningInterval() == 100;
}

void TFoto::slideshowStep() {
    SlideTimerTimer(program_);
}

void TFoto::reselectRegLine() {
    const int s = state_.curPrev;
    const int item = program_.pics(s).currentItem();
    // The line is selected again only when an item is current and the rename window is not shown.
    if (item >= 0 && !state_.renameVisible)
        program_.pics(s).selectLine(item);
}

void TFoto::loadingStep() {
    loadingPhase(program_);
}

void TFoto::startAux() {
    if (!program_.scripted && !auxTimer_.isActive())
        auxTimer_.start();
}

void TFoto::wakeAux() {
    if (!program_.scripted && auxTimer_.isActive())
        auxTimer_.setInterval(0);
}

void TFoto::readConfig() {
    Config config(state_, program_.fs, program_.pics(0).settings(),
                  program_.pics(state_.curPrev).settings());
    const ConfigCheck check = config.read();
    // A read error is thrown as an IoError inside boundary.run, before any errors in the values
    // are looked at.
    if (check.ioError)
        program_.boundary.run([&] { throw IoError(check.ioError, QStringLiteral("admin")); });
    if (check.errorCount == 0)
        return;
    const Button answer = program_.messages.ask(MsgType::Confirmation, Config::errorQuestion(check),
                                                {Button::Yes, Button::Cancel, Button::Ignore});
    // Ja writes the file with the replacement values at the close, Abbrechen leaves it alone;
    // both close the program the ordinary way once its windows exist.
    if (answer == Button::Yes || answer == Button::Cancel) {
        // The checked state of saveConfig_ records the answer. The close itself waits for
        // finishCreation, through closeAfterCreation_.
        saveConfig_->setChecked(answer == Button::Yes);
        closeAfterCreation_ = true;
    }
}

void TFoto::finishCreation() {
    if (closeAfterCreation_) {
        closeAfterCreation_ = false;
        close();
    }
}

bool TFoto::closeQuery() {
    // busy is held for as long as the question is shown. When exitFlag is set, the question is
    // skipped and the answer counts as yes.
    state_.busy = true;
    program_.desktop.beep();
    bool ok = true;
    if (!state_.exitFlag)
        ok = program_.desktop.messageBox(MsgType::Confirmation,
                                         QStringLiteral("Zentrovia  beenden?"),
                                         {Button::Yes, Button::No}) == Button::Yes;
    state_.busy = false;
    return ok;
}

void TFoto::closeHandler() {
    for (int i = 1; i <= state_.anzPrev; ++i) {
        // Slots whose image window does not exist are skipped.
        if (!program_.hasSimg(i))
            continue;
        Preview& pics = program_.pics(i);
        // Asked again until the changes are saved or the user declines: the program never
        // ends with changes the user asked to keep.
        while (pics.changes > 0 &&
               !offerSave(program_, i,
                          QStringLiteral("Vorschau %1 enthält %2 Änderung(en): abspeichern?")
                              .arg(i)
                              .arg(pics.changes))) {
        }
        // Changes the user declined to save are dropped here, so the loop ends with every counter
        // at 0.
        pics.changes = 0;
    }
    if (state_.saveConfigOnExit)
        if (const int code = saveConfigFile(program_))
            program_.boundary.run([code] { throw IoError(code, QStringLiteral("zentro.ini")); });
    // The previews are done with: other instances may edit their files now.
    program_.markers.releaseAll();
    state_.exitFlag = true;
    about_->hide();
    state_.terminated = true;
    auxTimer_.stop();
    // Top-level windows among the direct children are hidden before the application quits.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isWindow())
            w->hide();
    QCoreApplication::quit();
}

void TFoto::closeEvent(QCloseEvent* event) {
    // terminated means closeHandler has already run, so the event is accepted without asking
    // again.
    if (state_.terminated) {
        event->accept();
        return;
    }
    if (!closeQuery()) {
        event->ignore();
        return;
    }
    closeHandler();
    event->accept();
}

void TFoto::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // Whenever the window becomes active, the zero-width focus box takes the focus, if it is
        // enabled.
        focusBox_->setFixedWidth(0);
        if (focusBox_->isEnabled())
            focusBox_->setFocus();
    }
}

void TFoto::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
}

bool TFoto::eventFilter(QObject* watched, QEvent* event) {
    // A double click empties a key filter box, and the keys history of the key box.
    if (event->type() == QEvent::MouseButtonDblClick && watched == rgKeybox()->lineEdit()) {
        clearKeysHistory(program_);
        // Returning true consumes the double click, so the line edit never handles it.
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (QComboBox* box : {shwkeybox(), andkeybox()})
            if (watched == box->lineEdit()) {
                box->setEditText(QString());
                return true;
            }
    }
    // A release with exactly Ctrl held leaves no alias selected.
    if (watched == listArea_->aliasBox()->viewport() &&
        event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->modifiers() == Qt::ControlModifier) {
        listArea_->selectAlias(-1);
        return true;
    }
    if (watched == listArea_->overviewList()->viewport() &&
        event->type() == QEvent::MouseButtonRelease)
        frgListBoxMouseUp(program_, static_cast<QMouseEvent*>(event)->modifiers());
    if (watched == fileBrowser_->fileBox()->viewport() &&
        event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Left releases on the file box are counted. The first one restarts the tick count that
        // advanceFileBoxClick uses to tell a single click from a double click.
        if (fileBoxReleases_++ == 0)
            fileBoxTicks_ = 0;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFoto::applyDirectoryRequest() {
    if (program_.fileBox.directoryRequested())
        zv::applyDirectoryRequest(program_);
}

void TFoto::advanceFileBoxClick() {
    // A second release arriving before 20 calls counts as a double click. Once 20 calls pass
    // without it, a single click is handled. Both counters then go back to 0.
    if (fileBoxReleases_ >= 2) {
        fileBoxReleases_ = fileBoxTicks_ = 0;
        FileBoxDblClick(program_);
        return;
    }
    if (++fileBoxTicks_ >= 20) {
        fileBoxReleases_ = fileBoxTicks_ = 0;
        FileBoxClick(program_);
    }
}

} // namespace zv
