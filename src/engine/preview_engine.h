#pragma once

#include <QString>

namespace zv {

class Workspace;

// Building previews step by step on the aux cycle: series of preview files, refreshes,
// directory listings, added picture files and registration runs.

// Starts a series over entries first..last (0-based) of the preview list.
void sliderun(Workspace& p, int slot, int first, int last, bool resetLoaded);
// Reads the preview file of the current series entry into the slot's source list.
void slidenext(Workspace& p, int slot);
// One loading step: up to a batch of candidates through the filter into the grid.
void startPreview(Workspace& p, int slot);
// Tidies the grid and reports the result of a build.
void endPreview(Workspace& p, int slot, int count);
// Passes the shown list through the filter again.
void refreshPreview(Workspace& p, int slot);
// A preview of the picture files listed in the file box.
void directoryListing(Workspace& p, int slot);
// Copies the selected picture files of the file box beside the preview's pictures and adds
// them.
void AddPicfiles(Workspace& p, int slot);
// One step of a registration run over picture files.
void Regpreview(Workspace& p, int slot);

// Aux phases 7 and 8.
void registrationPhase(Workspace& p);
void loadingPhase(Workspace& p);
// Whether any slot has building work left, and whether the next loading step could run at
// once (no thumbnail it needs is still being decoded).
bool buildPending(Workspace& p);
bool loadingReady(Workspace& p);

// The combined filter on a candidate line; applies the line to the registration controls.
bool filterRegString(Workspace& p, const QString& line);

// The result text of a finished build in the slot's build mode (empty for none).
QString resultText(Workspace& p, int slot);

} // namespace zv
