#pragma once

// The menus: the splash, "MainMenu", "LevelsMenu" with the chapter choice, the settings, "StoryEnd" and the thanks screen.
void RegisterMenuScenes();
