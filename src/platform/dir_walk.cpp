#include "platform/dir_walk.h"

#include "platform/logical_path.h"

namespace zv {

QString DirWalk::subdirectory(const QString& entry) {
    if (!entry.startsWith(QLatin1Char('[')) || !entry.endsWith(QLatin1Char(']')))
        return QString();
    const QString name = entry.mid(1, entry.size() - 2);
    // Short names with a dot ("[..]", "[.]") stand for the directory and its parent.
    if (name.isEmpty() || (name.contains(QLatin1Char('.')) && name.size() < 3))
        return QString();
    return name;
}

QString DirWalk::extension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

void DirWalk::start(const QString& dir, bool recursive, const std::optional<QStringList>& entries) {
    levels_.clear();
    recursive_ = recursive;
    stopped_ = false;
    Level first;
    first.dir = lpath::withoutTrailingBackslash(dir);
    first.identity = identity_(first.dir);
    visited_.clear();
    if (!first.identity.isEmpty())
        visited_.insert(first.identity);
    first.entries = entries ? *entries : listing_(first.dir);
    levels_ << first;
}

void DirWalk::leaveLevel() {
    levels_.removeLast();
    if (!levels_.isEmpty())
        ++levels_.last().position; // past the subdirectory just walked
}

std::optional<QString> DirWalk::step(const FileTest& test,
                                     const std::function<void(int level)>& tooDeep) {
    while (!levels_.isEmpty()) {
        Level& lv = levels_.last();
        if (lv.position > lv.entries.size()) {
            if (!recursive_) {
                levels_.clear();
                return std::nullopt;
            }
            leaveLevel();
            return std::nullopt; // the parent goes on at the next step
        }
        const QString entry = lv.entries.at(lv.position - 1).toLower();
        const QString sub = subdirectory(lv.entries.at(lv.position - 1));
        if (!sub.isEmpty()) {
            if (!recursive_) {
                ++lv.position;
                continue;
            }
            if (levels_.size() >= kMaxLevel) {
                if (tooDeep)
                    tooDeep(int(levels_.size()));
                ++lv.position; // refused: its entries are not examined, the walk goes on
                continue;
            }
            Level down;
            down.dir = lpath::join(lv.dir, sub);
            down.identity = identity_(down.dir);
            // A directory met again through a link (back up, or to a sibling) is walked once:
            // a link back up would never end, and a sibling's pictures would come twice.
            if (!down.identity.isEmpty() && visited_.contains(down.identity)) {
                ++lv.position;
                continue;
            }
            visited_.insert(down.identity);
            down.entries = listing_(down.dir);
            levels_ << down;
            return std::nullopt;
        }
        ++lv.position;
        if (entry.contains(QLatin1Char('[')))
            continue;
        const QString ext = extension(entry);
        if (ext.isEmpty() || ext.contains(QLatin1String("_del")))
            continue;
        switch (test(entry, ext)) {
        case Verdict::Take:
            return lpath::join(lv.dir, entry).toLower();
        case Verdict::Skip:
            continue;
        case Verdict::Stop:
            stopped_ = true;
            levels_.clear();
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace zv
