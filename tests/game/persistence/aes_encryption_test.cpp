/*
 * Pins down the text form of encrypted saves: the text is padded, encrypted with AES-256-CBC, and
 * each cipher byte is written as three decimal digits. The first tests take the digit coding,
 * padding, determinism and UTF-8 handling one at a time on AESEncryption itself. The later ones
 * run the openssl command against files of the real store, in both directions. They can do so
 * because key and vector are fixed, and they must convert between digits and raw bytes, since
 * openssl works on the bytes.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "game/persistence/aes_encryption.hpp"
#include "save_fixture.hpp"

namespace {

// One row serves both directions: the byte must give the digits and the digits must give the byte.
struct EncodingCase {
  std::uint8_t value;
  const char* digits;
};

TEST(AESEncryptionFormat, EachByteIsThreeDecimalDigits) {
  // The values sit where the digit count changes, 9 to 10 and 99 to 100, and at both ends of a
  // byte.
  const EncodingCase cases[] = {{0, "000"}, {7, "007"}, {9, "009"}, {10, "010"}, {42, "042"},
                                {99, "099"}, {100, "100"}, {200, "200"}, {255, "255"}};
  for (const EncodingCase& c : cases) {
    EXPECT_EQ(AESEncryption::ByteArrToString({c.value}), c.digits) << int(c.value);
    EXPECT_EQ(AESEncryption::StrToByteArray(c.digits), AESEncryption::Bytes{c.value}) << c.digits;
  }
  EXPECT_EQ(AESEncryption::ByteArrToString({7, 42, 100, 255, 0}), "007042100255000");
}

TEST(AESEncryptionFormat, MalformedDigitStringsAreErrors) {
  // The rows cover lengths that are not a multiple of three, a group above 255, signs and spaces
  // that a lenient number parser would take, and a bad group after a good one. Empty text is an
  // error too, not an empty array.
  const std::string cases[] = {"", "25", "2556", "256", "-01", "0 1", "01a", "+12", "000256"};
  for (const std::string& c : cases) {
    EXPECT_THROW(AESEncryption::StrToByteArray(c), std::runtime_error) << '"' << c << '"';
  }
  // The loop above already requires the throw for empty text; this part compares the message.
  try {
    AESEncryption::StrToByteArray("");
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Invalid string value in StrToByteArray");
  }
}

TEST(AESEncryptionFormat, CipherLengthFollowsPkcs7Padding) {
  AESEncryption aes;
  struct LengthCase {
    std::size_t textBytes;
    std::size_t digits;
  };
  // Padding adds 1 to 16 bytes, so a full block gains another one: 15 bytes become 16 and 48
  // digits, 16 become 32 and 96 digits. The first element names the type so that the plain braces
  // after it can be deduced.
  for (const LengthCase c : {LengthCase{0, 48}, {1, 48}, {15, 48}, {16, 96}, {31, 96}, {32, 144}}) {
    const std::string text(c.textBytes, 'x');
    const std::string digits = aes.EncryptToString(text);
    EXPECT_EQ(digits.size(), c.digits) << c.textBytes << " bytes";
    EXPECT_EQ(aes.DecryptString(digits), text);
  }
}

TEST(AESEncryptionFormat, SameTextSameDigitsAcrossInstancesAndCalls) {
  AESEncryption a;
  AESEncryption b;
  const std::string text = R"({"lockedComics":[false,false,false,false,false,false]})";
  const std::string first = a.EncryptToString(text);
  // Equal digits on a repeated call mean that no random vector and no state from the earlier call
  // enters the result.
  EXPECT_EQ(a.EncryptToString(text), first);
  EXPECT_EQ(b.EncryptToString(text), first);
  EXPECT_EQ(b.DecryptString(first), text);
}

TEST(AESEncryptionFormat, NonAsciiTextRoundTrips) {
  AESEncryption aes;
  // The last text is a JSON escape, which must come back as the same characters and not as the
  // letter it stands for.
  for (const std::string text : {"CORAZÓN", "{\"systemLanguage\":\"Español ñ\"}", "日本語 🐟", "\"\\u00e9\""}) {
    EXPECT_EQ(aes.DecryptString(aes.EncryptToString(text)), text);
  }
}

// One block encrypted without padding, so its plain text ends in whatever byte we choose.
AESEncryption::Bytes RawBlock(const std::string& sixteen) {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, AESEncryption::BuildKey().data(),
                     AESEncryption::BuildVector().data());
  // With padding on, OpenSSL would append a block of its own and the chosen byte would no longer
  // be last.
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  // One block goes in, and the second block's worth of room covers what an update may write at
  // most.
  AESEncryption::Bytes out(32);
  int n = 0;
  int m = 0;
  EVP_EncryptUpdate(ctx, out.data(), &n, reinterpret_cast<const unsigned char*>(sixteen.data()), 16);
  EVP_EncryptFinal_ex(ctx, out.data() + n, &m);
  EVP_CIPHER_CTX_free(ctx);
  out.resize(static_cast<std::size_t>(n + m));
  return out;
}

TEST(AESEncryptionFormat, DecryptRejectsBadPaddingAndPartialBlocks) {
  AESEncryption aes;
  const AESEncryption::Bytes cipher = aes.Encrypt("{\"a\":1}");
  ASSERT_EQ(cipher.size(), 16u);
  EXPECT_THROW(aes.Decrypt(AESEncryption::Bytes(cipher.begin(), cipher.begin() + 15)), std::runtime_error);
  EXPECT_THROW(aes.Decrypt({}), std::runtime_error);
  // The final byte gives the padding length and must be 1 to 16, so 0 and 17 fail. The third block
  // claims three bytes, but the first of them is 1 instead of 3. The explicit length keeps the
  // zero byte in the first string.
  for (const std::string& block : {std::string("0123456789abcde\x00", 16), std::string("0123456789abcde\x11"),
                                  std::string("0123456789abc\x01\x03\x03")}) {
    EXPECT_THROW(aes.Decrypt(RawBlock(block)), std::runtime_error);
  }
  EXPECT_EQ(aes.Decrypt(RawBlock("0123456789abc\x03\x03\x03")), "0123456789abc");
}

TEST(AESEncryptionFormat, InvalidUtf8DecodesToReplacementCharacters) {
  AESEncryption aes;
  // The stray FF, the cut-off C3 and the cut-off pair E2 82 each become one replacement character,
  // so three are expected. The expected literal is split because a hex escape would otherwise
  // swallow the letters b and c.
  const std::string raw = std::string("a\xFF") + "b\xC3" + "\xE2\x82" + "c";
  EXPECT_EQ(aes.DecryptString(aes.EncryptToString(raw)), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD" "c");
}

// Shows that the constructor's arguments reach the cipher.
TEST(AESEncryptionFormat, OtherKeysGiveOtherDigits) {
  std::array<std::uint8_t, 32> key{};
  std::array<std::uint8_t, 16> iv{};
  AESEncryption zero(key, iv);
  AESEncryption build;
  EXPECT_NE(zero.EncryptToString("{}"), build.EncryptToString("{}"));
}

// The files are standard AES-256-CBC: the openssl command line reads ours and we read its.
class OpenSslInterop : public SaveFixture {
 protected:
  static bool HaveOpenSsl() { return std::system("openssl version >/dev/null 2>&1") == 0; }
  // The key is passed on the command line only; nothing prints it.
  int RunOpenSsl(const std::string& mode, const std::filesystem::path& in, const std::filesystem::path& out) {
    // Giving key and vector directly means no passphrase and no salt header, so openssl's output
    // is the bare cipher, just as the store holds it.
    const std::string command = "openssl enc " + mode + " -aes-256-cbc -K " + std::string(OMBREL_SAVE_KEY_HEX) +
                                " -iv " + std::string(OMBREL_SAVE_IV_HEX) + " -in '" + in.string() + "' -out '" +
                                out.string() + "' 2>/dev/null";
    return std::system(command.c_str());
  }
  // Binary mode keeps cipher bytes unchanged; a file that cannot be opened gives empty text.
  static std::string Slurp(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
};

TEST_F(OpenSslInterop, OpenSslDecryptsAStoreFile) {
  if (!HaveOpenSsl()) GTEST_SKIP() << "no openssl command";
  const std::string json = R"({"systemLanguage":"Español","systemSound":true})";
  ASSERT_TRUE(Store().SaveJSON("/PlayerSettings.json", json));
  const AESEncryption::Bytes cipher = AESEncryption::StrToByteArray(Raw("/PlayerSettings.json"));
  const auto bin = dir.Path() / "cipher.bin";
  {
    // The inner scope closes and flushes the file before openssl reads it.
    std::ofstream f(bin, std::ios::binary);
    f.write(reinterpret_cast<const char*>(cipher.data()), static_cast<std::streamsize>(cipher.size()));
  }
  const auto plain = dir.Path() / "plain.json";
  ASSERT_EQ(RunOpenSsl("-d", bin, plain), 0) << "openssl could not decrypt the store's file";
  EXPECT_EQ(Slurp(plain), json);
}

TEST_F(OpenSslInterop, StoreLoadsAFileThatOpenSslEncrypted) {
  if (!HaveOpenSsl()) GTEST_SKIP() << "no openssl command";
  const std::string json = R"({"lockedComics":[true,false,false,false,false,true]})";
  const auto plain = dir.Path() / "plain.json";
  {
    std::ofstream f(plain, std::ios::binary);
    f << json;
  }
  const auto bin = dir.Path() / "cipher.bin";
  ASSERT_EQ(RunOpenSsl("-e", plain, bin), 0) << "openssl could not encrypt";
  const std::string cipher = Slurp(bin);
  // The store expects digits, so openssl's raw bytes are converted before they are put in place.
  WriteRaw("/Comics.json",
           AESEncryption::ByteArrToString(AESEncryption::Bytes(cipher.begin(), cipher.end())));
  EXPECT_EQ(Store().LoadJSON("/Comics.json"), json);
}

}  // namespace
