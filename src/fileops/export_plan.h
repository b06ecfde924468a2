#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The export of a preview: its pictures copied, numbered in series, into an export directory
// beside the program, described by a batch file a person can read and reuse.
namespace zv::exportplan {

// How the copies are numbered: prefix ("exp-"), the step between numbers and their width.
struct Numbering {
    QString prefix;
    int step = 1;
    int width = 1;
};

// The number question for n pictures: its caption, prompt and initial answer ("exp-0012-"
// for 12 pictures).
QString numberCaption(int n);
QString numberPrompt(int n);
QString numberInitial(int n);
// The answer "prefix-highest-" for n pictures, or nothing when it is not accepted: the prefix
// must not be empty, the highest number must be decimal digits, and the step (highest / n)
// must lie between 0 and n, both excluded; a single picture takes any step from 1 on.
std::optional<Numbering> parseNumbering(const QString& answer, int n);
// The name prefix of picture k (from 1): prefix, k x step padded to the width, "-".
QString namePrefix(const Numbering& numbering, int k);

// One copy of the export: the picture's path and the path of its copy.
struct Copy {
    QString source;
    QString target;
};
// The copies of the pictures at sourcePaths into exportDir: the target name is the name
// prefix and the source's file name in lower case.
QList<Copy> copies(const QStringList& sourcePaths, const QString& exportDir,
                   const Numbering& numbering);
// The batch file's lines: make the directory, remove the files of an earlier export that the
// program removes too (removals, plain names in exportDir), one copy line per picture. Every
// path stands in double quotes with "%" doubled, so cmd.exe takes it as it is; a name that
// cmd.exe cannot take safely (a double quote or a control character in it) or a picture that
// was not found gets a "rem" line saying so instead of a command.
QStringList batchLines(const QString& exportDir, const QStringList& removals,
                       const QList<Copy>& copies);

// Why an export name cannot be used, or nothing when it can: it must be one plain name that a
// Windows file name can hold (no drive, no "\" or "/", no "..", none of <>:"|?* or control
// characters, no device name such as "con", no blank or dot at its end).
std::optional<QString> nameRefusal(const QString& name);

// The places an export must never write into or empty, as canonical host paths.
struct Protected {
    QString startDir;
    QString adminDir;
    QStringList pictureDirs;   // directories that hold a picture of the preview
    QStringList catalogueDirs; // directories of the preview's own files and the key file
};
// Why exportDir (a canonical host path) cannot take an export, or nothing when it can: it is,
// or lies above, the start directory, the admin directory, a picture's or a catalogue file's
// directory, or it lies inside the admin tree.
std::optional<QString> placeRefusal(const QString& exportDir, const Protected& places);

// The first of export1 ... export1000 for which exists() is false; nothing when all are taken.
std::optional<QString> freeExportName(const std::function<bool(const QString&)>& exists);

} // namespace zv::exportplan
