/*
 * Keeps rendered samples on disk, each clip as a 96-byte header followed by raw floats. A caller
 * gets a key from KeyOf and passes it with the clip's name to Load, Check or Store, which turn
 * down a name SafeName rejects before they touch the folder. Load and Check accept a file when
 * header, length and checksum all agree; a mismatch in one of them looks to the caller just like
 * an absent clip. The object holds nothing but the folder's path, so the files are the only state
 * the calls share.
 */
#include "content/sound/clip_cache.hpp"

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "content/sound/synth_version.hpp"

namespace {

constexpr char kMagic[8] = {'O', 'M', 'B', 'C', 'L', 'I', 'P', '\0'};
constexpr std::uint32_t kFormat = 1;
constexpr std::size_t kKeyLength = 64;  // SHA-256 in hex

// Written and read as raw memory, so the order and sizes of the fields are the file format. A
// change here needs a new kFormat, or files already on disk would be misread.
struct Header {
  char magic[8];
  std::uint32_t format;
  std::uint32_t keyLength;
  char key[kKeyLength];
  std::uint64_t samples;
  std::uint64_t checksum;
};
// 8 + 4 + 4 + 64 + 8 + 8 = 96: there is no padding, and the samples start at offset 96.
static_assert(sizeof(Header) == 96);

// A fast 64-bit mix over the samples' bytes: enough to find a torn or damaged file.
std::uint64_t Checksum(const unsigned char* bytes, std::size_t size) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t w;
    // Copied rather than cast, as a buffer of floats need not be aligned for a 64-bit read.
    std::memcpy(&w, bytes + i, 8);
    h = (h ^ w) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 29;
  }
  // Whole floats leave a tail of 0 or 4 bytes: three samples are 12 bytes, one word and four
  // single steps.
  for (; i < size; ++i) h = (h ^ bytes[i]) * 0x100000001B3ull;
  return h;
}

// Hashes the floats' own bytes, so the value Store writes matches what Check works out over the
// mapped file.
std::uint64_t Checksum(const std::vector<float>& samples) {
  return Checksum(reinterpret_cast<const unsigned char*>(samples.data()), samples.size() * sizeof(float));
}

// Clip names come from the recipes; anything that could leave the folder is not kept.
bool SafeName(const std::string& name) {
  if (name.empty() || name.size() > 100) return false;
  for (char c : name) {
    // Neither '.' nor '/' passes, so "../x" fails at its first character.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool HeaderFits(const Header& h, const std::string& key) {
  // The key's length is tested first because the last memcmp reads 64 characters from it.
  return key.size() == kKeyLength && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.format == kFormat &&
         h.keyLength == kKeyLength && std::memcmp(h.key, key.data(), kKeyLength) == 0;
}

bool ReadHeader(std::ifstream& in, const std::string& key, Header& h) {
  if (key.size() != kKeyLength) return false;
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
  return HeaderFits(h, key);
}

}  // namespace

std::string ClipCache::KeyOf(const nlohmann::json& recipe, const nlohmann::json& instruments) {
  // The JSON library keeps object members sorted, so reordering them in a recipe leaves the key
  // alone, while reordering an array such as the layers changes it.
  const std::string text = std::to_string(kSynthVersion) + '\n' + instruments.dump() + '\n' + recipe.dump();
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string key;
  // 32 digest bytes become the 64 characters kKeyLength asks for; a byte 0xAF gives "af".
  for (unsigned int i = 0; i < length; ++i) {
    key += hex[digest[i] >> 4];
    key += hex[digest[i] & 15];
  }
  return key;
}

std::optional<std::vector<float>> ClipCache::Load(const std::string& name, const std::string& key) const {
  if (!SafeName(name)) return std::nullopt;
  std::ifstream in(FileOf(name), std::ios::binary);
  Header h{};
  if (!in || !ReadHeader(in, key, h)) return std::nullopt;
  std::error_code ec;
  const auto size = std::filesystem::file_size(FileOf(name), ec);
  if (ec || size != sizeof(Header) + h.samples * sizeof(float)) return std::nullopt;
  std::vector<float> samples(h.samples);
  if (!in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(h.samples * sizeof(float)))) {
    return std::nullopt;
  }
  if (Checksum(samples) != h.checksum) return std::nullopt;
  return samples;
}

bool ClipCache::Check(const std::string& name, const std::string& key) const {
  if (!SafeName(name) || key.size() != kKeyLength) return false;
  const int fd = ::open(FileOf(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool whole = false;
  Header h{};
  struct stat st {};
  // The count is bounded by a division first, so the product after it cannot wrap. A clip of 48000
  // floats must measure 96 + 192000 = 192096 bytes.
  if (::pread(fd, &h, sizeof h, 0) == static_cast<ssize_t>(sizeof h) && ::fstat(fd, &st) == 0 && HeaderFits(h, key) &&
      h.samples <= static_cast<std::uint64_t>(st.st_size) / sizeof(float) &&
      static_cast<std::uint64_t>(st.st_size) == sizeof(Header) + h.samples * sizeof(float)) {
    const auto size = static_cast<std::size_t>(st.st_size);
    // Mapped rather than read: the pages come straight from the file cache, nothing is copied.
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped != MAP_FAILED) {
      const auto* bytes = static_cast<const unsigned char*>(mapped);
      // The length test above ensures at least the header's 96 bytes, so the subtraction cannot go
      // below zero.
      whole = Checksum(bytes + sizeof(Header), size - sizeof(Header)) == h.checksum;
      ::munmap(mapped, size);
    }
  }
  ::close(fd);
  return whole;
}

bool ClipCache::Store(const std::string& name, const std::string& key, const std::vector<float>& samples) const {
  if (!SafeName(name) || key.size() != kKeyLength) return false;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) return false;
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.format = kFormat;
  h.keyLength = kKeyLength;
  std::memcpy(h.key, key.data(), kKeyLength);
  h.samples = samples.size();
  h.checksum = Checksum(samples);
  // Unique per process and thread, so two writers of one clip never share a temporary file.
  const auto tid = std::hash<std::thread::id>{}(std::this_thread::get_id());
  // Placed in the clip's own folder so that the rename stays on one file system, where it replaces
  // the old file in one step.
  const std::filesystem::path temp =
      folder_ / (name + ".clip.tmp" + std::to_string(::getpid()) + "-" + std::to_string(tid % 1000000));
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
    // Buffered bytes may fail only when pushed out, as on a full disk, so the stream is flushed
    // before it is judged.
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  // Replaces an earlier clip of this name whatever its key, so a name has one stored version at a
  // time.
  std::filesystem::rename(temp, FileOf(name), ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}
