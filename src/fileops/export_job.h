#pragma once

#include "fileops/export_plan.h"
#include "platform/file_system.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <memory>

namespace zv {

// Carries out an export's copies on a worker thread, as its batch file describes them: the
// export directory is made, emptied of the files directly in it, and every picture copied.
// Nothing goes through a shell. Only regular files are removed, never a subdirectory, and
// only when the export directory lies inside the start directory.
class ExportJob : public QObject {
    Q_OBJECT
public:
    explicit ExportJob(QObject* parent = nullptr);
    ~ExportJob() override;

    // Starts the copies unless a job is running; false then.
    bool start(const FileSystem& fs, const QString& exportDir, const QString& runDir,
               const QList<exportplan::Copy>& copies);
    bool running() const { return thread_ != nullptr; }
    // Asks the worker to stop after the copy in hand.
    void stop() { stop_ = true; }
    // Blocks until the worker is done (for the end of the program).
    void wait();

    // What the last finished job did.
    struct Outcome {
        int copied = 0;
        int total = 0;
        bool stopped = false;
        QStringList errors; // one text per file that could not be removed or copied
    };
    const Outcome& outcome() const { return outcome_; }

    // The work itself, on the calling thread: used by the worker.
    static Outcome run(FileSystem fs, const QString& exportDir, const QString& runDir,
                       const QList<exportplan::Copy>& copies, const std::atomic_bool& stop,
                       const std::function<void(int)>& progress);

Q_SIGNALS:
    void progress(int done, int total);
    void finished();

private:
    std::unique_ptr<QThread> thread_;
    std::atomic_bool stop_{false};
    Outcome outcome_;
};

} // namespace zv
