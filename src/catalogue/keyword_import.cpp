/*
 * Gathers the keywords, rating and date that other tools recorded about a picture and merges them
 * into a catalogue registration line. Importer::read expands the line's path through the aliases
 * and reads up to two sidecars, then the picture itself. Keywords from every source collect
 * without exact duplicates, while the rating and date come from the first source that has them. A
 * source that fails leaves a problem, and import then keeps the line as it is; otherwise
 * mergeIntoLine turns keywords into storable keys and fills lev= and date= only where they are
 * empty.
 */
#include "catalogue/keyword_import.h"

#include "catalogue/key_text.h"
#include "catalogue/preview_document.h"
#include "catalogue/preview_sets.h"
#include "catalogue/regstring.h"
#include "catalogue/xmp_sidecar.h"
#include "platform/regular_file.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <exiv2/exiv2.hpp>
#include <sys/stat.h>

namespace zv::keywords {

namespace {

// The Other_Control category also covers the C1 codes, so a tab, a DEL or a U+2028 inside a
// keyword all become "_" in storableKey.
bool isControl(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Separator_Line ||
           c.category() == QChar::Separator_Paragraph || c.category() == QChar::Other_Control;
}

// The comparison is exact, so "Berg" and "berg" both stay here; letter case is only folded when
// mergeIntoLine checks the line's keys.
void addKeyword(Found& found, const QString& keyword) {
    if (!keyword.isEmpty() && !found.keywords.contains(keyword))
        found.keywords << keyword;
}

// IPTC text carries no encoding of its own in most files: UTF-8 where it is that, else
// Latin-1, the old default.
QString iptcText(const std::string& bytes) {
    // The decoder's error state covers the whole value: a single byte that is not valid UTF-8
    // makes every byte of the value be read as Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(QByteArray::fromStdString(bytes));
    return utf8.hasError() ? QString::fromLatin1(bytes.data(), qsizetype(bytes.size())) : text;
}

// Each item of the dc.subject bag becomes a keyword. Rating and date only fill what an earlier
// source left empty, a rating outside 1..5 is ignored, and a date that catalogueDate rejects stays
// empty for a later source.
void takeXmp(const Exiv2::XmpData& data, Found& found) {
    if (const auto it = data.findKey(Exiv2::XmpKey("Xmp.dc.subject")); it != data.end())
        for (long i = 0; i < it->count(); ++i)
            addKeyword(found, QString::fromStdString(it->toString(i)));
    if (const auto it = data.findKey(Exiv2::XmpKey("Xmp.xmp.Rating"));
        it != data.end() && found.rating == 0) {
        const long rating = it->toLong();
        if (rating >= 1 && rating <= 5)
            found.rating = int(rating);
    }
    if (const auto it = data.findKey(Exiv2::XmpKey("Xmp.exif.DateTimeOriginal"));
        it != data.end() && found.date.isEmpty())
        found.date = catalogueDate(QString::fromStdString(it->toString()));
}

// Stat without following a link: a sidecar that is a link may lead anywhere (/dev/zero, a file
// of another user) and is not read.
bool plainFileProblem(const QString& host, qint64 maxBytes, QString* problem) {
    // lstat describes the link itself, so the S_ISLNK test can catch it, and the size is checked
    // before any byte is read. Returns true with the reason in *problem, which must not be null.
    struct stat st {};
    if (::lstat(QFile::encodeName(host).constData(), &st) != 0) {
        *problem = QStringLiteral("%1: cannot be examined").arg(host);
        return true;
    }
    if (S_ISLNK(st.st_mode)) {
        *problem = QStringLiteral("%1: is a link, not read").arg(host);
        return true;
    }
    if (!S_ISREG(st.st_mode)) {
        *problem = QStringLiteral("%1: is no plain file, not read").arg(host);
        return true;
    }
    if (st.st_size > maxBytes) {
        *problem = QStringLiteral("%1: larger than %2 bytes, not read").arg(host).arg(maxBytes);
        return true;
    }
    return false;
}

} // namespace

// The key is trimmed before the replacement, so blanks and line breaks at the ends vanish instead
// of becoming "_": " Reise|Ital:ien " gives "Reise/Ital_ien".
QString storableKey(const QString& keyword) {
    QString key = keyword.trimmed();
    for (QChar& c : key) {
        if (c == QLatin1Char('|'))
            c = QLatin1Char('/');
        else if (c == QLatin1Char(':') || c == QLatin1Char(',') || isControl(c))
            c = QLatin1Char('_');
    }
    return key;
}

// The pattern takes four year digits, then an optional month and day of two digits each, each
// after "-" or ":". The end, a "T" or a blank must follow, so "2003-9" gives nothing. Month 13, or
// a day with month 00, gives empty; day 00 keeps the year and month; "2003-09-31" fails the QDate
// check.
QString catalogueDate(const QString& date) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})(?:[-:](\\d{2})(?:[-:](\\d{2}))?)?(?:$|[T ])"));
    const auto m = form.match(date.trimmed());
    if (!m.hasMatch())
        return {};
    const int year = m.captured(1).toInt();
    const int month = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const int day = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    if (year < 1 || month > 12)
        return {};
    if (month == 0)
        return day == 0 ? m.captured(1) : QString();
    const QString monthText = monthNames().at(month - 1);
    if (day == 0)
        return m.captured(1) + monthText;
    if (!QDate(year, month, day).isValid())
        return {};
    return m.captured(1) + monthText + m.captured(3);
}

