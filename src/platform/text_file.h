#pragma once

#include "platform/file_system.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The program's text files (preview files, key files, lists) are Windows text: CR LF line
// ends, Windows-1252 code page. Reading also accepts lone CR or LF. Text that is valid UTF-8
// and not plain ASCII is read as UTF-8, and writing falls back to UTF-8 when a character does
// not fit the code page, so that no character of a file name is ever lost.
namespace zv::text {

QString decode(const QByteArray& bytes);
// Whether decode() reads the bytes as UTF-8: valid UTF-8 that is not plain ASCII. A file read
// so is written back as UTF-8.
bool isUtf8Text(const QByteArray& bytes);
// Windows-1252 when every character fits and those bytes read back as the same text,
// otherwise UTF-8: decode(encode(s)) == s for every valid text.
QByteArray encode(const QString& text);
bool fitsCodePage(const QString& text);

// CR, LF or CR LF end a line; a last line without an end is still a line; no extra empty line
// is produced for a final line end. With stopAtNul, a NUL character ends the text.
QStringList splitLines(const QString& text, bool stopAtNul = false);
// Every line followed by CR LF.
QString joinLines(const QStringList& lines);

std::optional<QStringList> readLines(const FileSystem& fs, const QString& logicalPath,
                                     int* errorCode = nullptr, bool stopAtNul = false);
// Atomic: the old file stays when writing fails. Returns 0 or an errno-style code.
int writeLines(FileSystem& fs, const QString& logicalPath, const QStringList& lines);

} // namespace zv::text
