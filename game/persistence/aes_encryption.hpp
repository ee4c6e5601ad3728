#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct evp_cipher_ctx_st;

// AES-256-CBC with PKCS#7 padding, and the text form of the cipher bytes: three decimal digits
// per byte. Key and vector are build settings, the same on every installation.
class AESEncryption {
 public:
  using Bytes = std::vector<std::uint8_t>;

  // Uses the key and vector the game was built with.
  AESEncryption();
  AESEncryption(const std::array<std::uint8_t, 32>& key, const std::array<std::uint8_t, 16>& vector);
  ~AESEncryption();
  AESEncryption(const AESEncryption&) = delete;
  AESEncryption& operator=(const AESEncryption&) = delete;

  Bytes Encrypt(const std::string& TextValue);
  // Throws std::runtime_error when the bytes are not a whole number of blocks or the padding is
  // bad. Invalid UTF-8 in the result becomes U+FFFD rather than failing.
  std::string Decrypt(const Bytes& EncryptedValue);

  static std::string ByteArrToString(const Bytes& byteArr);
  // Throws std::runtime_error on an empty text, a short last group or a group that is not a
  // decimal number 0..255.
  static Bytes StrToByteArray(const std::string& str);

  std::string EncryptToString(const std::string& TextValue);
  std::string DecryptString(const std::string& EncryptedString);

  // Has the cipher library read its configuration and set up its AES, which the first use would
  // otherwise pay for (a few milliseconds). Safe on any thread, and more than once.
  static void Prepare();

  // The key and vector of the build; never logged or shown.
  static const std::array<std::uint8_t, 32>& BuildKey();
  static const std::array<std::uint8_t, 16>& BuildVector();

 private:
  struct ContextDeleter {
    void operator()(evp_cipher_ctx_st* ctx) const;
  };
  using Context = std::unique_ptr<evp_cipher_ctx_st, ContextDeleter>;

  std::array<std::uint8_t, 32> Key{};
  std::array<std::uint8_t, 16> Vector{};
  Context EncryptorTransform;
  Context DecryptorTransform;
};
