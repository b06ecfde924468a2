#include "session/config.h"

#include "platform/command_line.h"
#include "platform/logical_path.h"
#include "platform/text_file.h"
#include "session/ini_text.h"
#include "session/paths.h"

#include <QSet>
#include <QStandardPaths>

namespace zv {

const QString Config::kWindowsEditor = QStringLiteral("c:\\windows\\notepad.exe");

namespace {

// The file through the program's eyes: keys of a section, values as text or integers.
class IniFile {
public:
    void load(const QByteArray& bytes) { ini_ = IniText::parse(bytes); }
    std::optional<QString> value(const char* section, const QString& key) const {
        return ini_.value(QLatin1String(section), key);
    }
    QString text(const char* section, const QString& key, const QString& fallback) const {
        return value(section, key).value_or(fallback);
    }
    // A missing or empty key reads as the default; a value that is no integer (or too large
    // for one) also does, and is marked so that it can be reported.
    int integer(const char* section, const char* key, int fallback, bool* malformed) const {
        const auto v = value(section, QLatin1String(key));
        if (!v || v->isEmpty())
            return fallback;
        bool ok = false;
        const int n = v->toInt(&ok);
        if (!ok)
            *malformed = true;
        return ok ? n : fallback;
    }
    bool has(const char* section, const char* key) const {
        return value(section, QLatin1String(key)).has_value();
    }
    // With a base (the file as the program read it), a value is set only where the program
    // changed it; a key that was also changed on disk to another value is a conflict, settled
    // for the program's value when oursWins.
    void mergeFrom(const QByteArray& base, bool oursWins) {
        base_ = IniText::parse(base);
        oursWins_ = oursWins;
    }
    QStringList conflicts() const { return conflicts_; }
    void set(const char* section, const QString& key, const QString& v) {
        const QLatin1String sec(section);
        if (base_) {
            const auto was = base_->value(sec, key);
            if (was == v)
                return;
            const auto now = ini_.value(sec, key);
            if (now != was && now != v) {
                conflicts_ << key;
                if (!oursWins_)
                    return;
            }
        }
        ini_.set(sec, key, v);
    }
    void set(const char* section, const char* key, int v) {
        set(section, QLatin1String(key), QString::number(v));
    }
    QByteArray save() const { return ini_.bytes(); }
    const IniText& text() const { return ini_; }

private:
    IniText ini_;
    std::optional<IniText> base_;
    bool oursWins_ = true;
    QStringList conflicts_;
};

// The program's settings over `ini`. Window positions only with `windows`: where a window
// stood is remembered in a file that is there anyway, but is no reason to make one.
void putSettings(const AppState& st, const PreviewContext& cur, IniFile& ini, bool windows) {
    auto devForm = [&st](const QString& p) { return paths::devForm(p, st.dev); };

    ini.set("common", "ignore", 0);
    ini.set("common", QStringLiteral("inidev"), st.dev);
    ini.set("common", QStringLiteral("editor"), devForm(st.settings.editor));
    ini.set("common", "anzprev", st.anzPrev);
    ini.set("common", "imagesize", st.settings.imageSize);
    if (windows) {
        ini.set("common", "mainx", st.settings.mainx);
        ini.set("common", "mainy", st.settings.mainy);
        if (st.settings.mainw > 0 && st.settings.mainh > 0) {
            ini.set("common", "mainw", st.settings.mainw);
            ini.set("common", "mainh", st.settings.mainh);
        }
        ini.set("common", "aboutx", st.settings.aboutx);
        ini.set("common", "abouty", st.settings.abouty);
    }

    ini.set("frg", QStringLiteral("admin"), devForm(st.settings.adminDir));
    // The admin directory itself is written as the empty value, which means it: a start
    // without an admin directory on disk would otherwise find its own frgdir wrong.
    const QString frgDir = cur.frgDir.toLower();
    ini.set("frg", QStringLiteral("frgdir"),
            frgDir.compare(st.settings.adminDir, Qt::CaseInsensitive) == 0 ? QString()
                                                                           : devForm(frgDir));
    ini.set("frg", QStringLiteral("regfile"), devForm(st.settings.regFile.toLower()));
    ini.set("frg", QStringLiteral("keyfile"), devForm(st.settings.keyFile.toLower()));

    ini.set("pic", QStringLiteral("pictree"), st.aliases.aliasFormLongest(st.settings.picTree));
    ini.set("pic", QStringLiteral("picdir"), st.aliases.aliasFormLongest(cur.picDir));
    // Aliases that could not be used stay in the list, their own lines as the user wrote them.
    QString aliasList = st.settings.aliasString;
    for (const QString& name : st.settings.aliasesKept)
        if (st.aliases.indexOf(name) < 0)
            aliasList += name + QLatin1Char(':');
    ini.set("pic", QStringLiteral("alias"), aliasList);
    for (int i = 0; i < st.aliases.count(); ++i)
        ini.set("pic", st.aliases.name(i), devForm(st.aliases.dir(i)));

    if (!st.settings.bildeditor.isEmpty())
        ini.set("common", QStringLiteral("bildeditor"), devForm(st.settings.bildeditor));
}

} // namespace

QString Config::defaultEditor(const DriveMap& drives) {
    for (const char* name : {"xdg-open", "gedit", "gnome-text-editor", "kate", "kwrite", "mousepad",
                             "pluma", "xed", "featherpad"}) {
        const QString host = QStandardPaths::findExecutable(QLatin1String(name));
        if (host.isEmpty())
            continue;
        const QString logical = drives.toLogical(host).toLower();
        if (!logical.isEmpty())
            return logical;
    }
    return kWindowsEditor;
}

QList<ConfiguredAlias> configuredAliases(const IniText& ini, const QString& dev,
                                         const QString& treeDefault,
                                         const std::function<void(const QString&)>& wrong) {
    QString aliasValue =
        ini.value(QStringLiteral("pic"), QStringLiteral("alias")).value_or(QStringLiteral(":dev:"));
    if (aliasValue.isEmpty())
        aliasValue = QStringLiteral(":dev:");
    if (aliasValue.size() <= 2 || !aliasValue.startsWith(QLatin1Char(':')) ||
        !aliasValue.endsWith(QLatin1Char(':'))) {
        wrong(QStringLiteral("alias"));
        aliasValue = QStringLiteral(":dev:");
    }
    QList<ConfiguredAlias> result{{QStringLiteral("dev"), paths::expandDev(treeDefault, dev)}};
    QSet<QString> names{QStringLiteral("dev")}; // case-folded
    for (const QString& name : aliasValue.mid(5).split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // "a=b" would be written as key "a" and read back as another alias on every start.
        if (!AliasTable::isUsableName(name)) {
            wrong(name);
            continue;
        }
        const QString dir =
            paths::expandDev(ini.value(QStringLiteral("pic"), name).value_or(treeDefault), dev);
        if (names.contains(name.toCaseFolded()))
            continue;
        names.insert(name.toCaseFolded());
        const bool usable = lpath::isAbsolute(dir);
        if (!usable)
            wrong(name);
        result.append({name, dir, usable});
    }
    return result;
}

ConfigCheck Config::read() {
    ConfigCheck check;
    check.path = path();
    IniFile ini;
    if (const auto bytes = fs_.readAll(check.path)) {
        check.fileExists = true;
        ini.load(*bytes);
        state_.configAsRead = *bytes;
    } else {
        state_.configAsRead = QByteArray();
    }
    auto wrong = [&check](const QString& name) {
        ++check.errorCount;
        check.errorList += name + QLatin1Char(' ');
    };
    // An integer key whose value is no number counts as wrong like any other wrong value.
    auto integer = [&](const char* section, const char* key, int fallback) {
        bool malformed = false;
        const int n = ini.integer(section, key, fallback, &malformed);
        if (malformed)
            wrong(QLatin1String(key));
        return n;
    };
    AppState& st = state_;

    // [common]
    st.anzPrev = integer("common", "anzprev", 5);
    if (st.anzPrev < 1 || st.anzPrev > kMaxUsableSlots) {
        st.anzPrev = kMaxUsableSlots;
        wrong(QStringLiteral("anzprev"));
    }
    st.settings.imageSize = integer("common", "imagesize", 70);
    if (st.settings.imageSize < 20 || st.settings.imageSize > 200) {
        st.settings.imageSize = 70;
        wrong(QStringLiteral("imagesize"));
    }
    const QString inidev = ini.text("common", QStringLiteral("inidev"), st.dev);
    if (paths::isDirectory(fs_, inidev))
        st.dev = inidev.toLower();
    else
        wrong(QStringLiteral("inidev"));
    const QString treeDefault = st.dev.toLower();

    const QString editor = paths::expandDev(
        ini.text("common", QStringLiteral("editor"), defaultEditor(fs_.drives())), st.dev);
    // The configured value may give the program fixed arguments; it is split here, once, and
    // never together with the names of the files the program is started on.
    auto exists = [this](const QString& f) { return fs_.fileExists(f); };
    st.settings.editorCommand = configuredCommand(editor, exists);
    if (!st.settings.editorCommand.isEmpty()) {
        st.settings.editor = editor;
    } else {
        st.settings.editor = defaultEditor(fs_.drives());
        st.settings.editorCommand = {st.settings.editor};
        wrong(QStringLiteral("editor"));
    }
    const QString bildeditor =
        paths::expandDev(ini.text("common", QStringLiteral("bildeditor"), QString()), st.dev);
    st.settings.bildeditorCommand = configuredCommand(bildeditor, exists);
    // A picture editor that is not there today (a drive not mounted) is reported and stays
    // the user's setting: only its command is empty.
    st.settings.bildeditor = bildeditor;
    if (!bildeditor.isEmpty() && st.settings.bildeditorCommand.isEmpty())
        wrong(QStringLiteral("bildeditor"));
    // Window places are clamped to the screen, on both sides, without a report.
    st.settings.mainx =
        std::clamp(integer("common", "mainx", 100), 0, std::max(0, st.screenWidthLimit - 300));
    st.settings.mainy =
        std::clamp(integer("common", "mainy", 100), 0, std::max(0, st.screenHeight - 300));
    // The size the window had; a file without it (or with a size no screen has) keeps the
    // design size.
    st.settings.mainw = integer("common", "mainw", 0);
    st.settings.mainh = integer("common", "mainh", 0);
    if (st.settings.mainw < 0 || st.settings.mainh < 0 || st.settings.mainw > 20000 ||
        st.settings.mainh > 20000) {
        wrong(QStringLiteral("mainw"));
        st.settings.mainw = st.settings.mainh = 0;
    }
    st.settings.aboutx = std::max(0, integer("common", "aboutx", 100));
    st.settings.abouty = std::max(0, integer("common", "abouty", 700));

    // [frg]: text values are lower-cased and "%dev%" is expanded.
    auto frgValue = [&](const char* key) -> std::optional<QString> {
        const auto v = ini.value("frg", QLatin1String(key));
        if (!v)
            return std::nullopt;
        return paths::expandDev(*v, st.dev);
    };
    auto insideAdmin = [&](const QString& v) { return v.startsWith(st.settings.adminDir); };

    if (const auto raw = ini.value("frg", QStringLiteral("admin")); raw && !raw->isEmpty()) {
        const bool fromDev = raw->toLower().startsWith(QLatin1String("%dev%"));
        const QString admin = paths::expandDev(*raw, st.dev);
        bool ok = true;
        if (!fromDev) {
            if (!fs_.dirExists(admin))
                check.ioError = fs_.makeDir(admin);
            ok = paths::isDirectory(fs_, admin);
        }
        if (ok)
            st.settings.adminDir = paths::rerootAdmin(admin, st.settings.adminDir);
        else
            wrong(QStringLiteral("admin"));
    }
    if (!st.settings.adminDir.endsWith(QLatin1Char('\\')))
        st.settings.adminDir += QLatin1Char('\\');

    const auto frgdir = frgValue("frgdir");
    if (!frgdir || frgdir->isEmpty()) {
        template_.frgDir = st.settings.adminDir;
    } else if (insideAdmin(*frgdir) && paths::isDirectory(fs_, *frgdir)) {
        template_.frgDir = paths::rerootAdmin(*frgdir, st.settings.adminDir);
    } else {
        template_.frgDir = st.settings.adminDir;
        wrong(QStringLiteral("frgdir"));
    }

    const auto regfile = frgValue("regfile");
    st.settings.regFile.clear();
    if (regfile && !regfile->isEmpty()) {
        const QString rerooted = paths::rerootAdmin(*regfile, st.settings.adminDir);
        const bool placed =
            insideAdmin(*regfile) || regfile->startsWith(QLatin1String(".\\admin\\"));
        if (placed && fs_.fileExists(rerooted))
            st.settings.regFile = rerooted;
        else
            wrong(QStringLiteral("regfile"));
    }

    const auto keyfile = frgValue("keyfile");
    if (!keyfile) {
        st.settings.keyFile = st.settings.adminDir + QStringLiteral("fky\\zentro.fky");
    } else if (keyfile->isEmpty()) {
        st.settings.keyFile.clear();
    } else if (insideAdmin(*keyfile)) {
        st.settings.keyFile = paths::rerootAdmin(*keyfile, st.settings.adminDir);
    } else {
        st.settings.keyFile.clear();
        wrong(QStringLiteral("keyfile"));
    }

    // [pic]: aliases first, since the picture directories may use them.
    st.aliases.clear();
    st.settings.aliasString.clear();
    st.settings.aliasesKept.clear();
    for (const ConfiguredAlias& a : configuredAliases(ini.text(), st.dev, treeDefault, wrong)) {
        if (!a.usable) {
            st.settings.aliasesKept << a.name;
        } else if (a.name == QLatin1String("dev") || paths::isDirectory(fs_, a.dir)) {
            st.aliases.add(a.name, a.dir);
            st.settings.aliasString +=
                (st.settings.aliasString.isEmpty() ? QStringLiteral(":") : QString()) + a.name +
                QLatin1Char(':');
        } else {
            // A drive that is not mounted today: the alias stays in the file for the day it is.
            wrong(a.name);
            st.settings.aliasesKept << a.name;
        }
    }

    st.settings.picTree =
        st.aliases.expandText(ini.text("pic", QStringLiteral("pictree"), treeDefault).toLower());
    if (!paths::isDirectory(fs_, st.settings.picTree))
        wrong(QStringLiteral("pictree"));
    const QString picdir = st.aliases.expandText(
        ini.text("pic", QStringLiteral("picdir"), st.settings.picTree).toLower());
    if (paths::isDirectory(fs_, picdir)) {
        template_.picDir = picdir;
    } else {
        template_.picDir = st.settings.picTree;
        wrong(QStringLiteral("picdir"));
    }
    return check;
}

QString Config::errorQuestion(const ConfigCheck& check) {
    const QString first =
        check.fileExists ? QStringLiteral("Fehler in Konfigurationsdatei %1:").arg(check.path)
                         : QStringLiteral("Konfigurationsdatei %1 existiert nicht").arg(check.path);
    return QStringList{first, QStringLiteral("Falsche Angaben für \"%1\"").arg(check.errorList),
                       QStringLiteral("Ja:\tBeenden mit Standardwerten im Konfigurationsfile"),
                       QStringLiteral("Abbrechen:\tBeenden ohne Änderung des Konfigurationsfile"),
                       QStringLiteral("Ignorieren:\tWeiter mit Standards für falsche Angaben")}
        .join(QStringLiteral("\r\n"));
}

ConfigSave Config::compose(bool oursWins) const {
    IniFile ini;
    const auto disk = fs_.readAll(path());
    if (disk)
        ini.load(*disk);
    // Someone changed the file since it was read (an editor, another instance): only the
    // values this program changed go over it.
    if (state_.configAsRead && disk.value_or(QByteArray()) != *state_.configAsRead)
        ini.mergeFrom(*state_.configAsRead, oursWins);
    putSettings(state_, current_, ini, true);
    return {ini.save(), ini.conflicts()};
}

void Config::noteSettingsAtStart() {
    if (fs_.fileExists(path())) {
        state_.settingsAtStart.reset();
        return;
    }
    IniFile ini;
    putSettings(state_, current_, ini, false);
    state_.settingsAtStart = ini.save();
}

bool Config::worthWriting() const {
    if (!state_.settingsAtStart || fs_.fileExists(path()))
        return true;
    IniFile ini;
    putSettings(state_, current_, ini, false);
    return ini.save() != *state_.settingsAtStart;
}

int Config::store(const QByteArray& bytes) {
    const int rc = fs_.writeAllAtomic(path(), bytes);
    if (rc == 0)
        state_.configAsRead = bytes;
    return rc;
}

int Config::write() {
    return store(compose().bytes);
}

} // namespace zv
