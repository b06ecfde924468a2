/*
 * Writes, reads and judges small "key=value" marker files beside files opened for editing.
 * MarkerOwner::self captures host, user, pid and UTC time, and format and parse turn that into
 * lines of text and back. judgeMarker sorts a found owner into free, live, stale or old.
 * EditMarkers ties these to a FileSystem: look reads and judges a marker and removes stale ones,
 * hold records a file per slot and writes a marker when none is there, and release removes only
 * this process's own markers, once no other slot holds the file. The destructor releases every
 * slot.
 */
#include "platform/edit_marker.h"

#include "platform/text_file.h"

#include <QSysInfo>
#include <cerrno>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace zv {

namespace {

// Falls back to the password entry of the real uid when USER is unset or empty; the result is
// empty when both fail.
QString userName() {
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        if (const passwd* pw = ::getpwuid(::getuid()))
            user = QString::fromLocal8Bit(pw->pw_name);
    return user;
}

} // namespace

MarkerOwner MarkerOwner::self() {
    return {QSysInfo::machineHostName(), userName(), qint64(::getpid()),
            QDateTime::currentDateTimeUtc()};
}

QByteArray MarkerOwner::format() const {
    return text::encode(
        text::joinLines({QStringLiteral("host=") + host, QStringLiteral("user=") + user,
                         QStringLiteral("pid=") + QString::number(pid),
                         QStringLiteral("time=") + time.toString(Qt::ISODate)}));
}

// Lines without '=' and unknown keys are skipped. host and a numeric pid are required, while user
// and time may be absent; an unparsable time leaves an invalid QDateTime. For example, "host=a"
// with "pid=x" fails because toLongLong clears hasPid.
std::optional<MarkerOwner> MarkerOwner::parse(const QByteArray& bytes) {
    MarkerOwner o;
    bool hasHost = false;
    bool hasPid = false;
    for (const QString& line : text::splitLines(text::decode(bytes))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("host")) {
            o.host = value;
            hasHost = true;
        } else if (key == QLatin1String("user")) {
            o.user = value;
        } else if (key == QLatin1String("pid")) {
            o.pid = value.toLongLong(&hasPid);
        } else if (key == QLatin1String("time")) {
            o.time = QDateTime::fromString(value, Qt::ISODate);
        }
    }
    if (!hasHost || !hasPid)
        return std::nullopt;
    return o;
}

// Signal 0 only probes. EPERM, meaning the process exists under another user, counts as alive;
// only ESRCH means it is gone. Zero and negative pids are excluded because kill would address
// process groups with them.
bool processAlive(qint64 pid) {
    if (pid <= 0)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

// The checks run in this order: this process's own marker first, then a same-host owner by asking
// alive, then another host's owner by age alone. A remote marker 25 hours old (90000 s > 86400) is
// Old; one 23 hours old is Live.
MarkerState judgeMarker(const MarkerOwner& owner, const MarkerOwner& me, const QDateTime& now,
                        const std::function<bool(qint64)>& alive) {
    if (owner.sameProcess(me))
        return MarkerState::Free;
    if (owner.host == me.host)
        return alive(owner.pid) ? MarkerState::Live : MarkerState::Stale;
    // Another machine's process cannot be asked; a marker without a time is as old as any.
    if (!owner.time.isValid() || owner.time.secsTo(now) > 24 * 3600)
        return MarkerState::Old;
    return MarkerState::Live;
}

EditMarkers::EditMarkers(FileSystem& fs)
    : fs_(fs)
    , me_(MarkerOwner::self())
    , now_([] { return QDateTime::currentDateTimeUtc(); })
    , alive_(processAlive) {}

EditMarkers::~EditMarkers() {
    releaseAll();
}

std::optional<MarkerOwner> EditMarkers::read(const QString& file) const {
    const auto bytes = fs_.readAll(markerPath(file));
    if (!bytes)
        return std::nullopt;
    // A marker that says nothing readable (cut off, or written by hand) is somebody's; it
    // counts as another machine's of unknown age, which the user may remove.
    auto owner = MarkerOwner::parse(*bytes);
    // An empty owner has pid 0 and an invalid time, so whenever its empty host differs from this
    // host, judgeMarker rates it Old.
    return owner ? owner : std::optional<MarkerOwner>(MarkerOwner{});
}

MarkerState EditMarkers::look(const QString& file, MarkerOwner* owner) {
    const auto found = read(file);
    if (!found)
        return MarkerState::Free;
    if (owner)
        *owner = *found;
    const MarkerState state = judgeMarker(*found, me_, now_(), alive_);
    if (state == MarkerState::Stale) {
        fs_.remove(markerPath(file));
        return MarkerState::Free;
    }
    return state;
}

int EditMarkers::hold(int slot, const QString& file) {
    // Paths are stored absolute and compared ignoring case, so one file under two spellings is
    // listed once per slot.
    const QString path = fs_.absolute(file);
    QStringList& files = held_[slot];
    bool known = false;
    for (const QString& f : files)
        known = known || f.compare(path, Qt::CaseInsensitive) == 0;
    if (!known)
        files << path;
    // Another process's marker stays: the user opened the file anyway, or kept an old marker.
    // Our own is there already when a preview is built again.
    const auto found = read(path);
    // Any readable marker file, whoever's it is, means nothing is written and 0 is returned.
    if (found)
        return 0;
    MarkerOwner mine = me_;
    // The age of the marker counts from this hold, not from when me_ was taken at construction.
    mine.time = now_();
    return fs_.writeAllAtomic(markerPath(path), mine.format());
}

int EditMarkers::removeMarker(const QString& file) {
    return fs_.remove(markerPath(file));
}

bool EditMarkers::heldElsewhere(int slot, const QString& file) const {
    for (auto it = held_.cbegin(); it != held_.cend(); ++it)
        if (it.key() != slot)
            for (const QString& f : it.value())
                if (f.compare(file, Qt::CaseInsensitive) == 0)
                    return true;
    return false;
}

void EditMarkers::release(int slot) {
    // take removes the slot before the loop, so heldElsewhere only looks at the other slots.
    const QStringList files = held_.take(slot);
    for (const QString& file : files) {
        if (heldElsewhere(slot, file))
            continue;
        // Only our own marker goes: another instance may have placed its own since.
        const auto found = read(file);
        if (found && found->sameProcess(me_))
            fs_.remove(markerPath(file));
    }
}

void EditMarkers::releaseAll() {
    // The keys are copied first because release removes entries from held_ while the loop runs.
    const QList<int> all = held_.keys();
    for (int slot : all)
        release(slot);
}

} // namespace zv
