/*
 * Renames a range of one preview's pictures in series. buildPathList checks and records each
 * line's picture path. takeSelection or takeWholeList then sets the range and the name-field text,
 * and setNewName stores the typed name. The caller calls step once per picture while running is
 * true: the first step finds the counter in the name and checks the name and its numbers, and each
 * step moves one picture through renameObject, then nextPicture advances index and counter to the
 * next picture that must move. A file in the way is journalled and moved aside first, and paths_,
 * lines_ and the host's line follow every move at once; each move that succeeded is kept for
 * takePerformed.
 */
#include "fileops/series_rename.h"

#include "platform/logical_path.h"

#include <QFileInfo>
#include <limits>

namespace zv {

namespace {

// Puts the next part of a report on a new, indented line.
const QString kBreak = QStringLiteral("\r\n   ");

// Only .jpg and .jpeg in any letter case count as pictures; buildPathList refuses every other
// extension.
bool isPictureExtension(const QString& extension) {
    return extension.compare(QLatin1String(".jpg"), Qt::CaseInsensitive) == 0 ||
           extension.compare(QLatin1String(".jpeg"), Qt::CaseInsensitive) == 0;
}

// The extension includes its dot, so "IMG_0012.jpg" gives "IMG_0012".
QString withoutExtension(const QString& name) {
    const QString ext = lpath::extension(name);
    return name.left(name.size() - ext.size());
}

} // namespace

SeriesRename::SeriesRename(FileSystem& fs, const AliasTable& aliases, RenameHost& host)
    : fs_(fs)
    , aliases_(aliases)
    , host_(host) {}

// Unlike end, this also forgets the end mark and the counter position.
void SeriesRename::reset() {
    end();
    endMark = -1;
    counterPos = 0;
}

// paths_, lines_, rangeStart and endMark stay, so a later run can reuse the list and range.
void SeriesRename::end() {
    movedAside_.clear();
    counter = -1;
    index = -1;
    running = false;
    wholeList = false;
    currentPath.clear();
}

bool SeriesRename::buildPathList(const QStringList& lines, const QList<RenameLine>& resolved,
                                 const QString& pictureDir) {
    paths_.clear();
    lines_.clear();
    aliasIndex_.clear();
    movedAside_.clear();
    // Mismatched counts fail, with the lists already cleared so hasPathList is false.
    if (lines.size() != resolved.size())
        return false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& path = resolved[i].path;
        const QString dir = lpath::directory(path);
        const QString name = lpath::fileName(path);
        const QString ext = lpath::extension(path);
        if (path.isEmpty() || name.isEmpty() ||
            dir.compare(lpath::withoutTrailingBackslash(pictureDir), Qt::CaseInsensitive) != 0 ||
            !isPictureExtension(ext)) {
            // One bad line empties all three lists; no partial list is ever kept.
            paths_.clear();
            lines_.clear();
            aliasIndex_.clear();
            return false;
        }
        // The first line seeds the name field, pattern and extension until a range is taken.
        if (i == 0) {
            targetDir = dir;
            pattern = name;
            extension = ext;
            firstExtension = ext;
            currentPath = path;
            newName_ = withoutExtension(name);
        }
        paths_ << path;
        lines_ << lines[i];
        aliasIndex_ << resolved[i].aliasIndex;
    }
    // An empty lines list reaches here with nothing added and so fails.
    return !paths_.isEmpty();
}

QString SeriesRename::takeSelection(int first, int last) {
    // A first index outside the list changes nothing and gives an empty name text.
    if (first < 0 || first >= paths_.size())
        return QString();
    index = rangeStart = endMark = first;
    movedAside_.clear();
    running = false;
    wholeList = false;
    counter = -1;
    currentPath = paths_[first];
    pattern = lpath::fileName(currentPath);
    targetDir = lpath::directory(currentPath);
    extension = lpath::extension(currentPath);
    newName_ = withoutExtension(pattern);
    // last is clamped to the list, e.g. first 2 and last 9 over 5 paths gives endMark 4; last <=
    // first leaves a one-picture range.
    if (last > first)
        endMark = std::min<int>(last, int(paths_.size()) - 1);
    return newName_;
}

