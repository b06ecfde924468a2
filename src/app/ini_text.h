#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace zv {

// An initialisation file kept as the user wrote it. Reading finds a key of a section without
// regard to case (the first one wins, blanks around key and value do not count); writing
// replaces a value in place or adds the key at the end of its section, and leaves every other
// line alone: comments, lines without "=", blank lines, line ends and the encoding (a UTF-8
// file, with or without byte order mark, stays UTF-8).
class IniText {
public:
    static IniText parse(const QByteArray& bytes);

    std::optional<QString> value(const QString& section, const QString& key) const;
    void set(const QString& section, const QString& key, const QString& value);
    QByteArray bytes() const;

private:
    // Index of the first line of a section's body and one past its last line; nullopt when
    // the section is not in the file.
    std::optional<std::pair<int, int>> sectionRange(const QString& section) const;
    int keyLine(int from, int to, const QString& key) const;

    QStringList lines_;
    QString eol_ = QStringLiteral("\r\n");
    bool endsWithEol_ = true;
    bool utf8_ = false;
    bool bom_ = false;
};

} // namespace zv
