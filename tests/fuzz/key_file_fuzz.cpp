// The key file reader: the pool loaded at once is the pool added key by key, sorted and
// without two keys equal but for case.

#include "catalogue/key_pool.h"
#include "fuzz_check.h"
#include "platform/text_file.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = zv::text::splitLines(zv::text::decode(bytes), true);
    zv::KeyPool all;
    all.add(QStringLiteral("Berg")); // a pool that already holds keys
    all.addAll(lines);
    const QStringList& entries = all.entries();
    for (qsizetype i = 1; i < entries.size(); ++i)
        FUZZ_CHECK(entries[i - 1].toCaseFolded() < entries[i].toCaseFolded());
    for (const QString& key : lines)
        FUZZ_CHECK(key.isEmpty() || all.find(key) >= 0);

    if (lines.size() <= 2000) {
        zv::KeyPool one;
        one.add(QStringLiteral("Berg"));
        for (const QString& key : lines)
            one.add(key);
        FUZZ_CHECK(one.entries() == entries);
        FUZZ_CHECK(one.selectedKey() == all.selectedKey());
        FUZZ_CHECK(one.updateCount() == all.updateCount());
    }
    return 0;
}
