#pragma once

// The phrases file records which phrases of each chapter a won level has used; a level
// introduction draws only among the others. Numbers out of range change nothing.

// Marks phrase `phrase` of `chapter` used: its level (or boss fight) was won. Only a win does it,
// so a level left any other way (lost, left through Levels or Back, the window closed, the game
// killed) leaves its phrase free for a later introduction.
void MarkPhraseUsed(int chapter, int phrase);

// Marks phrase `phrase` of `chapter` free again, so that a later level introduction may draw it:
// after a lost level, and when the player leaves a level (or its introduction) before its end.
void FreePhrase(int chapter, int phrase);
