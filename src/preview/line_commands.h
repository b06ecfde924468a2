#pragma once

#include "catalogue/keyword_import.h"
#include "catalogue/preview_sets.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zv {

class PictureList;
class Preview;

// Commands of the preview menu over a preview's own lines: combining them with another
// preview's into a new preview, and taking in the keywords other photo tools keep. The
// windows only ask and show; what the lines become is decided here.

// What a set operation reads of a preview: its shown lines, then the lines it holds without
// showing them (pictures on a drive not mounted here, comments). A picture that cannot be
// shown at the moment is still the user's, and must not fall out of a union or slip through a
// difference.
QStringList setInput(const PictureList& pics);

// The operations as they are offered for partner slot t, in the order setOperationAt takes.
QStringList setOperationChoices(int t);
SetOperation setOperationAt(int index);

// The lines a new preview is built from: the result without its name line, because the new
// preview has no name until the user saves it.
QStringList linesForNewPreview(const QStringList& result);

// "Vorschau 1 vereinigt mit Vorschau 2", "Gemeinsame Bilder von ...", "... ohne die Bilder von".
QString setOperationText(SetOperation op, int s, int t);
// "Vorschau 1 vereinigt mit Vorschau 2: 5 Bild(er) in Vorschau 3" and what was merged.
QString setResultText(SetOperation op, int s, int t, int target, const PreviewSetResult& r);

// What a keyword import did to a preview's lines.
struct KeywordImportReport {
    int lines = 0;                     // lines changed
    int keysAdded = 0;                 // keys added to them
    QStringList keys;                  // the keys added, each once
    int levels = 0;                    // levels set
    int dates = 0;                     // dates set
    QList<keywords::Mapping> mappings; // keywords taken under another form, each once
    QStringList problems;              // sources that could not be read; their pictures' lines stay
};

// One line's import: the changed line, and the sources that could not be read.
using LineImporter =
    std::function<keywords::LineImport(const QString& line, QStringList* problems)>;

// Runs the import over the preview's shown lines. Each changed line is replaced through the
// preview (so every view of it follows), in the source list and its thumbnail record too, and
// counts as one change. Lines that name no picture are passed over.
KeywordImportReport importKeywords(Preview& preview, const LineImporter& import);

// A source the import could not read, as the catalogue tool words it ("FILE: is a link, not
// read"), in the program's own words; a wording it does not know stays as it is.
QString problemText(const QString& problem);

// The one message that tells the user what the import did in slot s.
QString keywordImportText(int s, const KeywordImportReport& r);

} // namespace zv
