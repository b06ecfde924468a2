#pragma once

#include <QString>

namespace zv {

class Program;

// Reads the slot's preview file into its source list and preview name; the source list is not
// emptied first, so a series of files accumulates pictures without duplicates.
void regloadClick(Program& p, int slot);
// Asks which pictures, the name and the file, and writes the slot's preview file; may close the
// preview instead when the user declines.
void regsaveAll(Program& p, int slot);
// Asks a yes/no question about the slot's unsaved changes; Ja saves the preview.
void offerSave(Program& p, int slot, const QString& question);
// Empties the slot's preview: lists, name, file path, counters, keys; hides its windows.
void closePreview(Program& p, int slot);
// After saving: offers the saved file as the standard preview (asks when `ask` is set).
void offerStandardPreview(Program& p, int slot, bool ask, const QString& path);
// Asks for a key file name and writes the key pool to it.
void saveKeyFile(Program& p);

} // namespace zv
