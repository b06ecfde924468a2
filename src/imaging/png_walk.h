#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>

// A PNG from a directory other programs write too (the desktop's thumbnail cache) is read
// only after its chunk headers were walked here: every length within the file, the picture
// no larger than the caller allows, text chunks of bounded size, compressed text inflated
// into a bounded buffer. A decoder that trusts a chunk's length allocates whatever it claims.
namespace zv::imaging {

struct PngFacts {
    int width = 0;
    int height = 0;
    QHash<QString, QString> text; // tEXt, zTXt and iTXt keys (the first of each) and values
};

// Bounds of the walk.
struct PngLimits {
    int maxSide = 256;           // width and height at most this
    qint64 maxTextBytes = 16384; // one text value, also after inflating
    int maxTextChunks = 64;
};

// The facts of a PNG, or nothing when it is none or anything in it is out of bounds.
std::optional<PngFacts> walkPng(const QByteArray& bytes, const PngLimits& limits = {});

// Text chunks as other programs' readers check them: uncompressed tEXt with Latin-1 keys and
// values, inserted before the image data of a PNG the walk accepts. Nothing when the PNG is
// not accepted or a value cannot be written in Latin-1.
std::optional<QByteArray> withTextChunks(const QByteArray& png,
                                         const QList<QPair<QString, QString>>& entries);

} // namespace zv::imaging
