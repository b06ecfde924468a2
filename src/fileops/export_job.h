#pragma once

#include "fileops/export_manifest.h"
#include "fileops/export_plan.h"
#include "platform/file_system.h"

#include <QObject>
#include <QThread>
#include <atomic>
#include <memory>

namespace zv {

// Carries out an export's copies on a worker thread, as its batch file describes them: the
// export directory is made, the files of an earlier export that are still as it left them are
// removed, and every picture copied. Nothing goes through a shell. What is removed is decided
// by the directory's export record alone, never by the directory's name or place: a file the
// record does not name, or that changed since, stays, and no copy replaces an existing file.
// The record is written anew with every file the export wrote.
class ExportJob : public QObject {
    Q_OBJECT
public:
    explicit ExportJob(QObject* parent = nullptr);
    ~ExportJob() override;

    // Starts the copies unless a job is running; false then.
    // removals are the files of an earlier export to remove first (see exportmanifest).
    bool start(const FileSystem& fs, const QString& exportDir,
               const QList<exportmanifest::Entry>& removals, const QList<exportplan::Copy>& copies);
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
    static Outcome run(FileSystem fs, const QString& exportDir,
                       const QList<exportmanifest::Entry>& removals,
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
