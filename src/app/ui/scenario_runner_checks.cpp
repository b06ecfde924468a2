// The steps that look at the program: expect and the dumps of a slot or a control.
#include "app/ui/program.h"
#include "app/ui/scenario_runner.h"
#include "app/ui/tfoto.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

namespace zv {

namespace {

QString describeColour(const QColor& c) {
    return QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
}

// A control's rectangle in the coordinates of its top-level window.
QRect placeInWindow(const QWidget* w) {
    // A top-level window is placed at 0,0 in its own coordinates, so its position on the screen
    // never shows up here.
    if (w->isWindow())
        return QRect(QPoint(0, 0), w->size());
    // mapTo adds up the offsets of the parent chain up to the window. A control at 10,5 inside a
    // panel at 100,40 comes out at 110,45 with its own size.
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// Some part of the control lies outside one of its parents or outside its window, so that it
// cannot be seen or clicked there.
bool isClipped(const QWidget* w) {
    // Every ancestor is compared in the same window coordinates. One that fails to hold the whole
    // control, even by a single pixel, makes the control clipped.
    const QRect own = placeInWindow(w);
    for (const QWidget* a = w->parentWidget(); a; a = a->parentWidget()) {
        if (!placeInWindow(a).contains(own))
            return true;
        // The walk stops at the first window, so an owner that is itself outside this window is
        // never compared.
        if (a->isWindow())
            break;
    }
    // A control without a parent, or one that lies wholly inside each ancestor up to its window,
    // counts as not clipped.
    return false;
}

} // namespace

// Searches the transcript from just past the previous match. On the line of that match the search
// starts at the column where the match ended; on later lines it starts at column 0.
bool ScenarioRunner::expect(const QString& text, QString* error) {
    // Expectations are ordered: each one searches from the line after the previous match.
    const QStringList& t = desktop_.transcript();
    // When expectFrom_ already lies beyond the last line, the loop does not run and the step
    // fails.
    for (int i = expectFrom_; i < t.size(); ++i) {
        const int from = i == expectFrom_ ? expectColumn_ : 0;
        const int at = t[i].indexOf(text, from);
        if (at >= 0) {
            // The line and end column of the match become the start of the next expect. The same
            // text expected twice therefore needs two separate occurrences.
            expectFrom_ = i;
            expectColumn_ = at + int(text.size());
            return true;
        }
    }
    *error = QStringLiteral("transcript since the previous expect lacks \"%1\"").arg(text);
    return false;
}

void ScenarioRunner::dumpSlot(int slot) {
    // Writes a description of the slot into the desktop transcript over several lines, so later
    // expect steps can search it.
    Preview& p = program_->pics(slot);
    desktop_.note(QStringLiteral("SLOT %1 name=\"%2\" file=\"%3\"")
                      .arg(slot)
                      .arg(p.previewName, p.previewFilePath));
    desktop_.note(QStringLiteral("  accepted=%1 loaded=%2 created=%3 changes=%4 cursor=%5 "
                                 "pending=%6 series=%7/%8 mode=%9")
                      .arg(p.acceptedCount)
                      .arg(p.loadedCount)
                      .arg(p.createdCount)
                      .arg(p.changes)
                      .arg(p.cursor)
                      .arg(p.pending)
                      .arg(p.seriesPos)
                      .arg(p.seriesEnd)
                      .arg(p.buildMode));
    // Thumbnails count from 1 up to allocatedThumbs inclusive. The numbers of the selected ones
    // are joined with commas, for example "2,5", and the list is empty when none is selected.
    QStringList marked;
    for (int k = 1; k <= p.allocatedThumbs(); ++k)
        if (p.thumb(k).selected)
            marked << QString::number(k);
    // The slideshow timer belongs to the main window and not to the slot, so every slot's dump
    // shows the same running state and interval.
    const SlideTimer& timer = program_->foto().slideTimer();
    desktop_.note(QStringLiteral("  slideshow running=%1 interval=%2")
                      .arg(timer.isActive())
                      .arg(timer.interval()));
    desktop_.note(QStringLiteral("  current item=%1 picture=%2 marked=%3 path=\"%4\"")
                      .arg(p.currentItem())
                      .arg(p.currentPicture)
                      .arg(marked.join(QLatin1Char(',')), p.currentPicturePath));
    // Each shown line and each source line gets its own prefixed transcript line, so an expect
    // step can match any one of them.
    for (const QString& s : p.shownLines())
        desktop_.note(QStringLiteral("  shown ") + s);
    for (const QString& s : p.source)
        desktop_.note(QStringLiteral("  source ") + s);
}

// Actions in menus are searched before widgets, so when a widget and an action share an object
// name, the action is the one reported.
bool ScenarioRunner::dumpControl(const QString& name, QString* error) {
    QMenu* owner = nullptr;
    if (QAction* a = findAction(name, &owner)) {
        // An action has no geometry or palette, so only its text and its visible and checked
        // states are written.
        desktop_.note(QStringLiteral("CONTROL %1 text=\"%2\" visible=%3 checked=%4")
                          .arg(name, a->text())
                          .arg(a->isVisible())
                          .arg(a->isChecked()));
        return true;
    }
    QWidget* w = findWidget(name);
    if (!w) {
        *error = QStringLiteral("no control %1").arg(name);
        return false;
    }
    // The text depends on the kind of widget. Widgets of any other kind that are not windows leave
    // it empty.
    QString text;
    if (auto* l = qobject_cast<QLabel*>(w))
        text = l->text();
    else if (auto* c = qobject_cast<QComboBox*>(w))
        text = c->currentText();
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        text = e->text();
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) // lines joined by a written \n
        text = m->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    else if (w->isWindow())
        text = w->windowTitle();
    // The field called background holds the colour of the background role. The field called font
    // holds the colour of the foreground role, not a font, and the hint is the tooltip.
    const QPalette p = w->palette();
    const QRect g = placeInWindow(w);
    desktop_.note(QStringLiteral("CONTROL %1 text=\"%2\" visible=%3 background=%4 font=%5 "
                                 "hint=\"%6\" geometry=%7,%8,%9,%10 clipped=%11")
                      .arg(name, text)
                      .arg(w->isVisible())
                      .arg(describeColour(p.color(w->backgroundRole())),
                           describeColour(p.color(w->foregroundRole())), w->toolTip())
                      .arg(g.x())
                      .arg(g.y())
                      .arg(g.width())
                      .arg(g.height())
                      .arg(isClipped(w) ? 1 : 0));
    // A combo box also lists each of its items on its own line, with " *" after the current one.
    if (auto* c = qobject_cast<QComboBox*>(w))
        for (int i = 0; i < c->count(); ++i)
            desktop_.note(QStringLiteral("  item %1%2")
                              .arg(c->itemText(i),
                                   i == c->currentIndex() ? QStringLiteral(" *") : QString()));
    // An item view lists only column 0 of each top-level row. An item is marked as selected only
    // if the view has a selection model.
    if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model())
        for (int i = 0; i < v->model()->rowCount(); ++i) {
            const QModelIndex idx = v->model()->index(i, 0);
            const bool sel = v->selectionModel() && v->selectionModel()->isSelected(idx);
            desktop_.note(QStringLiteral("  item %1%2")
                              .arg(idx.data().toString(), sel ? QStringLiteral(" *") : QString()));
        }
    return true;
}

} // namespace zv
