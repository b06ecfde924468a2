/*
 * Parses INI bytes into lines and writes them back keeping the encoding, the UTF-8 byte order
 * mark, the line-end style and the final line end. A lazily built index maps case-folded section
 * names to their body line ranges and section-plus-key to the line holding it; set() edits those
 * lines in place, appends a new section at the end and drops the index, or collects new keys of an
 * existing section apart, which bytes() splices in. value() looks in both places.
 */
#include "session/ini_text.h"

#include "platform/text_file.h"

#include <QStringDecoder>
#include <algorithm>

namespace zv {

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

// Brackets and the name inside are trimmed: "[ Pic ]" gives "pic" once folded.
bool isSectionHeader(const QString& line, QString* name) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']')))
        return false;
    if (name)
        *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

bool isComment(const QString& line) {
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

} // namespace

IniText IniText::parse(const QByteArray& bytes) {
    IniText ini;
    ini.utf8_ = text::isUtf8Text(bytes);
    ini.bom_ = ini.utf8_ && bytes.startsWith(kBom);
    const QString text = text::decode(bytes);
    // The first line break sets the style for every line written; text without one keeps eol_ as
    // it was.
    const qsizetype firstBreak = text.indexOf(QLatin1Char('\n'));
    if (firstBreak >= 0)
        ini.eol_ = firstBreak > 0 && text.at(firstBreak - 1) == QLatin1Char('\r')
                       ? QStringLiteral("\r\n")
                       : QStringLiteral("\n");
    ini.lines_ = text::splitLines(text);
    // The final line end is added back only when the file had one.
    ini.endsWithEol_ =
        text.isEmpty() || text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'));
    return ini;
}

// Key parts are joined by a newline, which no line holds: ("Pic", " Dev ") gives "pic\ndev".
QString IniText::keyOf(const QString& section, const QString& key) {
    return section.toCaseFolded() + QLatin1Char('\n') + key.trimmed().toCaseFolded();
}

// Built on first use and kept until set() appends a section; a section's range runs from the line
// after its header to the next header or the end.
const IniText::Index& IniText::index() const {
    if (index_)
        return *index_;
    Index ix;
    const int n = int(lines_.size());
    QString current; // the section whose first occurrence is being read; empty: none
    for (int i = 0; i < n; ++i) {
        QString name;
        if (isSectionHeader(lines_[i], &name)) {
            if (!current.isEmpty())
                ix.sections[current].second = i;
            current = name.toCaseFolded();
            if (ix.sections.contains(current))
                current.clear(); // a repeated section: only the first one is read
            else
                ix.sections.insert(current, {i + 1, n});
            continue;
        }
        // Keys before the first header and in repeated sections are skipped.
        if (current.isEmpty() || isComment(lines_[i]))
            continue;
        const qsizetype eq = lines_[i].indexOf(QLatin1Char('='));
        // Lines without "=", or starting with one, hold no key.
        if (eq <= 0)
            continue;
        const QString k = current + QLatin1Char('\n') + lines_[i].left(eq).trimmed().toCaseFolded();
        // The first occurrence of a key is the one read and set.
        if (!ix.keys.contains(k))
            ix.keys.insert(k, i);
    }
    index_ = std::move(ix);
    return *index_;
}

std::optional<QString> IniText::value(const QString& section, const QString& key) const {
    const QString k = keyOf(section, key);
    QString line;
    if (const auto it = index().keys.constFind(k); it != index().keys.cend())
        line = lines_[*it];
    else if (const auto at = addedKeys_.constFind(k); at != addedKeys_.cend())
        line = added_.value(section.toCaseFolded()).value(*at);
    else
        return std::nullopt;
    // Everything after the first "=", trimmed: "a = b=c" gives "b=c".
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

void IniText::set(const QString& section, const QString& key, const QString& value) {
    const QString k = keyOf(section, key);
    const QString s = section.toCaseFolded();
    QString* line = nullptr;
    if (const auto it = index().keys.constFind(k); it != index().keys.cend())
        line = &lines_[*it];
    else if (const auto at = addedKeys_.constFind(k); at != addedKeys_.cend())
        line = &added_[s][*at];
    if (line) {
        const QString old = line->mid(line->indexOf(QLatin1Char('=')) + 1);
        // An unchanged value leaves the line untouched; otherwise the key and its spacing before
        // "=" stay: "Dir = c:" set to "d:" gives "Dir =d:".
        if (old.trimmed() != value)
            *line = line->left(line->indexOf(QLatin1Char('=')) + 1) + value;
        return;
    }
    if (!index().sections.contains(s)) {
        lines_ << QLatin1Char('[') + section + QLatin1Char(']');
        lines_ << key + QLatin1Char('=') + value;
        // Reset so the next lookup finds the new section and key in lines_.
        index_.reset();
        return;
    }
    // Kept apart so the index's line numbers stay valid; the number is the key's place in its
    // section's list.
    addedKeys_.insert(k, int(added_[s].size()));
    added_[s] << key + QLatin1Char('=') + value;
}

QByteArray IniText::bytes() const {
    QStringList lines = lines_;
    if (!added_.isEmpty()) {
        // Each section's added keys go after the last line of its body that is not blank, so
        // that blank lines between sections stay where they are; from the end backwards, so
        // that the places found before stay right.
        QList<std::pair<int, QString>> places;
        for (auto it = added_.cbegin(); it != added_.cend(); ++it) {
            const auto range = index().sections.value(it.key());
            int at = range.second;
            while (at > range.first && lines_[at - 1].trimmed().isEmpty())
                --at;
            places.append({at, it.key()});
        }
        std::sort(places.begin(), places.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [at, section] : places) {
            lines = lines.mid(0, at) + added_.value(section) + lines.mid(at);
        }
    }
    QString text = lines.join(eol_);
    // An empty line list writes no line end.
    if (!lines.isEmpty() && endsWithEol_)
        text += eol_;
    // UTF-8 files are written back as UTF-8, with the mark only if they had it; others go through
    // text::encode.
    if (utf8_)
        return (bom_ ? kBom : QByteArray()) + text.toUtf8();
    return text::encode(text);
}

} // namespace zv
