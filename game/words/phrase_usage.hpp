#pragma once

// Marks phrase `phrase` of `chapter` free again in the phrases file, so that a later level
// introduction may draw it: after a lost level, and when the player leaves a level (or its
// introduction) before its end. Numbers out of range change nothing.
void FreePhrase(int chapter, int phrase);
