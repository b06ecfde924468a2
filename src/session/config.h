#pragma once

#include "platform/file_system.h"
#include "session/app_state.h"
#include "session/preview_context.h"

#include <QList>
#include <QString>
#include <functional>

namespace zv {

// Outcome of reading the configuration file: the wrong values, by key name.
struct ConfigCheck {
    int errorCount = 0;
    QString errorList; // key (or alias) names, each followed by one blank
    bool fileExists = false;
    QString path;
    int ioError = 0; // making the admin directory failed with this code
};

class IniText;

struct ConfigSave {
    QByteArray bytes;
    QStringList conflicts; // keys changed here and on disk to different values
};

// An alias as zentro.ini defines it. Its directory may be missing (a drive not mounted), or
// its value may be no directory at all (empty, or without a drive): such an alias is reported
// and kept in the file as written, never dropped.
struct ConfiguredAlias {
    QString name;
    QString dir;
    bool usable = true;
};
// The aliases zentro.ini defines ("dev" first, for the picture tree default tree), in the
// order of its [pic] alias list, with "%dev%" expanded. Names that cannot be stored and
// a malformed list are reported through wrong().
QList<ConfiguredAlias> configuredAliases(const IniText& ini, const QString& dev,
                                         const QString& treeDefault,
                                         const std::function<void(const QString&)>& wrong);

// zentro.ini in the start directory: read once at start with every value checked, written at
// shut-down. Keys are compared without regard to case; writing replaces a key in place, adds
// a new key at the end of its section, and keeps keys and comments the program does not know.
class Config {
public:
    // The slots' settings are their previews': the template (slot 0) takes the directories
    // read, and the current slot's directories are written.
    Config(AppState& state, FileSystem& fs, PreviewContext& templateSlot,
           const PreviewContext& current)
        : state_(state)
        , fs_(fs)
        , template_(templateSlot)
        , current_(current) {}

    QString path() const { return state_.runDir + QStringLiteral("\\zentro.ini"); }

    // Fills the settings of the state (and slot 0's directories and the alias table).
    ConfigCheck read();
    // The file to write: the settings put over the file on disk, whose other keys and lines
    // stay. When the file changed on disk since it was read (an editor, another instance),
    // only the values the program changed are set; a key changed on both sides to different
    // values is listed in conflicts and gets the program's value when oursWins, else keeps the
    // one on disk.
    ConfigSave compose(bool oursWins = true) const;
    // Writes composed bytes; 0 or an errno-style code, the old file stays when writing fails.
    int store(const QByteArray& bytes);
    // compose() and store().
    int write();
    // Called once start-up is done: when the start directory has no zentro.ini, remembers the
    // settings as they are then.
    void noteSettingsAtStart();
    // False when the start directory had and has no zentro.ini and no setting changed since
    // start: a picture folder opened once is left as it was. Window positions alone do not
    // count as a change.
    bool worthWriting() const;

    // The five-line question shown when values were wrong.
    static QString errorQuestion(const ConfigCheck& check);

    // The text editor used when the file names none: the first of the usual Linux editors
    // found on this machine, as a logical path; the Windows default when none is found.
    static QString defaultEditor(const DriveMap& drives);
    static const QString kWindowsEditor;

private:
    AppState& state_;
    FileSystem& fs_;
    PreviewContext& template_;
    const PreviewContext& current_;
};

} // namespace zv
