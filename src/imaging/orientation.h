#pragma once

// EXIF orientation (tag 0x0112) of JPEG pictures and turning images upright.
// Widget-free, thread-safe (pure functions).

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstddef>

namespace zv::imaging {

// EXIF orientation values (TIFF 6.0 / EXIF 2.3), i.e. what has to be done to the stored
// picture to show it upright.
enum Orientation : int {
    OrientationNormal = 1,     // as stored
    OrientationMirrorH = 2,    // mirror horizontally
    OrientationRotate180 = 3,  // rotate 180°
    OrientationMirrorV = 4,    // mirror vertically
    OrientationTranspose = 5,  // mirror along the top-left/bottom-right diagonal
    OrientationRotate90CW = 6, // rotate 90° clockwise
    OrientationTransverse = 7, // mirror along the top-right/bottom-left diagonal
    OrientationRotate90CCW = 8 // rotate 90° counter-clockwise
};

// True for 1..8.
bool isValidOrientation(int orientation);

// True for 5..8: the upright picture has width and height swapped.
bool orientationSwapsDimensions(int orientation);

// The upright size of a stored size. Invalid orientations count as 1.
QSize orientedSize(QSize stored, int orientation);

// Parses the payload of an APP1 segment (the bytes after the 2-byte length, starting with
// "Exif\0\0") and returns the orientation tag of IFD0, 1..8. Returns 0 when the payload is
// not Exif, is malformed, has no orientation tag in IFD0, or the value is outside 1..8.
// Both byte orders. Every read is bounds-checked against `size`.
int parseExifOrientationPayload(const unsigned char* payload, std::size_t size);

// Walks the markers of JPEG bytes (from SOI up to SOS/EOI) and returns the orientation
// of the first APP1 "Exif" segment, 1..8; returns 1 when there is none, when the data is
// not a JPEG, or when it is malformed. Never reads out of range.
int readExifOrientation(const QByteArray& jpegData);

// The payload (without marker and length) of a minimal valid APP1 Exif segment that only
// carries IFD0 with the orientation tag. `orientation` must be 1..8 (else an empty array).
QByteArray makeExifOrientationPayload(int orientation, bool bigEndian = true);

// Returns `image` turned upright for the given EXIF orientation (see the enum). For 5..8
// the result has width and height swapped. Orientation 1 and invalid values return the
// image unchanged. 32-bit formats keep their format; others are converted to ARGB32 (when
// they have alpha) or RGB32 first.
QImage applyOrientation(const QImage& image, int orientation);

// The reverse: the stored picture that applyOrientation(result, orientation) shows as
// `upright`, i.e. what a camera held on its side writes for the scene it sees. For 5..8
// the result has width and height swapped.
QImage unapplyOrientation(const QImage& upright, int orientation);

} // namespace zv::imaging
