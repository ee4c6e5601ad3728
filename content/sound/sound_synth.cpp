/*
 * Renders JSON sound recipes into interleaved stereo float samples. The constructor parses the
 * named instruments once into wavetables and clamped settings. A render then turns each layer into
 * timed notes and adds every note into one shared buffer. The finished mix has its loop tails
 * folded back, then gets its echo, its loudness and, for a one-shot, its edge fades, in that
 * order, since each stage works on the result of the one before. A render changes no member and
 * starts from a fixed noise seed. The flag that cuts a render short is kept per thread and read
 * between notes.
 */
#include "content/sound/sound_synth.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "content/sound/sound_analysis.hpp"
#include "engine/audio/audio_clip.hpp"

namespace {

using nlohmann::json;

constexpr int kRate = engine::AudioClip::kSampleRate;
constexpr int kTable = 2048;
constexpr double kTwoPi = 2 * std::numbers::pi;

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

// An absent key gives the fallback, but a key that is present with another type, null included, is
// an error, so a mistyped setting does not quietly become the default.
float Number(const json& j, const char* key, float fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (!it->is_number()) Fail(std::string("'") + key + "' must be a number");
  return it->get<float>();
}

// Band-limited standard shapes as harmonic amplitudes (sine phase).
std::vector<float> ShapeHarmonics(const std::string& wave) {
  std::vector<float> h;
  if (wave == "sine") return {1};
  // Sixteen harmonics bound the overtones: a 440 Hz note reaches 7040 Hz and no further, where a
  // mathematically sharp edge would go on past what the sample rate can carry.
  for (int k = 1; k <= 16; ++k) {
    const float fk = static_cast<float>(k);
    if (wave == "saw") {
      h.push_back(1.0f / fk);
    } else if (wave == "square") {
      h.push_back(k % 2 == 1 ? 1.0f / fk : 0.0f);
    } else if (wave == "triangle") {
      // Only odd harmonics count, with alternating signs and a 1/k² fall: k = 1 gives 1, k = 3
      // gives -1/9, k = 5 gives 1/25.
      h.push_back(k % 2 == 1 ? ((k / 2) % 2 == 0 ? 1.0f : -1.0f) / (fk * fk) : 0.0f);
    } else {
      Fail("unknown wave '" + wave + "'");
    }
  }
  return h;
}

// Sums the harmonics over one cycle and scales the result to a peak of 1, so instruments with
// different harmonics start from the same level. An empty or all-zero list leaves a silent table,
// as the division is skipped.
std::vector<float> BuildTable(const std::vector<float>& harmonics) {
  std::vector<float> table(kTable + 1, 0.0f);
  for (int i = 0; i < kTable; ++i) {
    const double x = kTwoPi * i / kTable;
    double v = 0;
    for (std::size_t k = 0; k < harmonics.size(); ++k) v += harmonics[k] * std::sin(static_cast<double>(k + 1) * x);
    table[static_cast<std::size_t>(i)] = static_cast<float>(v);
  }
  const float peak = *std::max_element(table.begin(), table.end(), [](float a, float b) { return std::abs(a) < std::abs(b); });
  if (std::abs(peak) > 0) {
    for (float& v : table) v /= std::abs(peak);
  }
  // The extra last entry repeats the first, so that Lookup can read table[i + 1] at index 2047
  // without a wrap test and still interpolate smoothly into the next cycle.
  table[kTable] = table[0];
  return table;
}

const std::vector<float>& SineTable() {
  // Built on first use. The language makes this initialisation safe when several threads render at
  // once, and the table is only read afterwards.
  static const std::vector<float> table = BuildTable({1});
  return table;
}

// Needs a phase in [0, 1), which is why callers take off the whole part after each step. A phase
// of 0.25 lands on entry 512 exactly; other phases blend two neighbours.
inline float Lookup(const std::vector<float>& table, double phase) {
  const double x = phase * kTable;
  const auto i = static_cast<std::size_t>(x);
  const float f = static_cast<float>(x - static_cast<double>(i));
  return table[i] + (table[i + 1] - table[i]) * f;
}

// "C4", "F#3", "Bb5" as a frequency in Hz.
float NoteFrequency(const std::string& name) {
  // Semitones above C, because octave numbers change at C: A lies 9 above the C of its own octave,
  // not below it.
  static const int semitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2) Fail("bad note '" + name + "'");
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') Fail("bad note '" + name + "'");
  int s = semitone[letter - 'A'];
  std::size_t i = 1;
  if (name[i] == '#') {
    ++s;
    ++i;
  } else if (name[i] == 'b') {
    --s;
    ++i;
  }
  int octave = 0;
  try {
    std::size_t used = 0;
    octave = std::stoi(name.substr(i), &used);
    // Rejects trailing characters, as in "C4x". Fail throws a runtime_error, so the logic_error
    // handler below sees only what stoi throws, for instance for "C#" with no octave.
    if (used != name.size() - i) Fail("bad note '" + name + "'");
  } catch (const std::logic_error&) {
    Fail("bad note '" + name + "'");
  }
  // A4 gives (4 + 1) * 12 + 9 = 69 and so 440 Hz; C4 gives 60, about 261.6 Hz. An accidental may
  // cross the octave: Cb4 is 59, the same as B3.
  const int midi = (octave + 1) * 12 + s;
  return static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
}

