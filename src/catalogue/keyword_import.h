#pragma once

#include "catalogue/alias_table.h"
#include "platform/file_system.h"

#include <QList>
#include <QString>
#include <QStringList>

// Keys, ratings and dates that other photo tools keep about a picture: its XMP sidecars
// (IMG_0001.JPG.xmp as the catalogue tool writes it, IMG_0001.xmp as other organisers do) and
// the XMP and IPTC keywords inside the JPEG. They are read, never written.
namespace zv::keywords {

// A keyword changed so that a catalogue line can hold it.
struct Mapping {
    QString from;
    QString to;
    bool operator==(const Mapping&) const = default;
};

// What other tools know of one picture.
struct Found {
    QStringList keywords; // in the order found: sidecars first, then the picture's own
    int rating = 0;       // 1..5, 0 for none
    QString date;         // the catalogue's date text (2003sep20, 2003sep, 2003), empty for none
    QStringList sources;  // the files read, for the report
    QStringList problems; // what could not be read, and why; the rest is still used
};

// The key a keyword is stored as: a hierarchical keyword "Reise|Italien" becomes
// "Reise/Italien", a character the keys field cannot hold (colon, comma, line breaks and other
// control characters) becomes "_". Blanks around it are dropped; empty when nothing is left.
QString storableKey(const QString& keyword);

// The catalogue's date text of an Exif or XMP date ("2003:09:20 14:01:02",
// "2003-09-20T14:01:02+02:00", "2003-09", "2003"); empty when it names no day of the calendar.
QString catalogueDate(const QString& date);

// Keywords, rating and date of an XMP packet (a sidecar or the picture's own); nothing (with
// a reason) for a packet that cannot be read or that declares a DTD.
std::optional<Found> fromXmpPacket(const QByteArray& packet, QString* error);

// The change to one registration line.
struct LineImport {
    QString line;            // the line with the additions
    QStringList keysAdded;   // in the order they were added
    QList<Mapping> mappings; // keywords stored under another form
    bool levelSet = false;
    bool dateSet = false;
    bool changed() const { return !keysAdded.isEmpty() || levelSet || dateSet; }
};

// Joins what was found into a line: keys are added after the line's own (a keyword the line
// holds already, in any letter case, is not added again), the rating becomes the level and the
// date the date only where the line has none.
LineImport mergeIntoLine(const QString& line, const Found& found);

// Reads pictures through the catalogue's own aliases and drives.
class Importer {
public:
    Importer(const AliasTable& aliases, const FileSystem& fs)
        : aliases_(aliases)
        , fs_(fs) {}

    // What other tools know of the picture of a registration line. A sidecar that is a link,
    // a FIFO or anything but a plain file, that is larger than kMaxSidecarBytes or that cannot
    // be read is not used, and named in problems.
    Found read(const QString& line) const;
    // read() and mergeIntoLine() in one. While a source of the picture cannot be read the
    // line stays as it is: what the others give could take the place of what that one holds
    // (a level or date is only ever set once), and a later run after the repair adds all.
    LineImport import(const QString& line, QStringList* problems = nullptr) const;

    static constexpr qint64 kMaxSidecarBytes = qint64(4) << 20;

private:
    void readSidecar(const QString& host, Found& found) const;
    void readPicture(const QString& host, Found& found) const;

    const AliasTable& aliases_;
    const FileSystem& fs_;
};

} // namespace zv::keywords
