#pragma once

#include "catalogue/key_pool.h"

#include <QString>

namespace zv {

// The registration values of the line last applied to the registration panel: the line, its
// picture's path, keys, level and date; beside them the keys collected from such lines and
// the keys texts shown last.
class CurrentRegistration {
public:
    const QString& line() const { return line_; }
    const QString& picturePath() const { return picturePath_; }
    const QString& keys() const { return keys_; }
    const QString& level() const { return level_; }
    const QString& date() const { return date_; }

    // A candidate line: its picture path is the line's path value, as written.
    void takeLine(const QString& line);
    // The picture a command works on (empty for none).
    void setPicturePath(const QString& path) { picturePath_ = path; }
    void setKeys(const QString& keys) { keys_ = keys; }
    void setLevel(const QString& level) { level_ = level; }
    void setDate(const QString& date) { date_ = date; }

    const KeyList& collectedKeys() const { return collectedKeys_; }
    void collectKey(const QString& key) { collectedKeys_.add(key); }
    void forgetCollectedKeys() { collectedKeys_.clear(); }
    KeysHistory& keysHistory() { return keysHistory_; }

private:
    QString line_;
    QString picturePath_;
    QString keys_;
    QString level_;
    QString date_;
    KeyList collectedKeys_;
    KeysHistory keysHistory_;
};

} // namespace zv