float Frequency(const json& layer, const char* freqKey, const char* noteKey, float fallback) {
  // A note name wins over a frequency in Hz when the layer has both.
  if (layer.contains(noteKey)) return NoteFrequency(layer.at(noteKey).get<std::string>());
  return Number(layer, freqKey, fallback);
}

}  // namespace

SoundSynth::SoundSynth(const json& instruments) {
  if (!instruments.is_object()) Fail("instruments must be an object");
  try {
    // One bad instrument fails the whole construction. JSON type errors are rethrown as
    // runtime_error, the type Fail uses.
    for (const auto& [name, settings] : instruments.items()) instruments_[name] = ParseInstrument(settings);
  } catch (const json::exception& e) {
    Fail(e.what());
  }
}

SoundSynth::Instrument SoundSynth::ParseInstrument(const json& s) const {
  if (!s.is_object()) Fail("an instrument must be an object");
  Instrument in;
  std::vector<float> harmonics;
  // An explicit harmonic list wins over a named wave.
  if (s.contains("harmonics")) {
    harmonics = s.at("harmonics").get<std::vector<float>>();
  } else {
    harmonics = ShapeHarmonics(s.value("wave", std::string("sine")));
  }
  in.table = BuildTable(harmonics);
  in.noise = std::clamp(Number(s, "noise", 0), 0.0f, 1.0f);
  in.noiseTone = std::clamp(Number(s, "noiseTone", 0.5f), 0.001f, 1.0f);
  in.attack = std::max(Number(s, "attack", 0.005f), 0.0f);
  // The lower limits on decay and pitchTime keep RenderNote from dividing by zero when it works
  // out its per-sample factors.
  in.decay = std::max(Number(s, "decay", 0.3f), 0.001f);
  in.sustain = std::clamp(Number(s, "sustain", 0), 0.0f, 1.0f);
  in.release = std::max(Number(s, "release", 0.08f), 0.001f);
  in.vibratoRate = Number(s, "vibratoRate", 0);
  in.vibratoDepth = Number(s, "vibratoDepth", 0);
  in.pitchDrop = Number(s, "pitchDrop", 0);
  in.pitchTime = std::max(Number(s, "pitchTime", 0.05f), 0.001f);
  in.detune = Number(s, "detune", 0);
  in.lowpass = std::max(Number(s, "lowpass", 0), 0.0f);
  in.tremoloRate = Number(s, "tremoloRate", 0);
  in.tremoloDepth = std::clamp(Number(s, "tremoloDepth", 0), 0.0f, 1.0f);
  in.gain = Number(s, "gain", 1);
  return in;
}

// The result refers either to the instrument map or to inlineStore, so the caller must keep
// inlineStore alive and in place for as long as it uses the reference.
const SoundSynth::Instrument& SoundSynth::FindInstrument(const json& layer, Instrument& inlineStore) const {
  auto it = layer.find("instrument");
  if (it == layer.end()) Fail("a layer needs an instrument");
  if (it->is_object()) {
    inlineStore = ParseInstrument(*it);
    return inlineStore;
  }
  const std::string name = it->get<std::string>();
  auto found = instruments_.find(name);
  if (found == instruments_.end()) Fail("unknown instrument '" + name + "'");
  return found->second;
}

