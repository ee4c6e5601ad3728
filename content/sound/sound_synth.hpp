#pragma once

#include <atomic>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Renders the game's sound recipes: note events played by table-wave instruments with
// envelopes, glides, vibrato and filtered noise, mixed to 48 kHz stereo and set to the recipe's
// loudness under a peak ceiling. One-shots have faded edges so nothing clicks; loops are rendered
// around, their tails and echoes folded into their start. README.md describes the recipe format.
class SoundSynth {
 public:
  // Loudness as played (LUFS, the recipe's volume counted) unless a recipe sets "loudness": the
  // effects over a music bed about 6 LU under them.
  static constexpr float kEffectLoudness = -17.0f;
  static constexpr float kMusicLoudness = -23.0f;
  // No clip peaks above this (about -2 dBFS), which leaves the mix its headroom.
  static constexpr float kCeiling = 0.79f;
  // How far a detuned oscillator and the noise spread between the channels, unless set.
  static constexpr float kDefaultWidth = 0.3f;

  // `instruments` maps a name to its settings; a recipe may also define one inline.
  explicit SoundSynth(const nlohmann::json& instruments);

  // Interleaved stereo samples of the recipe. Throws std::runtime_error for a malformed recipe.
  std::vector<float> Render(const nlohmann::json& recipe) const;
  // Renders on the calling thread give up, throwing `Abandoned`, once `flag` is set (null: never):
  // a program that is closing does not wait for a clip nobody will hear.
  static void AbandonRendersWhen(const std::atomic<bool>* flag);
  struct Abandoned : std::exception {
    const char* what() const noexcept override { return "the render was abandoned"; }
  };
  // Length in seconds that the recipe claims: "length", or bars × beats per bar at "bpm".
  static double RecipeLength(const nlohmann::json& recipe);

  struct Instrument {
    std::vector<float> table;  // one cycle, with a guard sample at the end
    float noise = 0;           // share of filtered noise, 0..1
    float noiseTone = 0.5f;    // one-pole coefficient of the noise, 0 dark .. 1 bright
    float attack = 0.005f;
    float decay = 0.3f;  // time constant towards sustain
    float sustain = 0;
    float release = 0.08f;
    float vibratoRate = 0;
    float vibratoDepth = 0;  // semitones
    float pitchDrop = 0;     // semitones the pitch falls from at note start
    float pitchTime = 0.05f;
    float detune = 0;   // cents of a second oscillator; 0: none
    float lowpass = 0;  // Hz; 0: open
    float tremoloRate = 0;
    float tremoloDepth = 0;
    float gain = 1;
  };

 private:
  struct Note {
    double start;   // seconds
    double length;  // seconds before the release
    float freq;
    float freqEnd;  // glides exponentially to this over the note's length
    float velocity;
  };

  std::vector<float> RenderChecked(const nlohmann::json& recipe) const;
  Instrument ParseInstrument(const nlohmann::json& settings) const;
  const Instrument& FindInstrument(const nlohmann::json& layer, Instrument& inlineStore) const;
  static std::vector<Note> LayerNotes(const nlohmann::json& layer, const nlohmann::json& recipe, double length);
  // Where a layer's notes go: their gains per channel, their spread, and the length of the loop
  // they sit in (0 for a one-shot).
  struct Placement {
    float gainL;
    float gainR;
    float width;
    double loopSeconds;
  };
  static void RenderNote(const Instrument& instrument, const Note& note, const Placement& place, std::vector<float>& out,
                         unsigned& noiseState);

  std::map<std::string, Instrument> instruments_;
};
