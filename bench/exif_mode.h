#pragma once

#include <QString>

namespace zv::bench {

// "exif DIR": how long reading the Exif block of every JPEG below DIR takes with our own
// walker and with libexif (both fed the same APP1 payloads from memory, many rounds), and
// what the whole thumbnail from the Exif block costs, in microseconds per picture.
int runExif(const QString& dir);

} // namespace zv::bench
