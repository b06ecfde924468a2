/*
 * Kills a child process running a whole series rename with SIGKILL at random moments, then
 * completes any journal left behind and checks that every preview line names the file holding its
 * own photo. Each round builds 40 numbered pictures and a preview file in a fresh temporary
 * directory; the child repeats the program's full sequence of path list, journal, steps and
 * journal completion. Round 0 is not killed and measures how long a full run takes, which sets the
 * range of kill delays for later rounds. The loop stops after 80 rounds or once 15 runs were
 * interrupted with the journal open.
 */
#include "fileops/rename_recovery.h"
#include "fileops/series_rename.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

using namespace zv;

namespace {

// Every question is answered yes and every report dropped, so the child never waits on input.
struct SilentHost : RenameHost {
    bool confirm(const QString&) override { return true; }
    void report(const QString&, const QString&) override {}
    void lineChanged(int, const QString&, const QString&, bool) override {}
    void pictureChosen(int, const QString&) override {}
};

// An unreadable file gives an empty array.
QByteArray slurp(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The whole run as the program does it, in a child process that the test kills.
[[noreturn]] void renameInChild(const QString& root, int n, int start) {
    DriveMap drives;
    drives.map('d', root);
    FileSystem fs(drives);
    AliasTable aliases;
    SilentHost host;
    QStringList lines;
    QList<RenameLine> resolved;
    for (int i = 0; i < n; ++i) {
        // Names run img_0001.jpg to img_0040.jpg, zero-padded to four digits.
        const QString path = QStringLiteral("d:\\pics\\img_%1.jpg").arg(i + 1, 4, 10, QChar('0'));
        lines << "path=" + path + ",keys=:";
        resolved << RenameLine{path, -1};
    }
    const QString frg = QStringLiteral("d:\\admin\\serie.frg");
    RenameJournal journal(fs, frg);
    SeriesRename run(fs, aliases, host);
    // Exit code 2 marks a failed setup; round 0 asserts exit code 0.
    if (!run.buildPathList(lines, resolved, "d:\\pics") || journal.begin({frg}) != 0)
        _exit(2);
    run.setJournal(&journal);
    run.takeWholeList();
    // start is 2 to 4, so every picture moves up 1 to 3 numbers onto the name of a later picture,
    // and every picture but the last is in someone's way.
    run.setNewName(QStringLiteral("img_%1").arg(start, 4, 10, QChar('0')));
    run.running = true;
    // step returns an end code once finished; the loop also ends when the run clears running; the
    // lambda selects every line.
    while (run.running && !run.step([](int) { return true; }, true)) {
    }
    // _exit ends the forked child without running exit handlers or destructors it shares with the
    // parent's state.
    completeRenameJournal(fs, aliases, journal.path(), false);
    _exit(0);
}

} // namespace

// Killed with SIGKILL at random moments of a series rename that shifts the whole list (every
// picture but the last is in the way of another), the journal completed afterwards leaves
// every line naming its own photo and nothing parked.
TEST(RenameKill, ARealKillAnywhereIsCompletedOnTheNextStart) {
    // A fixed seed makes the sequence of starts and delays repeat from run to run.
    QRandomGenerator rng(4711);
    const int n = 40;
    qint64 fullRunUs = 0;
    int kills = 0;
    int interrupted = 0; // killed while the journal was open
    for (int round = 0; round < 80 && interrupted < 15; ++round) {
        QTemporaryDir tmp;
        QDir().mkpath(tmp.path() + "/pics");
        QDir().mkpath(tmp.path() + "/admin");
        QByteArray frg = "#name Serie\r\n";
        std::map<int, QByteArray> photo;
        for (int i = 0; i < n; ++i) {
            const QString name = QStringLiteral("img_%1.jpg").arg(i + 1, 4, 10, QChar('0'));
            photo[i] = "photo " + QByteArray::number(i) + " of round " + QByteArray::number(round);
            QFile f(tmp.path() + "/pics/" + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(photo[i]);
            frg += "path=d:\\pics\\" + name.toUtf8() + ",keys=:\r\n";
        }
        QFile out(tmp.path() + "/admin/serie.frg");
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(frg);
        out.close();
        // bounded(3) gives 0 to 2, so start is 2, 3 or 4.
        const int start = 2 + rng.bounded(3);

        QElapsedTimer timer;
        timer.start();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            renameInChild(tmp.path(), n, start);
        if (round > 0) {
            // Mostly within the run, whatever the load of the machine.
            usleep(useconds_t(rng.bounded(std::max<qint64>(fullRunUs * 2 / 3, 1000))));
            kill(child, SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // Only a child ended by the signal counts; a fast child may have finished before the kill
        // arrived.
        kills += WIFSIGNALED(status) ? 1 : 0;
        if (round == 0) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            // The measured time includes the fork and waiting for the child, not only the rename.
            fullRunUs = timer.nsecsElapsed() / 1000;
        }

        DriveMap drives;
        drives.map('d', tmp.path());
        FileSystem fs(drives);
        AliasTable aliases;
        const QString journal = RenameJournal::pathFor("d:\\admin\\serie.frg");
        // The journal remains only if the kill came while it was open; otherwise the child already
        // completed it.
        if (fs.fileExists(journal)) {
            ++interrupted;
            ASSERT_EQ(completeRenameJournal(fs, aliases, journal, true).error, 0);
        }
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_FALSE(fs.fileExists(journal));
        EXPECT_EQ(QDir(tmp.path() + "/pics").entryList(QDir::Files).size(), n);
        const QList<QByteArray> now = slurp(tmp.path() + "/admin/serie.frg").split('\n');
        // n path lines plus the #name line plus the empty piece after the final line end: 40 + 2 =
        // 42.
        ASSERT_EQ(now.size(), n + 2);
        for (int i = 0; i < n; ++i) {
            const QByteArray line = now[i + 1].trimmed();
            // mid(5, ...) skips "path=" and stops before the first comma.
            const QString path = QString::fromUtf8(line.mid(5, line.indexOf(',') - 5));
            EXPECT_FALSE(path.endsWith("_sv"));
            // The photo is looked up by line position: line i must still reach photo i, whatever
            // name it ended under.
            EXPECT_EQ(slurp(fs.toHost(path)), photo[i]) << line.constData();
        }
    }
    EXPECT_GE(kills, 5);
    EXPECT_GE(interrupted, 5);
}
