#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zv {

// Joins two saves of one preview file: the lines a preview read (base), the lines it is about
// to write (ours) and the lines another instance wrote meanwhile (theirs). Pictures are matched
// by the file they name, as resolve gives it (aliases, drives and letter case applied), so a
// line written with an alias and one written with its drive are one picture. Other lines are
// matched by their text, the name line as the name line. A line changed on one side only takes
// that side; lines added or removed on one side are added or removed; a line changed
// differently on both sides (a removal against a change included) is a conflict, settled for
// the side the caller names.
class PreviewMerge {
public:
    // Maps a picture path as a line writes it to the file it names; equal results are one
    // picture.
    using Resolve = std::function<QString(const QString& picturePath)>;
    enum class Side { Ours, Theirs };

    struct Conflict {
        // Absent: the line was removed on that side (or, for base, added on both).
        std::optional<QString> base;
        std::optional<QString> ours;
        std::optional<QString> theirs;
        // The version the result does not carry.
        std::optional<QString> loser(Side winner) const {
            return winner == Side::Ours ? theirs : ours;
        }
    };
    struct Result {
        QStringList lines;
        QList<Conflict> conflicts;
        // Lines where the result carries the other side's change (a change, an addition or a
        // removal made there and not here), conflicts not counted.
        int takenFromTheirs = 0;
    };

    explicit PreviewMerge(Resolve resolve);

    Result merge(const QStringList& base, const QStringList& ours, const QStringList& theirs,
                 Side winner = Side::Ours) const;

    // What identifies the picture of a line; empty for a line that names no picture.
    QString pictureKey(const QString& line) const;

private:
    // The key of every line of a list: picture, name line or text, with the number of its
    // occurrence so that repeated lines stay apart.
    QStringList keysOf(const QStringList& lines) const;

    Resolve resolve_;
};

} // namespace zv
