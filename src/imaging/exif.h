#pragma once

// What the markers in front of a JPEG's scan data say: the picture's stored size, the EXIF
// orientation and the camera's embedded thumbnail. Widget-free, pure, thread-safe; every
// read is bounds-checked, so damaged or hostile files only yield "nothing found".

#include <QByteArray>
#include <QSize>

#include <cstddef>

namespace zv::imaging {

struct ExifFacts {
    int orientation = 0;     // tag 0x0112 of IFD0, 1..8; 0 when absent or invalid
    qint64 thumbOffset = -1; // IFD1 JPEGInterchangeFormat, from the start of the payload
    qint64 thumbLength = 0;  // IFD1 JPEGInterchangeFormatLength
};

// Parses the payload of an APP1 segment (after the 2-byte length, starting "Exif\0\0").
// The thumbnail fields are set only when both tags are present and the bytes they name
// lie inside the payload.
ExifFacts parseExifPayload(const unsigned char* payload, std::size_t size);

struct JpegHead {
    bool complete = false; // a SOF marker was reached: storedSize is known
    QSize storedSize;      // SOF dimensions, before the orientation
    int orientation = 1;   // of the first Exif APP1, 1 when none
    QByteArray thumbnail;  // the embedded JPEG thumbnail (a deep copy), may be empty
};

// The payload of an APP1 Exif segment as cameras write it: IFD0 with the orientation tag
// (left out when `orientation` is 0) and, when `thumbnail` is not empty, IFD1 pointing at
// the JPEG thumbnail stored behind it, and, when `dateTime` is given ("2003:09:20 14:05:00"),
// an Exif IFD with DateTimeOriginal. Empty when it would not fit into one segment.
QByteArray makeExifPayload(int orientation, const QByteArray& thumbnail, bool bigEndian = true,
                           const QByteArray& dateTime = {});

// Walks the markers of the beginning of a JPEG file (SOI up to the first SOF). `head` may
// be cut anywhere; `complete` tells whether it held enough.
JpegHead readJpegHead(const QByteArray& head);

} // namespace zv::imaging
