#include "catalogue/key_text.h"

namespace zv {

namespace {

QString framed(const QString& key) {
    return QLatin1Char(':') + key + QLatin1Char(':');
}

} // namespace

bool isStorableKey(const QString& key) {
    for (const QChar c : key) {
        if (c == QLatin1Char(':') || c == QLatin1Char(',') || c == QLatin1Char('\r') ||
            c == QLatin1Char('\n'))
            return false;
    }
    return true;
}

bool containsKey(const QString& keysText, const QString& key) {
    return keysText.contains(framed(key));
}

QString insertKey(const QString& text, const QString& key) {
    if (key.isEmpty() || !isStorableKey(key) || containsKey(text, key))
        return text;
    QString result = text;
    // An unterminated text would otherwise glue the new key onto its last one.
    if (!result.endsWith(QLatin1Char(':')))
        result += QLatin1Char(':');
    return result + key + QLatin1Char(':');
}

QString removeKey(const QString& text, const QString& key) {
    const QString s = framed(key);
    const qsizetype p = text.indexOf(s);
    if (p < 0)
        return text;
    if (text == s)
        return {};
    // Keep the colon in front of the key, drop the key and its closing colon.
    return text.left(p + 1) + text.mid(p + s.size());
}

QStringList collectKeys(const QString& text) {
    if (text.size() < 3 || !text.startsWith(QLatin1Char(':')) || !text.endsWith(QLatin1Char(':')))
        return {};
    return text.mid(1, text.size() - 2).split(QLatin1Char(':'));
}

QStringList parseFilterKeys(const QString& text) {
    if (!text.startsWith(QLatin1Char(':')))
        return {};
    QStringList pieces = text.split(QLatin1Char(':'));
    pieces.removeFirst(); // empty piece before the first colon
    pieces.removeLast();  // unfinished piece after the last colon
    return pieces;
}

bool keyMatches(const QString& key, const QString& keysText) {
    const QString pattern = framed(key);
    const qsizetype star = pattern.indexOf(QLatin1Char('*'));
    if (star < 0)
        return keysText.contains(pattern);
    if (star == 1) // "*see": the key ends with see
        return keysText.contains(pattern.mid(2));
    if (star == pattern.size() - 2) // "berg*": the key begins with berg
        return keysText.contains(pattern.left(star));
    return false;
}

} // namespace zv
