/*
 * Builds the alias list's popup menu and runs its five actions: create an alias, remove one, write
 * the selected alias into the current preview's lines, resolve aliases back to full paths, and
 * give an alias a new directory. Actions read the selection from aliasBoxIndex. Line edits are
 * pushed to the current preview's undo stack as a ReplaceLinesCommand. buildAliasMenu creates the
 * actions by object name, and aliaslistlabelMouseUp finds them by those names to set captions and
 * visibility before the popup, so the names in both places must agree.
 */
#include "records/alias_menu.h"

#include "preview/undo_commands.h"

#include "panels/list_area.h"
#include "records/alias_dialogs.h"
#include "session/ui/main_window.h"
#include "workspace/workspace.h"

#include <QMenu>

namespace zv {

namespace {

QString q(const QString& s) {
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Returns "-" when nothing valid is selected, so the captions still read sensibly.
QString selectedName(Workspace& p) {
    const int i = p.state.aliasBoxIndex;
    return i >= 0 && i < p.state.aliases.count() ? p.state.aliases.name(i) : QStringLiteral("-");
}

void newAlias(Workspace& p) {
    AppState& st = p.state;
    const int selected = st.aliasBoxIndex;
    const int last = st.aliases.count() - 1;
    // Suggests the selected alias's name, else the last alias's name, else a fixed default.
    QString name = selected >= 0 ? st.aliases.name(selected)
                   : last >= 0   ? st.aliases.name(last)
                                 : QStringLiteral("alias");
    QString prompt = QStringLiteral("Neuen AliasNamen eingeben");
    const bool wasBusy = st.busy;
    st.busy = true;
    // Asks again until the name is usable and not yet taken; cancelling restores busy and creates
    // nothing.
    for (;;) {
        const auto answer = p.desktop.inputBox(QStringLiteral("Neues Alias"), prompt, name);
        if (!answer) {
            st.busy = wasBusy;
            return;
        }
        name = *answer;
        if (!AliasTable::isUsableName(name)) {
            prompt = QStringLiteral("AliasName ohne = : % \\ und Leerzeichen am Rand eingeben!");
            continue;
        }
        if (st.aliases.indexOf(name) < 0)
            break;
        prompt = QStringLiteral("AliasName schon vorhanden!");
    }
    st.busy = wasBusy;
    // The directory dialog starts at the selected alias's directory, else the last alias's, else
    // the picture tree.
    const int from = selected >= 0 ? selected : last;
    aliasPathDialog(p, name, -1, from >= 0 ? st.aliases.dir(from) : st.settings.picTree);
}

void removeAlias(Workspace& p) {
    AppState& st = p.state;
    const int i = st.aliasBoxIndex;
    if (i < 0 || i >= st.aliases.count())
        return;
    // The name stays in the stored alias list, so a directory key still in the configuration
    // file brings it back at the next start.
    st.aliases.removeAt(i);
    refreshAliasBox(p);
    p.listArea().selectAlias(-1);
}

void path2AliasCommand(Workspace& p) {
    AppState& st = p.state;
    const int t = st.aliasBoxIndex;
    if (t < 0) {
        p.messages.reportError(QStringLiteral("Path2Alias"),
                               QStringLiteral("Kein Alias ausgewählt"));
        return;
    }
    Preview& pics = p.pics(st.curPrev);
    if (pics.shownCount() == 0) {
        p.messages.reportError(QStringLiteral("Path2Alias"),
                               QStringLiteral("Keine Registrierungsdaten"));
        return;
    }
    QList<ReplaceLinesCommand::Change> changes;
    for (int i = 0; i < pics.shownCount(); ++i) {
        const QString line = pics.shownAt(i);
        // Lines where the alias gives an empty result or no change are skipped.
        const QString withAlias = st.aliases.setAliasInLine(line, t);
        if (!withAlias.isEmpty() && withAlias != line)
            changes.append({i, line, withAlias});
    }
    if (changes.isEmpty()) {
        p.messages.reportError(
            QStringLiteral("Path2Alias"),
            QStringLiteral("Alias %1 nicht einstellbar").arg(q(selectedName(p))));
        return;
    }
    // One counted change per line changed, so the change counter grows by the same number.
    const int count = int(changes.size());
    pics.pushUndo(new ReplaceLinesCommand(
        pics, std::move(changes), count,
        QStringLiteral("Alias %1 in %2 Zeile(n)").arg(q(selectedName(p))).arg(count)));
    // The preview remembers the alias it now uses.
    p.pics(st.curPrev).settings().aliasIndex = t;
}

} // namespace

void allpicAlias2Path(Workspace& p) {
    AppState& st = p.state;
    // Previews are numbered from 1, so a value below 1 means none is active.
    if (st.curPrev < 1) {
        p.messages.reportError(QStringLiteral("allpicAlias2Path"),
                               QStringLiteral("Keine Vorschau aktiv"));
        return;
    }
    Preview& pics = p.pics(st.curPrev);
    if (pics.shownCount() == 0) {
        p.messages.reportError(QStringLiteral("allpicAlias2Path"),
                               QStringLiteral("Keine Registrierungsdaten"));
        return;
    }
    QList<ReplaceLinesCommand::Change> changes;
    for (int i = 0; i < pics.shownCount(); ++i) {
        const QString line = pics.shownAt(i);
        const QString resolved = st.aliases.resolveAliasInLine(line);
        if (resolved != line)
            changes.append({i, line, resolved});
    }
    // The same pictures under their full paths: no change to save, but one to take back.
    if (!changes.isEmpty())
        pics.pushUndo(new ReplaceLinesCommand(
            pics, changes, 0,
            QStringLiteral("Pfade statt Alias in %1 Zeile(n)").arg(changes.size())));
}

QMenu* buildAliasMenu(Workspace& p, QWidget* owner) {
    auto* menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("AliasPopupMenu"));
    // Actions start with no text; aliaslistlabelMouseUp sets their captions each time before the
    // popup.
    auto item = [&](const char* name, auto action) {
        QAction* a = menu->addAction(QString());
        a->setObjectName(QLatin1String(name));
        QObject::connect(a, &QAction::triggered, owner, action);
    };
    item("aliaslist1", [&p] { newAlias(p); });
    item("aliaslist2", [&p] { removeAlias(p); });
    item("aliaslist3", [&p] { path2AliasCommand(p); });
    item("aliaslist4", [&p] {
        allpicAlias2Path(p);
        AppState& st = p.state;
        // If the resolved alias is the one the preview recorded, both the list selection and the
        // recorded index are cleared.
        if (st.curPrev >= 1 && st.aliasBoxIndex == p.pics(st.curPrev).settings().aliasIndex) {
            p.listArea().selectAlias(-1);
            p.pics(st.curPrev).settings().aliasIndex = -1;
        }
    });
    item("aliaslist5", [&p] {
        AppState& st = p.state;
        const int i = st.aliasBoxIndex;
        if (i < 0) {
            p.messages.reportError(QStringLiteral("newPath4Alias"),
                                   QStringLiteral("Kein Alias ausgewählt"));
            return;
        }
        aliasPathDialog(p, st.aliases.name(i), i, st.aliases.dir(i));
    });
    return menu;
}

void aliaslistlabelMouseUp(Workspace& p, QMenu* menu, bool rightButton) {
    MainWindow& f = p.mainWindow();
    p.listArea().show(0);
    if (!rightButton)
        return;
    AppState& st = p.state;
    const QString n = selectedName(p);
    const bool selected = st.aliasBoxIndex >= 0;
    // Items 3 to 5 show only with a selected alias and a current preview that has shown lines.
    const bool withLines = selected && st.curPrev >= 1 && p.pics(st.curPrev).shownCount() > 0;
    auto set = [menu](const char* name, const QString& caption, bool visible) {
        QAction* a = menu->findChild<QAction*>(QLatin1String(name));
        a->setText(caption);
        a->setVisible(visible);
    };
    set("aliaslist1", QStringLiteral("Neues Alias erzeugen"), true);
    set("aliaslist2", QStringLiteral("Alias %1 entfernen").arg(q(n)), selected);
    set("aliaslist3", QStringLiteral("Alias %1 in Bildpfad verwenden").arg(q(n)), withLines);
    set("aliaslist4", QStringLiteral("Alias %1 in Bildpfad auflösen").arg(q(n)), withLines);
    set("aliaslist5", QStringLiteral("Neuen Pfad für Alias %1 definieren").arg(q(n)), withLines);
    QWidget* label = f.widget()->findChild<QWidget*>(QStringLiteral("aliaslistlabel"));
    const QPoint centre = label->mapToGlobal(label->rect().center());
    // The menu opens 95 pixels above the label's centre (15 * 5 + 20), and is skipped when that
    // point would be at or above the screen's top edge.
    const QPoint at(centre.x(), centre.y() - 15 * 5 - 20);
    if (at.y() > 0)
        p.desktop.popupMenu(menu, at);
}

} // namespace zv
