/*
 * Maps button and message kinds to their German captions, turns button names back into buttons,
 * and finds the help page shipped with the program.
 */
#include "platform/desktop.h"

#include <QDir>
#include <QFileInfo>

namespace zv {

QString buttonCaption(Button b) {
    switch (b) {
    case Button::Yes:
        return QStringLiteral("&Ja");
    case Button::No:
        return QStringLiteral("&Nein");
    case Button::Ok:
        return QStringLiteral("OK");
    case Button::Cancel:
        return QStringLiteral("Abbrechen");
    case Button::Ignore:
        return QStringLiteral("&Ignorieren");
    case Button::All:
        return QStringLiteral("&Alle");
    case Button::None:
        // None falls through to an empty caption.
        break;
    }
    return QString();
}

QString buttonName(Button b) {
    // Example: "&Ja" becomes "Ja".
    return buttonCaption(b).remove(QLatin1Char('&'));
}

std::optional<Button> buttonFromName(const QString& name) {
    // None is not in this list, so it is never returned. Matching ignores case, so "ja" gives Yes.
    for (Button b :
         {Button::Yes, Button::No, Button::Ok, Button::Cancel, Button::Ignore, Button::All})
        if (buttonName(b).compare(name, Qt::CaseInsensitive) == 0)
            return b;
    return std::nullopt;
}

QString msgCaption(MsgType t) {
    switch (t) {
    case MsgType::Error:
        return QStringLiteral("Fehler");
    case MsgType::Confirmation:
        return QStringLiteral("Bestätigung");
    case MsgType::Information:
        return QStringLiteral("Information");
    case MsgType::Warning:
        return QStringLiteral("Warnung");
    }
    return QString();
}

QString findShippedHelpPage(const QString& programDir) {
    const QDir dir(programDir);
    for (const QString& candidate :
         {dir.filePath(QLatin1String(kHelpPageName)),
          dir.filePath(QStringLiteral("../share/zentrovia/") + QLatin1String(kHelpPageName))}) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isReadable())
            return QDir::cleanPath(info.absoluteFilePath());
    }
    // Neither place holds a readable file.
    return QString();
}

} // namespace zv
