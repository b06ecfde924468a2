#include "platform/dir_walk.h"

#include <QHash>
#include <gtest/gtest.h>

using namespace zv;

namespace {

// A tree of listings in file box form; links map a directory to the one it points at.
struct Tree {
    QHash<QString, QStringList> dirs;
    QHash<QString, QString> links;
    QStringList listed;

    DirWalk walk() {
        return DirWalk(
            [this](const QString& d) {
                listed << d;
                return dirs.value(d);
            },
            [this](const QString& d) {
                QString id = d;
                for (auto it = links.cbegin(); it != links.cend(); ++it)
                    if (id.startsWith(it.key()))
                        id = it.value() + id.mid(it.key().size());
                return id;
            });
    }
};

const DirWalk::FileTest kPictures = [](const QString&, const QString& ext) {
    return ext == ".jpg" || ext == ".jpeg" ? DirWalk::Verdict::Take : DirWalk::Verdict::Skip;
};

QStringList walkAll(DirWalk& w, const DirWalk::FileTest& test = kPictures,
                    QList<int>* tooDeep = nullptr) {
    QStringList found;
    for (int guard = 0; !w.finished() && guard < 10000; ++guard)
        if (const auto f = w.step(test, [tooDeep](int l) {
                if (tooDeep)
                    *tooDeep << l;
            }))
            found << *f;
    EXPECT_TRUE(w.finished());
    return found;
}

} // namespace

TEST(DirWalk, FlatAndRecursiveWalks) {
    Tree t;
    t.dirs["c:"] = {"[..]", "[a.b]", "[urlaub]", "X.JPG", "y.jpg_del", "notes.txt", "z"};
    t.dirs["c:\\urlaub"] = {"[..]", "u1.jpeg", "[tief]"};
    t.dirs["c:\\urlaub\\tief"] = {"t.jpg"};
    t.dirs["c:\\a.b"] = {"ab.jpg"};
    DirWalk flat = t.walk();
    flat.start("c:\\", false);
    EXPECT_EQ(walkAll(flat), QStringList({"c:\\x.jpg"})) << "one backslash at a drive root";
    DirWalk rec = t.walk();
    rec.start("c:\\", true);
    EXPECT_EQ(walkAll(rec), QStringList({"c:\\a.b\\ab.jpg", "c:\\urlaub\\u1.jpeg",
                                         "c:\\urlaub\\tief\\t.jpg", "c:\\x.jpg"}));
    // The files a user selected are the first level.
    DirWalk chosen = t.walk();
    chosen.start("c:", false, QStringList{"X.JPG"});
    EXPECT_EQ(walkAll(chosen), QStringList({"c:\\x.jpg"}));
}

TEST(DirWalk, AskingTestCanStopTheWalk) {
    Tree t;
    t.dirs["d:\\f"] = {"a.jpg", "b.txt", "c.jpg"};
    DirWalk w = t.walk();
    w.start("d:\\f", false);
    QStringList asked;
    const auto test = [&asked](const QString& name, const QString& ext) {
        if (ext == ".jpg")
            return DirWalk::Verdict::Take;
        asked << name;
        return DirWalk::Verdict::Stop;
    };
    EXPECT_EQ(walkAll(w, test), QStringList({"d:\\f\\a.jpg"}));
    EXPECT_EQ(asked, QStringList({"b.txt"}));
    EXPECT_TRUE(w.stopped());
}

TEST(DirWalk, LinkCyclesAndDepthLimitEnd) {
    Tree t;
    // d:\r\loop is a link to d:\r: walking into it would list d:\r again and again.
    t.dirs["d:\\r"] = {"[loop]", "a.jpg"};
    t.links["d:\\r\\loop"] = "d:\\r";
    DirWalk w = t.walk();
    w.start("d:\\r", true);
    EXPECT_EQ(walkAll(w), QStringList({"d:\\r\\a.jpg"}));
    EXPECT_EQ(t.listed.count("d:\\r"), 1);

    // A link to a sibling: its pictures come once, not once more through the link.
    Tree s;
    s.dirs["d:\\r"] = {"[a]", "[b]"};
    s.dirs["d:\\r\\a"] = {"[zu-b]", "x.jpg"};
    s.dirs["d:\\r\\b"] = {"y.jpg"};
    s.dirs["d:\\r\\a\\zu-b"] = {"y.jpg"};
    s.links["d:\\r\\a\\zu-b"] = "d:\\r\\b";
    DirWalk sw = s.walk();
    sw.start("d:\\r", true);
    const QStringList once = walkAll(sw);
    EXPECT_EQ(once.size(), 2) << once.join(' ').toStdString();
    EXPECT_TRUE(once.contains("d:\\r\\a\\x.jpg"));

    // 25 nested levels, a picture in each: the walk takes the first 20 levels, tells of the
    // refused subdirectory once and goes on after it.
    Tree deep;
    QString dir = "e:";
    for (int i = 1; i <= 25; ++i) {
        deep.dirs[dir] = {"[s]", QString("p%1.jpg").arg(i)};
        dir += "\\s";
    }
    DirWalk d = deep.walk();
    d.start("e:", true);
    QList<int> tooDeep;
    const QStringList found = walkAll(d, kPictures, &tooDeep);
    EXPECT_EQ(found.size(), 20);
    EXPECT_EQ(tooDeep, QList<int>({20}));
    EXPECT_EQ(found.first(), QString("e:") + QString("\\s").repeated(19) + "\\p20.jpg");
    EXPECT_EQ(found.last(), "e:\\p1.jpg");
}

TEST(DirWalk, TheExtensionIsWhatFollowsTheLastDot) {
    EXPECT_EQ(DirWalk::extension("urlaub.2003.JPG"), ".jpg");
    EXPECT_EQ(DirWalk::extension("ohne"), "");
}
