#pragma once

// The version of what the synthesiser makes of a recipe. Clips kept on disk carry it in their key,
// so bump it whenever SoundSynth renders the same recipe differently: every kept clip is then made
// again at the next start. Changes to the recipes or the instruments need no bump.
inline constexpr int kSynthVersion = 2;
