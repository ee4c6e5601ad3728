#pragma once

// Runs once at start-up, before the first scene: the first-run check, then every record loaded
// once, so a damaged save is set aside and recovered before play. Needs a live engine.
// With `holdDefaults`, the defaults of missing files (all five on a first start) are kept in
// memory until WriteHeldSaves, so a window's first frame does not wait on the disk.
void PrepareSavesAtStartup(bool holdDefaults = false);

// Writes the defaults PrepareSavesAtStartup held; false if one could not be written.
bool WriteHeldSaves();
