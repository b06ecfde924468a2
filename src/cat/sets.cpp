/*
 * Builds a new preview file from two others for the set command. The operation name, both inputs
 * and the output path are checked first. Both preview files are then read, and their raw lines are
 * combined by combinePreviews with a picture resolver built from the catalogue's aliases and file
 * system. The result is written with replaceFile, encoded through A's document. Every refusal or
 * failure is reported on err with exit status 2, and success prints the counts of the
 * PreviewSetResult.
 */
#include "cat/sets.h"

#include "catalogue/preview_sets.h"
#include "platform/safe_write.h"

#include <QFileInfo>
#include <cstring>
#include <sys/stat.h>

namespace zv::cat {

namespace {

// Whether two host paths name one file on disk (through links, hard links and case).
bool sameFile(const QString& a, const QString& b) {
    // stat follows links, so a link to an input and the input itself share device and inode; a
    // path that cannot be stat'ed is never the same file.
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Something stands at path, a link that leads nowhere included.
bool taken(const QString& path) {
    struct stat st {};
    // lstat does not follow the final link, so a link that leads nowhere still counts.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

QString setHelp() {
    return QStringLiteral(
        "usage: zentrovia-cat set union|common|minus A.frg B.frg -o C.frg [--force]\n"
        "Makes the preview file C.frg from two others. A picture is the file its path names,\n"
        "aliases and drives applied, letter case ignored, so %alias%\\a.jpg and the drive path\n"
        "it stands for are one picture.\n"
        "  union      every picture of A and B once: A's lines in A's order, then B's new ones\n"
        "  common     the pictures in both, in A's order\n"
        "  minus      the pictures of A that are not in B\n"
        "Where both name a picture, A's line stands for it with the keys of both (A's first).\n"
        "A's name line, comments and other lines stay (in common only its name line).\n"
        "  -o FILE    the preview file to write (--output FILE)\n"
        "  --force    replace FILE when it is there (never when it is A or B)\n"
        "Exit status: 0 written, 2 usage, read or write error.\n");
}

int combineFiles(Catalogue& c, const QStringList& operands, const QString& output, bool force,
                 QTextStream& out, QTextStream& err) {
    // Union is only a starting value; setOperationFromName overwrites it when the name is known.
    SetOperation op = SetOperation::Union;
    // The operands must be exactly the operation name and two files.
    if (operands.size() != 3 || !setOperationFromName(operands[0], &op)) {
        err << "zentrovia-cat set: give union, common or minus and two preview files\n"
            << setHelp();
        return 2;
    }
    if (output.isEmpty()) {
        err << "zentrovia-cat set: no output file given (-o C.frg)\n";
        return 2;
    }
    const QString& a = operands[1];
    const QString& b = operands[2];
    // isFile also refuses a directory given as an input.
    for (const QString& input : {a, b})
        if (!QFileInfo(input).isFile()) {
            err << input << ": no such preview file\n";
            return 2;
        }
    // Replacing an input would lose the very lines the result was made from.
    for (const QString& input : {a, b})
        if (sameFile(output, input) ||
            QFileInfo(output).absoluteFilePath() == QFileInfo(input).absoluteFilePath()) {
            // sameFile is false whenever either stat fails, which is why equal absolute paths are
            // compared as well.
            err << output << ": is an input of the operation, not written\n";
            return 2;
        }
    // Only a preview file is ever written: even --force cannot make the result replace a
    // photo, zentro.ini or a key file.
    if (!output.endsWith(QLatin1String(".frg"), Qt::CaseInsensitive) || QFileInfo(output).isDir() ||
        QFileInfo(output).isSymLink()) {
        // Checking the name suffix alone would let a directory or a link named x.frg through.
        err << output << ": not a preview file name (.frg), not written\n";
        return 2;
    }
    // Anything standing at output, checked without following links, needs --force.
    if (taken(output) && !force) {
        err << output << ": is there already, not written (--force replaces it)\n";
        return 2;
    }
    // Both inputs are read before either result is checked, so each unreadable input gets its own
    // message.
    const auto docA = readPreview(a, err);
    const auto docB = readPreview(b, err);
    if (!docA || !docB)
        return 2;

    // The raw lines are used, so A's comments and name line can be carried into the result.
    const PreviewSetResult r = combinePreviews(op, docA->rawLines(), docB->rawLines(),
                                               pictureResolver(c.aliases(), c.fs()));
    // Encoding through A's document gives C the encoding and line ends of A.
    if (const int rc = io::replaceFile(output, docA->encode(r.lines))) {
        err << output << ": not written (" << QString::fromLocal8Bit(strerror(rc)) << ")\n";
        return 2;
    }
    // fromS and fromT count the lines taken from A and from B.
    out << "wrote " << output << ": " << r.pictures << " picture line(s), " << r.fromS << " from "
        << a << ", " << r.fromT << " from " << b << ", " << r.keysMerged << " with keys joined, "
        << r.duplicates << " repeated picture(s) dropped\n";
    return 0;
}

} // namespace zv::cat