QString SeriesRename::takeWholeList() {
    if (paths_.isEmpty())
        return QString();
    index = rangeStart = 0;
    movedAside_.clear();
    wholeList = true;
    running = false;
    counter = -1;
    endMark = int(paths_.size()) - 1;
    // The first rename moves the first picture, whatever was chosen before.
    currentPath = paths_[0];
    extension = lpath::extension(currentPath);
    // Built from pattern, which keeps the name chosen or typed before, not the first picture's own
    // name.
    newName_ = withoutExtension(pattern);
    return newName_;
}

void SeriesRename::setNewName(const QString& text) {
    newName_ = text;
    // pattern pairs the name with the current extension, which in whole-list runs changes per
    // picture.
    pattern = text + extension;
}

// Scans left to right for the first suffix made only of digits that fits an int: "Trip2024_007"
// gives (7, 9); "12345678901" overflows from k=0 and k=1 and gives (345678901, 2); a name not
// ending in a digit gives nothing.
std::optional<std::pair<int, int>> SeriesRename::counterFromName(const QString& name) {
    for (int k = 0; k < name.size(); ++k) {
        const QString rest = name.mid(k);
        bool digits = true;
        for (const QChar c : rest)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digits)
            continue;
        bool ok = false;
        const int value = rest.toInt(&ok, 10);
        if (ok)
            return std::make_pair(value, k);
    }
    return std::nullopt;
}

QString SeriesRename::numberedName(const QString& newName, int counterPos, int counter,
                                   const QString& extension) {
    // The counter keeps the width of the typed digits: "Trip2024_007" with position 9 and counter
    // 12 gives "Trip2024_012" plus the extension; a wider counter such as 1000 is not cut.
    const int digits = std::max(0, int(newName.size()) - counterPos);
    return newName.left(counterPos) +
           QStringLiteral("%1").arg(counter, digits, 10, QLatin1Char('0')) + extension;
}

std::optional<int> SeriesRename::step(const std::function<bool(int)>& selected,
                                      bool hasCurrentLine) {
    if (!running)
        return std::nullopt;
    // Both take methods set counter to -1, so this block runs on the first step of a run only.
    if (counter <= 0) {
        if (!hasCurrentLine) {
            host_.report(QStringLiteral("doRename"), QStringLiteral("Kein Rename Item ausgewählt"));
            running = false;
            return std::nullopt;
        }
        const auto found = counterFromName(newName_);
        if (!found) {
            host_.report(QStringLiteral("doRename"),
                         QStringLiteral("Falscher Zähler-Text bei File ") + pattern);
            running = false;
            return std::nullopt;
        }
        const QString refused = refusedName(newName_);
        if (!refused.isEmpty()) {
            host_.report(QStringLiteral("doRename"), refused);
            running = false;
            return std::nullopt;
        }
        // Refused before the first file moves, so a run never stops halfway for its numbers.
        if (index >= 0 && endMark > index &&
            qint64(found->first) + (endMark - index) > std::numeric_limits<int>::max()) {
            host_.report(QStringLiteral("doRename"),
                         QStringLiteral("Zähler %1 zu groß: %2 Bilder bis zur Endemarke")
                             .arg(found->first)
                             .arg(endMark - index + 1));
            running = false;
            return std::nullopt;
        }
        counter = found->first;
        counterPos = found->second;
    }
    if (index > endMark || index < 0 || index >= paths_.size())
        return renamecode::kDone;
    const QString t =
        lpath::join(targetDir, numberedName(newName_, counterPos, int(counter), extension));
    // A negative code ends the run; kRenamed and kUnchanged both go on to the next picture.
    const int result = renameObject(t, index);
    if (result < 0)
        return result;
    return nextPicture(selected);
}

