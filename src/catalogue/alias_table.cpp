/*
 * Keeps aliases as parallel lists of names and directories, where each directory is lowercased and
 * stripped of trailing backslashes. A case-folded hash maps each name to its first position. These
 * are used to turn plain paths into %name% references and back, both for bare paths and for the
 * path= value of registration strings. add and reindex keep the hash pointing at the earliest of
 * equal names, and removeAt rebuilds it because positions shift.
 */
#include "catalogue/alias_table.h"

#include <QSet>

#include <algorithm>

namespace zv {

namespace {

const QString kPathField = QStringLiteral("path=");
// Equals the length of kPathField.
const qsizetype kPathStart = 5; // where the path value begins in "path=..."

// Length of the path value of a registration string, or -1 when s is not one.
qsizetype pathValueLength(const QString& s) {
    if (!s.startsWith(kPathField))
        return -1;
    // For example, "path=c:\a.jpg,keys=x" has its comma at 13, giving a length of 13 - 5 = 8.
    // Without a comma the value runs to the end of the line.
    const qsizetype comma = s.indexOf(QLatin1Char(','), kPathStart);
    return (comma < 0 ? s.size() : comma) - kPathStart;
}

} // namespace

void AliasTable::clear() {
    m_names.clear();
    m_dirs.clear();
    m_index.clear();
}

namespace {
// For example, "C:\Fotos\\" becomes "c:\fotos". applies compares paths case-sensitively against
// this form.
QString normalisedDir(const QString& dir) {
    QString d = dir.toLower();
    while (d.endsWith(QLatin1Char('\\')))
        d.chop(1);
    return d;
}
} // namespace

void AliasTable::add(const QString& name, const QString& dir) {
    const QString key = name.toCaseFolded();
    if (!m_index.contains(key)) // indexOf finds the first of equal names
        m_index.insert(key, int(m_names.size()));
    m_names.append(name);
    m_dirs.append(normalisedDir(dir));
}

void AliasTable::setDir(int i, const QString& dir) {
    // Names are unchanged, so the index needs no update.
    if (i >= 0 && i < m_dirs.size())
        m_dirs[i] = normalisedDir(dir);
}

void AliasTable::removeAt(int i) {
    if (i < 0 || i >= count())
        return;
    m_names.removeAt(i);
    m_dirs.removeAt(i);
    // Later positions move down by one, so the whole index is rebuilt.
    reindex();
}

QString AliasTable::name(int i) const {
    return i >= 0 && i < count() ? m_names.at(i) : QString();
}

QString AliasTable::dir(int i) const {
    return i >= 0 && i < count() ? m_dirs.at(i) : QString();
}

bool AliasTable::isUsableName(const QString& name) {
    if (name.isEmpty() || name != name.trimmed())
        return false;
    if (name.startsWith(QLatin1Char(';')) || name.startsWith(QLatin1Char('#')) ||
        name.startsWith(QLatin1Char('[')))
        return false;
    for (QChar c : name)
        if (c == QLatin1Char('=') || c == QLatin1Char(':') || c == QLatin1Char('%') ||
            c == QLatin1Char('\\') || c.unicode() < 0x20)
            return false;
    return true;
}

int AliasTable::indexOf(const QString& name) const {
    return m_index.value(name.toCaseFolded(), -1);
}

void AliasTable::reindex() {
    m_index.clear();
    // Walking backwards makes the lowest position of equally folded names the last one inserted,
    // so it wins, just as add keeps the first.
    for (int i = count() - 1; i >= 0; --i)
        m_index.insert(m_names.at(i).toCaseFolded(), i);
}

// For example, "%fotos%\a.jpg" gives "fotos". Both "%fotos" and a path without "%" give empty.
QString AliasTable::referencedName(const QString& path) {
    const qsizetype first = path.indexOf(QLatin1Char('%'));
    if (first < 0)
        return {};
    const qsizetype second = path.indexOf(QLatin1Char('%'), first + 1);
    if (second < 0)
        return {};
    return path.mid(first + 1, second - first - 1);
}

bool AliasTable::applies(int i, const QString& path) const {
    // Only at a directory boundary: d:\fotos must not claim d:\fotos2\x.jpg, which would be
    // written as %fotos%2\x.jpg and point elsewhere once the alias moves.
    const QString& d = m_dirs.at(i);
    // With d = "c:\fotos", the path "c:\fotos\a.jpg" has '\' at index 8 and applies. The path
    // "c:\fotos2\a.jpg" has '2' there and does not.
    return !d.isEmpty() && path.startsWith(d) &&
           (path.size() == d.size() || path.at(d.size()) == QLatin1Char('\\'));
}

QString AliasTable::replaced(int i, const QString& path) const {
    return reference(m_names.at(i)) + path.mid(m_dirs.at(i).size());
}

QString AliasTable::path2Alias(const QString& path, int selectedIndex) const {
    QString result = path;
    qsizetype longest = -1;
    for (int i = 0; i < count(); ++i) {
        if (!applies(i, path))
            continue;
        if (i == selectedIndex)
            return replaced(i, path);
        // Using >= lets a later alias with an equally long directory replace an earlier one.
        if (m_dirs.at(i).size() >= longest) {
            longest = m_dirs.at(i).size();
            result = replaced(i, path);
        }
    }
    return result;
}

QString AliasTable::aliasFormLongest(const QString& path) const {
    QString result = path;
    qsizetype longest = -1;
    for (int i = 0; i < count(); ++i) {
        // Using a strict > keeps the earlier of equally long directories.
        if (applies(i, path) && m_dirs.at(i).size() > longest) {
            longest = m_dirs.at(i).size();
            result = replaced(i, path);
        }
    }
    return result;
}

std::optional<AliasTable::AliasMatch> AliasTable::matchReference(const QString& path) const {
    for (int i = 0; i < count(); ++i) {
        const QString ref = reference(m_names.at(i));
        // Table order decides between aliases. The rest of the path is appended to the directory
        // as it stands.
        if (path.startsWith(ref, Qt::CaseInsensitive))
            return AliasMatch{i, m_dirs.at(i) + path.mid(ref.size())};
    }
    return std::nullopt;
}

QString AliasTable::expandText(const QString& text) const {
    const auto match = matchReference(text);
    return match ? match->path : text;
}

QString AliasTable::setAliasInLine(const QString& s, int t) const {
    if (pathValueLength(s) < 0)
        return {};

    // Only a "%" at the start of the path is an alias reference; one inside the path or in the
    // keys is ordinary text, and rebuilding the line from it would drop the text before it.
    if (s.mid(kPathStart, 1) == QLatin1String("%")) {
        const auto match = matchReference(s.mid(kPathStart));
        if (!match)
            return {};
        const QString expanded = kPathField + match->path;
        // An expanded path is aliased again with t when t applies to it; otherwise the expanded
        // line is the result.
        if (targetApplies(expanded, t))
            return kPathField + replaced(t, expanded.mid(kPathStart));
        return expanded;
    }

    if (!targetApplies(s, t))
        return {};
    // Everything after the directory, including later fields, is kept. For example,
    // "path=c:\fotos\a.jpg,keys=x" with t = fotos becomes "path=%fotos%\a.jpg,keys=x".
    return kPathField + replaced(t, s.mid(kPathStart));
}

bool AliasTable::targetApplies(const QString& line, int t) const {
    if (t < 0 || t >= count())
        return false;
    const qsizetype pathLength = pathValueLength(line);
    return pathLength >= 1 && applies(t, line.mid(kPathStart, pathLength));
}

QString AliasTable::resolveAliasInLine(const QString& s) const {
    const qsizetype pathLength = pathValueLength(s);
    if (pathLength < 1 || s.at(kPathStart) != QLatin1Char('%'))
        return s;
    // The reference runs up to the first backslash of the path, or is the whole path when the
    // entry stands for the aliased directory itself.
    const QString pathValue = s.mid(kPathStart, pathLength);
    const qsizetype backslash = pathValue.indexOf(QLatin1Char('\\'));
    // Unlike matchReference, the whole candidate must equal a reference. For example,
    // "path=%fotos%\a.jpg" gives "%fotos%", which is swapped for its directory.
    const QString candidate = backslash < 0 ? pathValue : pathValue.left(backslash);
    for (int i = 0; i < count(); ++i) {
        if (candidate.compare(reference(m_names.at(i)), Qt::CaseInsensitive) == 0)
            return kPathField + m_dirs.at(i) + s.mid(kPathStart + candidate.size());
    }
    return s;
}

QStringList AliasTable::boxEntries() const {
    qsizetype longest = 0;
    for (const QString& d : m_dirs)
        longest = std::max(longest, d.size());
    QStringList entries;
    QSet<QString> seen;
    for (int i = 0; i < count(); ++i) {
        // Blanks pad each directory to the longest one plus one, capped at 40. For example, a
        // longest of 10 and a directory of 8 give 3 blanks.
        const qsizetype blanks = std::min<qsizetype>(longest - m_dirs.at(i).size() + 1, 40);
        const QString entry = m_dirs.at(i) + QString(blanks, QLatin1Char(' ')) +
                              QStringLiteral(" alias=") + reference(m_names.at(i));
        // Entries equal without regard to case are listed once.
        if (!seen.contains(entry.toCaseFolded())) {
            seen.insert(entry.toCaseFolded());
            entries.append(entry);
        }
    }
    return entries;
}

} // namespace zv
