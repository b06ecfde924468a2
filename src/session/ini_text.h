#pragma once

#include <QByteArray>
#include <QHash>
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
    // Where sections and keys stand, built once for all look-ups (a list of many thousand
    // aliases is one key each), and built anew only when a section is added.
    struct Index {
        QHash<QString, std::pair<int, int>> sections; // body: first line, one past the last
        QHash<QString, int> keys;                     // section + "\n" + key: its line
    };
    const Index& index() const;
    static QString keyOf(const QString& section, const QString& key);

    QStringList lines_;
    mutable std::optional<Index> index_;
    // Keys added to a section that is there: written at the end of its body when the file is
    // composed, so that adding many keys does not move every line each time.
    QHash<QString, QStringList> added_; // section (case-folded) -> "key=value" lines
    QHash<QString, int> addedKeys_;     // section + "\n" + key -> position in added_
    QString eol_ = QStringLiteral("\r\n");
    bool endsWithEol_ = true;
    bool utf8_ = false;
    bool bom_ = false;
};

} // namespace zv
