#pragma once

#include <QString>

namespace zv {

class Program;

// Building previews step by step on the aux cycle: series of preview files, refreshes,
// directory listings, added picture files and registration runs.

// Starts a series over entries first..last (0-based) of the preview list.
void sliderun(Program& p, int slot, int first, int last, bool resetLoaded);
// Reads the preview file of the current series entry into the slot's source list.
void slidenext(Program& p, int slot);
// One loading step: up to a batch of candidates through the filter into the grid.
void startPreview(Program& p, int slot);
// Tidies the grid and reports the result of a build.
void endPreview(Program& p, int slot, int count);
// Passes the shown list through the filter again.
void refreshPreview(Program& p, int slot);
// A preview of the picture files listed in the file box.
void directoryListing(Program& p, int slot);
// Copies the selected picture files of the file box beside the preview's pictures and adds
// them.
void AddPicfiles(Program& p, int slot);
// One step of a registration run over picture files.
void Regpreview(Program& p, int slot);

// Aux phases 7 and 8.
void registrationPhase(Program& p);
void loadingPhase(Program& p);
// Whether any slot has building work left, and whether the next loading step could run at
// once (no thumbnail it needs is still being decoded).
bool buildPending(Program& p);
bool loadingReady(Program& p);

// The combined filter on a candidate line; applies the line to the registration controls.
bool filterRegString(Program& p, const QString& line);

// The result text of a finished build in the slot's build mode (empty for none).
QString resultText(Program& p, int slot);

} // namespace zv
