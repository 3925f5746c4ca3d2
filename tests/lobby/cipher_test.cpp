// Blowfish and SHA-1 as the login uses them, against the published vectors.
#include <string>

#include "lobby/lobby_cipher.h"
#include "lobby_test_util.h"

namespace {

// Checks the block cipher and the hash on their own, then the login's key derivation that joins
// them. Known vectors fix the output in both directions, and further cases cover lengths that are
// not whole blocks, short keys and empty keys. The last test rebuilds the derived key by hand from
// the hash and compares both routes. Most calls work in place, so a buffer must have room for the
// last whole block.
TEST(LobbyCipher, BlowfishEcbVectors) {
  // Key, plaintext, ciphertext (Eric Young's set).
  const char* const rows[][3] = {
      {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
      {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
      {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
      {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
      {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
      {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
      {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r[0]);
    const Bytes key = Hex(r[0]);
    Bytes block = Hex(r[1]);
    // Source and destination are the same buffer, and the return value is the number of bytes
    // written.
    ASSERT_EQ(Blowfish_Encipher(block.data(), block.data(), 8, key.data(), 8), 8);
    // Expected text goes through Hex and ToHex as well, so the case of the digits does not matter.
    EXPECT_EQ(ToHex(block), ToHex(Hex(r[2])));
    ASSERT_NE(Blowfish_Decipher(block.data(), key.data(), 8, 8), nullptr);
    EXPECT_EQ(ToHex(block), ToHex(Hex(r[1])));
  }
}

TEST(LobbyCipher, ShortKeysWholeBlocksAndEmptyKeys) {
  const std::string text = "The lobby's grant, 20 bytes and a bit more.";  // 43 bytes: 6 blocks
  // 43 bytes round up to 48, and the cipher writes all 48, so a 43-byte buffer would be overrun.
  Bytes a(48, 0), b(48, 0);
  std::copy(text.begin(), text.end(), a.begin());
  b = a;
  const uint8_t five[] = {'a', 'b', 'c', 'd', 'e'};
  const uint8_t ten[] = {'a', 'b', 'c', 'd', 'e', 'a', 'b', 'c', 'd', 'e'};
  EXPECT_EQ(Blowfish_Encipher(a.data(), a.data(), 43, five, 5), 48);  // to the next whole block
  Blowfish_Encipher(b.data(), b.data(), 43, ten, 10);
  EXPECT_EQ(a, b);  // a key cycles its bytes: 5 bytes are the same key as 10
  Blowfish_Decipher(a.data(), five, 43, 5);
  EXPECT_EQ(std::string(a.begin(), a.begin() + 43), text);
  EXPECT_EQ(Blowfish_Decipher(a.data(), five, 43, 0), nullptr);  // an empty key is refused
  EXPECT_EQ(Blowfish_Encipher(a.data(), a.data(), 43, five, 0), 0);
  // Both refused calls must leave the data untouched, so the text is still readable.
  EXPECT_EQ(std::string(a.begin(), a.begin() + 43), text);
}

// The 56-byte message needs a second block, because padding and length no longer fit in 64 bytes;
// the million letters run through many.
TEST(LobbyCipher, Sha1Vectors) {
  const std::string million(1000000, 'a');
  const std::pair<std::string, const char*> rows[] = {
      {"abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
      {million, "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
  };
  for (const auto& [message, digest] : rows) {
    uint8_t out[LOBBY_SHA1_SIZE];
    Sha1_Digest(reinterpret_cast<const uint8_t*>(message.data()), message.size(), out);
    EXPECT_EQ(ToHex(out, sizeof out), ToHex(Hex(digest)));
  }
}

TEST(LobbyCipher, DigestKeyIsTheSha1OfBothTexts) {
  const std::string password = "secret", nonce = "0123456789";
  Bytes a(32), b(32);
  for (size_t i = 0; i < a.size(); ++i) a[i] = b[i] = static_cast<uint8_t>(i * 7);
  Blowfish_DigestKeyDecipher(a.data(), 32, reinterpret_cast<const uint8_t*>(password.data()),
                             static_cast<int>(password.size()), reinterpret_cast<const uint8_t*>(nonce.data()),
                             static_cast<int>(nonce.size()));
  // The password comes first and the nonce follows with no separator, giving "secret0123456789".
  const std::string both = password + nonce;
  uint8_t key[LOBBY_SHA1_SIZE];
  Sha1_Digest(reinterpret_cast<const uint8_t*>(both.data()), both.size(), key);
  // All 20 digest bytes serve as the key.
  Blowfish_Decipher(b.data(), key, 32, LOBBY_SHA1_SIZE);
  EXPECT_EQ(a, b);
}

}  // namespace
