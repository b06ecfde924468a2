#include "records/regstring_controls.h"

#include "catalogue/key_text.h"
#include "catalogue/regstring.h"
#include "panels/data_panel.h"
#include "panels/date_panel.h"
#include "panels/filter_panel.h"
#include "platform/logical_path.h"
#include "records/alias_dialogs.h"
#include "session/ui/main_window.h"
#include "workspace/workspace.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace zv {

namespace {

// A preview build shows every picture's line in these boxes, mostly with the same keys and
// date as the line before. Setting a line edit's text again lays the text out again, and
// that was a large part of a build's time on the GUI thread; a box that shows the text
// already, with the cursor at its end and nothing selected, modified or to undo, is left as
// it is, which is the state setting the text would give.
bool showsAlready(const QComboBox* box, const QString& text) {
    const QLineEdit* e = box->lineEdit();
    return e && e->text() == text && e->cursorPosition() == text.size() && !e->hasSelectedText() &&
           !e->isModified() && !e->isUndoAvailable() && !e->isRedoAvailable();
}

void setEditText(QComboBox* box, const QString& text) {
    if (!showsAlready(box, text))
        box->setEditText(text);
}

// Whether the box's entries are these texts, in this order.
bool holdsEntries(const QComboBox* box, const QStringList& entries) {
    if (box->count() != entries.size())
        return false;
    for (int i = 0; i < entries.size(); ++i)
        if (box->itemText(i) != entries[i])
            return false;
    return true;
}

} // namespace

QString compose_regstring(Workspace& p) {
    AppState& st = p.state;
    const QString path = p.dataPanel().pathBox(st.curPrev)->currentText().toLower();
    if (path.isEmpty())
        return QString();
    if (!isStorablePath(path)) {
        // A comma or line break would shift the fields of the stored line.
        p.messages.reportError(
            QStringLiteral("compose_regstring"),
            QStringLiteral("Bildpfad \"%1\" enthält Komma oder Zeilenumbruch: nicht registrierbar")
                .arg(path));
        return QString();
    }
    const QString date = p.datePanel().row(0)[0]->currentText() +
                         p.datePanel().row(0)[1]->currentText() +
                         p.datePanel().row(0)[2]->currentText();
    const QString keys = p.dataPanel().rgKeybox()->currentText();
    if (!isStorablePath(keys) || !isStorablePath(date)) {
        // Keys or a date typed with a comma would become fields of their own when read back.
        p.messages.reportError(
            QStringLiteral("compose_regstring"),
            QStringLiteral("Keys \"%1\" oder Datum \"%2\" enthalten Komma oder Zeilenumbruch: "
                           "nicht registrierbar")
                .arg(keys, date));
        return QString();
    }
    return composeRegstring(st.aliases.path2Alias(path, st.aliasBoxIndex),
                            p.dataPanel().rgKeybox()->currentText(),
                            p.filterPanel().rglevelbox()->currentText(), date);
}

void decompose_regstring(Workspace& p, const QString& line) {
    AppState& st = p.state;
    if (st.curPrev == 0)
        return;
    st.registration.setPicturePath(getPicpath(p, line, true));

    st.registration.setKeys(regstringValue(QStringLiteral("keys="), line));
    if (!st.registration.keys().isEmpty()) {
        showKeysText(p, st.registration.keys());
        collectKeys(p, st.registration.keys());
    } else {
        setEditText(p.dataPanel().rgKeybox(), QString());
    }

    st.registration.setLevel(regstringValue(QStringLiteral("lev="), line));
    QComboBox* level = p.filterPanel().rglevelbox();
    if (!st.registration.level().isEmpty()) {
        int i = level->findText(st.registration.level());
        if (i < 0) {
            level->addItem(st.registration.level());
            i = level->count() - 1;
        }
        level->setCurrentIndex(i);
    } else {
        level->setCurrentIndex(-1);
    }

    const QString date = regstringValue(QStringLiteral("date="), line);
    st.registration.setDate(date);
    if (date.isEmpty()) {
        for (QComboBox* box :
             {p.datePanel().row(0)[0], p.datePanel().row(0)[1], p.datePanel().row(0)[2]})
            setEditText(box, QString());
        return;
    }
    setEditText(p.datePanel().row(0)[0], date.left(4));
    setEditText(p.datePanel().row(0)[1], date.mid(4, 3));
    setEditText(p.datePanel().row(0)[2], date.mid(7, 2));
    const QString boxes = p.datePanel().row(0)[0]->currentText() +
                          p.datePanel().row(0)[1]->currentText() +
                          p.datePanel().row(0)[2]->currentText();
    st.registration.setDate(boxes);
    p.pics(st.curPrev).settings().regDate = boxes;
    auto toInt = [&p](const QString& t) { return p.messages.strToIntChecked(t); };
    // Moving the up-downs is not a click on them: their handlers must not run.
    const QSignalBlocker y(p.datePanel().upDownYear()), m(p.datePanel().upDownMonth()),
        d(p.datePanel().upDownDay());
    p.datePanel().upDownYear()->setValue(
        yearPosition(p.datePanel().row(0)[0]->currentText(), toInt));
    p.datePanel().upDownMonth()->setValue(monthPosition(p.datePanel().row(0)[1]->currentText()));
    p.datePanel().upDownDay()->setValue(dayPosition(p.datePanel().row(0)[2]->currentText(), toInt));
}

