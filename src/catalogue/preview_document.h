#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace zv {

// A preview file as it was read: every line with its own line end, and the encoding it came
// in. A preview shows only the pictures it can show; the lines it cannot (a drive that is not
// mounted, an alias not defined here, a comment) are still the user's catalogue. Saving
// composes the file again from this text, so those lines keep their place and an unchanged
// preview is written back byte for byte.
class PreviewDocument {
public:
    enum class Kind { Name, Picture, Other };
    struct Line {
        QString raw;  // as it stands in the file, indentation included
        QString eol;  // "\r\n", "\n", "\r" or empty for a last line without an end
        QString text; // without leading blanks and tabs: what the reader takes
        Kind kind = Kind::Other;
    };

    // Splits like the reader does (CR, LF or CR LF end a line; a last line without an end is
    // still a line) and classifies each line as the reader would.
    static PreviewDocument parse(const QByteArray& bytes);

    bool isEmpty() const { return lines_.isEmpty(); }
    const QList<Line>& lines() const { return lines_; }
    // The lines as the reader gets them, indentation removed.
    QStringList texts() const;
    // The lines as they stand in the file, without their line ends.
    QStringList rawLines() const;
    // Lines written in this document's encoding, each ended by CR LF.
    QByteArray encode(const QStringList& lines) const;
    // The document as the bytes it was read from (every line with its own end, the encoding
    // and byte order mark it came in).
    QByteArray bytes() const;
    // Gives line index a new text; its indentation, line end and kind stay (the text is to
    // be one of the same kind, e.g. a registration line with more keys).
    void setText(int index, const QString& text);
    // Distinct lines that name a picture.
    int pictureLineCount() const;
    // Files whose lines this document holds.
    const QStringList& files() const { return files_; }
    void setFile(const QString& path) { files_ = {path}; }

    // A further file of a series: its picture lines and its longer foreign lines join this
    // document (so they are kept like the first file's), its name line and short lines do not.
    void appendFile(const PreviewDocument& other, const QString& path);
    void clear();
    // The same picture lines in the writer's own form (name line first, CR LF, no short lines,
    // an empty last line): what a save into another file starts from.
    PreviewDocument inWriterForm() const;

    struct Composed {
        QStringList lines; // without line ends
        QByteArray bytes;
    };
    // The file to write for a preview called name that shows pictures (in this order).
    // kept are lines the preview did not show but holds for its user; each is written once,
    // where it stood among the shown lines. A picture line of the document that is neither
    // shown nor kept is gone (deleted by the user, filtered out, or not chosen), unless it
    // merely repeats a line that is written. A shown line that was changed takes the place of
    // its old line, found by its picture path.
    Composed compose(const QString& name, const QStringList& pictures,
                     const QStringList& kept) const;

private:
    QList<Line> lines_;
    QStringList files_;
    bool utf8_ = false;
    bool bom_ = false;
};

// The text a reader takes from a raw line: leading blanks and tabs removed.
QString unindented(const QString& line);

} // namespace zv
