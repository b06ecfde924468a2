#pragma once

namespace zv {

class Workspace;

// "Vorschau S in neues Verzeichnis kopieren": a directory chosen in the target dialog gets a
// copy of every picture; otherwise the preview is exported.
void PrevFun8(Workspace& p, int s);
// "Neue Directory für Vorschau S erstellen": the copy into a new directory, with the date
// question.
void PrevFun13(Workspace& p, int s);

// Copies every picture of slot s into a directory the user names (made when missing) and
// points the preview's lines at the copies; with dateQuestion the copies may get the date in
// front of their names.
void newDirectoryCopy(Workspace& p, int s, bool dateQuestion);

// The export: the export name, the numbering, the batch file beside the program, and the
// copies it describes, carried out by the program itself. Returns whether it started.
bool exportPreview(Workspace& p, int s);

} // namespace zv
