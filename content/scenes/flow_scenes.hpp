#pragma once

// The scenes between screens and play: "Loading" (picks the tutorial, the level or the boss), the tutorials, the loading of the story endings, splash-like interludes.
void RegisterFlowScenes();