// An explicit length wins over the musical one. Otherwise 8 bars of 4 beats at 120 bpm give 8 * 4
// * 60 / 120 = 16 seconds.
double SoundSynth::RecipeLength(const json& recipe) {
  if (recipe.contains("length")) return recipe.at("length").get<double>();
  if (!recipe.contains("bpm") || !recipe.contains("bars")) Fail("a recipe needs 'length' or 'bpm' and 'bars'");
  const double bpm = recipe.at("bpm").get<double>();
  if (!(bpm > 0)) Fail("'bpm' must be positive");
  return recipe.at("bars").get<double>() * recipe.value("beatsPerBar", 4.0) * 60.0 / bpm;
}

std::vector<SoundSynth::Note> SoundSynth::LayerNotes(const json& layer, const json& recipe, double length) {
  std::vector<Note> notes;
  const float velocity = Number(layer, "velocity", 1);
  if (!layer.contains("pattern")) {
    // A single event, in seconds.
    const float freq = Frequency(layer, "freq", "note", 440);
    Note n{Number(layer, "at", 0), Number(layer, "length", static_cast<float>(length)), freq,
           Frequency(layer, "freqEnd", "noteEnd", freq), velocity};
    // RenderNote divides by the start frequency and takes a fractional power of the ratio of the
    // two, so neither may be zero or negative.
    if (n.length <= 0 || n.freq <= 0 || n.freqEnd <= 0) Fail("a note needs a positive length and frequency");
    notes.push_back(n);
    return notes;
  }
  const double bpm = layer.value("bpm", recipe.value("bpm", 0.0));
  if (!(bpm > 0)) Fail("a pattern needs 'bpm'");
  const double beat = 60.0 / bpm;
  // Legato is the share of a step for which its note is held; the release then sounds into the
  // remaining gap.
  const double legato = layer.value("legato", 0.92);
  const double semis = layer.value("transpose", 0.0);
  const float shift = static_cast<float>(std::pow(2.0, semis / 12.0));
  // Unless the layer says otherwise, a pattern repeats only when the recipe itself is measured in
  // bars.
  const bool repeat = layer.value("repeat", recipe.contains("bars"));

  struct Step {
    std::vector<float> freqs;
    double beats;
    float velocity;
  };
  std::vector<Step> steps;
  double patternBeats = 0;
  std::istringstream tokens(layer.at("pattern").get<std::string>());
  std::string token;
  while (tokens >> token) {
    if (token == "|") continue;
    const auto colon = token.find(':');
    if (colon == std::string::npos) Fail("pattern step '" + token + "' needs ':beats'");
    Step st{{}, 0, velocity};
    std::string rest = token.substr(colon + 1);
    if (const auto at = rest.find('@'); at != std::string::npos) {
      st.velocity = velocity * std::stof(rest.substr(at + 1));
      rest = rest.substr(0, at);
    }
    try {
      st.beats = std::stod(rest);
    } catch (const std::logic_error&) {
      Fail("pattern step '" + token + "' has bad beats");
    }
    // Every step must move time forward: the repeating loop below ends only when t reaches the
    // clip's length.
    if (!(st.beats > 0)) Fail("pattern step '" + token + "' has bad beats");
    const std::string pitches = token.substr(0, colon);
    // A rest keeps its beats but has no frequencies, so it moves time on without adding a note.
    if (pitches != "r") {
      std::size_t from = 0;
      // The test allows from to equal the size, so a trailing '+' yields an empty name that
      // NoteFrequency rejects, rather than being ignored.
      while (from <= pitches.size()) {
        const auto plus = pitches.find('+', from);
        st.freqs.push_back(NoteFrequency(pitches.substr(from, plus - from)) * shift);
        if (plus == std::string::npos) break;
        from = plus + 1;
      }
    }
    patternBeats += st.beats;
    steps.push_back(std::move(st));
  }
  if (steps.empty()) Fail("empty pattern");
  // The start offset is applied once, before the first pass; repeats follow one another without
  // it.
  double t = layer.value("startBeat", 0.0) * beat;
  do {
    for (const Step& st : steps) {
      // The small tolerance absorbs rounding in the summed times, which could otherwise start one
      // more note at the very end. A note that starts before the end keeps its full length here;
      // RenderNote cuts it to the buffer.
      if (t >= length - 1e-9) return notes;
      for (float f : st.freqs) notes.push_back({t, st.beats * beat * legato, f, f, st.velocity});
      t += st.beats * beat;
    }
  } while (repeat && patternBeats > 0);
  return notes;
}

