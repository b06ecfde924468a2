#pragma once

#include <QWidget>

namespace zv {

// A panel of the main window at its design place: named, filled with its own background.
inline void setUpPanel(QWidget* panel, const QString& name, QRect design) {
    panel->setObjectName(name);
    panel->setGeometry(design);
    panel->setAutoFillBackground(true);
}

// A new plain panel, owned by parent, at its design place.
inline QWidget* makePanel(const QString& name, QWidget* parent, QRect design) {
    auto* w = new QWidget(parent);
    setUpPanel(w, name, design);
    return w;
}

} // namespace zv
