/*
 * Turns text into a string of decimal digits and back. EncryptToString runs AES-256 in CBC mode
 * and writes the cipher bytes as digit groups; DecryptString undoes the two steps in reverse order
 * and then repairs invalid UTF-8. An object reuses one cipher context per direction and restarts
 * it on each call, so calls may come in any order, but two threads must not share an object.
 * Cipher failures and malformed input are thrown as std::runtime_error, never returned as a
 * partial result.
 */
#include "game/persistence/aes_encryption.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>
#include <string_view>

namespace {

template <std::size_t N>
std::array<std::uint8_t, N> FromHex(std::string_view hex) {
  // The configure step has already checked the length and the digits.
  auto nibble = [](char c) -> std::uint8_t {
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
    throw std::logic_error("the save key of this build is not hexadecimal");
  };
  if (hex.size() != 2 * N) throw std::logic_error("the save key of this build has the wrong length");
  std::array<std::uint8_t, N> out{};
  for (std::size_t i = 0; i < N; ++i) {
    // The first digit is the high half: "3f" gives 3 << 4 | 15, which is 63.
    out[i] = static_cast<std::uint8_t>(nibble(hex[2 * i]) << 4 | nibble(hex[2 * i + 1]));
  }
  return out;
}

// UTF-8 decoding that never fails: each maximal invalid subsequence becomes U+FFFD.
std::string ReplaceInvalidUtf8(std::string_view in) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(in.size());
  std::size_t i = 0;
  const std::size_t n = in.size();
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(in[k]); };
  while (i < n) {
    const unsigned char b = byte(i);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    std::size_t need = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // C0 and C1 could only begin overlong forms and F5 upwards would exceed U+10FFFF, so they
    // reach the last branch together with stray continuation bytes. The narrowed second byte shuts
    // out overlong forms after E0 and F0, surrogates after ED and values past U+10FFFF after F4.
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      out += kReplacement;
      ++i;
      continue;
    }
    // k ends as the number of bytes accepted, lead included. For E2 82 41 the loop stops at k = 2,
    // so one replacement stands for E2 82, and 41 is then read afresh as "A". A sequence cut off
    // by the end of the input ends the same way.
    std::size_t k = 1;
    for (; k <= need && i + k < n; ++k) {
      const unsigned char c = byte(i + k);
      const unsigned char min = k == 1 ? lo : 0x80;
      const unsigned char max = k == 1 ? hi : 0xBF;
      if (c < min || c > max) break;
    }
    if (k == need + 1) {
      out.append(in.substr(i, need + 1));
    } else {
      out += kReplacement;
    }
    i += k;
  }
  return out;
}

}  // namespace

// The round trip on a throwaway object makes the key and vector get parsed and the cipher run once
// here, so that cost, or an exception from a malformed key, comes now and not at the first real
// use.
void AESEncryption::Prepare() {
  OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
  AESEncryption probe;
  probe.Decrypt(probe.Encrypt("ombrel"));
}

void AESEncryption::ContextDeleter::operator()(evp_cipher_ctx_st* ctx) const { EVP_CIPHER_CTX_free(ctx); }

const std::array<std::uint8_t, 32>& AESEncryption::BuildKey() {
  // Parsed on the first call only, and C++ makes that initialisation thread-safe. If FromHex
  // throws, the static stays unset and the next call tries again.
  static const auto key = FromHex<32>(OMBREL_SAVE_KEY_HEX);
  return key;
}

const std::array<std::uint8_t, 16>& AESEncryption::BuildVector() {
  static const auto iv = FromHex<16>(OMBREL_SAVE_IV_HEX);
  return iv;
}

AESEncryption::AESEncryption() : AESEncryption(BuildKey(), BuildVector()) {}

AESEncryption::AESEncryption(const std::array<std::uint8_t, 32>& key, const std::array<std::uint8_t, 16>& vector)
    : Key(key), Vector(vector), EncryptorTransform(EVP_CIPHER_CTX_new()), DecryptorTransform(EVP_CIPHER_CTX_new()) {
  if (!EncryptorTransform || !DecryptorTransform) throw std::runtime_error("cannot create the AES cipher");
}

AESEncryption::~AESEncryption() = default;

