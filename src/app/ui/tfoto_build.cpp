// Construction of the main window's controls: menu, panels, slot labels, run-time boxes.
#include "app/ui/count_panel.h"
#include "app/ui/program.h"
#include "app/ui/slot_bar.h"
#include "app/ui/taboutbox.h"
#include "app/ui/tfoto.h"
#include "browse/ui/file_browser.h"
#include "panels/file_browser_panel.h"
#include "widgets/colours.h"
#include "widgets/panel.h"

#include "engine/date_controls.h"
#include "engine/preview_commands.h"
#include "engine/slideshow.h"
#include "panels/data_panel.h"
#include "panels/date_panel.h"
#include "panels/filter_panel.h"
#include "panels/list_area.h"
#include "records/alias_menu.h"
#include "records/key_menu.h"
#include "records/list_menus.h"
#include "registration/ui/register.h"
#include "windows/thumb_menu.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

namespace zv {

namespace {

// Makes a combo box on parent at a fixed geometry with the given object name; the tooltip is set
// only when a hint is given, so an empty hint leaves the box without one.
QComboBox* combo(const QString& name, QWidget* parent, QRect geometry, bool editable,
                 const QString& hint = QString()) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setGeometry(geometry);
    c->setEditable(editable);
    if (!hint.isEmpty())
        c->setToolTip(hint);
    return c;
}

} // namespace

// Fills the menu bar with four menus. The add helper gives every action an object name next to its
// caption, so each action can be looked up by name.
void TFoto::buildMenu() {
    auto add = [this](QMenu* menu, const QString& name, const QString& caption) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    QMenu* anwendung = menuBar()->addMenu(QStringLiteral("Anwendung     "));
    anwendung->setObjectName(QStringLiteral("Anwendung1"));
    anwendung->addSeparator();
    beenden_ = add(anwendung, QStringLiteral("Beenden1"), QStringLiteral("Beenden"));
    connect(beenden_, &QAction::triggered, this, [this] { beendenClick(); });

    QMenu* fileDaten = menuBar()->addMenu(QStringLiteral("FileDaten   "));
    fileDaten->setObjectName(QStringLiteral("FileDaten1"));
    connect(add(fileDaten, QStringLiteral("KonfigurationsFileeditieren1"),
                QStringLiteral("KonfigurationsFile editieren")),
            &QAction::triggered, this, [this] { editConfigClick(); });
    connect(add(fileDaten, QStringLiteral("VorschauSteuerFileeditieren1"),
                QStringLiteral("Vorschau-SteuerFile editieren")),
            &QAction::triggered, this, [this] { editPreviewFileClick(); });
    connect(add(fileDaten, QStringLiteral("FRGUebersichtsFileeditieren1"),
                QStringLiteral("FRG-ÜbersichtsFile editieren")),
            &QAction::triggered, this, [this] { editOverviewFileClick(); });
    connect(
        add(fileDaten, QStringLiteral("KeyFileeditieren1"), QStringLiteral("Key-File editieren")),
        &QAction::triggered, this, [this] { editKeyFile(program_); });
    connect(add(fileDaten, QStringLiteral("SaveKeystoFile1"),
                QStringLiteral("Keys in File abspeichern")),
            &QAction::triggered, this, [this] { saveKeysMenu(program_); });
    connect(
        add(fileDaten, QStringLiteral("LoadKeysfromFile1"), QStringLiteral("Keys von File laden")),
        &QAction::triggered, this, [this] { loadKeyFile(program_, true); });
    connect(add(fileDaten, QStringLiteral("AddKeysfromFile1"),
                QStringLiteral("Keys von File hinzufügen")),
            &QAction::triggered, this, [this] { loadKeyFile(program_, false); });

    QMenu* optionen = menuBar()->addMenu(QStringLiteral("Optionen   "));
    optionen->setObjectName(QStringLiteral("Optionen1"));
    showKeysAndDate_ = add(optionen, QStringLiteral("Showkeysanddate"),
                           QStringLiteral("Registrierungsdaten im Bild anzeigen"));
    saveConfig_ = add(optionen, QStringLiteral("KonfigurierungsdatenbeiBeendigungabspeichern1"),
                      QStringLiteral("Konfigurierungsdaten bei Beendigung abspeichern"));
    QAction* thumbCache = add(optionen, QStringLiteral("Vorschaubilderspeichern1"),
                              QStringLiteral("Vorschaubilder für den Desktop speichern"));
    // The three options start checked. Their toggled handlers are connected only further down, so
    // these initial checks do not reach state_ through them.
    for (QAction* option : {showKeysAndDate_, saveConfig_, thumbCache}) {
        option->setCheckable(true);
        option->setChecked(true);
    }
    // Recursive registration starts unchecked and, as with the options above, is connected after
    // its initial state is set.
    QAction* recursive = add(optionen, QStringLiteral("RegistrierungRekursiv1"),
                             QStringLiteral("Registrierung mit Unterverzeichnissen"));
    recursive->setCheckable(true);
    recursive->setChecked(false);
    connect(recursive, &QAction::toggled, this, [this](bool on) { state_.walkRecursive = on; });
    // Scenario runs never write into a thumbnail cache, whatever the menu says.
    connect(thumbCache, &QAction::toggled, this,
            [this](bool on) { program_.thumbCache->setWritable(on && !program_.scripted); });
    connect(showKeysAndDate_, &QAction::toggled, this,
            [this](bool on) { state_.showKeysAndDate = on; });
    connect(saveConfig_, &QAction::toggled, this,
            [this](bool on) { state_.saveConfigOnExit = on; });

    QMenu* hilfe = menuBar()->addMenu(QStringLiteral("Hilfe     "));
    hilfe->setObjectName(QStringLiteral("Hilfe1"));
    // about_ is dereferenced only when the item fires, so the about box must exist by then; it is
    // still null while the menu is built.
    connect(add(hilfe, QStringLiteral("ProductInfo1"), QStringLiteral("Product Info ")),
            &QAction::triggered, this, [this] { about_->show(); });
    connect(add(hilfe, QStringLiteral("OnlineHilfe1"), QStringLiteral("Online Hilfe")),
            &QAction::triggered, this, [this] { onlineHilfeClick(); });
}

