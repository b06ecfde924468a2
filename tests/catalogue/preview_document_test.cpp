/*
 * Round-trip tests for PreviewDocument, which parses a preview file's bytes into typed lines and
 * composes the file again from a name, the shown picture lines and the kept ones. build imitates
 * the engine: it reads the document's texts through readPreviewLines and splits the source lines
 * by whether their picture counts as present. randomFile produces files with varied line ends,
 * both encodings, comments, unresolved aliases, indentation, overlong and repeated lines. The
 * tests check that an unchanged compose reproduces the bytes exactly, that user edits touch only
 * their own lines, that kept lines hold their place and that encoding and byte order mark survive.
 */
#include "catalogue/preview_document.h"
#include "catalogue/preview_file.h"
#include "catalogue/regstring.h"

#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>

using namespace zv;

namespace {

// What a build does with a file: every source line whose picture "exists" is shown, the
// others are kept. Returns shown and kept like the engine leaves them.
struct Built {
    // Receives the text of the file's name line, or the file name passed in when the file has
    // none.
    QString name;
    QStringList shown;
    QStringList kept;
};

Built build(const PreviewDocument& doc, const QString& file, const QSet<QString>& missing) {
    Built b;
    QStringList source;
    readPreviewLines(doc.texts(), file, b.name, source);
    for (const QString& line : source) {
        const QString path = regstringValue("path=", line);
        // A line is kept rather than shown when it has no path= value, names a missing picture or
        // still holds a '%', as an unresolved %undef% path does.
        if (path.isEmpty() || missing.contains(path) || path.contains('%'))
            b.kept << line;
        else
            b.shown << line;
    }
    return b;
}

// Each line is drawn from ten cases: a comment, an unresolved alias path, a picture marked
// missing, a two-character line, or an ordinary registration. The keys include umlauts and the
// euro sign so both encodings are exercised.
QString randomLine(QRandomGenerator& rng, int i, QSet<QString>& missing) {
    static const QStringList keys{":see:", ":berg:see:", "", ":Müller:", ":Ærø:", ":€uro:"};
    const QString path = QStringLiteral("d:\\fotos\\img_%1.jpg").arg(i);
    switch (rng.bounded(10)) {
    case 0:
        return QStringLiteral("# a comment about the trip");
    case 1:
        return QStringLiteral("path=%undef%\\x%1.jpg,keys=,lev=,date=").arg(i);
    case 2:
        missing.insert(path);
        break;
    case 3:
        // Shorter than readPreviewLines accepts, so the build neither shows nor keeps it and only
        // the document itself must preserve it.
        return QStringLiteral("ab");
    default:
        break;
    }
    QString line = composeRegstring(path, keys[rng.bounded(int(keys.size()))],
                                    QString::number(rng.bounded(6)), "2003sep20");
    // One line in eight gets leading blanks or a tab, and one in twenty gets 300 extra characters.
    if (rng.bounded(8) == 0)
        line.prepend(rng.bounded(2) ? "  " : "\t");
    if (rng.bounded(20) == 0)
        line += QString(300, QChar('x'));
    return line;
}

QByteArray randomFile(QRandomGenerator& rng, QSet<QString>& missing) {
    // "\r\n" is listed twice so it is drawn twice as often as the other endings.
    const QStringList eols{"\r\n", "\n", "\r\n", "\r"};
    const QString eol = eols[rng.bounded(int(eols.size()))];
    QString text;
    // Four files in five start with a name line. The others make the build fall back to the file
    // name.
    if (rng.bounded(5) != 0)
        text += QStringLiteral("#name Urlaub Ährenfeld") + eol;
    const int n = rng.bounded(1, 40);
    QStringList lines;
    for (int i = 0; i < n; ++i)
        lines << randomLine(rng, i, missing);
    if (n > 2 && rng.bounded(3) == 0)
        lines << lines[rng.bounded(n)]; // a repeated line
    for (const QString& l : lines)
        text += l + eol;
    // The file ends with an extra empty line, with no end after its last line, or with the usual
    // single end.
    if (rng.bounded(2))
        text += eol;
    else if (rng.bounded(2))
        text.chop(eol.size()); // no end after the last line
    // Half the files are UTF-8. The rest get one byte per character, with the euro sign mapped to
    // its Windows-1252 byte.
    if (rng.bounded(2) == 0)
        return text.toUtf8();
    QByteArray cp;
    for (QChar c : text)
        cp += c.unicode() == 0x20AC ? char(0x80) : char(c.unicode() & 0xFF);
    return cp;
}

} // namespace