namespace {

// In a loop, a rate makes whole cycles in the loop's length, so a tone held across the join, or
// two notes of one pitch overlapping, meet in phase.
double WholeCycles(double rate, double loopSeconds) {
  // Zero seconds means the clip does not loop, and a zero rate must stay off rather than be raised
  // to one cycle. In a 2 s loop, 440.3 Hz makes 880.6 cycles, rounded to 881, so it becomes 440.5
  // Hz.
  if (loopSeconds <= 0 || rate <= 0) return rate;
  return std::max(1.0, std::round(rate * loopSeconds)) / loopSeconds;
}

double PhaseAt(double rate, double seconds) {
  const double p = rate * seconds;
  return p - std::floor(p);
}

}  // namespace

// Adds one note to what is already in the buffer. The noise state is carried through the reference
// to the next note, so notes do not repeat the same noise, and reordering them changes it.
void SoundSynth::RenderNote(const Instrument& in, const Note& note, const Placement& place, std::vector<float>& out,
                            unsigned& noiseState) {
  const std::size_t frames = out.size() / 2;
  const auto first = static_cast<std::size_t>(std::llround(note.start * kRate));
  // A negative start wraps to a huge index in the cast, so this test drops it as well as a note
  // beyond the end.
  if (first >= frames) return;
  // At least one frame each for hold and release: both lengths are divisors below.
  const auto held = static_cast<std::size_t>(std::max(1.0, note.length * kRate));
  const auto releaseLen = static_cast<std::size_t>(std::max(1.0f, in.release * kRate));
  const std::size_t total = std::min(held + releaseLen, frames - first);
  const auto attackLen = static_cast<std::size_t>(in.attack * kRate);
  const double loop = place.loopSeconds;
  const bool steady = note.freqEnd == note.freq;

  const std::vector<float>& sine = SineTable();
  // A per-sample factor that shrinks the distance to the sustain level to about 37% after each
  // decay time.
  const double decayK = std::exp(-1.0 / (in.decay * kRate));
  // Multiplied in once per held frame, this reaches freqEnd as the hold ends. The glide is even in
  // pitch: from 220 to 440 Hz it passes 311 Hz halfway.
  const double glide = std::pow(static_cast<double>(note.freqEnd) / note.freq, 1.0 / static_cast<double>(held));
  const double dropK = std::exp(-1.0 / (in.pitchTime * kRate));
  const double vibAmount = std::pow(2.0, in.vibratoDepth / 12.0) - 1.0;
  const float lpA = in.lowpass > 0 ? static_cast<float>(1.0 - std::exp(-kTwoPi * in.lowpass / kRate)) : 1.0f;
  // Smoother noise is quieter, so it is boosted: a noiseTone of 0.25 doubles it, and the boost
  // stops at 4.
  const float noiseComp = std::min(4.0f, 1.0f / std::sqrt(in.noiseTone));
  const float level = note.velocity * in.gain;
  // Width: the detuned oscillator and a second noise lean right, the first ones left.
  const float w = std::clamp(place.width, 0.0f, 1.0f);
  // At width 0 both weights are 0.5 and the channels get the same mix of oscillators; at width 1
  // they are 1 and 0, so each channel has an oscillator to itself. They sum to 1 in between.
  const float near = 0.5f * (1.0f + w);
  const float far = 0.5f * (1.0f - w);

  double freq = steady ? WholeCycles(note.freq, loop) : note.freq;
  // Detune is in cents, 1200 to the octave. In a loop the second oscillator's own frequency is
  // rounded to whole cycles, then turned back into a ratio, because the loop below multiplies it
  // by the moving pitch.
  const double freq2Ratio =
      steady && loop > 0 ? WholeCycles(freq * std::pow(2.0, in.detune / 1200.0), loop) / freq : std::pow(2.0, in.detune / 1200.0);
  const double vibRate = WholeCycles(in.vibratoRate, loop);
  const double tremRate = WholeCycles(in.tremoloRate, loop);
  // Phases run on the clip's own clock, so that notes of one pitch add up rather than cancel.
  double phase = steady ? PhaseAt(freq, note.start) : 0;
  double phase2 = steady ? PhaseAt(freq * freq2Ratio, note.start) + 0.25 : 0.25;  // off the first, so they do not cancel
  // The quarter-cycle offset can take the phase up to 1.25, which would read beyond the table.
  phase2 -= std::floor(phase2);
  double vibPhase = PhaseAt(vibRate, note.start);
  double tremPhase = PhaseAt(tremRate, note.start);
  double drop = in.pitchDrop;
  double decayLevel = 1;
  float env = 0;
  float releaseFrom = 0;
  float noiseLp = 0;
  float noiseLp2 = 0;
  unsigned noiseState2 = noiseState ^ 0x5bd1e995u;
  float lpL = 0;
  float lpR = 0;

  float* dst = out.data() + first * 2;
  for (std::size_t i = 0; i < total; ++i) {
    if (i < held) {
      // With no attack this branch is never taken, so attackLen is not divided by when it is zero.
      // The decay level stays at 1 until the attack is over.
      if (i < attackLen) {
        env = static_cast<float>(i) / static_cast<float>(attackLen);
      } else {
        decayLevel = in.sustain + (decayLevel - in.sustain) * decayK;
        env = static_cast<float>(decayLevel);
      }
      // The release fades from the level last reached, so a note let go during its attack does not
      // jump to full level first.
      releaseFrom = env;
      freq *= glide;
    } else {
      env = releaseFrom * (1.0f - static_cast<float>(i - held) / static_cast<float>(releaseLen));
    }

    double f = freq;
    if (in.pitchDrop != 0) {
      // The drop is in semitones and dies away exponentially: 12 starts an octave above the note
      // and is down to about 4.4 semitones after pitchTime.
      f *= std::exp2(drop / 12.0);
      drop *= dropK;
    }
    if (in.vibratoRate > 0) {
      f *= 1.0 + vibAmount * Lookup(sine, vibPhase);
      vibPhase += vibRate / kRate;
      vibPhase -= std::floor(vibPhase);
    }
    const float s1 = Lookup(in.table, phase);
    phase += f / kRate;
    phase -= std::floor(phase);
    float sl = s1;
    float sr = s1;
    if (in.detune != 0) {
      const float s2 = Lookup(in.table, phase2);
      phase2 += f * freq2Ratio / kRate;
      phase2 -= std::floor(phase2);
      sl = near * s1 + far * s2;
      sr = far * s1 + near * s2;
    }
    if (in.noise > 0) {
      // A xorshift step; dividing by 2^31 and subtracting 1 maps the 32-bit state to the range -1
      // to 1 before smoothing.
      noiseState ^= noiseState << 13;
      noiseState ^= noiseState >> 17;
      noiseState ^= noiseState << 5;
      noiseLp += in.noiseTone * (static_cast<float>(noiseState) / 2147483648.0f - 1.0f - noiseLp);
      float nl = noiseLp;
      float nr = noiseLp;
      if (w > 0) {
        noiseState2 ^= noiseState2 << 13;
        noiseState2 ^= noiseState2 >> 17;
        noiseState2 ^= noiseState2 << 5;
        noiseLp2 += in.noiseTone * (static_cast<float>(noiseState2) / 2147483648.0f - 1.0f - noiseLp2);
        nl = (1.0f - 0.5f * w) * noiseLp + 0.5f * w * noiseLp2;
        nr = 0.5f * w * noiseLp + (1.0f - 0.5f * w) * noiseLp2;
      }
      sl = sl * (1.0f - in.noise) + nl * noiseComp * in.noise;
      sr = sr * (1.0f - in.noise) + nr * noiseComp * in.noise;
    }
    if (in.lowpass > 0) {
      lpL += lpA * (sl - lpL);
      lpR += lpA * (sr - lpR);
      sl = lpL;
      sr = lpR;
    }
    float g = env * level;
    if (in.tremoloRate > 0) {
      // Tremolo only takes level away: with a depth of 0.4 the gain moves between 1 and 0.6.
      g *= 1.0f - in.tremoloDepth * 0.5f * (1.0f - Lookup(sine, tremPhase));
      tremPhase += tremRate / kRate;
      tremPhase -= std::floor(tremPhase);
    }
    dst[2 * i] += sl * g * place.gainL;
    dst[2 * i + 1] += sr * g * place.gainR;
  }
}