// Creates the central widget and its panels at starting geometries that the layout code later
// replaces. The order matters: the slot bar is a child of the date panel, and the list area and
// browser sit in the admin panel.
void TFoto::buildPanels() {
    // The panels are placed by the layout rules (layoutMain), not by a Qt layout.
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientPanel"));
    setCentralWidget(central);

    // Admin part: file browser and the three lists.
    QWidget* admin = makePanel(QStringLiteral("AdminPanel"), central, {0, 0, 370, 161});
    admin->setPalette(QPalette(Qt::white));
    fileBrowser_ = new FileBrowserPanel(admin, program_.drives.drives());
    QComboBox* driveBox = fileBrowser_->driveBox();
    QListWidget* dirBox = fileBrowser_->dirBox();
    // The drive box reports its new index and the directory box the row of the clicked item, both
    // passed on with the program as workspace.
    connect(driveBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { DriveBoxChange(program_, index); });
    connect(dirBox, &QListWidget::itemClicked, this,
            [this, dirBox](QListWidgetItem* item) { DirBoxClick(program_, dirBox->row(item)); });

    listArea_ = new ListArea(admin, state_.aliasBoxIndex);

    // File panel: search panel (date and filter), data panel and count panel.
    filePanel_ = makePanel(QStringLiteral("FilePanel"), central, {0, 162, 370, 200});
    QWidget* search = makePanel(QStringLiteral("SearchPanel"), filePanel_, {0, 0, 370, 127});
    datePanel_ = new DatePanel(search);
    slotBar_ = new SlotBar(datePanel_);

    filterPanel_ = new FilterPanel(search);
    dataPanel_ = new DataPanel(filePanel_);

    countPanel_ = new CountPanel(filePanel_);
    // Each arrow label i is bound to commands[i], so CountPanel::kArrows must not exceed the seven
    // entries; index 0 is aClick ("I<") and index 6 is eClick (">I").
    for (int i = 0; i < CountPanel::kArrows; ++i) {
        ClickLabel* a = countPanel_->arrow(i);
        using Command = void (*)(Workspace&, int);
        static const Command commands[7] = {aClick,    downClick, prevClick, pauseClick,
                                            nextClick, upClick,   eClick};
        // The command pointer is copied into the lambda, but state_.curPrev is read at click time,
        // so an arrow always acts on whichever slot is current when it is clicked.
        const Command command = commands[i];
        // The arrows act on the current slot, on the left button only.
        connect(a, &ClickLabel::mouseUp, this, [this, command](Qt::MouseButton b) {
            if (b == Qt::LeftButton)
                command(program_, state_.curPrev);
        });
    }

    // A zero-sized, zero-width combo box lowered beneath its siblings, so it takes no visible
    // space.
    focusBox_ = combo(QStringLiteral("FocusBox"), central, {0, 0, 0, 0}, false);
    focusBox_->setFixedWidth(0);
    focusBox_->lower();
    (void)colour::teal;
}