TEST(PreviewDocument, UnchangedPreviewSavesByteForByte) {
    // A fixed seed gives the same files on every run, so a failing round can be reproduced from
    // its number.
    QRandomGenerator rng(20261208);
    for (int round = 0; round < 400; ++round) {
        QSet<QString> missing;
        const QByteArray bytes = randomFile(rng, missing);
        PreviewDocument doc = PreviewDocument::parse(bytes);
        doc.setFile("d:\\admin\\u.frg");
        const Built b = build(doc, "d:\\admin\\u.frg", missing);
        // Composing exactly what the build produced must return the input bytes, with line ends,
        // encoding, comments, indentation and the final end intact.
        const auto out = doc.compose(b.name, b.shown, b.kept);
        ASSERT_EQ(out.bytes, bytes) << "round " << round << ":\n" << bytes.toStdString();
    }
}

TEST(PreviewDocument, UserChangesTouchOnlyTheirLines) {
    QRandomGenerator rng(4711);
    for (int round = 0; round < 300; ++round) {
        QSet<QString> missing;
        PreviewDocument doc = PreviewDocument::parse(randomFile(rng, missing));
        Built b = build(doc, "u.frg", missing);
        QStringList shown = b.shown;
        QSet<QString> deleted;
        QSet<QString> registeredPaths;
        // Up to six random edits on the shown lines: a re-registration with new keys, a move or a
        // delete. The sets record the touched paths so the output can be judged.
        for (int step = 0; step < 6 && !shown.isEmpty(); ++step) {
            const int i = rng.bounded(int(shown.size()));
            switch (rng.bounded(3)) {
            case 0: // register: same path, new keys
                registeredPaths.insert(regstringValue("path=", shown[i]));
                shown[i] =
                    composeRegstring(regstringValue("path=", shown[i]), ":neu:", "5", "2020jan01");
                break;
            case 1: // move
                shown.move(i, rng.bounded(int(shown.size())));
                break;
            default: // delete
                deleted.insert(regstringValue("path=", shown[i]));
                shown.removeAt(i);
                break;
            }
        }
        const auto out = doc.compose(b.name, shown, b.kept);
        // The composed bytes are parsed again, and only the lines classed as pictures are
        // compared.
        const PreviewDocument again = PreviewDocument::parse(out.bytes);
        QStringList written;
        for (const auto& l : again.lines())
            if (l.kind == PreviewDocument::Kind::Picture)
                written << l.text;
        QSet<QString> writtenSet(written.cbegin(), written.cend());
        for (const QString& k : b.kept)
            EXPECT_TRUE(writtenSet.contains(k)) << "kept line lost: " << k.toStdString();
        for (const QString& s : shown)
            EXPECT_TRUE(writtenSet.contains(s)) << "shown line lost: " << s.toStdString();
        for (const QString& w : written) {
            const QString path = regstringValue("path=", w);
            // A deleted path may still appear only when another shown line names it, as a repeated
            // line of the file does.
            EXPECT_FALSE(deleted.contains(path) && !shown.join('\n').contains(path))
                << "deleted picture written: " << w.toStdString();
            // A re-registered picture may appear only in its new form, unless its old text is also
            // a kept line.
            if (registeredPaths.contains(path) && !b.kept.contains(w))
                EXPECT_TRUE(shown.contains(w)) << "stale registration: " << w.toStdString();
        }
        // Shown lines keep the order the user gave them (a repeated line of the file may
        // stand where it stood).
        QStringList pictureTexts;
        for (const auto& l : doc.lines())
            if (l.kind == PreviewDocument::Kind::Picture)
                pictureTexts << l.text;
        // Order is checked only when the original file has no repeated picture line, since a
        // repeat may stay where it stood.
        if (QSet<QString>(pictureTexts.cbegin(), pictureTexts.cend()).size() != pictureTexts.size())
            continue;
        // The first occurrences of shown lines in the output must follow the order of the edited
        // shown list.
        QStringList shownWritten;
        for (const QString& w : written)
            if (shown.contains(w) && !shownWritten.contains(w))
                shownWritten << w;
        QStringList shownUnique;
        for (const QString& s : shown)
            if (!shownUnique.contains(s))
                shownUnique << s;
        EXPECT_EQ(shownWritten, shownUnique);
    }
}

