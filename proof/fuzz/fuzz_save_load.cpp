// The save load path under libFuzzer: digits -> bytes -> decrypt -> record, with the recovery
// that sets a damaged file aside and puts its backup or default in place. The check itself is
// shared with the game tests, which replay the corpus in tests/fuzz/save_load.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "tests/game/support/save_load_input.hpp"

namespace fs = std::filesystem;

namespace {
// A memory-backed folder when there is one: each input writes files, and syncing a disk for
// every input would make the fuzzer crawl.
const fs::path& Folder() {
  static const fs::path folder = [] {
    engine::Log::SetEcho(false);
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "ombrel-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return fs::path(pattern);
  }();
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (const auto fault = save_load_input::Run(data, size, Folder())) {
    std::fprintf(stderr, "save load input: %s\n", fault->c_str());
    std::abort();
  }
  return 0;
}
