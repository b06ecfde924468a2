/*
 * Tests SeriesRename: reading the counter from a typed name, building the path list from preview
 * lines, and stepping runs that rename pictures in d:\bilder with rising numbers. A run is
 * prepared by buildPathList, then takeWholeList or takeSelection, then setNewName, and driven by
 * step with a predicate telling which lines are selected until step returns an end code. The
 * fixture's Host records questions, reports and the latest text it was given for each line, and
 * runToEnd checks after every step that this text equals run.lines(). Tests then compare the files
 * on disk, by name and content, with what the run should have produced.
 */
#include "fileops/series_rename.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace zv;

namespace {

// answer is what every confirm question gets; tests switch it to take either branch.
struct Host : RenameHost {
    bool answer = true;
    QStringList questions;
    QStringList reports;
    // Keyed by line index and seeded by preview, so lines never changed still compare equal.
    std::map<int, QString> lines; // what the data window shows after each change
    bool confirm(const QString& text) override {
        questions << text;
        return answer;
    }
    void report(const QString& proc, const QString& text) override {
        reports << proc + ": " + text;
    }
    void lineChanged(int i, const QString& line, const QString&, bool) override { lines[i] = line; }
    void pictureChosen(int, const QString&) override {}
};

// run takes fs, aliases and host in its initializer, so all three must stay declared before it.
struct Rename : ::testing::Test {
    QTemporaryDir dir;
    DriveMap drives;
    FileSystem fs{drives};
    AliasTable aliases;
    Host host;
    SeriesRename run{fs, aliases, host};

    void SetUp() override {
        drives.map('d', dir.path());
        QDir().mkpath(dir.path() + "/bilder");
    }
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(dir.path() + "/bilder/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // File name on disk -> content, for the whole directory.
    std::map<QString, QByteArray> contents() const {
        std::map<QString, QByteArray> m;
        for (const QString& n : QDir(dir.path() + "/bilder").entryList(QDir::Files)) {
            QFile f(dir.path() + "/bilder/" + n);
            f.open(QIODevice::ReadOnly);
            m[n] = f.readAll();
        }
        return m;
    }
    // A preview of the given catalogue names, all in d:\bilder (or another folder).
    void preview(const QStringList& names, const QString& folder = "bilder") {
        QStringList lines;
        QList<RenameLine> resolved;
        host.lines.clear();
        for (const QString& n : names) {
            const QString path = "d:\\" + folder + "\\" + n;
            lines << "path=" + path + ",keys=:" + n + ":,lev=2,date=2003sep20";
            resolved << RenameLine{path, -1};
            host.lines[int(host.lines.size())] = lines.last();
        }
        ASSERT_TRUE(run.buildPathList(lines, resolved, "d:\\" + folder));
    }
    // Runs until the end; the end code. After every step the data window, as the host was
    // told, shows what the run holds.
    int runToEnd(const std::function<bool(int)>& selected) {
        run.running = true;
        for (int guard = 0; guard < 100000; ++guard) {
            const auto end = run.step(selected, true);
            for (int i = 0; i < run.lines().size(); ++i)
                if (host.lines[i] != run.lines()[i]) {
                    ADD_FAILURE() << "line " << i << " shown as " << host.lines[i].toStdString()
                                  << " but is " << run.lines()[i].toStdString();
                    return 97;
                }
            if (end)
                return *end;
            if (!run.running)
                return 99;
        }
        return 98;
    }
};

const auto kAll = [](int) { return true; };

} // namespace

// The pair is the counter value and the index of its first digit: "urlaub001" gives 1 at 6,
// "2003-07" gives 7 at 5, since only the trailing digits count.
TEST(SeriesRenameName, CounterAndPaddingFollowTheTypedName) {
    EXPECT_EQ(SeriesRename::counterFromName("urlaub001"), std::make_pair(1, 6));
    EXPECT_EQ(SeriesRename::counterFromName("x10"), std::make_pair(10, 1));
    EXPECT_EQ(SeriesRename::counterFromName("2003-07"), std::make_pair(7, 5));
    EXPECT_FALSE(SeriesRename::counterFromName("urlaub"));
    EXPECT_FALSE(SeriesRename::counterFromName(""));
    // Digits beyond a 32-bit counter start later, where they fit.
    EXPECT_EQ(SeriesRename::counterFromName("a99999999999"), std::make_pair(999999999, 3));
    // numberedName keeps the counter's width when the number fits (007 to 012) and grows the name
    // when it does not (99 to 100).
    EXPECT_EQ(SeriesRename::numberedName("urlaub007", 6, 12, ".jpg"), "urlaub012.jpg");
    EXPECT_EQ(SeriesRename::numberedName("f99", 1, 100, ".jpg"), "f100.jpg");
}

// The files on disk are upper case while the preview is lower case; the run still finds them, and
// the lines keep keys and the other fields.
TEST_F(Rename, ARangeGetsRisingNumbersAndTheLinesFollow) {
    write("IMG_0001.JPG", "a");
    write("IMG_0002.JPG", "b");
    write("IMG_0003.JPG", "c");
    preview({"img_0001.jpg", "img_0002.jpg", "img_0003.jpg"});
    run.takeWholeList();
    run.setNewName("urlaub001");
    EXPECT_EQ(runToEnd(kAll), renamecode::kDone);
    const auto files = contents();
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files.at("urlaub001.jpg"), "a");
    EXPECT_EQ(files.at("urlaub002.jpg"), "b");
    EXPECT_EQ(files.at("urlaub003.jpg"), "c");
    EXPECT_EQ(host.lines[1],
              "path=d:\\bilder\\urlaub002.jpg,keys=:img_0002.jpg:,lev=2,date=2003sep20");
}

