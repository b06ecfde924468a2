// zentrovia-cat: checks, queries and exports the catalogue from the command line.

#include "cat/tool.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    zv::cat::Invocation invocation;
    invocation.args = app.arguments().mid(1);
    invocation.startDir = QDir::currentPath();
    invocation.envDrives = qEnvironmentVariable("ZENTROVIA_DRIVES");
    const int status = zv::cat::run(invocation, out, err);
    out.flush();
    err.flush();
    return status;
}