QString getPicpath(Workspace& p, const QString& line, bool show) {
    AppState& st = p.state;
    QString path = PathFromAlias(p, regstringValue(QStringLiteral("path="), line));
    if (st.stopFlag || path.isEmpty())
        return path;
    if (!path.toLower().contains(QLatin1String(".jp")))
        return QString();
    const QString dir = lpath::directory(path);
    if (dir != st.runDir)
        p.pics(st.curPrev).settings().picDir = dir;
    if (show) {
        QComboBox* box = p.dataPanel().pathBox(st.curPrev);
        box->setEditText(path);
        if (box->lineEdit())
            box->lineEdit()->selectAll();
    }
    return path;
}

int DateVal(Workspace& p, const QString& dateText) {
    return dateVal(dateText, [&p](const QString& t) { return p.messages.strToIntChecked(t); });
}

void showKeysText(Workspace& p, const QString& keys) {
    if (keys.isEmpty())
        return;
    KeysHistory& history = p.state.registration.keysHistory();
    history.show(keys);
    QComboBox* box = p.dataPanel().rgKeybox();
    const QSignalBlocker block(box);
    const QStringList entries = history.entries();
    const QString selected = history.selectedText();
    if (!holdsEntries(box, entries) || box->currentIndex() != box->findText(selected)) {
        box->clear();
        box->addItems(entries);
        box->setCurrentIndex(box->findText(selected));
    }
    setEditText(box, selected);
}

void clearKeysHistory(Workspace& p) {
    p.state.registration.keysHistory().clear();
    QComboBox* box = p.dataPanel().rgKeybox();
    const QSignalBlocker block(box);
    box->clear();
    box->setEditText(QString());
}

void refreshPoolBox(Workspace& p) {
    QComboBox* box = p.filterPanel().keyselectbox();
    const KeyPool& pool = p.state.keyPool;
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(pool.entries());
    box->setCurrentIndex(box->findText(pool.selectedKey(), Qt::MatchFixedString));
}

bool addKeyToPool(Workspace& p, const QString& key) {
    KeyPool& pool = p.state.keyPool;
    if (!pool.add(key))
        return false;
    // One new entry goes into its place; rebuilding the box for every key met while a large
    // preview loads would make loading slow.
    QComboBox* box = p.filterPanel().keyselectbox();
    const QSignalBlocker block(box);
    const int at = int(pool.find(key));
    box->insertItem(at, key);
    box->setCurrentIndex(at);
    box->show();
    return true;
}

void collectKeys(Workspace& p, const QString& keys) {
    AppState& st = p.state;
    QStringList& previewKeys = p.pics(st.curPrev).previewKeys;
    for (const QString& key : zv::collectKeys(keys)) {
        st.registration.collectKey(key);
        if (!key.isEmpty() && !previewKeys.contains(key, Qt::CaseInsensitive))
            previewKeys.append(key);
        addKeyToPool(p, key);
    }
}

void clearKeys(Workspace& p) {
    AppState& st = p.state;
    if (!st.keyPool.entries().isEmpty()) {
        st.registration.forgetCollectedKeys();
        p.pics(st.curPrev).previewKeys.clear();
        st.keyPool.clear();
        refreshPoolBox(p);
    }
    st.keyPool.resetUpdateCount();
}

} // namespace zv
