#include "catalogue/key_pool.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace zv {

namespace {

// Keys are ordered and matched by their case-folded forms, the same order addAll() sorts
// by, so that a pool built either way is searched the same way.
bool lessIgnoringCase(const QString& a, const QString& b) {
    return a.toCaseFolded() < b.toCaseFolded();
}

bool equalIgnoringCase(const QString& a, const QString& b) {
    return a.toCaseFolded() == b.toCaseFolded();
}

} // namespace

qsizetype KeyPool::find(const QString& key) const {
    const auto it = std::lower_bound(m_entries.cbegin(), m_entries.cend(), key, lessIgnoringCase);
    if (it == m_entries.cend() || !equalIgnoringCase(*it, key))
        return -1;
    return it - m_entries.cbegin();
}

bool KeyPool::add(const QString& key) {
    if (key.isEmpty())
        return false;
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key, lessIgnoringCase);
    if (it != m_entries.end() && equalIgnoringCase(*it, key))
        return false;
    m_entries.insert(it, key);
    m_selected = key;
    ++m_updateCount;
    return true;
}

qsizetype KeyPool::addAll(const QStringList& keys) {
    // Held entries first, then the new keys in their given order; each is compared by its
    // case-folded form, folded once instead of on every comparison.
    QStringList all = m_entries;
    const qsizetype held = all.size();
    for (const QString& k : keys)
        if (!k.isEmpty())
            all << k;
    QStringList folded;
    folded.reserve(all.size());
    for (const QString& k : all)
        folded << k.toCaseFolded();
    struct Item {
        quint64 prefix; // the first four folded units: most comparisons end here, without
        std::u16string_view folded; // touching the scattered strings themselves
        qsizetype order;
        bool operator<(const Item& o) const {
            return prefix != o.prefix ? prefix < o.prefix : folded < o.folded;
        }
    };
    std::vector<Item> items;
    items.reserve(size_t(all.size()));
    for (qsizetype i = 0; i < all.size(); ++i) {
        const std::u16string_view f(reinterpret_cast<const char16_t*>(folded[i].utf16()),
                                    size_t(folded[i].size()));
        quint64 prefix = 0;
        for (size_t c = 0; c < 4; ++c)
            prefix = prefix << 16 | (c < f.size() ? f[c] : 0);
        items.push_back({prefix, f, i});
    }
    std::stable_sort(items.begin(), items.end());
    // Of keys equal without regard to case the earliest stays (the sort is stable), as one
    // add after another keeps it.
    QStringList merged;
    merged.reserve(all.size());
    qsizetype added = 0;
    qsizetype lastAddedOrder = -1;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0 && items[i].folded == items[i - 1].folded)
            continue;
        const qsizetype order = items[i].order;
        merged << all[order];
        if (order >= held) {
            ++added;
            if (order > lastAddedOrder) {
                lastAddedOrder = order;
                m_selected = all[order];
            }
        }
    }
    m_entries = std::move(merged);
    m_updateCount += int(added);
    return added;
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
