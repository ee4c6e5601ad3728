#pragma once

// The story: the reports gallery "Dupin", the achievements gallery "Achievements", the comics
// ("ComicIntro", "ComicLondon", "ComicAnnabel", "ComicMaelstrom", "ComicCastle", "ComicTheEnd")
// and "Dialogues". The award pop-ups other screens show are in award_popups.hpp.
void RegisterStoryScenes();
