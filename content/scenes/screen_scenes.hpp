#pragma once

// "PlayChapter" (the level introduction) and "ScoreLevel" (the score screen).
void RegisterScreenScenes();