int SeriesRename::renameObject(const QString& t, int i) {
    // The source is always the picture at index i: its path follows a move aside.
    currentPath = paths_[i];
    if (!fs_.exists(currentPath)) {
        host_.report(QStringLiteral("rename_object"),
                     QStringLiteral("rename_object-0: No Rename source ") + currentPath);
        return renamecode::kNoSource;
    }
    lastTarget = t;
    // Only an exact match is unchanged; the same name in another case goes through the loop, where
    // sameFile stops it.
    if (currentPath == t)
        return renamecode::kUnchanged;
    // A lookup ignores case, so a file under t in another case is in the way too, unless it is
    // this very picture: then only the letter case of its name changes.
    // Two files whose names differ only in case may both be in the way: each is moved aside.
    for (int guard = 0; guard < 64 && fs_.exists(t) && !fs_.sameFile(t, currentPath); ++guard) {
        int j = -1;
        // j is the list picture that is the blocker: its path matches t ignoring case and is the
        // same file.
        for (int k = 0; k < paths_.size(); ++k)
            if (paths_[k].compare(t, Qt::CaseInsensitive) == 0 && fs_.sameFile(paths_[k], t)) {
                j = k;
                break;
            }
        QString suffix;
        // A file outside the list gets "_del"; a picture in the range gets "_sv"; one after the
        // end mark needs the host's consent, which extends endMark to the last picture; one before
        // the range start ends the run.
        if (j < 0) {
            suffix = QStringLiteral("_del");
        } else if (j >= rangeStart && j <= endMark) {
            suffix = QStringLiteral("_sv");
        } else if (j > endMark) {
            const QString text = QStringLiteral("Rename-Ziel ") + t +
                                 QStringLiteral(" jenseits der Endemarke") + kBreak +
                                 QStringLiteral("Endemarke von %1 auf %2 verschieben?")
                                     .arg(endMark + 1)
                                     .arg(paths_.size());
            if (!host_.confirm(text))
                return renamecode::kBeyondEndMark;
            suffix = QStringLiteral("_sv");
            endMark = int(paths_.size()) - 1;
        } else {
            return renamecode::kBeyondEndMark;
        }
        saveAside = t + suffix;
        // Repeats the suffix until the name is free, e.g. "a.jpg_sv", then "a.jpg_sv_sv".
        while (fs_.exists(saveAside))
            saveAside += suffix;
        // A moved-aside list picture's move carries the name the run will give it; a file outside
        // the list carries none.
        const QString target = j >= 0 ? plannedTarget(j, saveAside) : QString();
        if (journalledMove(t, saveAside, target, true) != 0)
            return renamecode::kSaveAsideFailed;
        if (j >= 0) {
            // The line follows its picture at once, so a run that ends here leaves no line
            // pointing at another photo.
            movedAside_.insert(j);
            paths_[j] = saveAside;
            lines_[j] = lineWithPath(j, saveAside);
            host_.lineChanged(j, lines_[j], saveAside, false);
            atSeam("line changed");
        }
    }
    // The picture's own rename is journalled with no planned target and not as aside.
    if (journalledMove(currentPath, t, QString(), false) != 0)
        return renamecode::kRenameFailed;
    paths_[i] = t;
    lines_[i] = lineWithPath(i, t);
    currentPath = t;
    host_.lineChanged(i, lines_[i], t, true);
    atSeam("line changed");
    return renamecode::kRenamed;
}

int SeriesRename::journalledMove(const QString& from, const QString& to, const QString& target,
                                 bool aside) {
    // The source is stat-ed before it moves.
    FileMove move{from, to, aside, target, fs_.stat(from)};
    // Taken back later, the file gets its name exactly as it was on disk, not as the catalogue
    // spells it.
    move.fromName = QFileInfo(fs_.toHost(from)).fileName();
    const int code = moveJournalled(fs_, move, journal_, seam_, aside ? "moved aside" : "renamed");
    // Only moves that succeeded are kept for takePerformed.
    if (code == 0)
        performed_.append(move);
    return code;
}

QString SeriesRename::plannedTarget(int j, const QString& pathNow) const {
    // The number the picture at j will get, e.g. counter 7 at index 2 and j 5 gives 10; a number
    // outside int gives an empty target.
    const qint64 number = qint64(counter) + (j - index);
    if (number < 0 || number > std::numeric_limits<int>::max())
        return QString();
    QString ext = extension;
    // In whole-list runs the extension comes from the picture's current path, ".jpg" tested before
    // ".jpeg", anywhere in the path.
    if (wholeList) {
        if (pathNow.contains(QLatin1String(".jpg"), Qt::CaseInsensitive))
            ext = QStringLiteral(".jpg");
        else if (pathNow.contains(QLatin1String(".jpeg"), Qt::CaseInsensitive))
            ext = QStringLiteral(".jpeg");
    }
    return lpath::join(targetDir, numberedName(newName_, counterPos, int(number), ext));
}

