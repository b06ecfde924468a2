#pragma once

#include <QComboBox>
#include <QListView>

namespace zv {

// A design-time combo box: it only lends its properties to the run-time box made from it.
inline QComboBox* makeTemplateBox(const QString& name, QWidget* parent, QRect geometry,
                                  bool editable) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setGeometry(geometry);
    c->setEditable(editable);
    return c;
}

// The run-time box that stands in for a template: same parent, place, font, colours, item
// height, style and sorting; created hidden with its tag and hint. The template is hidden.
inline QComboBox* makeRuntimeBox(QComboBox* tpl, const QString& name, const QString& hint,
                                 int tag) {
    auto* c = new QComboBox(tpl->parentWidget());
    c->setObjectName(name);
    c->setEditable(tpl->isEditable());
    c->setGeometry(tpl->geometry());
    c->setFont(tpl->font());
    c->setPalette(tpl->palette());
    c->setStyleSheet(tpl->styleSheet());
    c->setInsertPolicy(tpl->insertPolicy());
    c->setMaxVisibleItems(tpl->maxVisibleItems());
    c->setSizeAdjustPolicy(tpl->sizeAdjustPolicy());
    c->setMinimumContentsLength(tpl->minimumContentsLength());
    c->view()->setFont(tpl->view()->font());
    if (auto* list = qobject_cast<QListView*>(tpl->view()))
        if (auto* copy = qobject_cast<QListView*>(c->view()))
            copy->setUniformItemSizes(list->uniformItemSizes());
    c->setProperty("tag", tag);
    c->setToolTip(hint);
    c->hide();
    tpl->hide();
    return c;
}

} // namespace zv
