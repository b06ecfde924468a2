#pragma once

#include "app/ui/program.h"
#include "app/ui/tfoto.h"
#include "platform/scripted_desktop.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace zv::testing {

// A window of the running program by its object name ("TFormJPG1", "TSout1", "TSimg1"), as a
// user finds it on the screen; the program itself hands out no windows.
template <class W> W& windowOf(Program& p, const QString& name) {
    W* w = p.foto().findChild<W*>(name);
    if (!w)
        throw std::runtime_error("no window " + name.toStdString());
    return *w;
}

// A started program on the scripted desktop, with the drive d: mapped to a temporary
// directory that serves as start directory (d:\run).
class ProgramFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    DriveMap drives;
    ScriptedDesktop desktop;
    std::unique_ptr<Program> program;

    QString host(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }

    void writeHost(const QString& relative, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(host(relative)).absolutePath());
        QFile f(host(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void writeLines(const QString& relative, const QStringList& lines) {
        writeHost(relative, text::encode(text::joinLines(lines)));
    }
    QByteArray readHost(const QString& relative) const {
        QFile f(host(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Starts the program in d:\run, up to and including its deferred initialisation. A
    // program that is not scripted runs its own timers and decodes on its worker pool.
    void start(bool scripted = true) {
        drives.map('d', dir.path());
        QDir().mkpath(host("run"));
        program = std::make_unique<Program>(drives, desktop, QStringLiteral("d:\\run"), scripted);
        program->startUp();
        for (int i = 0; i < 20 && program->state.initPending; ++i)
            program->foto().auxTick();
    }

    QString transcript() const { return desktop.transcript().join('\n'); }

    void TearDown() override {
        EXPECT_TRUE(desktop.failures().isEmpty()) << desktop.failures().join('\n').toStdString();
        EXPECT_EQ(desktop.pendingAnswers(), 0) << "answers queued but never asked for";
    }
};

} // namespace zv::testing
