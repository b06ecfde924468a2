/*
 * Runs an export on a worker thread and reports back on the object's own thread. start copies its
 * arguments into the thread's closure, and run does the work while checking stop_ between copies.
 * A call queued onto this object's thread then stores the outcome, joins and releases the thread,
 * and emits finished. running() is true from start until that call, so a second start is refused
 * meanwhile.
 */
#include "fileops/export_job.h"

#include "platform/logical_path.h"

#include <QFileInfo>

namespace zv {

ExportJob::ExportJob(QObject* parent)
    : QObject(parent) {}

ExportJob::~ExportJob() {
    // Setting stop_ first lets the wait end after the copy in hand, not after the whole list.
    stop_ = true;
    wait();
}

void ExportJob::wait() {
    if (thread_)
        thread_->wait();
}

ExportJob::Outcome ExportJob::run(FileSystem fs, const QString& exportDir,
                                  const QList<exportmanifest::Entry>& removals,
                                  const QList<exportplan::Copy>& copies,
                                  const std::atomic_bool& stop,
                                  const std::function<void(int)>& progress) {
    Outcome out;
    out.total = int(copies.size());
    // If the directory cannot be made, nothing is removed or copied, and total still counts every
    // planned copy.
    if (const int rc = fs.makeDir(exportDir)) {
        out.errors << QStringLiteral("%1: E/A-Fehler %2").arg(exportDir).arg(rc);
        return out;
    }
    const QString host = fs.toHost(exportDir);
    // The record as it stands now decides: a file that changed since the plan was made is
    // no longer the export's and stays.
    QList<exportmanifest::Entry> record = exportmanifest::inspect(host).unchanged;
    for (const exportmanifest::Entry& r : removals) {
        // Entry equality covers name, size and time, so a planned removal whose file changed since
        // the plan is skipped without an error.
        const int at = record.indexOf(r);
        if (at < 0)
            continue;
        // Into the trash, not gone: an export made in the wrong place can be taken back.
        if (fs.moveToTrash(lpath::join(exportDir, r.name)) != 0)
            out.errors << QStringLiteral("%1 nicht in den Papierkorb gelegt: bleibt")
                              .arg(lpath::join(exportDir, r.name));
        else
            record.removeAt(at);
    }
    for (const exportplan::Copy& c : copies) {
        if (stop) {
            out.stopped = true;
            break;
        }
        if (fs.exists(c.target)) {
            out.errors << QStringLiteral("%1 besteht schon: nicht überschrieben").arg(c.target);
        } else if (const int rc = fs.copyFile(c.source, c.target)) {
            out.errors << QStringLiteral("%1 nicht nach %2 kopiert (E/A-Fehler %3)")
                              .arg(c.source, c.target)
                              .arg(rc);
        } else {
            ++out.copied;
            // The entry is measured from disk after the copy; if that stat fails, the file is
            // copied but not recorded, so a later export never removes it.
            const QFileInfo written(fs.toHost(c.target));
            if (const auto entry =
                    exportmanifest::statEntry(written.absolutePath(), written.fileName()))
                record << *entry;
        }
        // Called after every attempt, failed ones included, with the number of successful copies
        // so far.
        if (progress)
            progress(out.copied);
    }
    // The record is written even after a stop or errors, so the files copied so far stay removable
    // by the next export.
    if (const int rc = exportmanifest::write(host, record))
        out.errors << QStringLiteral("%1 nicht geschrieben (E/A-Fehler %2)")
                          .arg(lpath::join(exportDir, QLatin1String(exportmanifest::kFileName)))
                          .arg(rc);
    return out;
}

bool ExportJob::start(const FileSystem& fs, const QString& exportDir,
                      const QList<exportmanifest::Entry>& removals,
                      const QList<exportplan::Copy>& copies) {
    if (thread_)
        return false;
    stop_ = false;
    outcome_ = Outcome();
    const int total = int(copies.size());
    // The closure captures fs and both lists by value, so the caller's objects may change once
    // start returns.
    thread_.reset(QThread::create([this, fs, exportDir, removals, copies, total] {
        Outcome out = run(fs, exportDir, removals, copies, stop_,
                          [this, total](int done) { Q_EMIT progress(done, total); });
        QMetaObject::invokeMethod(this, [this, out] {
            outcome_ = out;
            // The worker may still be leaving its function when this runs, so it is joined before
            // the QThread is destroyed.
            thread_->wait();
            thread_.reset();
            Q_EMIT finished();
        });
    }));
    thread_->start();
    return true;
}

} // namespace zv
