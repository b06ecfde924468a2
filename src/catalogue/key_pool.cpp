#include "catalogue/key_pool.h"

#include <algorithm>

namespace zv {

namespace {

bool lessIgnoringCase(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

} // namespace

qsizetype KeyPool::find(const QString& key) const {
    const auto it = std::lower_bound(m_entries.cbegin(), m_entries.cend(), key, lessIgnoringCase);
    if (it == m_entries.cend() || it->compare(key, Qt::CaseInsensitive) != 0)
        return -1;
    return it - m_entries.cbegin();
}

bool KeyPool::add(const QString& key) {
    if (key.isEmpty())
        return false;
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key, lessIgnoringCase);
    if (it != m_entries.end() && it->compare(key, Qt::CaseInsensitive) == 0)
        return false;
    m_entries.insert(it, key);
    m_selected = key;
    ++m_updateCount;
    return true;
}

bool KeyPool::remove(const QString& key) {
    const qsizetype i = find(key);
    if (i < 0)
        return false;
    if (m_entries.at(i) == m_selected)
        m_selected.clear();
    m_entries.removeAt(i);
    ++m_updateCount;
    return true;
}

void KeyPool::clear() {
    if (m_entries.isEmpty())
        return;
    m_entries.clear();
    m_selected.clear();
    ++m_updateCount;
}

bool KeyPool::select(const QString& key) {
    const qsizetype i = find(key);
    if (i < 0)
        return false;
    m_selected = m_entries.at(i);
    return true;
}

bool KeyList::add(const QString& key) {
    if (key.isEmpty() || m_entries.contains(key, Qt::CaseInsensitive))
        return false;
    m_entries.append(key);
    return true;
}

void KeysHistory::show(const QString& text) {
    if (text.isEmpty())
        return;
    if (!m_entries.contains(text)) {
        if (m_entries.size() >= maxEntries)
            m_entries.removeFirst();
        m_entries.append(text);
    }
    m_selected = text;
}

void KeysHistory::clear() {
    m_entries.clear();
    m_selected.clear();
}

} // namespace zv
