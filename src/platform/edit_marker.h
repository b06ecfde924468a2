#pragma once

#include "platform/file_system.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zv {

// Who holds a file open for editing: written into a marker file beside it (name.frg.lock), so
// that a second instance, on this machine or another one sharing the drive, can tell the user
// before both edit the same file. A plain file replaced atomically: network file systems do
// not carry advisory locks reliably.
struct MarkerOwner {
    QString host;
    QString user;
    qint64 pid = 0;
    QDateTime time; // UTC

    static MarkerOwner self();
    QByteArray format() const;
    // Nothing when the text is not a marker of ours.
    static std::optional<MarkerOwner> parse(const QByteArray& bytes);
    bool sameProcess(const MarkerOwner& other) const {
        return host == other.host && pid == other.pid;
    }
};

// What a marker found beside a file means for this process.
enum class MarkerState {
    Free,  // no marker, or this process's own
    Live,  // another process that may be running
    Stale, // a process of this machine that is gone: the marker can go
    Old,   // another machine's, older than a day: the user may remove it
};
MarkerState judgeMarker(const MarkerOwner& owner, const MarkerOwner& me, const QDateTime& now,
                        const std::function<bool(qint64)>& alive);
// Whether a process of this machine runs (a process of another user counts as running).
bool processAlive(qint64 pid);

// The markers this process holds, by the slot whose preview holds the file. A file held by
// two slots keeps its marker until the last of them lets it go; all go when this object does.
class EditMarkers {
public:
    explicit EditMarkers(FileSystem& fs);
    ~EditMarkers();
    EditMarkers(const EditMarkers&) = delete;
    EditMarkers& operator=(const EditMarkers&) = delete;

    static QString markerPath(const QString& file) { return file + QStringLiteral(".lock"); }

    // The marker beside file as it affects this process; a stale one is removed on the way
    // (the answer is then Free). owner receives the marker's content.
    MarkerState look(const QString& file, MarkerOwner* owner = nullptr);
    // Writes this process's marker beside file for the slot; 0 or an errno-style code. A
    // marker of another process is left as it is (the user chose to open anyway, or to keep
    // an old marker).
    int hold(int slot, const QString& file);
    // Removes a marker whatever its owner (the user agreed).
    int removeMarker(const QString& file);
    // Lets go of the slot's files: their markers go unless another slot still holds them.
    void release(int slot);
    void releaseAll();
    QStringList held(int slot) const { return held_.value(slot); }

    // For tests: another clock and another idea of which processes run.
    void setClock(std::function<QDateTime()> now) { now_ = std::move(now); }
    void setAlive(std::function<bool(qint64)> alive) { alive_ = std::move(alive); }

private:
    std::optional<MarkerOwner> read(const QString& file) const;
    bool heldElsewhere(int slot, const QString& file) const;

    FileSystem& fs_;
    MarkerOwner me_;
    QHash<int, QStringList> held_;
    std::function<QDateTime()> now_;
    std::function<bool(qint64)> alive_;
};

} // namespace zv
