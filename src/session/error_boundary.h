#pragma once

#include "platform/desktop.h"
#include "session/app_state.h"

#include <exception>
#include <utility>

namespace zv {

// The general error handler: every event, timer tick and menu command runs inside run().
// A range error shows "Fehler bei Bereichsprüfung", an I/O error "E/A-Fehler ", its code and
// what failed (a file name); the operation that raised it ends and the program goes on.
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
            // The name of the file belongs in the message: "E/A-Fehler 28" alone does not
            // tell the user which save failed.
            show(
                QStringLiteral("E/A-Fehler %1: %2").arg(e.code()).arg(QString::fromUtf8(e.what())));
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
