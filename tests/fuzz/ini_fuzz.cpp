// The configuration reader and writer: any zentro.ini is read without harm, written back,
// and what was written reads to the same settings and writes the same lines again.

#include "fuzz_check.h"
#include "session/config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>

namespace {

// On a RAM disk where there is one: every input is saved twice, and each save syncs.
QString scratchTemplate() {
    return QFileInfo(QStringLiteral("/dev/shm")).isWritable()
               ? QStringLiteral("/dev/shm/zentrovia-ini-fuzz-XXXXXX")
               : QDir::tempPath() + QStringLiteral("/zentrovia-ini-fuzz-XXXXXX");
}

struct Run {
    QTemporaryDir dir{scratchTemplate()};
    zv::DriveMap drives;
    zv::FileSystem fs{drives};
    Run() {
        drives.map('d', dir.path());
        QDir().mkpath(dir.path() + QStringLiteral("/run/admin/frg"));
        QDir().mkpath(dir.path() + QStringLiteral("/fotos"));
    }
    QString ini() const { return dir.path() + QStringLiteral("/run/zentro.ini"); }
};

void prepare(zv::AppState& st) {
    st.runDir = QStringLiteral("d:\\run");
    st.dev = QStringLiteral("d:");
    st.settings.adminDir = QStringLiteral("d:\\run\\admin\\");
    st.screenWidthLimit = 1000;
    st.screenHeight = 800;
}

// The written file without its empty lines: the first save of a malformed file may still
// even out blank lines, which loses nothing.
QByteArray readFile(const QString& path) {
    QFile f(path);
    QByteArray out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            out += line + '\n';
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Run run;
    {
        QFile f(run.ini());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    zv::AppState first;
    zv::PreviewContext firstSlot; // the template, current before any preview
    prepare(first);
    zv::Config(first, run.fs, firstSlot, firstSlot).read();
    FUZZ_CHECK(zv::Config(first, run.fs, firstSlot, firstSlot).write() == 0);
    const QByteArray written = readFile(run.ini());

    zv::AppState second;
    zv::PreviewContext secondSlot;
    prepare(second);
    zv::Config(second, run.fs, secondSlot, secondSlot).read();
    FUZZ_CHECK(second.anzPrev == first.anzPrev);
    FUZZ_CHECK(second.settings.editor == first.settings.editor);
    FUZZ_CHECK(second.settings.keyFile == first.settings.keyFile);
    FUZZ_CHECK(second.settings.aliasString == first.settings.aliasString);
    FUZZ_CHECK(firstSlot.frgDir == secondSlot.frgDir && firstSlot.picDir == secondSlot.picDir);
    FUZZ_CHECK(zv::Config(second, run.fs, secondSlot, secondSlot).write() == 0);
    FUZZ_CHECK(readFile(run.ini()) == written);
    return 0;
}
