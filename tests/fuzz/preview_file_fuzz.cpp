// The preview file reader, and the round trip: what the program writes for what it read
// reads back as the same name and the same registration strings.

#include "catalogue/preview_file.h"
#include "fuzz_check.h"
#include "platform/text_file.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = QStringLiteral("d:\\admin\\frg\\fuzz.frg");
    QString name;
    QStringList source;
    zv::readPreviewLines(zv::text::splitLines(zv::text::decode(bytes)), path, name, source);
    if (source.isEmpty() && name.isEmpty())
        return 0;

    const QByteArray written =
        zv::text::encode(zv::text::joinLines(zv::composePreviewLines(name, source)));
    QString name2;
    QStringList source2;
    zv::readPreviewLines(zv::text::splitLines(zv::text::decode(written)), path, name2, source2);
    FUZZ_CHECK(name2 == name);
    FUZZ_CHECK(source2 == source);
    return 0;
}
