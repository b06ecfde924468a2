/*
 * Runs the catalogue tool in a temporary directory mapped as drive d:. Helpers write files and
 * small JPEG pictures there by relative path, then run the tool and capture its output and status.
 */
#pragma once

#include "cat/tool.h"
#include "imaging/jpeg_encoder.h"
#include "imaging/synthetic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

// The catalogue tool run in a scratch directory: drive d: is the directory, the tool starts
// in its "run" folder.
struct CatTool : ::testing::Test {
    QTemporaryDir dir;
    QString out;
    QString err;

    QString host(const QString& rel) const { return dir.path() + "/" + rel; }
    // Parent directories are made first, so nested relative paths can be written directly.
    void write(const QString& rel, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(host(rel)).absolutePath());
        QFile f(host(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void picture(const QString& rel) {
        QDir().mkpath(QFileInfo(host(rel)).absolutePath());
        QString error;
        ASSERT_TRUE(zv::imaging::writeJpegFile(
            host(rel), zv::imaging::makePhotoLikeImage(32, 24, 1), {}, &error));
    }
    // Both buffers are cleared each time, so they hold only the latest run's text.
    int cat(const QStringList& args) {
        out.clear();
        err.clear();
        QTextStream o(&out);
        QTextStream e(&err);
        zv::cat::Invocation inv;
        inv.args = args;
        inv.startDir = host("run");
        inv.envDrives = "d=" + dir.path();
        QDir().mkpath(host("run"));
        const int status = zv::cat::run(inv, o, e);
        o.flush();
        e.flush();
        return status;
    }
};

// A missing or unreadable file yields empty bytes, the same as an empty file.
inline QByteArray readBytes(const QString& host) {
    QFile f(host);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
