#pragma once

// The story: the reports gallery "Dupin", the achievements gallery, the comics ("ComicIntro" .. "ComicCastle", "ComicTheEnd") and "Dialogues".
void RegisterStoryScenes();
