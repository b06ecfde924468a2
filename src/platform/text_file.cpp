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

QByteArray encode(const QString& text) {
    if (!fitsCodePage(text))
        return text.toUtf8();
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text)
        out += static_cast<char>(toCodePage(c.unicode()));
    return out;
}

QStringList splitLines(const QString& text, bool stopAtNul) {
    QStringList lines;
    QString current;
    bool pending = false; // a line has started (characters or an end seen after the last end)
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (stopAtNul && c.unicode() == 0)
            break;
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << current;
            current.clear();
            pending = false;
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            continue;
        }
        current += c;
        pending = true;
    }
    if (pending)
        lines << current;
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
