#pragma once

// The menus: "Splash" (the game's first scene), "MainMenu" with its options (the settings) and
// learning views, "LevelsMenu" with the chapter choice, "StoryEnd" and "ThanksForPlaying".
void RegisterMenuScenes();
