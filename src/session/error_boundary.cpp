#include "session/error_boundary.h"

namespace zv {

void ErrorBoundary::show(const QString& text) noexcept {
    try {
        const bool wasBusy = state_.busy;
        state_.busy = true;
        desktop_.messageBox(MsgType::Error, text, {Button::Ok});
        state_.busy = wasBusy;
    } catch (...) {
        // Nothing sensible is left to do when even the message box fails.
    }
}

} // namespace zv
