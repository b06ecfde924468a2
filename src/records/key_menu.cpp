/*
 * Builds and runs the key pool's popup menu and the key file commands. Keys taken from the pool go
 * into the box chosen by targetBox: a key filter box when filtering with showOnly, otherwise the
 * current picture's key box. Menu items act on the pool's selected key, and regkeylabMouseUp hides
 * the items that do not apply before opening the menu beside the main window. Rename+Exchange also
 * rewrites the key in the current preview's shown lines as one undoable step. Key files load into
 * the pool, and keys that would break a catalogue line are refused and reported.
 */
#include "records/key_menu.h"

#include "preview/undo_commands.h"

#include "catalogue/key_text.h"
#include "panels/data_panel.h"
#include "panels/filter_panel.h"
#include "platform/logical_path.h"
#include "platform/text_file.h"
#include "records/file_guard.h"
#include "records/preview_files.h"
#include "records/regstring_controls.h"
#include "session/paths.h"
#include "session/ui/main_window.h"
#include "workspace/workspace.h"

#include <QMenu>

namespace zv {

namespace {

// Where keys go: a key filter in the filtering mode, else the current picture's keys.
QComboBox* targetBox(Workspace& p) {
    AppState& st = p.state;
    const PreviewContext& ctx = p.pics(st.curPrev).settings();
    // In filtering mode with showOnly set, the AND box is the target while the AND filter is
    // active, otherwise the show box.
    if (ctx.frgMode && ctx.showOnly)
        return p.filter.andActive() ? p.filterPanel().andkeybox() : p.filterPanel().shwkeybox();
    return p.dataPanel().rgKeybox();
}

// The key occurs in the target box or in a line of the current preview.
bool keyInUse(Workspace& p, const QString& key) {
    // An empty key is never in use. In preview lines a key stands between colons, so ":key:" is
    // searched, and slots below 1 have no preview lines to search.
    if (key.isEmpty())
        return false;
    if (containsKey(targetBox(p)->currentText(), key))
        return true;
    const int s = p.state.curPrev;
    if (s < 1)
        return false;
    const QString pattern = QLatin1Char(':') + key + QLatin1Char(':');
    for (const QString& line : p.pics(s).shownLines())
        if (line.contains(pattern))
            return true;
    return false;
}

void insertInto(Workspace& p, const QString& key, bool showInHistory) {
    QComboBox* box = targetBox(p);
    const QString text = box->currentText();
    // An empty key, or one already in the box, leaves the box unchanged. The history text is
    // refreshed only when the target is the picture's key box.
    if (key.isEmpty() || containsKey(text, key))
        return;
    box->setEditText(insertKey(text, key));
    if (showInHistory && box == p.dataPanel().rgKeybox())
        showKeysText(p, box->currentText());
}

void removeFrom(Workspace& p, QComboBox* box, const QString& key) {
    box->setEditText(removeKey(box->currentText(), key));
}

void deleteFromPool(Workspace& p, const QString& key) {
    p.state.keyPool.remove(key);
    refreshPoolBox(p);
}

// A key with ":", "," or a line break would break the catalogue line it enters.
void reportUnusableKeys(Workspace& p, const QString& where, const QStringList& keys) {
    QString text = QStringLiteral("%1 Key(s) mit \":\", Komma oder Zeilenumbruch nicht übernommen:")
                       .arg(keys.size());
    // At most the first ten keys are listed, with their line breaks turned into spaces so each
    // stays on one line; any further keys show as an ellipsis.
    for (const QString& k : keys.mid(0, 10))
        text += QStringLiteral("\r\n   \"") +
                QString(k)
                    .replace(QLatin1Char('\r'), QLatin1Char(' '))
                    .replace(QLatin1Char('\n'), QLatin1Char(' ')) +
                QLatin1Char('"');
    if (keys.size() > 10)
        text += QStringLiteral("\r\n   …");
    p.messages.reportError(where, text);
}

// Asks for a key; it joins the pool and, with insert set, goes into the target box.
QString newKeyDialog(Workspace& p, const QString& prompt, bool insert) {
    AppState& st = p.state;
    // The selected key is offered as the default. A cancel or an empty answer returns an empty
    // string and adds nothing to the pool.
    const auto key = p.messages.input(QStringLiteral("query"), prompt, st.keyPool.selectedKey());
    if (!key || key->isEmpty())
        return QString();
    if (!isStorableKey(*key)) {
        reportUnusableKeys(p, QStringLiteral("newKeyDialog"), {*key});
        return QString();
    }
    addKeyToPool(p, *key);
    if (insert) {
        st.keyPool.select(*key);
        refreshPoolBox(p);
        insertInto(p, st.keyPool.selectedKey(), false);
    }
    return *key;
}

void renameAndExchange(Workspace& p) {
    AppState& st = p.state;
    const QString old = st.keyPool.selectedKey();
    QComboBox* reg = p.dataPanel().rgKeybox();
    // This is noted before the dialog because the dialog, with insert set, puts the new key into
    // the target box.
    const bool pictureHadIt = containsKey(reg->currentText(), old);
    newKeyDialog(p, QStringLiteral("Rename Key"), true);
    const QString renamed = st.keyPool.selectedKey();
    // An unchanged selection (dialog cancelled, or the same name given) stops here with nothing
    // removed.
    if (renamed == old)
        return;
    QComboBox* box = targetBox(p);
    removeFrom(p, box, old);
    // When the target is the picture's box and the picture lacked the old key, the freshly
    // inserted new key is taken out again, so renaming never adds a key to the picture.
    if (box == reg && !pictureHadIt)
        removeFrom(p, box, renamed);
    deleteFromPool(p, old);
    if (st.curPrev < 1)
        return;
    Preview& pics = p.pics(st.curPrev);
    const QString from = QLatin1Char(':') + old + QLatin1Char(':');
    const QString to = QLatin1Char(':') + renamed + QLatin1Char(':');
    QList<ReplaceLinesCommand::Change> changes;
    // Only the first occurrence in each line is replaced; e.g. renaming a to b turns "x:a:y" into
    // "x:b:y". Each change keeps its index and old line so that the single undo step can restore
    // it.
    for (int i = 0; i < pics.shownCount(); ++i) {
        QString line = pics.shownAt(i);
        const int at = line.indexOf(from);
        if (at < 0)
            continue;
        line.replace(at, from.size(), to);
        changes.append({i, pics.shownAt(i), line});
    }
    if (changes.isEmpty())
        return;
    const int count = int(changes.size());
    pics.pushUndo(
        new ReplaceLinesCommand(pics, std::move(changes), count,
                                QStringLiteral("Schlüssel %1 in %2 umbenennen").arg(old, renamed)));
}

} // namespace

QMenu* buildKeyMenu(Workspace& p, QWidget* owner) {
    auto* menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("RegKeyPopupMenu"));
    AppState& st = p.state;
    // Every action gets an object name that regkeylabMouseUp uses to set its visibility, and it is
    // connected with owner as the receiver context.
    auto item = [&](const char* name, const char* caption, auto action) {
        QAction* a = menu->addAction(QLatin1String(caption));
        a->setObjectName(QLatin1String(name));
        QObject::connect(a, &QAction::triggered, owner, action);
    };
    item("NewKeyItem", "New Key", [&p] { newKeyDialog(p, QStringLiteral("New Key"), false); });
    item("NewKeyInsert", "New Key + Insert",
         [&p] { newKeyDialog(p, QStringLiteral("New Key"), true); });
    item("InsertKey", "Insert Key", [&p, &st] { insertInto(p, st.keyPool.selectedKey(), true); });
    // Without the exchange, the dialog inserts nothing; the old key leaves the pool only when the
    // selected key differs after the dialog.
    item("RenameKey", "Rename Key", [&p, &st] {
        const QString old = st.keyPool.selectedKey();
        newKeyDialog(p, QStringLiteral("Rename Key"), false);
        if (st.keyPool.selectedKey() != old)
            deleteFromPool(p, old);
    });
    item("RenameXchange", "Rename+Exchange Key", [&p] { renameAndExchange(p); });
    item("DeleteKey", "Delete Key", [&p, &st] { deleteFromPool(p, st.keyPool.selectedKey()); });
    item("DeleteRemoveKey", "Delete+Remove Key", [&p, &st] {
        const QString key = st.keyPool.selectedKey();
        removeFrom(p, targetBox(p), key);
        deleteFromPool(p, key);
    });
    item("RemoveKey", "Remove Key",
         [&p, &st] { removeFrom(p, targetBox(p), st.keyPool.selectedKey()); });
    // The pool is rebuilt from the keys collected by the registration, dropping any that exist
    // only in the pool.
    item("RefreshKeys", "Refresh Keys", [&p, &st] {
        st.keyPool.clear();
        for (const QString& key : st.registration.collectedKeys().entries())
            st.keyPool.add(key);
        refreshPoolBox(p);
    });
    item("ClearKeysItem", "Clear Keys", [&p] { clearKeys(p); });
    // QUIT has an empty action; choosing it only closes the menu.
    item("regkeyquit", "QUIT", [] {});
    return menu;
}

