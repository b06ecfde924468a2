// A cache entry written by any program: whatever the file holds, reading it ends, allocates
// within the walk's bounds, and an entry it accepts serves the flavour and its picture.

#include "fuzz_check.h"
#include "imaging/png_walk.h"
#include "imaging/thumb_cache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>

namespace {

// Every entry is made for this picture, at this time and size.
const QString kPicture = QStringLiteral("/fotos/Urlaub 2003/IMG_0101.JPG");
constexpr qint64 kMTime = 1057000000;

struct Run {
    QTemporaryDir dir;
    zv::imaging::ThumbCache cache{dir.path() + QStringLiteral("/thumbnails"),
                                  QStringLiteral("zentrovia-fuzz")};
    Run() { cache.setWritable(false); }
    void put(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Run run;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto facts = zv::imaging::walkPng(bytes)) {
        FUZZ_CHECK(facts->width >= 1 && facts->width <= 256);
        FUZZ_CHECK(facts->height >= 1 && facts->height <= 256);
    }
    using Flavor = zv::imaging::ThumbCache::Flavor;
    for (const Flavor f : {Flavor::Normal, Flavor::Large}) {
        run.put(run.cache.pathFor(kPicture, f), bytes);
        if (const auto hit = run.cache.load(kPicture, kMTime, f)) {
            const int side = zv::imaging::ThumbCache::pixels(f);
            FUZZ_CHECK(std::max(hit->image.width(), hit->image.height()) <= side);
            FUZZ_CHECK(!hit->image.isNull());
        }
    }
    run.put(run.cache.failPathFor(kPicture), bytes);
    if (const auto reason = run.cache.failure(kPicture, kMTime))
        FUZZ_CHECK(reason->size() <= 16384);
    return 0;
}