namespace {
// One pointer per thread, so a thread that never sets it renders to the end. The flag must outlive
// the renders of the thread that registered it.
thread_local const std::atomic<bool>* abandonFlag = nullptr;
}  // namespace

void SoundSynth::AbandonRendersWhen(const std::atomic<bool>* flag) { abandonFlag = flag; }

std::vector<float> SoundSynth::Render(const json& recipe) const {
  try {
    return RenderChecked(recipe);
  } catch (const json::exception& e) {
    // A missing member or a member of the wrong type.
    Fail(e.what());
  }
}

std::vector<float> SoundSynth::RenderChecked(const json& recipe) const {
  if (!recipe.is_object()) Fail("a recipe must be an object");
  const double length = RecipeLength(recipe);
  // Checked before the buffer is sized from it; written so that a NaN fails too.
  if (!(length > 0) || length > 120) Fail("a recipe's length must lie in (0, 120] s");
  const auto frames = static_cast<std::size_t>(std::llround(length * kRate));
  const bool loop = recipe.value("loop", false);
  const bool music = recipe.value("kind", std::string("effect")) == "music";
  const float width = Number(recipe, "width", kDefaultWidth);
  unsigned noiseState = 0x9E3779B9u;

  const json& layers = recipe.at("layers");
  if (!layers.is_array() || layers.empty()) Fail("a recipe needs layers");
  struct Work {
    const Instrument* in;
    Placement place;
    std::vector<Note> notes;
  };
  // Sized once for all layers: the work list keeps pointers into it, which growing the vector
  // would leave dangling.
  std::vector<Instrument> inlineStore(layers.size());
  std::vector<Work> work;
  // A loop is rendered with room for the tails that run past its end; they are folded back
  // into its start below, as they sound when the loop comes round.
  double reach = length;
  for (std::size_t k = 0; k < layers.size(); ++k) {
    const json& layer = layers[k];
    const Instrument& in = FindInstrument(layer, inlineStore[k]);
    const float gain = Number(layer, "gain", 1);
    const float pan = std::clamp(Number(layer, "pan", 0), -1.0f, 1.0f);
    // Equal-power panning: the centre gives cos = sin = 0.707, which the factor √2 brings back to
    // 1 per channel, while hard left gives 1.414 and 0.
    const float angle = (pan + 1.0f) * static_cast<float>(std::numbers::pi) / 4.0f;
    // The loop time comes from the rounded frame count rather than the recipe's length, so whole
    // cycles fit the samples that are really played.
    Placement place{gain * std::cos(angle) * std::numbers::sqrt2_v<float>, gain * std::sin(angle) * std::numbers::sqrt2_v<float>,
                    Number(layer, "width", width), loop ? static_cast<double>(frames) / kRate : 0.0};
    std::vector<Note> notes = LayerNotes(layer, recipe, length);
    for (const Note& n : notes) reach = std::max(reach, n.start + n.length + in.release);
    work.push_back({&in, place, std::move(notes)});
  }
  const std::size_t rendered = loop ? static_cast<std::size_t>(std::ceil(reach * kRate)) + 1 : frames;
  std::vector<float> out(rendered * 2, 0.0f);
  for (const Work& w : work) {
    for (const Note& n : w.notes) {
      // Asked before each note, so a stop takes effect once the current note is done. Relaxed
      // order is enough, since no other data is handed over through the flag.
      if (abandonFlag != nullptr && abandonFlag->load(std::memory_order_relaxed)) throw Abandoned{};
      RenderNote(*w.in, n, w.place, out, noiseState);
    }
  }
  if (loop) {
    for (std::size_t i = frames; i < rendered; ++i) {
      // The modulo lets a tail longer than the loop wrap round more than once. Reads stay at or
      // beyond frames and writes below it, so no sample is folded twice.
      const std::size_t j = i % frames;
      out[2 * j] += out[2 * i];
      out[2 * j + 1] += out[2 * i + 1];
    }
    out.resize(frames * 2);
  }

  // A light echo gives the music a room; the right channel hears the left's repeats and back. A
  // loop's echo runs around it, so the repeats of its end are heard at its start.
  if (auto echo = recipe.find("echo"); echo != recipe.end()) {
    const auto delay = static_cast<std::size_t>(Number(*echo, "delay", 0.3f) * kRate);
    const float feedback = std::clamp(Number(*echo, "feedback", 0.3f), 0.0f, 0.9f);
    const float mix = std::clamp(Number(*echo, "mix", 0.2f), 0.0f, 1.0f);
    // A delay of zero or one as long as the clip leaves the sound dry.
    if (delay > 0 && delay < frames) {
      std::vector<float> wet(out.size(), 0.0f);
      if (loop) {
        // Two laps: the first fills the repeats that the second's start hears from the end.
        for (std::size_t k = delay; k < 2 * frames; ++k) {
          const std::size_t i = k % frames;
          const std::size_t j = (k - delay) % frames;
          // With a feedback of 0.3, a hit on the left repeats on the right at full strength after
          // one delay, then on the left at 0.3 after two. The repeats are built apart from the dry
          // sound and scaled by mix when added.
          wet[2 * i] = feedback * wet[2 * j + 1] + out[2 * j + 1];
          wet[2 * i + 1] = feedback * wet[2 * j] + out[2 * j];
        }
      } else {
        for (std::size_t i = delay; i < frames; ++i) {
          const std::size_t j = i - delay;
          wet[2 * i] = feedback * wet[2 * j + 1] + out[2 * j + 1];
          wet[2 * i + 1] = feedback * wet[2 * j] + out[2 * j];
        }
      }
      for (std::size_t i = 0; i < out.size(); ++i) out[i] += mix * wet[i];
    }
  }

  // Levels by loudness as played (the recipe's volume counts), with the peaks held under the
  // ceiling by a gentle limiter; a second pass makes up what the limiter took.
  const float volume = std::clamp(Number(recipe, "volume", 1), 0.01f, 1.0f);
  // A quieter volume raises the target: 0.5 adds about 6 dB, which playing at that volume takes
  // off again. The 0.01 floor limits this to 40 dB and keeps the logarithm finite.
  const double target = Number(recipe, "loudness", music ? kMusicLoudness : kEffectLoudness) - 20.0 * std::log10(volume);
  for (int pass = 0; pass < 3; ++pass) {
    const double measured = sound_analysis::IntegratedLoudness(out);
    // Near-silence is left alone, since reaching the target would need an enormous gain.
    if (measured <= -119) break;
    const auto scale = static_cast<float>(std::pow(10.0, (target - measured) / 20.0));
    // The first pass always runs in full, so the limiter sees every audible clip; later ones stop
    // once the level is within 1%.
    if (pass > 0 && std::abs(scale - 1.0f) < 0.01f) break;
    for (float& v : out) v *= scale;
    sound_analysis::LimitClip(out, kCeiling, loop);
  }
  // The limiter's gain never rises over what a sample needs, but its rounding may.
  if (const float peak = sound_analysis::Peak(out); peak > kCeiling) {
    for (float& v : out) v *= kCeiling / peak;
  }

  // A one-shot starts and ends on raised-cosine edges: its first and last samples are exactly 0.
  // A loop has no edges: its end runs into its start.
  if (!loop) {
    const float edgeSeconds = std::max(Number(recipe, "edge", music ? 0.02f : 0.005f), 0.0f);
    // At most half the clip per edge, so the two fades never overlap in a very short sound.
    const std::size_t edge = std::min(frames / 2, static_cast<std::size_t>(edgeSeconds * kRate));
    for (std::size_t i = 0; i < edge; ++i) {
      const float g = 0.5f - 0.5f * static_cast<float>(std::cos(std::numbers::pi * static_cast<double>(i) / edge));
      for (int c = 0; c < 2; ++c) {
        out[2 * i + static_cast<std::size_t>(c)] *= g;
        out[2 * (frames - 1 - i) + static_cast<std::size_t>(c)] *= g;
      }
    }
  }
  return out;
}