// Creates the slot labels for state_.anzPrev and connects labels 1 to SlotBar::kLabels (numbering
// starts at 1). Each lambda captures its own i, so prevlabMouseUp learns which label was released
// and with which button.
void TFoto::buildSlotLabels() {
    slotBar_->createLabels(state_.anzPrev);
    for (int i = 1; i <= SlotBar::kLabels; ++i)
        connect(slotBar_->label(i), &ClickLabel::mouseUp, this,
                [this, i](Qt::MouseButton b) { prevlabMouseUp(program_, i, b); });
}

// Also wires most of the panels' labels and boxes and builds the key, thumbnail, alias and list
// menus. It uses findChild and the run-time boxes, so it must run after buildPanels and
// buildRuntimeCombos.
void TFoto::buildPrevPopupMenu() {
    prevPopupMenu_ = new QMenu(this);
    prevPopupMenu_->setObjectName(QStringLiteral("PrevPopupMenu"));
    for (const char* name : {"prevfun1", "prevfun2", "prevfun3", "prevfun4", "prevfun5", "prevfun6",
                             "prevfun7", "PrevFun8", "PrevFun9", "PrevFun10", "PrevFun11",
                             "prevfun12", "PrevFun13", "prevfun14", "prevfunquit"}) {
        // Actions start with empty captions. The object name doubles as the command string given
        // to prevfunClick, so these names, including their mixed case, must not change.
        QAction* a = prevPopupMenu_->addAction(QString());
        a->setObjectName(QLatin1String(name));
        const QString item = QLatin1String(name);
        connect(a, &QAction::triggered, this, [this, item] { prevfunClick(program_, item); });
    }
    // The commands over the preview's own lines follow the sort item.
    QAction* beforeNewDir = prevPopupMenu_->findChild<QAction*>(QStringLiteral("PrevFun13"));
    for (const char* name : {"prevfunsets", "prevfunxmp"}) {
        auto* a = new QAction(prevPopupMenu_);
        a->setObjectName(QLatin1String(name));
        // Inserted one after the other before PrevFun13, the entries end up in the order
        // prevfunsets, prevfunxmp, PrevFun13.
        prevPopupMenu_->insertAction(beforeNewDir, a);
        const QString item = QLatin1String(name);
        connect(a, &QAction::triggered, this, [this, item] { prevfunClick(program_, item); });
    }
    // Undo and redo of the preview's last step, above QUIT.
    QAction* quit = prevPopupMenu_->findChild<QAction*>(QStringLiteral("prevfunquit"));
    for (const char* name : {"prevundo", "prevredo"}) {
        auto* a = new QAction(prevPopupMenu_);
        a->setObjectName(QLatin1String(name));
        prevPopupMenu_->insertAction(quit, a);
        const QString item = QLatin1String(name);
        connect(a, &QAction::triggered, this, [this, item] { prevfunClick(program_, item); });
    }
    connect(datePanel_->stopLab(), &ClickLabel::mouseUp, this, [this] { stoplabClick(); });
    // Connects a label found by object name anywhere under the window to one of TFoto's own button
    // handlers through a member pointer.
    auto filterLabel = [this](const char* name, void (TFoto::*handler)(Qt::MouseButton)) {
        connect(findChild<ClickLabel*>(QLatin1String(name)), &ClickLabel::mouseUp, this,
                [this, handler](Qt::MouseButton b) { (this->*handler)(b); });
    };
    filterLabel("keyfilterlab", &TFoto::keyfilterlabMouseUp);
    // The key menu is captured by the regkeylab handler below. The thumbnail menu is kept in
    // thumbMenu_ for thumbMenu().
    QMenu* keyMenu = buildKeyMenu(program_, this);
    thumbMenu_ = buildThumbMenu(program_, this);
    QMenu* aliasMenu = buildAliasMenu(program_, this);
    // The alias label passes only whether the right button was used, while the two list labels
    // pass the button itself.
    connect(listArea_->label(ListArea::Aliases), &ClickLabel::mouseUp, this,
            [this, aliasMenu](Qt::MouseButton b) {
                aliaslistlabelMouseUp(program_, aliasMenu, b == Qt::RightButton);
            });
    QMenu* prevListMenu = buildPrevListMenu(program_, this);
    QMenu* frgListMenu = buildFrgListMenu(program_, this);
    connect(listArea_->label(ListArea::PreviewList), &ClickLabel::mouseUp, this,
            [this, prevListMenu](Qt::MouseButton b) {
                prevlistlabelMouseUp(program_, prevListMenu, b);
            });
    connect(
        listArea_->label(ListArea::OverviewList), &ClickLabel::mouseUp, this,
        [this, frgListMenu](Qt::MouseButton b) { frglistlabelMouseUp(program_, frgListMenu, b); });
    // Mouse events on the overview list's viewport go through TFoto::eventFilter before the list
    // sees them.
    listArea_->overviewList()->viewport()->installEventFilter(this);
    connect(findChild<ClickLabel*>(QStringLiteral("regkeylab")), &ClickLabel::mouseUp, this,
            [this, keyMenu](Qt::MouseButton b) {
                if (b == Qt::LeftButton)
                    regkeylabMouseUp(program_, keyMenu);
            });
    // The entry shown in the pool box is the selected key; a click with Ctrl also inserts it.
    connect(keyselectbox(), &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            state_.keyPool.select(keyselectbox()->itemText(i));
    });
    // The comparison is exact, so only Ctrl alone counts; Ctrl with Shift or another modifier
    // calls keyselectboxClick with false.
    connect(keyselectbox(), &QComboBox::activated, this, [this](int i) {
        keyselectboxClick(program_, keyselectbox()->itemText(i),
                          QApplication::keyboardModifiers() == Qt::ControlModifier);
    });
    using DateLabel = void (*)(Workspace&, Qt::MouseButton, Qt::KeyboardModifiers);
    // The three date labels share one handler signature that also takes the keyboard modifiers, so
    // one loop can connect them.
    const std::pair<const char*, DateLabel> dateLabels[3] = {
        {"showregdatelab", showregdatelabMouseUp},
        {"showhidatelab", showhidatelabMouseUp},
        {"showlwdatelab", showlwdatelabMouseUp}};
    for (const auto& [name, handler] : dateLabels)
        connect(
            findChild<ClickLabel*>(QLatin1String(name)), &ClickLabel::mouseUp, this,
            [this, h = handler](Qt::MouseButton b, Qt::KeyboardModifiers m) { h(program_, b, m); });
    // QSpinBox::valueChanged also fires when the value is set from code, so filling the date
    // spinners calls upDownClick as well.
    connect(datePanel_->upDownYear(), &QSpinBox::valueChanged, this,
            [this](int v) { upDownClick(program_, DatePart::Year, v); });
    connect(datePanel_->upDownMonth(), &QSpinBox::valueChanged, this,
            [this](int v) { upDownClick(program_, DatePart::Month, v); });
    connect(datePanel_->upDownDay(), &QSpinBox::valueChanged, this,
            [this](int v) { upDownClick(program_, DatePart::Day, v); });
    connect(takelabel(), &ClickLabel::mouseUp, this,
            [this](Qt::MouseButton b) { takelabelMouseUp(program_, b); });
    // This handler ignores the button; a release of any button calls reglevellabMouseUp.
    connect(findChild<ClickLabel*>(QStringLiteral("reglevellab")), &ClickLabel::mouseUp, this,
            [this] { reglevellabMouseUp(program_); });
    filterLabel("levelfilterlab", &TFoto::levelfilterlabMouseUp);
    filterLabel("and1label", &TFoto::and1labelMouseUp);
    filterLabel("datefilterlab", &TFoto::datefilterlabMouseUp);
    connect(fileBrowser_->adminlabel(), &ClickLabel::mouseUp, this,
            [this](Qt::MouseButton b) { adminlabelMouseUp(b); });
    connect(fileBrowser_->showFilterMode(), &ClickLabel::mouseUp, this,
            [this](Qt::MouseButton b) { ShowFilterModeMouseUp(b); });
    connect(countPanel_->intervalLabel(), &ClickLabel::mouseUp, this,
            [this](Qt::MouseButton b) { zyklabelMouseUp(program_, b); });
    connect(countPanel_->scaleLabel(), &ClickLabel::mouseUp, this,
            [this](Qt::MouseButton b) { scalelabMouseUp(program_, b); });
    // The mini and data labels react to the left button only. Other buttons are dropped here.
    connect(datePanel_->miniLab(), &ClickLabel::mouseUp, this, [this](Qt::MouseButton b) {
        if (b == Qt::LeftButton)
            MiniLabMouseUp(program_);
    });
    connect(datePanel_->dataLab(), &ClickLabel::mouseUp, this, [this](Qt::MouseButton b) {
        if (b == Qt::LeftButton)
            DataLabMouseUp(program_);
    });
}

// Creates the filter and data panels' run-time boxes. Until this runs, the accessors below return
// null, so buildPrevPopupMenu must come after it.
void TFoto::buildRuntimeCombos() {
    filterPanel_->createRuntimeBoxes();
    dataPanel_->createRuntimeBoxes();
}

// The run-time accessors forward to the panel that owns each box. All come from the filter panel
// except rgKeybox, which belongs to the data panel.
ClickLabel* TFoto::takelabel() const {
    return filterPanel_->takelabel();
}

QComboBox* TFoto::keyselectbox() const {
    return filterPanel_->keyselectbox();
}

ClickLabel* TFoto::and1label() const {
    return filterPanel_->and1label();
}

QComboBox* TFoto::shwkeybox() const {
    return filterPanel_->shwkeybox();
}

QComboBox* TFoto::andkeybox() const {
    return filterPanel_->andkeybox();
}

// The registration key box is the one box taken from the data panel rather than the filter panel.
QComboBox* TFoto::rgKeybox() const {
    return dataPanel_->rgKeybox();
}

QComboBox* TFoto::rglevelbox() const {
    return filterPanel_->rglevelbox();
}

QComboBox* TFoto::shwlevelbox() const {
    return filterPanel_->shwlevelbox();
}

} // namespace zv