TEST_F(Rename, SelectedLinesKeepTheirDistanceInNumbers) {
    write("a.jpg", "a");
    write("b.jpg", "b");
    write("c.jpg", "c");
    preview({"a.jpg", "b.jpg", "c.jpg"});
    run.takeSelection(0, 2);
    run.setNewName("x10");
    EXPECT_EQ(runToEnd([](int i) { return i != 1; }), renamecode::kDone);
    const auto files = contents();
    EXPECT_EQ(files.at("x10.jpg"), "a");
    EXPECT_EQ(files.at("b.jpg"), "b");
    EXPECT_EQ(files.at("x12.jpg"), "c");
}

// Without a counter the run stops before moving anything, with one report naming the would-be
// file.
TEST_F(Rename, ANameWithoutNumberRenamesNothing) {
    write("a.jpg", "a");
    preview({"a.jpg"});
    run.takeSelection(0, 0);
    run.setNewName("urlaub");
    EXPECT_EQ(runToEnd(kAll), 99);
    EXPECT_EQ(host.reports, QStringList{"doRename: Falscher Zähler-Text bei File urlaub.jpg"});
    EXPECT_EQ(contents().count("a.jpg"), 1u);
}

// n2.jpg is taken by a stranger, which goes to n2.jpg_del; for n3, n3.jpg_del is taken by
// N3.JPG_DEL ignoring case, so _del is appended twice.
TEST_F(Rename, FilesInTheWayAreMovedAsideNotReplaced) {
    write("p1.jpg", "first");
    write("p2.jpg", "second");
    write("n2.jpg", "stranger"); // not in the preview
    write("n3.jpg", "stranger too");
    write("N3.JPG_DEL", "an older one"); // the first free aside name is taken too
    preview({"p1.jpg", "p2.jpg"});
    run.takeWholeList();
    run.setNewName("n2");
    EXPECT_EQ(runToEnd(kAll), renamecode::kDone);
    const auto files = contents();
    EXPECT_EQ(files.at("n2.jpg"), "first");
    EXPECT_EQ(files.at("n3.jpg"), "second");
    EXPECT_EQ(files.at("n2.jpg_del"), "stranger");
    EXPECT_EQ(files.at("n3.jpg_del_del"), "stranger too");
    EXPECT_EQ(files.at("N3.JPG_DEL"), "an older one");
}

TEST_F(Rename, APictureAfterTheEndMarkIsAskedForAndItsLineFollowsAtOnce) {
    write("z1.jpg", "z1");
    write("z2.jpg", "z2");
    preview({"z2.jpg", "z1.jpg"});
    run.takeSelection(0, 0);
    run.setNewName("z1");
    host.answer = false;
    EXPECT_EQ(runToEnd(kAll), renamecode::kBeyondEndMark);
    // The text starts with the end code, here -2.
    EXPECT_EQ(run.endText(renamecode::kBeyondEndMark, 3),
              "(-2): Rename-Ziel jenseits der Endemarke von 1");
    ASSERT_EQ(host.questions.size(), 1);
    EXPECT_TRUE(host.questions[0].contains("Endemarke von 1 auf 2 verschieben?"));
    EXPECT_EQ(contents().at("z2.jpg"), "z2");

    // With yes the end mark moves to the end of the list, so z1, though not selected, is numbered
    // too: the two pictures swap names.
    host.answer = true;
    run.takeSelection(0, 0);
    run.setNewName("z1");
    // Ja moves z1 aside and its line points there at once; the end mark moves to the end, so
    // the moved picture gets its number too.
    EXPECT_EQ(runToEnd([](int i) { return i == 0; }), renamecode::kDone);
    const auto files = contents();
    EXPECT_EQ(files.at("z1.jpg"), "z2");
    EXPECT_EQ(files.at("z2.jpg"), "z1");
    EXPECT_EQ(files.size(), 2u);
}

