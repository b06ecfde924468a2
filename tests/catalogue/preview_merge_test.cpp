#include "catalogue/preview_merge.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>

using namespace zv;

namespace {

// %dev% stands for d:, as the alias table of a start directory on d: has it.
QString resolveDev(const QString& path) {
    QString p = path.toLower();
    if (p.startsWith(QLatin1String("%dev%")))
        p = QStringLiteral("d:") + p.mid(5);
    return p;
}

QString pic(int n, const QString& keys = QString()) {
    return QStringLiteral("path=d:\\pics\\p%1.jpg,keys=%2,lev=,date=").arg(n).arg(keys);
}

// One side's copy of the file while a random script edits it, with what it did to each
// picture of the base.
struct Side {
    QStringList lines;
    QSet<int> changed;
    QSet<int> removed;
    QList<int> added;
    int nextNew = 0;
};

int pictureOf(const QString& line) {
    const qsizetype at = line.lastIndexOf(QLatin1String("\\p"));
    return at < 0 ? -1 : line.mid(at + 2, line.indexOf(QLatin1Char('.'), at) - at - 2).toInt();
}

// Changes, additions, removals and moves of picture lines (never of the name line at the top
// or the empty line at the end).
void edit(Side& s, const QString& tag, int firstNew, QRandomGenerator& rng) {
    const int steps = rng.bounded(1, 12);
    for (int i = 0; i < steps; ++i) {
        const int pictures = int(s.lines.size()) - 2;
        const int at = pictures > 0 ? 1 + rng.bounded(pictures) : 1;
        switch (rng.bounded(4)) {
        case 0: // change
            if (pictures > 0) {
                const int n = pictureOf(s.lines[at]);
                s.lines[at] = pic(n, QStringLiteral(":%1%2:").arg(tag).arg(i));
                if (!s.added.contains(n))
                    s.changed.insert(n);
            }
            break;
        case 1: { // add
            const int n = firstNew + s.nextNew++;
            s.added << n;
            s.lines.insert(at, pic(n, tag));
            break;
        }
        case 2: // remove
            if (pictures > 0) {
                const int n = pictureOf(s.lines.takeAt(at));
                if (s.added.removeOne(n))
                    break;
                s.changed.remove(n);
                s.removed.insert(n);
            }
            break;
        default: // move
            if (pictures > 1)
                s.lines.move(at, 1 + rng.bounded(pictures));
            break;
        }
    }
}

} // namespace

// Random edit scripts on both sides of a base file: every line the merge returns is there once,
// every one-sided change, addition and removal is taken, and the conflicts are exactly the
// pictures both sides changed (or one changed and the other removed).
TEST(PreviewMerge, RandomEditsOnBothSidesLoseAndDuplicateNothing) {
    QRandomGenerator rng(17);
    const PreviewMerge merger(resolveDev);
    for (int round = 0; round < 400; ++round) {
        const int n = rng.bounded(0, 30);
        QStringList base{QStringLiteral("#name Serie")};
        for (int i = 0; i < n; ++i)
            base << pic(i, QStringLiteral(":k%1:").arg(i));
        base << QString();
        Side ours{base, {}, {}, {}, 0};
        Side theirs{base, {}, {}, {}, 0};
        edit(ours, QStringLiteral("o"), 1000, rng);
        edit(theirs, QStringLiteral("t"), 2000, rng);
        const QString where = QStringLiteral("round %1").arg(round);

        for (const auto winner : {PreviewMerge::Side::Ours, PreviewMerge::Side::Theirs}) {
            const auto result = merger.merge(base, ours.lines, theirs.lines, winner);
            QHash<int, QString> got;
            for (const QString& line : result.lines) {
                const int p = pictureOf(line);
                if (p < 0)
                    continue;
                ASSERT_FALSE(got.contains(p))
                    << qPrintable(where) << " twice: " << qPrintable(line);
                got.insert(p, line);
            }
            ASSERT_EQ(result.lines.first(), QStringLiteral("#name Serie")) << qPrintable(where);
            ASSERT_EQ(result.lines.count(QString()), 1) << qPrintable(where);

            auto lineIn = [](const Side& s, int p) {
                for (const QString& l : s.lines)
                    if (pictureOf(l) == p)
                        return std::optional<QString>(l);
                return std::optional<QString>();
            };
            QSet<int> conflicts;
            for (int i = 0; i < n; ++i) {
                const bool oc = ours.changed.contains(i), tc = theirs.changed.contains(i);
                const bool orm = ours.removed.contains(i), trm = theirs.removed.contains(i);
                if ((oc && tc) || (oc && trm) || (orm && tc)) {
                    conflicts.insert(i);
                    const Side& w = winner == PreviewMerge::Side::Ours ? ours : theirs;
                    EXPECT_EQ(got.contains(i) ? std::optional<QString>(got[i]) : std::nullopt,
                              lineIn(w, i))
                        << qPrintable(where) << " conflict " << i;
                } else if (orm || trm) {
                    EXPECT_FALSE(got.contains(i)) << qPrintable(where) << " removed " << i;
                } else if (oc) {
                    EXPECT_EQ(got.value(i), *lineIn(ours, i)) << qPrintable(where);
                } else if (tc) {
                    EXPECT_EQ(got.value(i), *lineIn(theirs, i)) << qPrintable(where);
                } else {
                    EXPECT_EQ(got.value(i), base[i + 1]) << qPrintable(where);
                }
            }
            for (const Side* s : {&ours, &theirs})
                for (int a : s->added)
                    EXPECT_EQ(got.value(a), *lineIn(*s, a)) << qPrintable(where) << " added " << a;
            for (auto it = got.cbegin(); it != got.cend(); ++it)
                EXPECT_TRUE(it.key() < n || ours.added.contains(it.key()) ||
                            theirs.added.contains(it.key()))
                    << qPrintable(where) << " stray " << qPrintable(it.value());

            QSet<int> reported;
            for (const auto& c : result.conflicts) {
                const QString any = c.ours ? *c.ours : c.theirs ? *c.theirs : *c.base;
                reported.insert(pictureOf(any));
                // Both versions are in the conflict record, so the loser can be kept.
                EXPECT_NE(c.ours, c.theirs);
            }
            EXPECT_EQ(reported, conflicts) << qPrintable(where);
        }
    }
}