void regkeylabMouseUp(Workspace& p, QMenu* menu) {
    AppState& st = p.state;
    // While renameVisible is set, the menu does not open.
    if (st.renameVisible)
        return;
    const QString key = st.keyPool.selectedKey();
    const bool selected = !key.isEmpty();
    const bool used = keyInUse(p, key);
    // Items missing from this map stay visible. Insert, Rename and Delete need a selected key; the
    // exchange and removal items need the key to be in use; Clear needs a non-empty pool.
    const QMap<QString, bool> visible = {
        {QStringLiteral("InsertKey"), selected},
        {QStringLiteral("RenameKey"), selected},
        {QStringLiteral("RenameXchange"), used},
        {QStringLiteral("DeleteKey"), selected},
        {QStringLiteral("DeleteRemoveKey"), used},
        {QStringLiteral("RemoveKey"), used},
        {QStringLiteral("ClearKeysItem"), !st.keyPool.entries().isEmpty()}};
    for (QAction* a : menu->actions())
        a->setVisible(visible.value(a->objectName(), true));
    MainWindow& f = p.mainWindow();
    QComboBox* pool = p.filterPanel().keyselectbox();
    // The menu opens at the main window's right frame edge, level with the top of the pool box.
    const QPoint at = pool->mapToGlobal(QPoint(pool->width(), 0));
    p.desktop.popupMenu(menu, QPoint(f.widget()->frameGeometry().right(), at.y()));
}

