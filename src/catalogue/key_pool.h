#pragma once

#include <QString>
#include <QStringList>

namespace zv {

// The keys offered for choosing: sorted without regard to case, no two equal without regard to
// case. The update count tells how many changes were made since it was last reset, so the pool
// is saved only when something changed.
class KeyPool {
public:
    // Adds key in its sorted place and selects it. An empty key or one already held (in any
    // case) changes nothing, selection included, and gives false.
    bool add(const QString& key);
    // The same as adding each key in turn (the last one added is selected), sorting once:
    // a key file can hold a million keys. Returns how many were added.
    qsizetype addAll(const QStringList& keys);
    // Removes the entry equal to key without regard to case; false if there is none.
    bool remove(const QString& key);
    void clear();

    const QStringList& entries() const { return m_entries; }
    QString selectedKey() const { return m_selected; }
    // Selects the entry equal to key without regard to case; false (selection kept) if none.
    bool select(const QString& key);

    int updateCount() const { return m_updateCount; }
    void resetUpdateCount() { m_updateCount = 0; }
    // Position of the entry equal to key without regard to case, -1 if none.
    qsizetype find(const QString& key) const;

private:
    QStringList m_entries;
    QString m_selected;
    int m_updateCount = 0;
};

// Keys in the order they were added, no two equal without regard to case.
class KeyList {
public:
    bool add(const QString& key); // false for an empty key or one already held
    void clear() { m_entries.clear(); }
    const QStringList& entries() const { return m_entries; }

private:
    QStringList m_entries;
};

// The last keys texts shown, oldest first, at most maxEntries.
class KeysHistory {
public:
    static constexpr int maxEntries = 20;

    // Selects text, appending it first unless it is already held (exact match); the oldest
    // entry makes room when the history is full. An empty text does nothing.
    void show(const QString& text);
    void clear();
    QString selectedText() const { return m_selected; }
    const QStringList& entries() const { return m_entries; }

private:
    QStringList m_entries;
    QString m_selected;
};

} // namespace zv