// An alias and the drive it stands for name one picture; letter case does not matter.
TEST(PreviewMerge, PicturesAreMatchedByTheFileTheyName) {
    const PreviewMerge merger(resolveDev);
    const QStringList base{"#name A", "path=%dev%\\pics\\a.jpg,keys=:x:,lev=,date=",
                           "path=d:\\pics\\b.jpg,keys=,lev=,date=", ""};
    // The other instance wrote the drive form and changed a's keys; we changed b.
    const QStringList theirs{"#name A", "path=D:\\Pics\\A.jpg,keys=:y:,lev=,date=",
                             "path=d:\\pics\\b.jpg,keys=,lev=,date=", ""};
    const QStringList ours{"#name A", "path=%dev%\\pics\\a.jpg,keys=:x:,lev=,date=",
                           "path=d:\\pics\\b.jpg,keys=:z:,lev=,date=", ""};
    const auto r = merger.merge(base, ours, theirs);
    EXPECT_TRUE(r.conflicts.isEmpty());
    EXPECT_EQ(r.takenFromTheirs, 1);
    EXPECT_EQ(r.lines, (QStringList{"#name A", "path=D:\\Pics\\A.jpg,keys=:y:,lev=,date=",
                                    "path=d:\\pics\\b.jpg,keys=:z:,lev=,date=", ""}));
    EXPECT_EQ(merger.pictureKey("  path=%DEV%\\pics\\a.jpg,keys="), "d:\\pics\\a.jpg");
    EXPECT_TRUE(merger.pictureKey("#name A").isEmpty());
}

// The name line is one line whatever it says: renamed on both sides it is a conflict, renamed
// on one side it takes that name. Comments and foreign lines follow their text, and a line the
// other side added keeps its place after the line it followed there.
TEST(PreviewMerge, NameLineCommentsAndPlacesOfAddedLines) {
    const PreviewMerge merger(resolveDev);
    const QStringList base{"#name A", "# alt", pic(1), pic(2), ""};
    const QStringList theirs{"#name B", pic(1), pic(5), pic(2), "# neu", ""};
    const QStringList ours{"#name A", "# alt", pic(2), pic(1), ""};
    const auto r = merger.merge(base, ours, theirs);
    EXPECT_TRUE(r.conflicts.isEmpty());
    EXPECT_EQ(r.lines, (QStringList{"#name B", pic(2), "# neu", pic(1), pic(5), ""}));

    const auto c = merger.merge(base, QStringList{"#name C", pic(1), pic(2), ""}, theirs);
    ASSERT_EQ(c.conflicts.size(), 1);
    EXPECT_EQ(c.conflicts[0].ours, QStringLiteral("#name C"));
    EXPECT_EQ(c.conflicts[0].loser(PreviewMerge::Side::Ours), QStringLiteral("#name B"));
    EXPECT_EQ(c.lines.first(), "#name C");
}
