/*
 * Turns picture paths that may start with an alias reference into file paths, and lets the user
 * give an alias a directory through a file dialog. PathFromAlias returns a path without '%' only
 * if the file exists. Otherwise it asks the alias table; an undefined alias raises a yes/no/cancel
 * question. Yes opens aliasPathDialog, No skips the picture, and Cancel sets the stop flag.
 * aliasPathDialog updates the table and the stored alias string, then refreshAliasBox rebuilds the
 * list box from the table.
 */
#include "records/alias_dialogs.h"

#include "panels/list_area.h"
#include "platform/logical_path.h"
#include "session/ui/main_window.h"
#include "workspace/workspace.h"

namespace zv {

namespace {
const QString kIndent = QStringLiteral("\r\n   ");
QString q(const QString& s) {
    return QLatin1Char('"') + s + QLatin1Char('"');
}
} // namespace

QString PathFromAlias(Workspace& p, const QString& path) {
    AppState& st = p.state;
    if (!path.contains(QLatin1Char('%')))
        return p.fs.fileExists(path) ? path : QString();
    if (const auto match = st.aliases.matchReference(path)) {
        // The matched alias index is recorded in the current preview's settings even when the file
        // turns out to be missing.
        p.pics(st.curPrev).settings().aliasIndex = match->index;
        if (p.fs.fileExists(match->path))
            return match->path;
        p.messages.reportError(
            QStringLiteral("PathFromAlias"),
            QStringLiteral("PathFromAlias: Bildfile=%1 existiert nicht").arg(match->path));
        return QString();
    }
    const QString name = AliasTable::referencedName(path);
    const QString text =
        QStringLiteral("Alias=%1 in BildFile %2 nicht definiert").arg(q(name), q(path)) + kIndent +
        QStringLiteral("Weiter mit") + kIndent +
        QStringLiteral("Ja:      Pfad für Alias=%1 definieren").arg(q(name)) + kIndent +
        QStringLiteral("Nein:    Bildfile überspringen") + kIndent +
        QStringLiteral("Abbruch: Funktion abbrechen");
    const Button answer =
        p.messages.ask(MsgType::Error, text, {Button::Yes, Button::No, Button::Cancel});
    // Listed in the result of a preview build, whatever the answer.
    p.pics(st.curPrev).undefinedPaths << path;
    if (answer == Button::Yes) {
        const int last = st.aliases.count() - 1;
        // The dialog starts in the last alias's directory, or in the picture tree when no alias
        // exists.
        const QString start = last >= 0 ? st.aliases.dir(last) : st.settings.picTree;
        // The unresolved path is returned; the stop flag is set when the user picked no usable
        // directory.
        st.stopFlag = !aliasPathDialog(p, name, -1, start);
        return path;
    }
    if (answer == Button::No)
        return QString();
    // Cancel also returns the non-empty path, so callers must check the stop flag and not rely on
    // an empty result.
    st.stopFlag = true;
    return path;
}

bool aliasPathDialog(Workspace& p, const QString& name, int index, const QString& startDir) {
    AppState& st = p.state;
    // busy is raised around the modal dialog and restored to its earlier value, not simply
    // cleared.
    const bool wasBusy = st.busy;
    st.busy = true;
    const auto chosen =
        p.desktop.openFileDialog({QStringLiteral("Pfad für Alias %1 eingeben").arg(q(name)),
                                  QStringLiteral(".jpg-Dateien (*.jpg)|*.jpg"), startDir,
                                  QStringLiteral("dummy.jpg"), QString()});
    st.busy = wasBusy;
    bool defined = false;
    if (chosen) {
        // The chosen file is lowercased and only its directory is kept; a missing or empty
        // directory leaves the alias undefined.
        QString dir = lpath::directory(chosen->toLower());
        if (!dir.isEmpty() && p.fs.dirExists(dir)) {
            dir = lpath::withoutTrailingBackslash(dir);
            const int existing = st.aliases.indexOf(name);
            if (existing >= 0) {
                // A given index overwrites that entry; otherwise the existing entry with this name
                // is used.
                st.aliases.setDir(index >= 0 ? index : existing, dir);
            } else {
                st.aliases.add(name, dir);
                // A new name is appended to the stored alias string with a colon after it.
                st.settings.aliasString += name + QLatin1Char(':');
            }
            refreshAliasBox(p);
            defined = true;
        }
        p.mainWindow().setTitles(st.curPrev);
    }
    // The selection is reset whether or not a directory was accepted.
    st.aliasBoxIndex = -1;
    p.listArea().aliasBox()->clearSelection();
    return defined;
}

void refreshAliasBox(Workspace& p) {
    QListWidget* box = p.listArea().aliasBox();
    box->clear();
    box->addItems(p.state.aliases.boxEntries());
}

} // namespace zv
