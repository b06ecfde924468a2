#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

class QMenu;

namespace zv {

enum class MsgType { Error, Confirmation, Information, Warning };
enum class Button { None, Yes, No, Ok, Cancel, Ignore, All };
using Buttons = QList<Button>;

// The captions the user sees: "&Ja", "&Nein", "OK", "Abbrechen", "&Ignorieren", "&Alle".
QString buttonCaption(Button b);
// The caption without the accelerator ampersand (Ja, Nein, OK, ...), as scenarios name it.
QString buttonName(Button b);
std::optional<Button> buttonFromName(const QString& name);
// "Fehler", "Bestätigung", "Information", "Warnung".
QString msgCaption(MsgType t);

// The help page's file name, and where it is looked for: beside the program (the build
// directory) and in PREFIX/share/zentrovia when the program runs from PREFIX/bin.
inline constexpr const char* kHelpPageName = "zentrovia-hilfe.html";
QString findShippedHelpPage(const QString& programDir);

struct FileDialogRequest {
    QString title;
    QString filter;     // "text|pattern" pairs separated by '|', e.g. ".frg-Dateien|*.frg"
    QString initialDir; // logical
    QString fileName;   // proposed name (logical path or bare name)
    QString defaultExt;
};

struct StartResult {
    bool started = false;
    int errorCode = 0; // below 32 when the start failed
};

// The desktop services the program uses. The Qt implementation talks to the real desktop;
// the scripted one answers from a queue and writes a transcript, for tests and scenarios.
class Desktop {
public:
    virtual ~Desktop() = default;

    virtual Button messageBox(MsgType type, const QString& text, const Buttons& buttons) = 0;
    virtual std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                            const QString& initial) = 0;
    // Offers items (at least one) to choose one of; the index of the chosen one, nothing when
    // cancelled.
    virtual std::optional<int> chooseItem(const QString& caption, const QString& prompt,
                                          const QStringList& items) = 0;
    virtual std::optional<QString> openFileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFileDialog(const FileDialogRequest& request) = 0;
    // Shows the menu at a screen point without waiting for a choice.
    virtual void popupMenu(QMenu* menu, const QPoint& screenPos) = 0;
    virtual void beep() = 0;
    // Starts a program without waiting. Each argument reaches the process as one element,
    // never joined into a line and split again; the program and arguments that are absolute
    // logical paths are handed over as host paths.
    virtual StartResult startProgram(const QString& program, const QStringList& arguments,
                                     bool show) = 0;
    virtual bool openHelp(const QString& logicalPath) = 0;
    // The help page that comes with the program, as a host path; empty when it is not there.
    virtual QString shippedHelpPage() const = 0;
    virtual QSize screenSize() const = 0;
    virtual QDate today() const = 0;
    virtual QDateTime now() const = 0;
};

} // namespace zv