// Only the case differs from the current names, yet the files are renamed and nothing is reported.
TEST_F(Rename, AChangeOfLetterCaseIsARealRename) {
    write("IMG_0001.JPG", "one");
    write("IMG_0002.JPG", "two");
    preview({"img_0001.jpg", "img_0002.jpg"});
    run.takeWholeList();
    run.setNewName("Img_0001");
    EXPECT_EQ(runToEnd(kAll), renamecode::kDone);
    const auto files = contents();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files.at("Img_0001.jpg"), "one");
    EXPECT_EQ(files.at("Img_0002.jpg"), "two");
    EXPECT_TRUE(host.reports.isEmpty());
}

// a1 was renamed to b1 before the missing a2 ended the run, and that rename stays.
TEST_F(Rename, AMissingSourceEndsTheRunWithItsName) {
    write("a1.jpg", "a");
    preview({"a1.jpg", "a2.jpg"});
    run.takeWholeList();
    run.setNewName("b1");
    EXPECT_EQ(runToEnd(kAll), renamecode::kNoSource);
    EXPECT_EQ(run.endText(renamecode::kNoSource, 1),
              "(-1): Rename Quelldatei d:\\bilder\\a2.jpg existiert nicht");
    EXPECT_EQ(contents().at("b1.jpg"), "a");
}

// Refused: a path outside the folder, a .png, an empty resolved path; accepted: .JPEG, and a
// folder given in other case with a trailing backslash.
TEST_F(Rename, PathListRefusesOtherDirectoriesAndExtensions) {
    QStringList lines{"path=d:\\bilder\\a.jpg", "path=d:\\anders\\b.jpg"};
    EXPECT_FALSE(run.buildPathList(
        lines, {RenameLine{"d:\\bilder\\a.jpg", -1}, RenameLine{"d:\\anders\\b.jpg", -1}},
        "d:\\bilder"));
    EXPECT_FALSE(run.buildPathList({"path=d:\\bilder\\a.png"},
                                   {RenameLine{"d:\\bilder\\a.png", -1}}, "d:\\bilder"));
    EXPECT_FALSE(run.buildPathList({"path=d:\\bilder\\a.jpg"}, {RenameLine{"", -1}}, "d:\\bilder"));
    EXPECT_TRUE(run.buildPathList({"path=d:\\bilder\\a.JPEG"},
                                  {RenameLine{"d:\\bilder\\a.JPEG", -1}}, "D:\\Bilder\\"));
}

// Whatever the range, the selection, the new name and the files around, a run only changes
// names: the directory holds the same contents afterwards, and every line of the preview
// names the file that holds its picture.
TEST_F(Rename, RandomRunsNeverLoseAPhoto) {
    // A fixed seed makes all 300 rounds repeat from run to run.
    QRandomGenerator rng(20261208);
    const QStringList stems{"a", "img_", "x", "urlaub"};
    for (int round = 0; round < 300; ++round) {
        QDir(dir.path() + "/bilder").removeRecursively();
        QDir().mkpath(dir.path() + "/bilder");
        const QString stem = stems[rng.bounded(stems.size())];
        const int n = 1 + rng.bounded(7);
        QStringList names;
        // Names are unique ignoring case and share one stem, so new names often land on existing
        // ones.
        for (int i = 0; i < n; ++i) {
            QString name;
            do
                name = stem + QString::number(rng.bounded(1, 12)) + ".jpg";
            while (names.contains(name, Qt::CaseInsensitive));
            names << name;
            const bool upper = rng.bounded(3) == 0;
            // About a third of the files are written upper case to exercise finding pictures
            // regardless of case.
            write(upper ? name.toUpper() : name, "photo " + name.toUtf8());
        }
        // Strangers: files in the directory that the preview does not list.
        for (int k = rng.bounded(4); k > 0; --k) {
            const QString name = stem + QString::number(rng.bounded(1, 12)) + ".jpg";
            if (!QFileInfo::exists(dir.path() + "/bilder/" + name) &&
                !names.contains(name, Qt::CaseInsensitive))
                write(rng.bounded(2) ? name.toUpper() : name, "stranger " + name.toUtf8());
        }
        const auto before = contents();
        preview(names);
        std::vector<bool> selection(static_cast<size_t>(n));
        for (auto&& s : selection)
            s = rng.bounded(2) == 0;
        if (rng.bounded(3) == 0) {
            run.takeWholeList();
        } else {
            const int first = rng.bounded(n);
            // The last line of the range lies between first and n - 1.
            run.takeSelection(first, first + rng.bounded(n - first));
        }
        // The counter is 1 to 9, zero-padded to width 1 or 2, such as x7 or x07.
        run.setNewName(stem + QString::number(rng.bounded(1, 10))
                                  .rightJustified(1 + rng.bounded(2), QLatin1Char('0')));
        host.answer = rng.bounded(2) == 0;
        const int end = runToEnd([&](int i) { return selection[size_t(i)]; });
        // kBeyondEndMark is an accepted end, as the host may have answered no.
        EXPECT_TRUE(end == renamecode::kDone || end == renamecode::kBeyondEndMark)
            << end << " round " << round << " " << run.endText(end, 1).toStdString() << " in "
            << names.join(' ').toStdString() << " before "
            << QStringList(QDir(dir.path() + "/bilder").entryList(QDir::Files))
                   .join(' ')
                   .toStdString();

        // Contents are compared as sorted lists with names ignored: no photo is lost, duplicated
        // or altered by the run.
        QList<QByteArray> a;
        QList<QByteArray> b;
        for (const auto& [name, bytes] : before)
            a << bytes;
        const auto after = contents();
        for (const auto& [name, bytes] : after)
            b << bytes;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        ASSERT_EQ(a, b) << "round " << round;
        // Every path of the preview finds its own photo.
        for (int i = 0; i < n; ++i) {
            // run.paths() holds the current path of each preview line after the run.
            QFile f(fs.toHost(run.paths()[i]));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << run.paths()[i].toStdString();
            EXPECT_EQ(f.readAll(), "photo " + names[i].toUtf8()) << "round " << round;
            EXPECT_TRUE(run.lines()[i].startsWith("path=" + run.paths()[i] + ",keys=:" + names[i]));
        }
    }
}

