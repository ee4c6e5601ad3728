// Renders every clip of the game to a WAV file and prints a table of its measures, to listen to
// the sounds outside the game and to see their levels side by side:
//
//   ombrel-sounds [--out DIR]     (default build/sounds; the table is also written to DIR/table.md)

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "content/sound/game_sounds.hpp"
#include "content/sound/sound_analysis.hpp"
#include "engine/audio/audio_clips.hpp"

namespace {

// Writes the low byte first whatever the host's byte order, as WAV fields require: 0x1234 goes out
// as 34 12.
void Put16(std::ostream& out, std::uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  out.write(b, 2);
}

// Low half first, so the four bytes also come out little-endian: 0x12345678 becomes 78 56 34 12.
void Put32(std::ostream& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xffff));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// 16-bit PCM, stereo, at the clips' rate.
bool WriteWav(const std::filesystem::path& file, const std::vector<float>& stereo) {
  std::ofstream out(file, std::ios::binary);
  if (!out) return false;
  // The vector holds the samples of both channels, so two bytes per element already covers stereo.
  const auto bytes = static_cast<std::uint32_t>(stereo.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size counts what follows this field: 4 for "WAVE", 24 for the format chunk and 8 for
  // the data header make 36, plus the samples.
  Put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, engine::AudioClip::kChannels);
  Put32(out, engine::AudioClip::kSampleRate);
  Put32(out, engine::AudioClip::kSampleRate * engine::AudioClip::kChannels * 2);
  Put16(out, engine::AudioClip::kChannels * 2);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, bytes);
  for (float s : stereo) {
    // Clamping comes first because a louder sample would wrap round in the 16-bit cast: 1.5
    // becomes 32767 instead of a negative value. The scale is symmetric, so -1.0 gives -32767.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
  }
  return static_cast<bool>(out);
}

std::string Fixed(double v, int digits) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, v);
  return buffer;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path outDir = "build/sounds";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A trailing --out without a folder fails this test and ends in the usage message.
    if (arg == "--out" && i + 1 < argc) {
      outDir = argv[++i];
    } else {
      std::cerr << "usage: ombrel-sounds [--out DIR]\n";
      return 2;
    }
  }
  std::error_code error;
  // A folder that already exists is no error, so repeated runs write into the same one.
  std::filesystem::create_directories(outDir, error);
  if (error) {
    std::cerr << "cannot make " << outDir << ": " << error.message() << "\n";
    return 1;
  }

  RegisterGameSounds();
  std::ostringstream table;
  table << "| clip | s | peak dBFS | LUFS | LUFS played | >300 Hz | loop join: dip dB / ms under -6 dB / step |\n"
        << "| --- | ---: | ---: | ---: | ---: | ---: | --- |\n";
  int failures = 0;
  for (const std::string& name : GameSoundNames()) {
    const Sound sound = MakeSound(name);
    if (sound.clip == nullptr) {
      std::cerr << name << ": not rendered\n";
      ++failures;
      continue;
    }
    const std::vector<float>& s = sound.clip->Samples();
    if (!WriteWav(outDir / (name + ".wav"), s)) {
      std::cerr << "cannot write " << name << ".wav\n";
      // No continue here: the measures come from the samples in memory, so the clip still gets its
      // row.
      ++failures;
    }
    const float peak = sound_analysis::Peak(s);
    const double lufs = sound_analysis::IntegratedLoudness(s);
    // Volume is a linear gain, so it adds in decibels: -18 LUFS at volume 0.5 plays at about -24.
    // The floor of 1e-6 keeps a muted sound at -120 dB instead of taking the logarithm of zero.
    const double played = lufs + 20 * std::log10(std::max(sound.volume, 1e-6f));
    table << "| " << name << (IsWarningSound(name) ? " (warning)" : "") << " | " << Fixed(sound.clip->Length(), 2)
          << " | " << Fixed(peak > 0 ? 20 * std::log10(peak) : -120.0, 1) << " | " << Fixed(lufs, 1) << " | "
          << Fixed(played, 1) << " | " << Fixed(100 * sound_analysis::ShareAbove300Hz(s), 0) << " % | ";
    if (sound.loop) {
      const sound_analysis::LoopJoin join = sound_analysis::MeasureLoopJoin(s);
      table << Fixed(join.dipDb, 1) << " / " << Fixed(join.dipMs, 0) << " / " << Fixed(join.stepRatio, 2);
    } else {
      table << "-";
    }
    table << " |\n";
  }
  // Printed before the footnote is appended, so the note reaches only table.md.
  std::cout << table.str();
  table << "\n(warning): the clip warns of a danger (its recipe says \"warning\": true), so it must carry "
           "enough energy above 300 Hz to be heard on a phone's speaker; a tag, not a fault.\n";
  std::ofstream(outDir / "table.md") << table.str();
  std::cout << "WAV files and table.md in " << outDir.string() << "\n";
  return failures == 0 ? 0 : 1;
}