std::optional<Found> fromXmpPacket(const QByteArray& packet, QString* error) {
    // The XML parser would expand entities a DTD declares: a few lines can grow into gigabytes.
    if (packet.contains("<!DOCTYPE") || packet.contains("<!ENTITY")) {
        *error = QStringLiteral("declares a DTD, not read");
        return std::nullopt;
    }
    xmp::initialise();
    try {
        Exiv2::XmpData data;
        // A nonzero result from decode counts as unreadable, and Exiv2 exceptions become the error
        // text, so no exception leaves this function.
        if (Exiv2::XmpParser::decode(data, packet.toStdString()) != 0) {
            *error = QStringLiteral("not readable as XMP");
            return std::nullopt;
        }
        Found found;
        takeXmp(data, found);
        return found;
    } catch (const std::exception& e) {
        *error = QStringLiteral("not readable as XMP (%1)").arg(QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

// have starts with the line's own keys and grows with each added key, so a keyword repeated in
// another letter case is added once. A mapping is kept even when its key is then dropped. Example:
// keys=":Berg:" with berg and Reise|Italien adds only Reise/Italien.
LineImport mergeIntoLine(const QString& line, const Found& found) {
    LineImport r;
    r.line = line;
    const QString text = unindented(line);
    QStringList have;
    for (const QString& k : collectKeys(regstringValue(QStringLiteral("keys="), text)))
        have << k;
    for (const QString& keyword : found.keywords) {
        const QString key = storableKey(keyword);
        if (key != keyword) {
            const Mapping m{keyword, key};
            if (!r.mappings.contains(m))
                r.mappings << m;
        }
        if (key.isEmpty() || have.contains(key, Qt::CaseInsensitive))
            continue;
        have << key;
        r.keysAdded << key;
    }
    QString out = withMergedKeys(text, r.keysAdded);
    // Level and date are checked on the merged text and filled only when empty; a rating of 0
    // means none.
    if (regstringValue(QStringLiteral("lev="), out).isEmpty() && found.rating >= 1 &&
        found.rating <= 5) {
        out = withRegstringValue(QStringLiteral("lev="), out, QString::number(found.rating));
        r.levelSet = true;
    }
    if (regstringValue(QStringLiteral("date="), out).isEmpty() && !found.date.isEmpty()) {
        out = withRegstringValue(QStringLiteral("date="), out, found.date);
        r.dateSet = true;
    }
    // Without additions the line comes back exactly as given, though mappings may still be listed.
    if (r.changed())
        r.line = line.left(line.size() - text.size()) + out; // the indentation stays
    return r;
}

// Only a line that begins with path= after its indentation is read; any other line gives an empty
// Found with no problems. The sidecars come first, so their rating and date take precedence over
// the picture's.
Found Importer::read(const QString& line) const {
    Found found;
    const QString path = regstringValue(QStringLiteral("path="), unindented(line));
    if (path.isEmpty() || !unindented(line).startsWith(QLatin1String("path=")))
        return found;
    const QString logical = aliases_.expandText(path);
    // Ours beside the picture's full name, then the form other organisers write.
    QStringList sidecars{logical + QStringLiteral(".xmp")};
    // The dot must lie in the file name after its first character: D:\b\IMG_0001.JPG also tries
    // D:\b\IMG_0001.xmp, while D:\b\.hidden tries only D:\b\.hidden.xmp.
    const qsizetype dot = logical.lastIndexOf(QLatin1Char('.'));
    if (dot > logical.lastIndexOf(QLatin1Char('\\')) + 1)
        sidecars << logical.left(dot) + QStringLiteral(".xmp");
    for (const QString& sidecar : sidecars) {
        const QString host = fs_.toHost(sidecar);
        struct stat st {};
        // This lstat only tests that the name exists, so a missing sidecar is no problem; a link
        // still reaches readSidecar and is reported there.
        if (!host.isEmpty() && ::lstat(QFile::encodeName(host).constData(), &st) == 0)
            readSidecar(host, found);
    }
    const QString picture = fs_.toHost(logical);
    if (!picture.isEmpty() && QFileInfo::exists(picture))
        readPicture(picture, found);
    return found;
}

void Importer::readSidecar(const QString& host, Found& found) const {
    QString problem;
    if (plainFileProblem(host, kMaxSidecarBytes, &problem)) {
        found.problems << problem;
        return;
    }
    QString error;
    const auto bytes = io::readRegularFile(host, kMaxSidecarBytes, nullptr, &error);
    if (!bytes) {
        found.problems << QStringLiteral("%1: cannot be read: %2").arg(host, error);
        return;
    }
    const auto values = fromXmpPacket(*bytes, &error);
    if (!values) {
        found.problems << QStringLiteral("%1: %2").arg(host, error);
        return;
    }
    // The host counts as a source only after its packet parsed.
    found.sources << host;
    for (const QString& k : values->keywords)
        addKeyword(found, k);
    if (found.rating == 0)
        found.rating = values->rating;
    if (found.date.isEmpty())
        found.date = values->date;
}

// Keywords taken before an exception stay in found, but the problem recorded then keeps import
// from using them.
void Importer::readPicture(const QString& host, Found& found) const {
    QString error;
    const auto bytes = io::readRegularFile(host, io::kMaxPictureFileBytes, nullptr, &error);
    if (!bytes) {
        found.problems << QStringLiteral("%1: cannot be read: %2").arg(host, error);
        return;
    }
    // Entities of a DTD would be expanded by the XML parser (see fromXmpPacket).
    if (bytes->contains("<!ENTITY")) {
        found.problems << QStringLiteral("%1: its XMP declares a DTD, not read").arg(host);
        return;
    }
    xmp::initialise();
    try {
        auto image = Exiv2::ImageFactory::open(
            reinterpret_cast<const Exiv2::byte*>(bytes->constData()), long(bytes->size()));
        image->readMetadata();
        takeXmp(image->xmpData(), found);
        const Exiv2::IptcData& iptc = image->iptcData();
        for (auto it = iptc.begin(); it != iptc.end(); ++it)
            if (it->key() == "Iptc.Application2.Keywords")
                addKeyword(found, iptcText(it->toString()));
        const Exiv2::ExifData& exif = image->exifData();
        if (const auto it = exif.findKey(Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"));
            it != exif.end() && found.date.isEmpty())
            found.date = catalogueDate(QString::fromStdString(it->toString()));
        found.sources << host;
    } catch (const std::exception& e) {
        found.problems << QStringLiteral("%1: metadata not readable (%2)")
                              .arg(host, QString::fromUtf8(e.what()));
    }
}

// Any problem returns the line untouched, with changed() false, even when other sources did read.
LineImport Importer::import(const QString& line, QStringList* problems) const {
    const Found found = read(line);
    if (problems)
        *problems << found.problems;
    if (!found.problems.isEmpty()) {
        LineImport unchanged;
        unchanged.line = line;
        return unchanged;
    }
    return mergeIntoLine(line, found);
}

} // namespace zv::keywords
