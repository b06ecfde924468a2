/*
 * Tests combinePreviews and withMergedKeys. combinePreviews forms the union, the common part or
 * the difference of two preview line lists S and T, matching pictures by their path after alias
 * resolution and ignoring letter case. withMergedKeys joins keywords into a line's keys field. The
 * result keeps S's name line, comments and line texts, ends with one empty line, and counts
 * pictures, where they came from, lines with merged keys and duplicates.
 */
#include "catalogue/preview_sets.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// Alias %urlaub% stands for d:\bilder\urlaub; no drive is mapped, as on a machine without it.
QString resolve(const QString& path) {
    // The %urlaub% prefix is replaced in any letter case, and any other path comes back unchanged.
    const QString ref = QStringLiteral("%urlaub%");
    if (path.startsWith(ref, Qt::CaseInsensitive))
        return QStringLiteral("d:\\bilder\\urlaub") + path.mid(ref.size());
    return path;
}

PreviewSetResult combine(SetOperation op, const QStringList& s, const QStringList& t) {
    return combinePreviews(op, s, t, resolve);
}

// S and T share b in different letter case, and T's b has an extra key and a rating. The comment
// sits between a and b in S, and c is only in T.
const QStringList kS{"#name Sommer", "path=d:\\a.jpg,keys=:see:,lev=3,date=2003sep20",
                     "# eine Notiz", "path=d:\\b.jpg,keys=:berg:,lev=,date=", ""};
const QStringList kT{"#name Andere", "path=d:\\B.JPG,keys=:berg:wald:,lev=5,date=",
                     "path=d:\\c.jpg,keys=:tal:,lev=,date=", ""};

} // namespace

TEST(PreviewSets, UnionKeepsSAndAddsTsNewPicturesAfterSsLast) {
    const auto r = combine(SetOperation::Union, kS, kT);
    // S's b line gains T's wald key but keeps its own empty lev rather than T's 5. c, only in T,
    // goes after S's last picture and before the empty line.
    EXPECT_EQ(r.lines,
              QStringList({"#name Sommer", "path=d:\\a.jpg,keys=:see:,lev=3,date=2003sep20",
                           "# eine Notiz", "path=d:\\b.jpg,keys=:berg:wald:,lev=,date=",
                           "path=d:\\c.jpg,keys=:tal:,lev=,date=", ""}));
    EXPECT_EQ(r.pictures, 3);
    EXPECT_EQ(r.fromS, 2);
    EXPECT_EQ(r.fromT, 1);
    EXPECT_EQ(r.keysMerged, 1);
}

TEST(PreviewSets, CommonAndMinus) {
    const auto common = combine(SetOperation::Common, kS, kT);
    EXPECT_EQ(common.lines,
              QStringList({"#name Sommer", "path=d:\\b.jpg,keys=:berg:wald:,lev=,date=", ""}))
        << "S's line with both keys; the comment belongs to S's other pictures";
    const auto minus = combine(SetOperation::Minus, kS, kT);
    EXPECT_EQ(minus.lines,
              QStringList({"#name Sommer", "path=d:\\a.jpg,keys=:see:,lev=3,date=2003sep20",
                           "# eine Notiz", ""}));
    // With an empty T, Minus returns S as it is (S already ends in an empty line), while Common
    // leaves only the name line and the end.
    EXPECT_EQ(combine(SetOperation::Minus, kS, {}).lines, kS) << "nothing taken away";
    EXPECT_EQ(combine(SetOperation::Common, kS, {}).lines, QStringList({"#name Sommer", ""}));
}

TEST(PreviewSets, AnAliasAndItsDrivePathAreOnePictureWhateverTheirCase) {
    const QStringList s{"path=%urlaub%\\a.jpg,keys=:see:,lev=,date="};
    const QStringList t{"path=d:\\bilder\\URLAUB\\A.JPG,keys=:berg:,lev=,date=",
                        "path=d:\\bilder\\urlaub2\\a.jpg,keys=,lev=,date="};
    // %urlaub%\a.jpg and d:\bilder\URLAUB\A.JPG resolve to the same file, so T's key joins S's
    // alias form. urlaub2 is another directory and is added as its own picture.
    EXPECT_EQ(combine(SetOperation::Union, s, t).lines,
              QStringList({"path=%urlaub%\\a.jpg,keys=:see:berg:,lev=,date=",
                           "path=d:\\bilder\\urlaub2\\a.jpg,keys=,lev=,date=", ""}));
    EXPECT_EQ(combine(SetOperation::Minus, s, t).lines, QStringList({""}));
    // Without the alias the reference is a text of its own and names another picture.
    EXPECT_EQ(combinePreviews(SetOperation::Minus, s, t, {}).pictures, 1);
}

