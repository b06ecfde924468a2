#pragma once

#include <QLabel>
#include <QMouseEvent>

namespace zv {

// A label that reports button releases and double clicks, as the program's labels act on
// mouse-up with the button and the modifier keys held.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    ClickLabel(const QString& name, const QString& caption, QWidget* parent)
        : QLabel(caption, parent) {
        setObjectName(name);
        setAutoFillBackground(true);
    }

    // A label at its design place, with its hint.
    static ClickLabel* create(const QString& name, const QString& caption, QWidget* parent,
                              QRect geometry, const QString& hint = QString()) {
        auto* l = new ClickLabel(name, caption, parent);
        l->setGeometry(geometry);
        if (!hint.isEmpty())
            l->setToolTip(hint);
        return l;
    }

    void setColours(const QColor& background, const QColor& font) {
        QPalette p = palette();
        p.setColor(QPalette::Window, background);
        p.setColor(QPalette::WindowText, font);
        setPalette(p);
    }
    QColor background() const { return palette().color(QPalette::Window); }
    QColor fontColour() const { return palette().color(QPalette::WindowText); }

Q_SIGNALS:
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void doubleClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        Q_EMIT mouseUp(e->button(), e->modifiers(), e->position().toPoint());
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override { Q_EMIT doubleClicked(); }
};

} // namespace zv
