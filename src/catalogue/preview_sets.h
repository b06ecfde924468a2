#pragma once

#include "catalogue/alias_table.h"
#include "platform/file_system.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace zv {

// Maps a picture path as a line writes it to the file it names (aliases expanded, drives
// applied). Two lines name one picture when their results are equal without regard to case.
using PicturePathResolve = std::function<QString(const QString& picturePath)>;

// The program's own resolution: a leading alias reference expanded, then the host file the
// logical path leads to (the expanded path where its drive is not mapped).
PicturePathResolve pictureResolver(const AliasTable& aliases, const FileSystem& fs);

// What identifies the picture of a preview line: the lower-cased resolved path of a
// registration line ("path=..." with a path), empty for any other line (a name line, a
// comment, a line of another tool).
QString pictureIdentity(const QString& line, const PicturePathResolve& resolve);

// Keys of extra joined to the keys field of line: line's own keys stay as they are written,
// the new ones follow in their order. The line comes back unchanged when extra adds nothing.
QString withMergedKeys(const QString& line, const QStringList& extra);

// Set operations between two previews S and T, each given as its lines (as read, without line
// ends). The result is a preview's lines, ending in an empty line as the writer ends them.
enum class SetOperation {
    Union,  // every picture of S and T once; S's lines and order first, then T's new pictures
    Common, // the pictures that are in both, in S's order
    Minus   // the pictures of S that are not in T
};

struct PreviewSetResult {
    QStringList lines;
    int pictures = 0;   // picture lines in the result
    int fromS = 0;      // of them, lines of S
    int fromT = 0;      // of them, lines of T
    int keysMerged = 0; // lines that took keys of another line of the same picture
    int duplicates = 0; // lines dropped because an earlier line of their input named the picture
};

// Where S and T both have a picture, S's line stands for it with the keys of both (S's first).
// A picture named twice within one input is kept once, its first line with the keys of all.
// Lines of S that name no picture (the name line, comments, lines of other tools) keep their
// place in a union and a difference; a common part keeps only S's name line.
PreviewSetResult combinePreviews(SetOperation op, const QStringList& s, const QStringList& t,
                                 const PicturePathResolve& resolve);

// "union", "common", "minus"; false for any other word.
bool setOperationFromName(const QString& name, SetOperation* op);

} // namespace zv
