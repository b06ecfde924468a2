#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// XMP sidecars (IMG_0001.JPG.xmp beside the picture), the form other photo tools read keys,
// dates and ratings from. Written one way, from the catalogue; a JPEG is never touched.
namespace zv::xmp {

// What a registration line gives a sidecar.
struct Values {
    QStringList keys; // dc:subject
    QString date;     // exif:DateTimeOriginal, "2003-09-20"; empty unless the date is full
    int rating = 0;   // xmp:Rating 1..5; 0 for none
    bool isEmpty() const { return keys.isEmpty() && date.isEmpty() && rating == 0; }
    bool operator==(const Values&) const = default;
};

// The values of a registration line.
Values fromLine(const QString& line);

// The sidecar packet with the values set and everything else of existing kept (existing may
// be empty: a new sidecar). A property without a value in the catalogue is left as it is.
// Nothing, with a reason, when existing is no XMP that can be read.
std::optional<QByteArray> merge(const QByteArray& existing, const Values& values, QString* error);
// The values a sidecar holds; nothing when it cannot be read.
std::optional<Values> read(const QByteArray& packet, QString* error);

} // namespace zv::xmp
