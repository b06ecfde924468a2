#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// XMP sidecars (IMG_0001.JPG.xmp beside the picture), the form other photo tools read keys,
// dates and ratings from. Written one way, from the catalogue; a JPEG is never touched.
namespace zv::xmp {

// Sets the XMP toolkit up (once; before any use of Exiv2) and keeps it from chattering on
// stderr.
void initialise();

// What a registration line gives a sidecar.
struct Values {
    QStringList keys; // dc:subject
    // exif:DateTimeOriginal: "2003-09-20", or as far as it is known ("2003-09", "2003")
    QString date;
    int rating = 0; // xmp:Rating 1..5; 0 for none
    bool isEmpty() const { return keys.isEmpty() && date.isEmpty() && rating == 0; }
    bool operator==(const Values&) const = default;
};

// The values of a registration line. A date that names no day of the calendar (2003feb30)
// gives no date, and dateError says why.
Values fromLine(const QString& line, QString* dateError = nullptr);

// How a sidecar that is there takes the catalogue's values.
enum class Mode {
    Keep,   // keys join the sidecar's own (the catalogue's first); a rating only where none
    Replace // keys and rating become the catalogue's
};

// The sidecar packet with the values set and everything else of existing kept (existing may
// be empty: a new sidecar). A property without a value in the catalogue is left as it is.
// Nothing, with a reason, when existing is no XMP that can be read.
std::optional<QByteArray> merge(const QByteArray& existing, const Values& values, QString* error,
                                Mode mode = Mode::Keep);
// The values a sidecar holds; nothing when it cannot be read.
std::optional<Values> read(const QByteArray& packet, QString* error);

} // namespace zv::xmp
