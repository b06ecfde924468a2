#include "platform/text_file.h"

#include <QStringDecoder>

namespace zv::text {

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 marks the five undefined positions, which map to the
// control characters of the same value as Windows does.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int toCodePage(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c && c != 0)
            return 0x80 + i;
    if (c >= 0x80 && c < 0xA0) {
        const int i = c - 0x80;
        if (kHigh[i] == 0)
            return c;
    }
    return -1;
}

bool isAscii(const QByteArray& bytes) {
    for (char b : bytes)
        if (static_cast<unsigned char>(b) >= 0x80)
            return false;
    return true;
}

} // namespace

bool isUtf8Text(const QByteArray& bytes) {
    if (isAscii(bytes))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(bytes); // decoding happens on the conversion
    return !utf8.hasError();
}

QString decode(const QByteArray& bytes) {
    if (!isAscii(bytes)) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString s = utf8(bytes);
        if (!utf8.hasError())
            return s;
    }
    QString result;
    result.reserve(bytes.size());
    for (char b : bytes) {
        const unsigned char u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u < 0xA0 && kHigh[u - 0x80] != 0)
            result += QChar(kHigh[u - 0x80]);
        else
            result += QChar(u);
    }
    return result;
}

bool fitsCodePage(const QString& text) {
    for (QChar c : text)
        if (toCodePage(c.unicode()) < 0)
            return false;
    return true;
}

namespace {

QByteArray utf8(const QString& text) {
    // The reader drops a leading byte-order mark, so a text that starts with one gets a
    // second one in front that the reader can drop.
    if (text.startsWith(QChar(0xFEFF)))
        return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
    return text.toUtf8();
}

} // namespace

QByteArray encode(const QString& text) {
    if (!fitsCodePage(text))
        return utf8(text);
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text)
        out += static_cast<char>(toCodePage(c.unicode()));
    // Code-page bytes that happen to be valid UTF-8 ("MÃ¼ller") would read back as other
    // characters ("Müller"); such a text is written as UTF-8, which reads back as written.
    if (!isAscii(out) && decode(out) != text)
        return utf8(text);
    return out;
}

QStringList splitLines(const QString& text, bool stopAtNul) {
    QStringList lines;
    const QChar* data = text.constData();
    qsizetype n = text.size();
    if (stopAtNul) {
        for (qsizetype i = 0; i < n; ++i)
            if (data[i].unicode() == 0) {
                n = i;
                break;
            }
    }
    // Whole lines are cut out at once; adding character by character is slow on large files.
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = data[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (c == u'\r' && i + 1 < n && data[i + 1].unicode() == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines << text.mid(start, n - start);
    return lines;
}

QString joinLines(const QStringList& lines) {
    QString out;
    for (const QString& l : lines) {
        out += l;
        out += QLatin1String("\r\n");
    }
    return out;
}

std::optional<QStringList> readLines(const FileSystem& fs, const QString& logicalPath,
                                     int* errorCode, bool stopAtNul) {
    const auto bytes = fs.readAll(logicalPath, errorCode);
    if (!bytes)
        return std::nullopt;
    return splitLines(decode(*bytes), stopAtNul);
}

int writeLines(FileSystem& fs, const QString& logicalPath, const QStringList& lines) {
    return fs.writeAllAtomic(logicalPath, encode(joinLines(lines)));
}

} // namespace zv::text
