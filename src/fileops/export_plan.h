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
// The batch file's lines: make the directory, empty it, one copy line per picture.
QStringList batchLines(const QString& exportDir, const QList<Copy>& copies);

// The first of export1 ... export1000 for which exists() is false; nothing when all are taken.
std::optional<QString> freeExportName(const std::function<bool(const QString&)>& exists);

} // namespace zv::exportplan
