/*
 * In virtual mode the QTimer is set up but never started, so timeout comes only from advance.
 * interval_ is the chosen interval and running_ is the one for the next step.
 */
#include "session/ui/slide_timer.h"

namespace zv {

SlideTimer::SlideTimer(bool virtualTime, QObject* parent)
    : QObject(parent)
    , virtual_(virtualTime) {
    timer_.setInterval(interval_);
    connect(&timer_, &QTimer::timeout, this, &SlideTimer::timeout);
}

void SlideTimer::start() {
    // Starting drops any passOver interval and restarts the virtual count.
    running_ = interval_;
    timer_.setInterval(running_);
    active_ = true;
    elapsed_ = 0;
    if (!virtual_)
        timer_.start();
}

void SlideTimer::stop() {
    running_ = interval_;
    timer_.setInterval(running_);
    active_ = false;
    timer_.stop();
}

bool SlideTimer::isActive() const {
    return active_;
}

void SlideTimer::setInterval(int ms) {
    interval_ = running_ = ms;
    timer_.setInterval(ms);
}

void SlideTimer::passOver(int ms) {
    running_ = ms;
    timer_.setInterval(ms);
}

void SlideTimer::advance(int ms) {
    if (!virtual_ || !active_)
        return;
    elapsed_ += ms;
    if (elapsed_ >= running_) {
        // The count restarts at zero and drops any excess; at 100 ms and 5 ms ticks, it fires on
        // the 20th call.
        elapsed_ = 0;
        Q_EMIT timeout();
    }
}

} // namespace zv
