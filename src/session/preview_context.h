#pragma once

#include <QRgb>
#include <QString>

namespace zv {

// Per-slot settings and remembered state; slot 0 is the template new previews copy from.
struct PreviewContext {
    bool inUse = false;
    bool frgMode = true;   // file box lists preview files ("Vorschau") or pictures ("Bilddaten")
    bool showOnly = false; // display family (true) or edit family (false)
    int aliasIndex = -1;
    QRgb andColor = 0;
    QString andKey;
    QString filterKey;
    int levelIndex = -1;
    QString listText;
    QString frgDir;
    QString picDir;
    QString curPicDir;
    QString hiDate;
    QString loDate;
    QString regDate;
    QString countText;
    int dateMode = 0;
    int gridH = 4;
    int gridV = 2;
    int thumbSize = 70;
    int columns = 5;
    int scaleIndex = 2;
    int slideInterval = 100;
};

} // namespace zv