TEST(PreviewSets, APictureTwiceInOneInputIsKeptOnceWithAllItsKeys) {
    const QStringList s{
        "path=d:\\a.jpg,keys=:x:,lev=2,date=", "path=d:\\b.jpg,keys=,lev=,date=",
        "path=D:\\A.JPG,keys=:y:x:,lev=4,date=", "path=d:\\a.jpg,keys=:x:,lev=2,date="};
    const QStringList t{
        "path=d:\\c.jpg,keys=:t1:,lev=,date=", "path=d:\\C.jpg,keys=:t2:,lev=,date=",
        "path=d:\\a.jpg,keys=:z:,lev=,date="};
    // Repeats within one input collapse into the first line, which gathers every key in order of
    // appearance and keeps its lev=2 over the later 4. The count is 3: a's two repeats in S and
    // c's repeat in T. a in T is a merge, not a duplicate.
    const auto r = combine(SetOperation::Union, s, t);
    EXPECT_EQ(
        r.lines,
        QStringList({"path=d:\\a.jpg,keys=:x:y:z:,lev=2,date=", "path=d:\\b.jpg,keys=,lev=,date=",
                     "path=d:\\c.jpg,keys=:t1:t2:,lev=,date=", ""}));
    EXPECT_EQ(r.duplicates, 3);
    // a goes because T names it, whatever keys T gives it.
    EXPECT_EQ(combine(SetOperation::Minus, s, t).lines,
              QStringList({"path=d:\\b.jpg,keys=,lev=,date=", ""}));
    // A difference takes no keys from T: T only says which pictures go.
    EXPECT_EQ(combine(SetOperation::Minus, s, {"path=d:\\b.jpg,keys=:t:,lev=,date="}).lines,
              QStringList({"path=d:\\a.jpg,keys=:x:y:,lev=2,date=", ""}));
}

TEST(PreviewSets, KeysJoinWithoutTouchingTheRestOfTheLine) {
    // Only keys not yet present are appended, in the order given, and the other fields stay
    // untouched.
    EXPECT_EQ(withMergedKeys("path=d:\\a.jpg,keys=:a:,lev=1,date=2003", {"b", "a", "c"}),
              "path=d:\\a.jpg,keys=:a:b:c:,lev=1,date=2003");
    EXPECT_EQ(withMergedKeys("path=d:\\keys=\\a.jpg,lev=1", {"k"}),
              "path=d:\\keys=\\a.jpg,keys=:k:,lev=1")
        << "a keys= inside the path is no field";
    EXPECT_EQ(withMergedKeys("path=d:\\a.jpg,keys=,lev=", {"x"}), "path=d:\\a.jpg,keys=:x:,lev=");
    EXPECT_EQ(withMergedKeys("  path=d:\\a.jpg,keys=:a:", {"a"}), "  path=d:\\a.jpg,keys=:a:")
        << "an unchanged line keeps its indentation";
}

TEST(PreviewSets, UnionIntoAPreviewWithoutPictures) {
    // An S without pictures takes T's lines as they are, including T's letter case and rating.
    EXPECT_EQ(combine(SetOperation::Union, {"#name Leer", ""}, kT).lines,
              QStringList({"#name Leer", "path=d:\\B.JPG,keys=:berg:wald:,lev=5,date=",
                           "path=d:\\c.jpg,keys=:tal:,lev=,date=", ""}));
    // With no name line in S the result has none either, but it still ends in an empty line.
    EXPECT_EQ(combine(SetOperation::Union, {}, {"path=d:\\c.jpg,keys=,lev=,date="}).lines,
              QStringList({"path=d:\\c.jpg,keys=,lev=,date=", ""}));
}
