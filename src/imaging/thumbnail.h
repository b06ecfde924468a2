#pragma once

// Thumbnails for the square cells of the picture grid. Widget-free, pure and thread-safe
// (meant to run on a QThreadPool).

#include <QByteArray>
#include <QImage>
#include <QString>

#include <atomic>
#include <optional>

namespace zv::imaging {

struct CellPlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Where a picture of w x h pixels goes in a square cell of S x S pixels. Integer
// arithmetic, truncating division, exactly:
//   w <  h (portrait):           height = S - 8; width = S * w / h;
//                                top = 2;        left = (S - width) / 2 - 2
//   w >= h (landscape, square):  width = S - 8;  height = S * h / w;
//                                left = 2;       top = (S - height) / 2 - 2
// The factor is S, not S - 8, on purpose: the picture may overhang the cell (a square
// one is S - 8 x S at top -2) and the grid clips it. For S = 70: 500 x 375 -> 62 x 52 at
// (2, 7); 375 x 500 -> 52 x 62 at (7, 2). Returns all zeros when w or h is < 1.
CellPlacement placeInCell(int S, int w, int h);

struct Thumbnail {
    bool ok = false;
    bool cancelled = false;
    QString error;
    // Format_RGB32, exactly placement.width x placement.height (each at least 1): the only
    // pixels kept; the 1/8 decode it was made from is released.
    QImage image;
    CellPlacement placement;
    int decodedWidth = 0; // the upright 1/8 decode the placement was computed from
    int decodedHeight = 0;
    bool fromExif = false;  // made from the camera's embedded thumbnail
    bool fromCache = false; // made from the desktop's thumbnail cache
    QSize pictureSize;      // the upright full picture, when known
    // Asked for with cacheSide > 0: the picture scaled to cacheSide on its long side, for
    // the desktop's thumbnail cache; null when the source was smaller than that.
    QImage cacheImage;
};

// Whether a camera thumbnail can stand for its picture in cells of size S. Both sizes are
// as stored (before the orientation, which turns them alike). The thumbnail is refused when
// it is larger than the picture in either direction (it belongs to another picture), when
// upright at the cell size its aspect differs from the picture's by more than one pixel
// (cropped or rotated by another program, or padded with black bars into 4:3), or when it
// is smaller than the picture's place in the cell.
bool exifThumbnailFits(QSize picture, QSize thumbnail, int orientation, int S);

// The cell thumbnail made from the embedded EXIF thumbnail of the JPEG that begins with
// `head` (the first bytes of the file, up to its frame header at least), turned upright and
// placed exactly as the 1/8 decode of the picture would be; nullopt when there is none or
// it does not fit.
std::optional<Thumbnail> makeExifThumbnail(const QByteArray& head, int S, int cacheSide = 0);

// How many bytes from the start of a file makeExifThumbnail needs at most, for files
// written by cameras (a whole APP1 segment and the frame header behind it).
inline constexpr qint64 kJpegHeadBytes = 128 * 1024;

// Takes the embedded EXIF thumbnail when it fits (makeExifThumbnail); otherwise decodes the
// JPEG at scale 1/8 turned upright, places it with placeInCell(S, decoded width, decoded
// height) and scales it smoothly to the placement's size. A placement dimension that comes
// out below 1 (extremely thin pictures) is made 1. S must be > 8. `cancel` is polled while
// decoding.
Thumbnail makeThumbnail(const QByteArray& data, int S, const std::atomic_bool* cancel = nullptr);
// The 1/8 decode alone, for a caller that has already tried makeExifThumbnail.
Thumbnail decodeThumbnail(const QByteArray& data, int S, const std::atomic_bool* cancel = nullptr,
                          int cacheSide = 0);

// The cell thumbnail from an upright cached thumbnail; `pictureSize` (may be empty) is the
// full picture's size as the cache entry gives it, so the placement matches the decode's.
Thumbnail thumbnailFromCache(QImage image, QSize pictureSize, int S);
Thumbnail makeThumbnail(const QString& hostPath, int S, const std::atomic_bool* cancel = nullptr);

// What the grid shows for a picture that cannot be read: a white square of size x size
// with a small red circle in the middle bearing a white cross (Format_RGB32).
QImage missingPicturePlaceholder(int size);

} // namespace zv::imaging