// a1 becomes a2, the name of the next picture in the range, which itself moves on to a3; no
// question is asked.
TEST_F(Rename, AWholeListShiftedByOneEndsNormallyWithoutAQuestion) {
    write("a1.jpg", "first");
    write("a2.jpg", "second");
    preview({"a1.jpg", "a2.jpg"});
    run.takeWholeList();
    run.setNewName("a2");
    EXPECT_EQ(runToEnd(kAll), renamecode::kDone);
    EXPECT_TRUE(host.questions.isEmpty());
    const auto files = contents();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files.at("a2.jpg"), "first");
    EXPECT_EQ(files.at("a3.jpg"), "second");
}

// Only pictures the run itself moved aside join a selection, not every path with "_sv" in it.
TEST_F(Rename, AFolderNamedLikeAParkedFileSelectsNothing) {
    QDir().mkpath(dir.path() + "/pics_sv");
    for (const QString n : {"a.jpg", "b.jpg", "c.jpg"}) {
        QFile f(dir.path() + "/pics_sv/" + n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(n.toUtf8());
    }
    preview({"a.jpg", "b.jpg", "c.jpg"}, "pics_sv");
    run.takeSelection(0, 2);
    run.setNewName("x1");
    EXPECT_EQ(runToEnd([](int i) { return i != 1; }), renamecode::kDone);
    const QStringList names = QDir(dir.path() + "/pics_sv").entryList(QDir::Files);
    EXPECT_EQ(names, (QStringList{"b.jpg", "x1.jpg", "x3.jpg"}));
}

TEST_F(Rename, UnusableNamesAndCountersAreRefusedBeforeAnythingMoves) {
    write("a.jpg", "a");
    write("b.jpg", "b");
    // Comma, drive colon, parent path, slash, tab and a double dot are each refused with one
    // report and run code 99.
    for (const QString bad : {"x,1", "d:x1", "..\\x1", "sub/x1", "x\t1", "a..1"}) {
        host.reports.clear();
        preview({"a.jpg", "b.jpg"});
        run.takeWholeList();
        run.setNewName(bad);
        EXPECT_EQ(runToEnd(kAll), 99) << bad.toStdString();
        ASSERT_EQ(host.reports.size(), 1) << bad.toStdString();
        EXPECT_TRUE(host.reports[0].contains("enthält unzulässige Zeichen"));
    }
    // The second picture would need 2147483648.
    host.reports.clear();
    preview({"a.jpg", "b.jpg"});
    run.takeWholeList();
    // 2147483647 is the largest 32-bit int, so the second picture's number would overflow; the run
    // is refused before either file moves.
    run.setNewName("x2147483647");
    EXPECT_EQ(runToEnd(kAll), 99);
    ASSERT_EQ(host.reports.size(), 1);
    EXPECT_TRUE(host.reports[0].contains("zu groß"));
    EXPECT_EQ(contents().count("a.jpg") + contents().count("b.jpg"), 2u);
    // The last number that fits is used.
    host.reports.clear();
    preview({"a.jpg", "b.jpg"});
    run.takeWholeList();
    // The first picture gets 2147483646 and the second the largest value, 2147483647.
    run.setNewName("x2147483646");
    EXPECT_EQ(runToEnd(kAll), renamecode::kDone);
    EXPECT_EQ(contents().at("x2147483647.jpg"), "b");
}