void keyselectboxClick(Workspace& p, const QString& key, bool ctrl) {
    p.state.keyPool.select(key);
    if (ctrl)
        insertInto(p, key, true);
}

void editKeyFile(Workspace& p) {
    AppState& st = p.state;
    // busy is set around the modal dialog and then restored to its earlier value, not simply
    // cleared.
    const bool wasBusy = st.busy;
    st.busy = true;
    const auto file = p.desktop.openFileDialog(
        {QStringLiteral("KeyFile auswählen"), QStringLiteral(".fky-Dateien|*.fky"),
         st.settings.adminDir + QStringLiteral("fky"), QString(), QString()});
    st.busy = wasBusy;
    if (file)
        p.mainWindow().auxCycle().editFile(p.fs.absolute(*file));
}

void loadKeyFile(Workspace& p, bool replace) {
    AppState& st = p.state;
    const bool wasBusy = st.busy;
    st.busy = true;
    // The dialog proposes the current key file's name only when that file exists.
    const QString proposal =
        p.fs.fileExists(st.settings.keyFile) ? lpath::fileName(st.settings.keyFile) : QString();
    const auto file = p.desktop.openFileDialog(
        {QStringLiteral("Keys von KeyFile einlesen"), QStringLiteral(".fky-Dateien|*.fky"),
         st.settings.adminDir + QStringLiteral("fky"), proposal, QString()});
    st.busy = wasBusy;
    if (!file)
        return;
    int code = 0;
    // Reading stops at a NUL. A failed read throws IoError with the read's code, before the pool
    // is touched.
    const auto lines = readTextFile(p, *file, &code, true);
    if (!lines)
        throw IoError(code, QStringLiteral("read ") + *file);
    // The pool is cleared only after a successful read, so a failed load leaves it as it was.
    if (replace)
        st.keyPool.clear();
    QStringList usable;
    QStringList refused;
    for (const QString& key : *lines)
        (isStorableKey(key) ? usable : refused) << key;
    st.keyPool.addAll(usable);
    if (!refused.isEmpty())
        reportUnusableKeys(p, QStringLiteral("loadKeyFile"), refused);
    refreshPoolBox(p);
    p.filterPanel().keyselectbox()->show();
}

void saveKeysMenu(Workspace& p) {
    // Keys are saved only when curPrev is not 0 and the pool holds at least one key.
    if (p.state.curPrev != 0 && !p.state.keyPool.entries().isEmpty())
        saveKeyFile(p);
}

} // namespace zv