QString SeriesRename::refusedName(const QString& name) {
    bool bad = name.contains(QLatin1String("..")) || name.contains(QLatin1Char(',')) ||
               name.contains(QLatin1Char(':')) || name.contains(QLatin1Char('\\')) ||
               name.contains(QLatin1Char('/'));
    // Control characters below 0x20 and DEL are refused as well as the listed characters.
    for (const QChar c : name)
        bad = bad || c.unicode() < 0x20 || c.unicode() == 0x7f;
    if (!bad)
        return QString();
    return QStringLiteral("Neuer Name \"%1\" enthält unzulässige Zeichen (, : \\ / .. "
                          "oder Steuerzeichen)")
        .arg(name);
}

QString SeriesRename::lineWithPath(int i, const QString& path) const {
    const QString& old = lines_[i];
    // Everything after the path stays as it was, however long.
    const int comma = old.indexOf(QLatin1Char(','));
    const QString rest = comma >= 0 ? old.mid(comma) : QString();
    const QString line = QStringLiteral("path=") + path + rest;
    if (aliasIndex_[i] >= 0) {
        // An empty result from the alias table falls back to the plain line.
        const QString aliased = aliases_.setAliasInLine(line, aliasIndex_[i]);
        if (!aliased.isEmpty())
            return aliased;
    }
    return line;
}

void SeriesRename::choose(int i) {
    currentPath = paths_[i];
    host_.pictureChosen(i, currentPath);
}

// Skips unselected pictures unless this run moved them aside; a whole-list run takes every
// picture.
std::optional<int> SeriesRename::nextPicture(const std::function<bool(int)>& selected) {
    for (;;) {
        // An int-max counter cannot be raised, which is only fine when no picture is left in the
        // range.
        if (counter == std::numeric_limits<int>::max()) {
            if (index >= endMark || index + 1 >= paths_.size())
                return renamecode::kDone;
            // The end mark moved after the run began: the next number does not fit.
            host_.report(QStringLiteral("doRename"), QStringLiteral("Zähler %1 zu groß für Bild %2")
                                                         .arg(qint64(counter) + 1)
                                                         .arg(index + 2));
            running = false;
            return std::nullopt;
        }
        ++index;
        ++counter;
        if (index > endMark || index >= paths_.size())
            return renamecode::kDone;
        const QString& path = paths_[index];
        if (wholeList) {
            // The extension follows each picture before it is chosen, so its new name keeps its
            // own extension.
            if (path.contains(QLatin1String(".jpg"), Qt::CaseInsensitive))
                extension = QStringLiteral(".jpg");
            else if (path.contains(QLatin1String(".jpeg"), Qt::CaseInsensitive))
                extension = QStringLiteral(".jpeg");
            choose(index);
            // Nothing returned means the run goes on, with the chosen picture renamed by the next
            // step.
            return std::nullopt;
        }
        if (selected(index) || movedAside_.contains(index)) {
            choose(index);
            return std::nullopt;
        }
    }
}

QString SeriesRename::endText(int code, int slot) const {
    QString text;
    switch (code) {
    // A finished or ongoing run has nothing to report.
    case renamecode::kDone:
    case renamecode::kRenamed:
    case renamecode::kUnchanged:
        return QString();
    case renamecode::kBadAdminData:
        text = QStringLiteral("Vorschau %1 mit Fehler in Verwaltungsdaten").arg(slot);
        break;
    case renamecode::kBadPathList:
        text = QStringLiteral("Vorschau %1 mit Fehler in piclist").arg(slot);
        break;
    case renamecode::kStopped:
        text = QStringLiteral("Stop Rename");
        break;
    case renamecode::kRenameFailed:
        text = QStringLiteral("RenameFile ") + currentPath + kBreak + QStringLiteral(" nach ") +
               lastTarget + QStringLiteral(": Error");
        break;
    case renamecode::kSaveAsideFailed:
        text = QStringLiteral("Save-Rename von ") + lastTarget + kBreak + QStringLiteral(" nach ") +
               saveAside + QStringLiteral(": Error");
        break;
    case renamecode::kBeyondEndMark:
        text = QStringLiteral("Rename-Ziel jenseits der Endemarke von %1").arg(endMark + 1);
        break;
    case renamecode::kNoSource:
        text =
            QStringLiteral("Rename Quelldatei ") + currentPath + QStringLiteral(" existiert nicht");
        break;
    // Codes without a case of their own, such as kBadRangeList, give the internal-error text.
    default:
        text = QStringLiteral("Interner Fehler");
        break;
    }
    // E.g. kRenameFailed gives "(-4): RenameFile " followed by the source and target.
    return QStringLiteral("(%1): ").arg(code) + text;
}

} // namespace zv