TEST(PreviewDocument, KeptLinesStayWhereTheyStood) {
    const QByteArray file = "#name Reise\r\n"
                            "path=d:\\a.jpg,keys=,lev=,date=\r\n"
                            "path=e:\\offline\\b.jpg,keys=:x:,lev=,date=\r\n"
                            "  path=d:\\c.jpg,keys=,lev=,date=\r\n"
                            "\r\n";
    PreviewDocument doc = PreviewDocument::parse(file);
    doc.setFile("u.frg");
    // texts() hands out lines without their indentation. compose restores the indentation only for
    // lines it writes unchanged, so the registered c line loses its blanks.
    EXPECT_EQ(doc.texts().at(3), "path=d:\\c.jpg,keys=,lev=,date=");
    const QString b = "path=e:\\offline\\b.jpg,keys=:x:,lev=,date=";
    // Registered c, deleted a, added n; the offline picture stays before c.
    const auto out =
        doc.compose("Reise 2", {"path=d:\\c.jpg,keys=:neu:,lev=2,date=", "path=d:\\n.jpg"}, {b});
    // The deleted a is gone, the new n follows the shown lines, b keeps its place before c, and
    // the CRLF ends and the empty last line remain.
    EXPECT_EQ(out.bytes, QByteArray("#name Reise 2\r\n"
                                    "path=e:\\offline\\b.jpg,keys=:x:,lev=,date=\r\n"
                                    "path=d:\\c.jpg,keys=:neu:,lev=2,date=\r\n"
                                    "path=d:\\n.jpg\r\n"
                                    "\r\n"));
    // Into another file: the writer's own form, kept line included.
    const auto other = doc.inWriterForm().compose("Neu", {"path=d:\\a.jpg,keys=,lev=,date="}, {b});
    // inWriterForm drops the source layout: the lines come out as composePreviewLines writes them,
    // with the kept line after the shown ones and an empty line at the end.
    EXPECT_EQ(other.lines, QStringList({"#name Neu", "path=d:\\a.jpg,keys=,lev=,date=", b, ""}));
}

TEST(PreviewDocument, EncodingAndByteOrderMarkSurvive) {
    // The file is UTF-8 with a byte order mark. The name is read decoded, and an unchanged compose
    // gives back the same bytes, the mark included.
    const QByteArray bom = "\xEF\xBB\xBF#name M\xC3\xBCller\r\npath=d:\\a.jpg,keys=:\xC3\xA4:\r\n";
    PreviewDocument doc = PreviewDocument::parse(bom);
    QString name;
    QStringList source;
    readPreviewLines(doc.texts(), "f", name, source);
    EXPECT_EQ(name, QString::fromUtf8("Müller"));
    EXPECT_EQ(doc.compose(name, source, {}).bytes, bom);
    // A Windows-1252 file stays Windows-1252 when a registration adds an umlaut.
    PreviewDocument cp = PreviewDocument::parse("#name M\xFCller\r\npath=d:\\a.jpg\r\n");
    // The added ö is written as the single byte 0xF6, not as UTF-8, matching the file's encoding.
    EXPECT_EQ(
        cp.compose(QString::fromUtf8("Müller"), {QString::fromUtf8("path=d:\\a.jpg,keys=:ö:")}, {})
            .bytes,
        QByteArray("#name M\xFCller\r\npath=d:\\a.jpg,keys=:\xF6:\r\n"));
}
