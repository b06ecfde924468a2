#pragma once

#include "session/error_boundary.h"

#include <QApplication>

namespace zv {

// Routes every event (and with it every timer tick and menu command) through the general
// error handler, so that a range or I/O error ends the operation, not the program.
class ZApplication : public QApplication {
public:
    using QApplication::QApplication;
    void setBoundary(ErrorBoundary* boundary) { boundary_ = boundary; }

    bool notify(QObject* receiver, QEvent* event) override {
        if (!boundary_)
            return QApplication::notify(receiver, event);
        bool result = false;
        boundary_->run([&] { result = QApplication::notify(receiver, event); });
        return result;
    }

private:
    ErrorBoundary* boundary_ = nullptr;
};

} // namespace zv