AESEncryption::Bytes AESEncryption::Encrypt(const std::string& TextValue) {
  EVP_CIPHER_CTX* ctx = EncryptorTransform.get();
  // Each call starts from the fixed vector, so one object can encrypt many texts.
  if (EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, Key.data(), Vector.data()) != 1) {
    throw std::runtime_error("cannot start the AES encryption");
  }
  // Padding adds 1 to 16 bytes, so one spare block is enough: 20 bytes of text become 32, within
  // the 36 reserved. An empty text still gives one full block.
  Bytes out(TextValue.size() + 16);
  int written = 0;
  if (EVP_EncryptUpdate(ctx, out.data(), &written, reinterpret_cast<const unsigned char*>(TextValue.data()),
                        static_cast<int>(TextValue.size())) != 1) {
    throw std::runtime_error("AES encryption failed");
  }
  int last = 0;
  if (EVP_EncryptFinal_ex(ctx, out.data() + written, &last) != 1) throw std::runtime_error("AES encryption failed");
  out.resize(static_cast<std::size_t>(written + last));
  return out;
}

std::string AESEncryption::Decrypt(const Bytes& EncryptedValue) {
  if (EncryptedValue.empty() || EncryptedValue.size() % 16 != 0) {
    throw std::runtime_error("the cipher text is not a whole number of AES blocks");
  }
  EVP_CIPHER_CTX* ctx = DecryptorTransform.get();
  if (EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, Key.data(), Vector.data()) != 1) {
    throw std::runtime_error("cannot start the AES decryption");
  }
  // The update call holds back the last block until the final call has checked its padding, so the
  // true length is known only after both; the spare bytes are cut off below.
  std::string out(EncryptedValue.size() + 16, '\0');
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  int written = 0;
  if (EVP_DecryptUpdate(ctx, dst, &written, EncryptedValue.data(), static_cast<int>(EncryptedValue.size())) != 1) {
    throw std::runtime_error("AES decryption failed");
  }
  int last = 0;
  // A wrong key or a damaged last block mostly shows up here, as padding that does not fit.
  if (EVP_DecryptFinal_ex(ctx, dst + written, &last) != 1) throw std::runtime_error("bad padding");
  out.resize(static_cast<std::size_t>(written + last));
  return ReplaceInvalidUtf8(out);
}

std::string AESEncryption::ByteArrToString(const Bytes& byteArr) {
  std::string out;
  out.reserve(byteArr.size() * 3);
  // Leading zeros keep each byte at exactly three digits, which lets StrToByteArray split the
  // string without separators: 7 and 200 become "007200".
  for (const std::uint8_t b : byteArr) {
    out.push_back(static_cast<char>('0' + b / 100));
    out.push_back(static_cast<char>('0' + b / 10 % 10));
    out.push_back(static_cast<char>('0' + b % 10));
  }
  return out;
}

// "007200" gives back 7 and 200. "300" throws because it does not fit a byte, and "0072" because
// its second group has one digit.
AESEncryption::Bytes AESEncryption::StrToByteArray(const std::string& str) {
  if (str.empty()) throw std::runtime_error("Invalid string value in StrToByteArray");
  Bytes out;
  out.reserve(str.size() / 3);
  for (std::size_t pos = 0; pos < str.size(); pos += 3) {
    if (pos + 3 > str.size()) throw std::runtime_error("the digit string ends in a short group");
    int value = 0;
    for (std::size_t k = pos; k < pos + 3; ++k) {
      const char c = str[k];
      if (c < '0' || c > '9') throw std::runtime_error("a digit group holds a character that is not a digit");
      value = value * 10 + (c - '0');
    }
    if (value > 255) throw std::runtime_error("a digit group is larger than 255");
    out.push_back(static_cast<std::uint8_t>(value));
  }
  return out;
}

std::string AESEncryption::EncryptToString(const std::string& TextValue) { return ByteArrToString(Encrypt(TextValue)); }

// The shortest input that can pass is 48 digits, one cipher block of 16 bytes; an empty string
// already throws in StrToByteArray.
std::string AESEncryption::DecryptString(const std::string& EncryptedString) {
  return Decrypt(StrToByteArray(EncryptedString));
}
