/*
 * Implements the measuring helpers: JPEG collection by suffix, resident memory read from
 * /proc/self/status, and StallMeter. StallMeter's timer calls tick on each timeout, and both tick
 * and stop go through account. account compares the wall time since its previous call with the
 * interval and with the thread CPU time spent in between, keeping the maxima. start resets the
 * figures and must come before stop for them to mean anything.
 */
#include "measure.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <ctime>

namespace zv::bench {

namespace {

// A "Key:   1234 kB" line of /proc/self/status in MB, or -1.
double statusFieldMb(const char* key) {
    // /proc files report size 0, so QFile::atEnd() cannot be trusted: read it whole.
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1.0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.startsWith(prefix))
            continue;
        // The text after "Key:" is simplified and split, so the first part is the number and "kB"
        // is ignored, e.g. "VmRSS:   2048 kB" gives 2.0. An unparsable number gives -1.
        const QList<QByteArray> parts = line.mid(prefix.size()).simplified().split(' ');
        bool ok = false;
        const qint64 kb = parts.value(0).toLongLong(&ok);
        return ok ? double(kb) / 1024.0 : -1.0;
    }
    return -1.0;
}

// CPU time of the calling thread.
qint64 threadCpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

} // namespace

QStringList collectJpegs(const QString& dir) {
    QStringList paths;
    QDirIterator it(dir, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
            paths << path;
    }
    // Sorting makes the order independent of directory iteration, so runs over the same tree see
    // the same sequence.
    std::sort(paths.begin(), paths.end());
    return paths;
}

double peakRssMb() {
    return statusFieldMb("VmHWM");
}

double currentRssMb() {
    return statusFieldMb("VmRSS");
}

StallMeter::StallMeter(int intervalMs)
    : intervalNs_(qint64(std::max(0, intervalMs)) * 1000000) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(std::max(0, intervalMs));
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { tick(); });
}

void StallMeter::start() {
    maxStallNs_ = 0;
    maxBusyNs_ = 0;
    lastCpuNs_ = threadCpuNs();
    ticks_ = 0;
    clock_.start();
    // 0 matches clock_ starting again at zero, so the first gap is measured from start().
    lastNs_ = 0;
    running_ = true;
    timer_.start();
}

void StallMeter::stop() {
    if (!running_)
        return;
    // The time since the last timeout is a stall still going on when stop() is called.
    account(clock_.nsecsElapsed());
    timer_.stop();
    running_ = false;
}

void StallMeter::tick() {
    if (!running_)
        return;
    ++ticks_;
    account(clock_.nsecsElapsed());
}

void StallMeter::account(qint64 nowNs) {
    // A 5 ms gap with a 1 ms interval is a 4 ms stall. An early timeout gives a negative value,
    // which never raises the maximum above its reset value of 0.
    const qint64 stall = nowNs - lastNs_ - intervalNs_;
    maxStallNs_ = std::max(maxStallNs_, stall);
    const qint64 cpu = threadCpuNs();
    // The busy figure is the thread CPU time between the same two calls, i.e. the CPU share of
    // that gap.
    maxBusyNs_ = std::max(maxBusyNs_, cpu - lastCpuNs_);
    lastCpuNs_ = cpu;
    lastNs_ = nowNs;
}

} // namespace zv::bench
