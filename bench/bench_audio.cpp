// The software mix and the start-up synthesis of the game's sounds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/alloc_counter.hpp"
#include "content/sound/game_sounds.hpp"
#include "engine/audio/audio_clips.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"

namespace {

constexpr std::size_t kBlock = 512;  // a typical device callback: 10.7 ms at 48 kHz

// 32 sources playing at once (music, hums and a burst of effects), a block mixed per iteration.
// "core_%" is the share of one core the mix takes to keep up with real time (goal: under 2).
void BM_Mix32Sources(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Engine world;
  std::vector<float> samples(static_cast<std::size_t>(engine::AudioClip::kSampleRate) * 2 * 4);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>((i * 7919) % 2001) / 4000.0f - 0.25f;
  const auto clip = std::make_shared<engine::AudioClip>("bench", std::move(samples));
  for (int i = 0; i < 32; ++i) {
    auto& source = engine::Object::Create("speaker").AddComponent<engine::AudioSource>();
    source.SetClip(clip);
    source.SetLoop(true);
    source.SetVolume(0.5f + 0.01f * static_cast<float>(i));
    source.Play();
  }
  engine::AudioMixer& mixer = engine::AudioMixer::Global();
  mixer.Reset();
  std::vector<float> out(kBlock * 2);
  mixer.Mix(out.data(), kBlock);
  const unsigned long long allocationsBefore = AllocationCount();
  const auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) {
    mixer.Mix(out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  state.counters["allocs_per_mix"] =
      static_cast<double>(AllocationCount() - allocationsBefore) / static_cast<double>(state.iterations());
  const double blockSeconds = static_cast<double>(kBlock) / engine::AudioClip::kSampleRate;
  state.counters["core_%"] = 100.0 * seconds / static_cast<double>(state.iterations()) / blockSeconds;
}
BENCHMARK(BM_Mix32Sources);

// Every recipe rendered from scratch, as at start.
void BM_SynthesiseAllSounds(benchmark::State& state) {
  engine::Log::SetEcho(false);
  for (auto _ : state) {
    engine::AudioClips::Clear();
    RegisterGameSounds();
  }
  state.counters["clips"] = static_cast<double>(engine::AudioClips::Names().size());
}
BENCHMARK(BM_SynthesiseAllSounds)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
