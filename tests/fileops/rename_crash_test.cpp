#include "fileops/file_moves.h"
#include "fileops/rename_recovery.h"
#include "fileops/series_rename.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace zv;

namespace {

// Stands for the process being killed.
struct Killed {};

struct QuietHost : RenameHost {
    bool confirm(const QString&) override { return true; }
    void report(const QString&, const QString&) override {}
    void lineChanged(int, const QString&, const QString&, bool) override {}
    void pictureChosen(int, const QString&) override {}
};

// Counts the steps that change the disk and kills "the process" at step `at` (never when 0).
struct Killer {
    int at = 0;
    int steps = 0;
    CrashSeam seam() {
        return [this](const char*) {
            if (++steps == at)
                throw Killed{};
        };
    }
};

QByteArray readHost(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A series rename killed after any step of the run, of its completion or of the completion
// after the crash (killed again) ends, once completed, with every line of the preview file
// naming the photo it named before, every photo there once, and no photo left parked. A run
// that ended is taken back (its undo), which may be killed too: taken back whole, every file
// has its old name again and the preview file its old bytes.
TEST(RenameCrash, KilledAnywhereEveryLineKeepsItsPhoto) {
    QRandomGenerator rng(20261209);
    int kills = 0;
    int secondKills = 0;
    int undoKills = 0;
    int undone = 0;
    for (int round = 0; round < 400 && kills < 150; ++round) {
        QTemporaryDir tmp;
        DriveMap drives;
        drives.map('d', tmp.path());
        FileSystem fs(drives);
        AliasTable aliases;
        aliases.add("bi", "d:\\pics_sv");
        QuietHost host;
        const QString hostDir = tmp.path() + "/pics_sv";
        QDir().mkpath(hostDir);
        QDir().mkpath(tmp.path() + "/admin");

        // Pictures with contents of their own, and strangers in the directory, some of which
        // the preview file names although the run does not list them (a filtered view).
        const int n = 2 + rng.bounded(8);
        QStringList names;
        QStringList fileLines{"#name Serie"};
        QStringList runLines;
        QList<RenameLine> resolved;
        std::map<int, QByteArray> photoOfLine; // line index in the file -> its photo
        while (names.size() < n) {
            const QString name = "p" + QString::number(rng.bounded(1, 14)) + ".jpg";
            if (names.contains(name))
                continue;
            names << name;
            const QByteArray bytes = "photo " + name.toUtf8() + " " + QByteArray::number(round);
            QFile f(hostDir + "/" + (rng.bounded(4) == 0 ? name.toUpper() : name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            const bool alias = rng.bounded(3) == 0;
            const QString line = "path=" + QString(alias ? "%bi%\\" : "d:\\pics_sv\\") + name +
                                 ",keys=:" + name + ":";
            runLines << line;
            resolved << RenameLine{"d:\\pics_sv\\" + name, alias ? 0 : -1};
            photoOfLine[int(fileLines.size())] = bytes;
            fileLines << line;
        }
        for (int k = rng.bounded(4); k > 0; --k) {
            const QString name = "p" + QString::number(rng.bounded(1, 14)) + ".jpg";
            if (names.contains(name) || QFile::exists(hostDir + "/" + name))
                continue;
            const QByteArray bytes = "stranger " + name.toUtf8();
            QFile f(hostDir + "/" + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            if (rng.bounded(2) == 0) {
                photoOfLine[int(fileLines.size())] = bytes;
                fileLines << "path=d:\\pics_sv\\" + name + ",keys=:x:";
            }
        }
        std::multiset<QByteArray> before;
        std::map<QString, QByteArray> namesBefore;
        for (const QString& f : QDir(hostDir).entryList(QDir::Files)) {
            before.insert(readHost(hostDir + "/" + f));
            namesBefore[f] = readHost(hostDir + "/" + f);
        }
        const QString frg = "d:\\admin\\serie.frg";
        const QByteArray frgBefore = (fileLines.join("\r\n") + "\r\n\r\n").toUtf8();
        ASSERT_EQ(fs.writeAllAtomic(frg, frgBefore), 0);

        Killer killer;
        killer.at = 1 + rng.bounded(3 * n + 8);
        RenameJournal journal(fs, frg);
        journal.setSeam(killer.seam());
        SeriesRename run(fs, aliases, host);
        run.setJournal(&journal);
        run.setSeam(killer.seam());
        ASSERT_TRUE(run.buildPathList(runLines, resolved, "d:\\pics_sv"));
        if (rng.bounded(2) == 0) {
            run.takeWholeList();
        } else {
            const int first = rng.bounded(n);
            run.takeSelection(first, first + rng.bounded(n - first));
        }
        run.setNewName("p" + QString::number(rng.bounded(1, 10)));
        bool killed = false;
        try {
            ASSERT_EQ(journal.begin({frg}), 0);
            run.running = true;
            for (int guard = 0; guard < 1000 && run.running; ++guard)
                if (run.step([](int) { return true; }, true))
                    break;
            completeRenameJournal(fs, aliases, journal.path(), false, killer.seam());
        } catch (const Killed&) {
            killed = true;
        }
        if (killed) {
            ++kills;
            // The next start completes the journal, and may be killed doing so too.
            fs.forgetListings();
            Killer again;
            again.at = rng.bounded(2) == 0 ? 1 + rng.bounded(6) : 0;
            try {
                if (journal.exists())
                    completeRenameJournal(fs, aliases, journal.path(), true, again.seam());
            } catch (const Killed&) {
                ++secondKills;
            }
            fs.forgetListings();
            if (journal.exists()) {
                EXPECT_EQ(completeRenameJournal(fs, aliases, journal.path(), true).error, 0);
            }
        }
        bool undoKilled = false;
        if (!killed) {
            // The run ended: take it back, journalled like a run, killed at some step or not.
            const QList<FileMove> back = reversedMoves(run.takePerformed());
            ASSERT_EQ(refusalOfMoves(fs, back), QString());
            Killer undoKiller;
            undoKiller.at = 1 + rng.bounded(3 * int(back.size()) + 6);
            RenameJournal undoJournal(fs, frg);
            undoJournal.setSeam(undoKiller.seam());
            try {
                ASSERT_EQ(undoJournal.begin({frg}), 0);
                EXPECT_EQ(performMoves(fs, back, &undoJournal, undoKiller.seam()).error, 0);
                EXPECT_EQ(
                    completeRenameJournal(fs, aliases, undoJournal.path(), false, undoKiller.seam())
                        .error,
                    0);
            } catch (const Killed&) {
                undoKilled = true;
                ++undoKills;
                fs.forgetListings();
                EXPECT_EQ(completeRenameJournal(fs, aliases, undoJournal.path(), true).error, 0);
            }
            if (!undoKilled) {
                ++undone;
                std::map<QString, QByteArray> namesAfter;
                for (const QString& f : QDir(hostDir).entryList(QDir::Files))
                    namesAfter[f] = readHost(hostDir + "/" + f);
                EXPECT_EQ(namesAfter, namesBefore) << "round " << round;
                EXPECT_EQ(readHost(tmp.path() + "/admin/serie.frg"), frgBefore)
                    << "round " << round;
            }
        }
        SCOPED_TRACE("round " + std::to_string(round) + " killed at " + std::to_string(killer.at));
        EXPECT_FALSE(journal.exists());
        std::multiset<QByteArray> after;
        for (const QString& f : QDir(hostDir).entryList(QDir::Files)) {
            after.insert(readHost(hostDir + "/" + f));
            if (killed || undoKilled) {
                EXPECT_FALSE(f.endsWith("_sv", Qt::CaseInsensitive)) << f.toStdString();
            }
        }
        ASSERT_EQ(before, after);
        const QStringList now =
            QString::fromUtf8(readHost(tmp.path() + "/admin/serie.frg")).split("\r\n");
        ASSERT_EQ(now.size(), fileLines.size() + 2);
        EXPECT_EQ(now.first(), fileLines.first());
        for (const auto& [line, photo] : photoOfLine) {
            const QString stored = now[line].section(',', 0, 0).mid(5);
            const QString path = aliases.expandText(stored);
            EXPECT_EQ(readHost(fs.toHost(path)), photo) << now[line].toStdString();
            // The alias form of the line stays.
            EXPECT_EQ(stored.startsWith("%bi%"), fileLines[line].startsWith("path=%bi%"));
        }
    }
    EXPECT_GE(kills, 100);
    EXPECT_GE(secondKills, 10);
    EXPECT_GE(undoKills, 20);
    EXPECT_GE(undone, 20);
}
