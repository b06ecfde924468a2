#pragma once

#include <QObject>
#include <QTimer>

namespace zv {

// The slideshow timer. In scripted runs it follows the aux ticks (5 ms of virtual time each),
// so a scenario sees the same steps on every machine; otherwise it is a plain timer.
class SlideTimer : public QObject {
    Q_OBJECT
public:
    SlideTimer(bool virtualTime, QObject* parent = nullptr);

    void start();
    void stop();
    bool isActive() const;
    // The chosen interval, which the interval label shows and a slot keeps.
    void setInterval(int ms);
    int interval() const { return interval_; }
    // The next step comes after `ms` instead, once: a picture the filter rejects is passed
    // over quickly without changing the chosen interval. Start and stop forget it.
    void passOver(int ms);
    int runningInterval() const { return running_; }
    // Virtual time only: lets `ms` pass and fires when the interval is reached.
    void advance(int ms);

Q_SIGNALS:
    void timeout();

private:
    const bool virtual_;
    QTimer timer_;
    int interval_ = 3000;
    int running_ = 3000;
    bool active_ = false;
    int elapsed_ = 0;
};

} // namespace zv
