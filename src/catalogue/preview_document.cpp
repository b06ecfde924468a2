/*
 * Keeps a preview file as lines that each carry their raw text, line end, unindented text and
 * kind, plus the encoding and mark set by parse(). bytes(), encode() and compose() all write in
 * that recorded encoding, so an unchanged document comes back byte for byte. compose() rebuilds
 * the file for the pictures now shown. It pairs each shown picture with an old line, first by
 * identical text and then by lower-cased path, and lets the unpaired old lines travel with the
 * picture line they followed.
 */
#include "catalogue/preview_document.h"

#include "catalogue/preview_file.h"
#include "catalogue/regstring.h"
#include "platform/text_file.h"

#include <QSet>
#include <QStringDecoder>

namespace zv {

namespace {

const QByteArray kBom("\xEF\xBB\xBF");
const QString kCrLf = QStringLiteral("\r\n");

// Lower-cased path= value. compose pairs a changed line with its old one by it; pictureLineCount
// only uses it to skip lines without a path.
QString pathKey(const QString& line) {
    return regstringValue(QStringLiteral("path="), line).toLower();
}

// Takes the first index of a queue that is not used yet.
int takeUnused(QHash<QString, QList<int>>& queues, const QString& key, const QList<bool>& used) {
    auto it = queues.find(key);
    if (it == queues.end())
        return -1;
    QList<int>& q = it.value();
    // Pops indices until one is unused; popped used ones are dropped, so repeated lines of one key
    // are paired with shown pictures in file order.
    while (!q.isEmpty()) {
        const int i = q.takeFirst();
        if (!used[i])
            return i;
    }
    return -1;
}

struct OutLine {
    QString text;
    QString eol;
};

} // namespace

QString unindented(const QString& line) {
    qsizetype i = 0;
    while (i < line.size() && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t')))
        ++i;
    return i == 0 ? line : line.mid(i);
}

PreviewDocument PreviewDocument::parse(const QByteArray& bytes) {
    PreviewDocument doc;
    doc.utf8_ = text::isUtf8Text(bytes);
    doc.bom_ = doc.utf8_ && bytes.startsWith(kBom);
    const QString text = text::decode(bytes);
    const qsizetype n = text.size();
    const QString lf = QStringLiteral("\n");
    const QString cr = QStringLiteral("\r");
    // Lines are cut out of the text whole: a preview file holds ten thousand of them.
    qsizetype start = 0;
    auto add = [&](qsizetype end, const QString& eol) {
        Line l;
        l.raw = text.mid(start, end - start);
        l.eol = eol;
        l.text = unindented(l.raw);
        switch (classifyPreviewLine(l.text)) {
        case PreviewLineKind::Name:
            l.kind = Kind::Name;
            break;
        case PreviewLineKind::Registration:
            l.kind = Kind::Picture;
            break;
        case PreviewLineKind::Ignored:
            l.kind = Kind::Other;
            break;
        }
        doc.lines_.append(l);
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n')) {
            add(i, lf);
            start = i + 1;
        } else if (c == QLatin1Char('\r')) {
            // CR followed by LF is one end, so the LF is skipped rather than ending an empty line:
            // a, CR, LF, b gives line a ended by CR LF and line b with no end.
            const bool crlf = i + 1 < n && text[i + 1] == QLatin1Char('\n');
            add(i, crlf ? kCrLf : cr);
            if (crlf)
                ++i;
            start = i + 1;
        }
    }
    // Trailing text becomes a last line with empty eol. A text that ends with a line end adds no
    // empty line, which lets bytes() rebuild it exactly.
    if (start < n)
        add(n, QString());
    return doc;
}

QStringList PreviewDocument::texts() const {
    QStringList out;
    out.reserve(lines_.size());
    for (const Line& l : lines_)
        out << l.text;
    return out;
}

QStringList PreviewDocument::rawLines() const {
    QStringList out;
    out.reserve(lines_.size());
    for (const Line& l : lines_)
        out << l.raw;
    return out;
}

QByteArray PreviewDocument::encode(const QStringList& lines) const {
    const QString joined = text::joinLines(lines);
    if (utf8_)
        return (bom_ ? kBom : QByteArray()) + joined.toUtf8();
    return text::encode(joined);
}

QByteArray PreviewDocument::bytes() const {
    QString text;
    for (const Line& l : lines_)
        text += l.raw + l.eol;
    if (utf8_)
        return (bom_ ? kBom : QByteArray()) + text.toUtf8();
    return text::encode(text);
}

void PreviewDocument::setText(int index, const QString& text) {
    Line& l = lines_[index];
    const QString newText = unindented(text);
    // raw ends with the old text, so cutting that length off keeps the indentation: raw "  path=a"
    // with new text "path=ab" gives "  path=ab".
    l.raw = l.raw.left(l.raw.size() - l.text.size()) + newText;
    l.text = newText;
}

// Counts distinct texts, not paths: two lines of one picture with different keys count twice.
int PreviewDocument::pictureLineCount() const {
    QSet<QString> pictures;
    for (const Line& l : lines_)
        if (l.kind == Kind::Picture && !pathKey(l.text).isEmpty())
            pictures.insert(l.text);
    return int(pictures.size());
}

void PreviewDocument::appendFile(const PreviewDocument& other, const QString& path) {
    // The first file is taken whole, name and short lines included; later files add only their
    // picture lines.
    if (lines_.isEmpty() && files_.isEmpty()) {
        *this = other;
        files_ = {path};
        return;
    }
    for (const Line& l : other.lines_)
        if (l.kind == Kind::Picture)
            lines_.append(l);
    files_ << path;
}

PreviewDocument PreviewDocument::inWriterForm() const {
    PreviewDocument doc;
    for (const Line& l : lines_)
        if (l.kind == Kind::Picture)
            doc.lines_.append({l.text, kCrLf, l.text, Kind::Picture});
    if (!doc.lines_.isEmpty())
        doc.lines_.append({QString(), kCrLf, QString(), Kind::Other});
    return doc;
}

void PreviewDocument::clear() {
    *this = PreviewDocument();
}

PreviewDocument::Composed PreviewDocument::compose(const QString& name, const QStringList& pictures,
                                                   const QStringList& kept) const {
    Composed result;
    if (lines_.isEmpty()) {
        result.lines = composePreviewLines(name, pictures + kept);
        result.bytes = text::encode(text::joinLines(result.lines));
        return result;
    }
    const qsizetype n = lines_.size();

    // Which old line each shown picture stands for: its identical line first, else the line
    // of the same picture path (a registration changed its keys, level or date).
    QHash<QString, QList<int>> byText;
    QHash<QString, QList<int>> byPath;
    for (int i = 0; i < n; ++i)
        if (lines_[i].kind == Kind::Picture) {
            byText[lines_[i].text].append(i);
            byPath[pathKey(lines_[i].text)].append(i);
        }
    QList<bool> used(n, false);
    QList<int> origin(pictures.size(), -1);
    QList<int> shownAt(n, -1);
    auto link = [&](int j, int i) {
        origin[j] = i;
        used[i] = true;
        shownAt[i] = j;
    };
    for (int j = 0; j < pictures.size(); ++j) {
        const int i = takeUnused(byText, pictures[j], used);
        if (i >= 0)
            link(j, i);
    }
    for (int j = 0; j < pictures.size(); ++j) {
        if (origin[j] >= 0)
            continue;
        const QString key = pathKey(pictures[j]);
        const int i = key.isEmpty() ? -1 : takeUnused(byPath, key, used);
        if (i >= 0)
            link(j, i);
    }

    // The old lines that stay: name and short lines, kept lines (each once), and repeats of a
    // line that is written anyway.
    QHash<QString, int> keptLeft;
    for (const QString& k : kept)
        ++keptLeft[k];
    QSet<QString> written(pictures.cbegin(), pictures.cend());
    int lastName = -1;
    int lastPicture = -1;
    for (int i = 0; i < n; ++i) {
        if (lines_[i].kind == Kind::Name)
            lastName = i;
        if (lines_[i].kind == Kind::Picture)
            lastPicture = i;
    }
    QList<OutLine> head;
    QList<OutLine> tail;
    QList<QList<OutLine>> after(pictures.size());
    int anchor = -1;
    // An unpaired old line goes to head before the first paired line, to after[j] behind the line
    // shown as picture j so it moves with that picture, or to tail once past the last old picture
    // line.
    for (int i = 0; i < n; ++i) {
        const Line& l = lines_[i];
        if (shownAt[i] >= 0) {
            anchor = shownAt[i];
            continue;
        }
        OutLine out{l.raw, l.eol};
        if (l.kind == Kind::Picture) {
            auto k = keptLeft.find(l.text);
            if (k != keptLeft.end() && k.value() > 0) {
                --k.value();
                written.insert(l.text);
            } else if (!written.contains(l.text)) {
                continue;
            }
        } else if (i == lastName) {
            // Only the last name line is checked. It is rewritten only when readPreviewLines reads
            // another name from it, so an unchanged name keeps its spelling.
            QString old;
            QStringList oldSource;
            readPreviewLines({l.text}, QString(), old, oldSource);
            if (old != name)
                out.text = composePreviewLines(name, {}).first();
        }
        if (i > lastPicture)
            tail << out;
        else if (anchor < 0)
            head << out;
        else
            after[anchor] << out;
    }
    // No name line is added when the name equals the first file's path, the name readPreviewLines
    // gives a file without a name line.
    if (lastName < 0 && !name.isEmpty() && (files_.isEmpty() || name != files_.first()))
        head.prepend({composePreviewLines(name, {}).first(), kCrLf});

    QList<OutLine> all = head;
    // An identical pairing keeps its raw text and end; a changed line keeps only the old end; a
    // new line gets CR LF.
    for (int j = 0; j < pictures.size(); ++j) {
        const int i = origin[j];
        if (i < 0)
            all << OutLine{pictures[j], kCrLf};
        else if (pictures[j] == lines_[i].text)
            all << OutLine{lines_[i].raw, lines_[i].eol};
        else
            all << OutLine{pictures[j], lines_[i].eol};
        all << after[j];
    }
    // Kept lines the file did not hold (a picture shown before that has gone missing since).
    for (const QString& k : kept) {
        auto it = keptLeft.find(k);
        if (it != keptLeft.end() && it.value() > 0) {
            --it.value();
            all << OutLine{k, kCrLf};
        }
    }
    all << tail;

    QString textOut;
    for (int i = 0; i < all.size(); ++i) {
        OutLine& o = all[i];
        // A line that had no end gets CR LF once something follows it, so lines never run
        // together.
        if (o.eol.isEmpty() && i + 1 < all.size())
            o.eol = kCrLf;
        result.lines << o.text;
        textOut += o.text;
        textOut += o.eol;
    }
    if (utf8_)
        result.bytes = (bom_ ? kBom : QByteArray()) + textOut.toUtf8();
    else
        result.bytes = text::encode(textOut);
    return result;
}

} // namespace zv
