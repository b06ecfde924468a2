/*
 * Builds the data panel's two captions and two template boxes, later turns the templates into the
 * run-time boxes (one path box per slot and one key box), and moves them as a group.
 * createRuntimeBoxes must run before pathBox, rgKeybox or place, since until then every box
 * pointer is null.
 */
#include "panels/data_panel.h"
#include "platform/errors.h"
#include "widgets/click_label.h"
#include "widgets/panel.h"
#include "widgets/runtime_box.h"

namespace zv {

DataPanel::DataPanel(QWidget* parent)
    : QWidget(parent) {
    setUpPanel(this, QStringLiteral("DataPanel"), {0, 128, 370, 50});
    ClickLabel::create(QStringLiteral("path1"), QStringLiteral(" path"), this, {2, 4, 36, 16});
    tplPathBox_ = makeTemplateBox(QStringLiteral("picfilepathbox"), this, {40, 2, 328, 21}, true);
    ClickLabel::create(QStringLiteral("keys1"), QStringLiteral(" keys"), this, {2, 27, 36, 16});
    tplRgKeybox_ = makeTemplateBox(QStringLiteral("rgKeybox"), this, {40, 25, 328, 21}, true);
}

void DataPanel::createRuntimeBoxes() {
    rgKeybox_ =
        makeRuntimeBox(tplRgKeybox_, QStringLiteral("rgKeybox1"), QStringLiteral("Key-String"), 1);
    rgKeybox_->setMaxVisibleItems(20);
    // Each slot's box is named after its index, picfilepathbox0 to picfilepathbox15, and is passed
    // that index.
    for (int i = 0; i < int(pathBoxes_.size()); ++i)
        pathBoxes_[size_t(i)] =
            makeRuntimeBox(tplPathBox_, QStringLiteral("picfilepathbox%1").arg(i),
                           QStringLiteral("Bildfile-Pfad"), i);
}

QComboBox* DataPanel::pathBox(int slot) const {
    return pathBoxes_[size_t(checkedIndex(slot, 0, int(pathBoxes_.size()) - 1, "slot"))];
}

void DataPanel::place(const QRect& pathBox, const QRect& keysBox) {
    // Every slot's box gets the same rectangle, as only one shows at a time.
    for (QComboBox* box : pathBoxes_)
        box->setGeometry(pathBox);
    rgKeybox_->setGeometry(keysBox);
}

} // namespace zv
