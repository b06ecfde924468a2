#pragma once

#include <QString>
#include <QStringList>

namespace zv {

// The settings of zentro.ini as Config reads and writes them; the commands change some of
// them (the admin directory, the standard preview, the key file, window positions), and the
// next save writes them back.
struct Settings {
    QString editor;
    QString bildeditor;
    // The editor values split once into program and fixed arguments, as they are started.
    QStringList editorCommand;
    QStringList bildeditorCommand;
    QString adminDir;
    QString picTree;
    QString aliasString = QStringLiteral(":dev:");
    QStringList aliasesKept; // configured aliases not usable now, kept in zentro.ini as written
    QString regFile;
    QString keyFile;
    QString frgListFile;
    QString helpFile;
    int mainx = 100; // the main window's frame, as the window manager reports it
    int mainy = 100;
    int mainw = 0; // its client size; 0 while none is remembered (the design size then)
    int mainh = 0;
    int aboutx = 100;
    int abouty = 700;
    int imageSize = 70;
};

} // namespace zv
