/*
 * Benchmarks reading and writing a zentro.ini whose [pic] section holds many aliases. It builds
 * the file in a temporary directory that is mapped as drive d:. It then runs config.read() and
 * config.write() against an AppState pointing there, and prints the alias count, the file size and
 * both timings.
 */
#include "aliases_mode.h"

#include "session/config.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <iostream>

namespace zv::bench {

int runAliases(int count) {
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    QDir().mkpath(dir.path() + QStringLiteral("/run/admin/frg"));
    QDir().mkpath(dir.path() + QStringLiteral("/fotos"));
    // The list starts with the :dev: entry and each album name is appended followed by ':', so
    // count 2 gives "alias=:dev:album0:album1:". Each name also gets its own line mapping it to
    // d:\fotos, which exists because the temporary directory is drive d.
    QByteArray list = "[pic]\r\nalias=:dev:";
    QByteArray values;
    for (int i = 0; i < count; ++i) {
        const QByteArray name = "album" + QByteArray::number(i);
        list += name + ':';
        values += name + "=d:\\fotos\r\n";
    }
    {
        QFile f(dir.path() + QStringLiteral("/run/zentro.ini"));
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(list + "\r\n" + values);
    }
    DriveMap drives;
    drives.map('d', dir.path());
    FileSystem fs(drives);
    AppState st;
    st.runDir = QStringLiteral("d:\\run");
    st.dev = QStringLiteral("d:");
    st.settings.adminDir = QStringLiteral("d:\\run\\admin\\");
    st.screenWidthLimit = 1000;
    st.screenHeight = 800;
    PreviewContext slot0; // the template, current before any preview
    Config config(st, fs, slot0, slot0);
    QElapsedTimer t;
    t.start();
    config.read();
    const double readS = double(t.nsecsElapsed()) / 1e9;
    t.restart();
    const int rc = config.write();
    const double writeS = double(t.nsecsElapsed()) / 1e9;
    // The printed count leaves out the one alias beyond the generated ones. list_kb is integer
    // division of the bytes written.
    std::cout << "aliases=" << st.aliases.count() - 1
              << " list_kb=" << (list.size() + values.size()) / 1024 << " read_s=" << readS
              << " write_s=" << writeS << std::endl;
    // Success needs write to return 0 and exactly count + 1 aliases after reading, e.g. 4 for 3
    // generated names.
    return rc == 0 && st.aliases.count() == count + 1 ? 0 : 1;
}

} // namespace zv::bench
