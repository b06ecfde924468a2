#pragma once

#include "app/app_state.h"
#include "platform/desktop.h"

#include <exception>
#include <utility>

namespace zv {

// The general error handler: every event, timer tick and menu command runs inside run().
// A range error shows "Fehler bei Bereichsprüfung", an I/O error "E/A-Fehler " and its code;
// the operation that raised it ends and the program goes on.
class ErrorBoundary {
public:
    ErrorBoundary(AppState& state, Desktop& desktop)
        : state_(state)
        , desktop_(desktop) {}

    template <class F> bool run(F&& f) noexcept {
        // A modal question that was open when the error was raised belongs to an outer
        // operation; restore its busy flag instead of leaving the aux cycle blocked or
        // released by an operation that no longer runs.
        const bool busyBefore = state_.busy;
        try {
            std::forward<F>(f)();
            return true;
        } catch (const RangeError&) {
            state_.busy = busyBefore;
            show(QStringLiteral("Fehler bei Bereichsprüfung"));
        } catch (const IoError& e) {
            state_.busy = busyBefore;
            show(QStringLiteral("E/A-Fehler %1").arg(e.code()));
        } catch (const std::exception& e) {
            state_.busy = busyBefore;
            show(QString::fromUtf8(e.what()));
        }
        return false;
    }

private:
    void show(const QString& text) noexcept;

    AppState& state_;
    Desktop& desktop_;
};

} // namespace zv
