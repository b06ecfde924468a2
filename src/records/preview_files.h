#pragma once

#include <QString>

namespace zv {

class Workspace;

// Reads the slot's preview file into its source list and preview name; the source list is not
// emptied first, so a series of files accumulates pictures without duplicates. A file that
// cannot be read is reported; the result is then false and nothing changed.
bool regloadClick(Workspace& p, int slot);
// Asks which pictures, the name and the file, and writes the slot's preview file; may close the
// preview instead when the user declines. True when the file was written.
bool regsaveAll(Workspace& p, int slot);
// Asks a yes/no question about the slot's unsaved changes; Ja saves the preview. True unless
// changes the user asked to save are still unsaved (the save was cancelled or failed).
bool offerSave(Workspace& p, int slot, const QString& question);
// Before a command reads the slot's preview anew: with unsaved changes, asks whether to save
// them. False when the user asked to save and the save did not happen; the command must then
// leave the preview as it is.
bool settleChanges(Workspace& p, int slot);
// Empties the slot's preview: lists, name, file path, counters, keys; hides its windows.
void closePreview(Workspace& p, int slot);
// After saving: offers the saved file as the standard preview (asks when `ask` is set).
void offerStandardPreview(Workspace& p, int slot, bool ask, const QString& path);
// Asks for a key file name and writes the key pool to it.
void saveKeyFile(Workspace& p);

} // namespace zv
