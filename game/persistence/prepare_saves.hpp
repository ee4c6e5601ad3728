#pragma once

// Runs once at start-up, before the first scene: the first-run check, then every record loaded
// once, so a damaged save is set aside and recovered before play. Needs a live engine.
void PrepareSavesAtStartup();
