#pragma once

// Measuring helpers shared by the benchmark modes: process memory and the responsiveness of
// the GUI thread.

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>

namespace zv::bench {

// Every *.jpg / *.jpeg below `dir` (any letter case), sorted.
QStringList collectJpegs(const QString& dir);

// Peak resident set size of this process in MB (VmHWM from /proc/self/status); -1 when it
// cannot be read.
double peakRssMb();
// Current resident set size in MB (VmRSS); -1 when it cannot be read.
double currentRssMb();

// Measures how long the GUI thread stays away from its event loop. A precise repeating timer
// of `intervalMs` ticks on the thread the meter was created on (create it on the GUI thread,
// after the QCoreApplication); each gap between two successive timeouts, minus the interval,
// is a stall. The figure is an upper bound of the gap between two returns to the event loop:
// the thread may have returned to the loop in between without the timer being due yet, and
// the timer's own dispatch delay is included.
//
// The time from start() to the first timeout counts, and so does the time from the last
// timeout to stop(): call start() from the running event loop (or accept that the time until
// the loop runs is reported as a stall), and stop() on the same thread. A 0 ms interval keeps
// the loop spinning (one core busy); 1 ms is the default.
class StallMeter {
public:
    explicit StallMeter(int intervalMs = 1);
    StallMeter(const StallMeter&) = delete;
    StallMeter& operator=(const StallMeter&) = delete;

    // Resets the figures and starts measuring.
    void start();
    // Stops measuring; the figures stay readable.
    void stop();
    bool isRunning() const { return running_; }

    // Longest stall in ms since start(), 0 before any.
    double maxStallMs() const { return double(maxStallNs_) / 1e6; }
    // The most CPU time the thread spent within one stall, in ms. On a machine busier than its
    // cores a stall also holds time the thread waited to be scheduled; this part is the
    // program's own.
    double maxBusyMs() const { return double(maxBusyNs_) / 1e6; }
    // Timeouts seen since start(); 0 means the event loop never ran.
    qint64 ticks() const { return ticks_; }

private:
    void tick();
    void account(qint64 nowNs);

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 intervalNs_ = 0;
    qint64 lastNs_ = 0;
    qint64 maxStallNs_ = 0;
    qint64 lastCpuNs_ = 0;
    qint64 maxBusyNs_ = 0;
    qint64 ticks_ = 0;
    bool running_ = false;
};

} // namespace zv::bench
