#include "fileops/export_job.h"

#include "platform/logical_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace zv {

namespace {

bool isInside(const QString& hostDir, const QString& hostRoot) {
    const QString dir = QFileInfo(hostDir).canonicalFilePath();
    const QString root = QFileInfo(hostRoot).canonicalFilePath();
    return !dir.isEmpty() && !root.isEmpty() && dir != root &&
           dir.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

bool isRegularFile(const QString& host) {
    struct stat st {};
    return ::lstat(QFile::encodeName(host).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

ExportJob::ExportJob(QObject* parent)
    : QObject(parent) {}

ExportJob::~ExportJob() {
    stop_ = true;
    wait();
}

void ExportJob::wait() {
    if (thread_)
        thread_->wait();
}

ExportJob::Outcome ExportJob::run(FileSystem fs, const QString& exportDir, const QString& runDir,
                                  const QList<exportplan::Copy>& copies,
                                  const std::atomic_bool& stop,
                                  const std::function<void(int)>& progress) {
    Outcome out;
    out.total = int(copies.size());
    if (const int rc = fs.makeDir(exportDir)) {
        out.errors << QStringLiteral("%1: E/A-Fehler %2").arg(exportDir).arg(rc);
        return out;
    }
    const QString host = fs.toHost(exportDir);
    if (isInside(host, fs.toHost(runDir))) {
        const QDir dir(host);
        for (const QString& name :
             dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            const QString logical = lpath::join(exportDir, name);
            if (isRegularFile(dir.filePath(name)) && fs.remove(logical) != 0)
                out.errors << QStringLiteral("%1 nicht gelöscht").arg(logical);
        }
    }
    for (const exportplan::Copy& c : copies) {
        if (stop) {
            out.stopped = true;
            break;
        }
        if (const int rc = fs.copyFile(c.source, c.target))
            out.errors << QStringLiteral("%1 nicht nach %2 kopiert (E/A-Fehler %3)")
                              .arg(c.source, c.target)
                              .arg(rc);
        else
            ++out.copied;
        if (progress)
            progress(out.copied);
    }
    return out;
}

bool ExportJob::start(const FileSystem& fs, const QString& exportDir, const QString& runDir,
                      const QList<exportplan::Copy>& copies) {
    if (thread_)
        return false;
    stop_ = false;
    outcome_ = Outcome();
    const int total = int(copies.size());
    thread_.reset(QThread::create([this, fs, exportDir, runDir, copies, total] {
        Outcome out = run(fs, exportDir, runDir, copies, stop_,
                          [this, total](int done) { Q_EMIT progress(done, total); });
        QMetaObject::invokeMethod(this, [this, out] {
            outcome_ = out;
            thread_->wait();
            thread_.reset();
            Q_EMIT finished();
        });
    }));
    thread_->start();
    return true;
}

} // namespace zv
