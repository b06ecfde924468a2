#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zv {

// A walk over the entries of a directory, one found file per step, descending into
// subdirectories when it is recursive. Directories come from a listing function in file box
// form: "[..]" for the parent, "[name]" for a subdirectory, plain names for files. The walk
// lists every directory once, however many links lead to it, so a link back to a directory
// above cannot make it loop and a link to a sibling does not bring its files twice; it goes at
// most 20 levels deep.
class DirWalk {
public:
    static constexpr int kMaxLevel = 20;

    enum class Verdict { Take, Skip, Stop };
    // The listing of a directory (a logical path), in the order the walk takes it.
    using Listing = std::function<QStringList(const QString& dir)>;
    // What a directory really is (its target, for a link): two directories with the same
    // identity are one.
    using Identity = std::function<QString(const QString& dir)>;
    // Decides on a file entry (lower case) that passed the walk's own test (an extension,
    // and no "_del" in it).
    using FileTest = std::function<Verdict(const QString& name, const QString& extension)>;

    DirWalk(Listing listing, Identity identity)
        : listing_(std::move(listing))
        , identity_(std::move(identity)) {}

    // Starts at dir, level 1. With entries given, those are the first level's listing (the
    // files the user selected) instead of the directory's own.
    void start(const QString& dir, bool recursive,
               const std::optional<QStringList>& entries = std::nullopt);
    void clear() { levels_.clear(); }

    // One step: examines entries until it has found one file (returned as a lower-case
    // path), entered a subdirectory, or finished a level. Nothing when the step found no file.
    // tooDeep is told of a subdirectory refused at the depth limit; the walk goes past it.
    std::optional<QString> step(const FileTest& test,
                                const std::function<void(int level)>& tooDeep = nullptr);

    bool finished() const { return levels_.isEmpty(); }
    bool stopped() const { return stopped_; }
    int level() const { return int(levels_.size()); }
    QString currentDir() const { return levels_.isEmpty() ? QString() : levels_.last().dir; }
    bool recursive() const { return recursive_; }

    // The subdirectory name of a listing entry such as "[urlaub]", or empty for a file entry,
    // for "[..]" and for bracket entries that are no subdirectory.
    static QString subdirectory(const QString& entry);
    // The extension of a name from its last dot, in lower case; empty without a dot.
    static QString extension(const QString& name);

private:
    struct Level {
        QString dir;
        QString identity;
        QStringList entries;
        int position = 1; // 1-based, the next entry to examine
    };
    void leaveLevel();

    Listing listing_;
    Identity identity_;
    QList<Level> levels_;
    QSet<QString> visited_; // identities of the directories this walk entered
    bool recursive_ = false;
    bool stopped_ = false;
};

} // namespace zv
