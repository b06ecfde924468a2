#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace zv {

// Aliases let a catalogue refer to a directory by name: "%fotos%\urlaub\a.jpg" stands for
// "c:\fotos\urlaub\a.jpg" while alias fotos is c:\fotos. Entry 0 is normally "dev".
//
// An alias applies to a path when the path begins with its directory followed by a backslash
// (or ends there), so c:\fotos does not apply to c:\fotos2\a.jpg. Reading takes a reference
// as it stands, whatever was written before. Alias names are the same without regard to case:
// %Fotos% and %fotos% name one alias. An alias whose directory is empty applies to no path.
class AliasTable {
public:
    struct AliasMatch {
        int index = -1;
        QString path; // the expanded file path
    };

    void clear();
    // Stores the directory in lower case without trailing backslashes.
    void add(const QString& name, const QString& dir);
    void removeAt(int i);
    void setDir(int i, const QString& dir);
    int count() const { return int(m_names.size()); }
    QString name(int i) const;
    QString dir(int i) const;
    int indexOf(const QString& name) const; // case-insensitive, -1 if unknown

    static QString reference(const QString& name) { return '%' + name + '%'; }
    // Whether a name can be stored: it is a key of the configuration file and an element of
    // its ":"-separated alias list, and it stands between two "%" in paths.
    static bool isUsableName(const QString& name);
    // Name between the first and second "%" of a path, empty if there are fewer than two.
    static QString referencedName(const QString& path);

    // Alias form of a path. The selected alias wins whenever it applies; otherwise the alias
    // with the longest directory, and among equally long ones the later in the table.
    QString path2Alias(const QString& path, int selectedIndex) const;
    // Alias form using the longest directory; among equally long ones the earlier wins.
    QString aliasFormLongest(const QString& path) const;

    // Replaces a leading alias reference by its directory; other texts stay unchanged.
    QString expandText(const QString& text) const;
    // First alias whose reference begins the path, with the expanded path.
    std::optional<AliasMatch> matchReference(const QString& path) const;

    // Rewrites a registration string so that its path uses alias t where t applies.
    // A path that begins with a known alias reference is expanded first and the expanded
    // line is the result when t does not apply to it. Returns empty when the line needs no
    // change: it is not a registration string, its path begins with an unknown reference, or
    // t does not apply to its plain path.
    QString setAliasInLine(const QString& s, int t) const;
    // Replaces a leading alias reference in the path of a registration string by its directory;
    // anything else comes back unchanged.
    QString resolveAliasInLine(const QString& s) const;

    // Entries for the alias list box: directory, blanks to line the names up, " alias=%name%".
    QStringList boxEntries() const;

private:
    bool applies(int i, const QString& path) const;
    QString replaced(int i, const QString& path) const;
    // Whether alias t applies to the path of registration string line.
    bool targetApplies(const QString& line, int t) const;

    void reindex();

    QStringList m_names;
    QStringList m_dirs;
    // Case-folded name -> first position: the configuration may list many thousand aliases,
    // and every one is looked up while they are read.
    QHash<QString, int> m_index;
};

} // namespace zv
