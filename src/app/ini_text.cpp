/*
 * IniText::parse splits the bytes into lines and records the line end, whether the text ends with
 * one, and whether the file is UTF-8 with or without a byte order mark. value and set both find
 * the section with sectionRange and then the key within it with keyLine. set edits the stored
 * lines in place, and bytes rebuilds the file from those lines with the recorded line end and
 * encoding.
 */
#include "app/ini_text.h"

#include "platform/text_file.h"

#include <QStringDecoder>

namespace zv {

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

// "[ Pic ]" is a header named "Pic": the brackets are checked on the trimmed line and the name
// inside is trimmed again.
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
    bool ascii = true;
    // utf8_ becomes true only when some byte is non-ASCII and the whole text decodes as UTF-8. A
    // pure ASCII file keeps utf8_ false and is written back through text::encode.
    for (char b : bytes)
        if (static_cast<unsigned char>(b) >= 0x80) {
            ascii = false;
            break;
        }
    if (!ascii) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8(bytes);
        ini.utf8_ = !utf8.hasError();
    }
    // A byte order mark is kept only on a file that passed the UTF-8 check.
    ini.bom_ = ini.utf8_ && bytes.startsWith(kBom);
    const QString text = text::decode(bytes);
    const qsizetype firstBreak = text.indexOf(QLatin1Char('\n'));
    // The line end comes from the first line break alone; a file with no break keeps the default
    // "\r\n".
    if (firstBreak >= 0)
        ini.eol_ = firstBreak > 0 && text.at(firstBreak - 1) == QLatin1Char('\r')
                       ? QStringLiteral("\r\n")
                       : QStringLiteral("\n");
    ini.lines_ = text::splitLines(text);
    // Empty text counts as ending with a line end.
    ini.endsWithEol_ =
        text.isEmpty() || text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'));
    return ini;
}

std::optional<std::pair<int, int>> IniText::sectionRange(const QString& section) const {
    const int n = int(lines_.size());
    for (int i = 0; i < n; ++i) {
        QString name;
        if (!isSectionHeader(lines_[i], &name) || name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        // The body runs to the next header or the end of the file. Only the first section of a
        // given name is ever used.
        int end = i + 1;
        while (end < n && !isSectionHeader(lines_[end], nullptr))
            ++end;
        return std::make_pair(i + 1, end);
    }
    return std::nullopt;
}

int IniText::keyLine(int from, int to, const QString& key) const {
    for (int i = from; i < to; ++i) {
        const QString& line = lines_[i];
        if (isComment(line))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // eq > 0 means a line that begins with "=" is never a key.
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::optional<QString> IniText::value(const QString& section, const QString& key) const {
    const auto range = sectionRange(section);
    if (!range)
        return std::nullopt;
    const int i = keyLine(range->first, range->second, key);
    if (i < 0)
        return std::nullopt;
    const QString& line = lines_[i];
    // Everything after the first "=" is the value: in "a = b=c" the value of a is "b=c".
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

void IniText::set(const QString& section, const QString& key, const QString& value) {
    auto range = sectionRange(section);
    if (!range) {
        // A missing section is appended at the end of the file, together with its key.
        lines_ << QLatin1Char('[') + section + QLatin1Char(']');
        lines_ << key + QLatin1Char('=') + value;
        return;
    }
    const int i = keyLine(range->first, range->second, key);
    if (i >= 0) {
        QString& line = lines_[i];
        const QString old = line.mid(line.indexOf(QLatin1Char('=')) + 1);
        // An unchanged value leaves the line exactly as written. A changed value keeps everything
        // up to "=", so "Key = old" becomes "Key =new".
        if (old.trimmed() != value)
            line = line.left(line.indexOf(QLatin1Char('=')) + 1) + value;
        return;
    }
    // After the last line of the section that is not blank, so that blank lines between
    // sections stay where they are.
    int at = range->second;
    while (at > range->first && lines_[at - 1].trimmed().isEmpty())
        --at;
    lines_.insert(at, key + QLatin1Char('=') + value);
}

QByteArray IniText::bytes() const {
    QString text = lines_.join(eol_);
    // A file with no lines gives empty output, even when endsWithEol_ is set.
    if (!lines_.isEmpty() && endsWithEol_)
        text += eol_;
    if (utf8_)
        return (bom_ ? kBom : QByteArray()) + text.toUtf8();
    return text::encode(text);
}

} // namespace zv
