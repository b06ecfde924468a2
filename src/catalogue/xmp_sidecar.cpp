/*
 * Moves a registration line's keys, date and level into an XMP sidecar packet through Exiv2, and
 * reads them back out. fromLine is the only step that parses the catalogue line. merge decodes an
 * existing packet, sets subject, date and rating as the Mode says, and encodes it again; read
 * decodes and collects the same three properties. Both call initialise first and turn any
 * std::exception into an error text and an empty optional.
 */
#include "catalogue/xmp_sidecar.h"

#include "catalogue/key_text.h"
#include "catalogue/regstring.h"

#include <QDate>
#include <QRegularExpression>
#include <exiv2/exiv2.hpp>
#include <mutex>

namespace zv::xmp {

namespace {

const char* const kSubject = "Xmp.dc.subject";
const char* const kDate = "Xmp.exif.DateTimeOriginal";
const char* const kRating = "Xmp.xmp.Rating";

// findKey returns one entry per call, so erasing until none is found removes every entry under the
// key.
void erase(Exiv2::XmpData& data, const char* key) {
    for (;;) {
        const auto it = data.findKey(Exiv2::XmpKey(key));
        if (it == data.end())
            return;
        data.erase(it);
    }
}

} // namespace

void initialise() {
    static std::once_flag once;
    // call_once keeps the parser setup to a single run even when several threads make their first
    // call at once.
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
    });
}

Values fromLine(const QString& line, QString* dateError) {
    Values v;
    // Empty keys and keys already taken (compared with case) are dropped; the first spelling is
    // the one kept.
    for (const QString& key : collectKeys(regstringValue(QStringLiteral("keys="), line)))
        if (!key.isEmpty() && !v.keys.contains(key))
            v.keys << key;
    const QString text = regstringValue(QStringLiteral("date="), line);
    // dated accepts four digits, three lower-case letters and an optional two-digit day. yearOnly
    // accepts a bare year or a year followed by 0000.
    static const QRegularExpression dated(QStringLiteral("^(\\d{4})([a-z]{3})(\\d{2})?$"));
    static const QRegularExpression yearOnly(QStringLiteral("^(\\d{4})(0000)?$"));
    const auto m = dated.match(text);
    const int month = m.hasMatch() ? monthPosition(m.captured(2)) : -1;
    const int day = m.hasMatch() ? m.captured(3).toInt() : -1; // 0 when there is none
    const int year = m.hasMatch() ? m.captured(1).toInt() : 0;
    // QDate rejects days the month lacks: 2003feb30 fails here and also fails yearOnly, so it ends
    // in the error branch. 2003sep20 becomes "2003-09-20".
    if (month >= 0 && day >= 1 && QDate(year, month + 1, day).isValid()) {
        v.date = QStringLiteral("%1-%2-%3")
                     .arg(m.captured(1))
                     .arg(month + 1, 2, 10, QLatin1Char('0'))
                     .arg(m.captured(3));
    } else if (month >= 0 && day == 0) {
        // A missing or 00 day leaves the month: "2003sep" and "2003sep00" both give "2003-09".
        v.date = QStringLiteral("%1-%2").arg(m.captured(1)).arg(month + 1, 2, 10, QLatin1Char('0'));
    } else if (const auto y = yearOnly.match(text); y.hasMatch()) {
        v.date = y.captured(1);
    } else if (!text.isEmpty() && dateError) {
        *dateError = QStringLiteral("date=%1 is no day of the calendar").arg(text);
    }
    bool ok = false;
    // Non-numeric levels and levels outside 1..5 leave the rating at 0, so no rating is written.
    const int level = regstringValue(QStringLiteral("lev="), line).toInt(&ok);
    if (ok && level >= 1 && level <= 5)
        v.rating = level;
    return v;
}

std::optional<QByteArray> merge(const QByteArray& existing, const Values& values, QString* error,
                                Mode mode) {
    initialise();
    try {
        Exiv2::XmpData data;
        // An empty or whitespace-only packet starts a new sidecar. A non-zero result from decode
        // means the packet could not be parsed.
        if (!existing.trimmed().isEmpty() &&
            Exiv2::XmpParser::decode(data, existing.toStdString()) != 0) {
            *error = QStringLiteral("not readable as XMP");
            return std::nullopt;
        }
        if (!values.keys.isEmpty()) {
            // Keywords only another tool knows stay, unless the catalogue is to replace them.
            QStringList keys = values.keys;
            // Only in Keep mode are the sidecar's own subject items appended after the
            // catalogue's, each skipped if it matches a catalogue key without regard to case.
            if (const auto it = data.findKey(Exiv2::XmpKey(kSubject));
                mode == Mode::Keep && it != data.end())
                for (long i = 0; i < it->count(); ++i) {
                    const QString theirs = QString::fromStdString(it->toString(i));
                    if (!theirs.isEmpty() && !keys.contains(theirs, Qt::CaseInsensitive))
                        keys << theirs;
                }
            // The old subject entries go first, so the new bag replaces them instead of standing
            // beside them.
            erase(data, kSubject);
            Exiv2::XmpArrayValue bag(Exiv2::xmpBag);
            for (const QString& key : keys)
                bag.read(key.toStdString());
            data.add(Exiv2::XmpKey(kSubject), &bag);
        }
        if (!values.date.isEmpty())
            data[kDate] = values.date.toStdString();
        const bool rated = data.findKey(Exiv2::XmpKey(kRating)) != data.end();
        // Replace overwrites any rating. Keep writes one only where the sidecar has none.
        if (values.rating > 0 && (mode == Mode::Replace || !rated))
            data[kRating] = std::to_string(values.rating);
        std::string packet;
        if (Exiv2::XmpParser::encode(packet, data) != 0) {
            *error = QStringLiteral("XMP could not be written");
            return std::nullopt;
        }
        return QByteArray::fromStdString(packet);
    } catch (const std::exception& e) {
        *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

std::optional<Values> read(const QByteArray& packet, QString* error) {
    initialise();
    try {
        Exiv2::XmpData data;
        if (Exiv2::XmpParser::decode(data, packet.toStdString()) != 0) {
            *error = QStringLiteral("not readable as XMP");
            return std::nullopt;
        }
        Values v;
        // Every item of the subject array is taken as it is, with no filtering of empty or
        // duplicate items.
        if (const auto it = data.findKey(Exiv2::XmpKey(kSubject)); it != data.end())
            for (long i = 0; i < it->count(); ++i)
                v.keys << QString::fromStdString(it->toString(i));
        if (const auto it = data.findKey(Exiv2::XmpKey(kDate)); it != data.end())
            v.date = QString::fromStdString(it->toString());
        if (const auto it = data.findKey(Exiv2::XmpKey(kRating)); it != data.end())
            v.rating = int(it->toLong());
        return v;
    } catch (const std::exception& e) {
        *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

} // namespace zv::xmp
