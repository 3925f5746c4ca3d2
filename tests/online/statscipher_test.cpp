// The statistics messages' cipher: SHA-1 and Blowfish against their
// published vectors, the per-message key, round trips and the cursor.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "online/stats/statscipher.h"

namespace {

// Takes two digits per byte, so "4ef9" gives 0x4e, 0xf9. An odd last digit is dropped, and a pair
// that doesn't start with a hex digit makes std::stoi throw.
std::vector<u8> FromHex(const std::string& hex) {
  std::vector<u8> v;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) v.push_back(static_cast<u8>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return v;
}
std::string ToHex(const u8* p, size_t n) {
  static const char* kDigits = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += kDigits[p[i] >> 4];
    s += kDigits[p[i] & 15];
  }
  return s;
}

TEST(StatsCipher, Sha1MatchesTheFips180Vectors) {
  struct Case {
    std::string message;
    const char* digest;
  };
  // The second message is 56 bytes, too long for SHA-1's padding and length to fit in the same
  // 64-byte block, so it spills into a second one. The million bytes fill exactly 15625 blocks
  // before the padding.
  const Case cases[] = {
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const Case& c : cases) {
    u8 out[20];
    StatsCipher_Sha1(reinterpret_cast<const u8*>(c.message.data()), c.message.size(), out);
    EXPECT_EQ(ToHex(out, 20), c.digest) << c.message.size();
  }
}

TEST(StatsCipher, BlowfishMatchesThePublishedEcbVectors) {
  struct Case {
    const char* key;
    const char* plain;
    const char* cipher;
  };
  const Case cases[] = {
      {"0000000000000000", "0000000000000000", "4ef997456198dd78"},
      {"ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a"},
      {"3000000000000000", "1000000000000001", "7d856f9a613063f2"},
      {"0123456789abcdef", "1111111111111111", "61f9c3802281b096"},
      {"fedcba9876543210", "0123456789abcdef", "0aceab0fc6a0a28d"},
  };
  for (const Case& c : cases) {
    std::vector<u8> key = FromHex(c.key);
    std::vector<u8> block = FromHex(c.plain);
    // The last argument picks the direction: false enciphers, true deciphers. Both work in place,
    // so the second call starts from the first one's output and must restore the plain text.
    StatsCipher_Blocks(block.data(), 8, key.data(), static_cast<int>(key.size()), false);
    EXPECT_EQ(ToHex(block.data(), 8), c.cipher) << c.key;
    StatsCipher_Blocks(block.data(), 8, key.data(), static_cast<int>(key.size()), true);
    EXPECT_EQ(ToHex(block.data(), 8), c.plain) << c.key;
  }
}

// Fixed key inputs: the greeting rises from 0x10 to 0x1F and the random part falls from 0xF0 to
// 0xC3. As they differ, swapping them would change the derived key.
struct Material {
  u8 greeting[16];
  u8 random[16];
  Material() {
    for (int i = 0; i < 16; ++i) {
      greeting[i] = static_cast<u8>(0x10 + i);
      random[i] = static_cast<u8>(0xF0 - 3 * i);
    }
  }
};

TEST(StatsCipher, AThirteenByteBodyEnciphersSixteenAndComesBackWhole) {
  Material m;
  u8 buffer[16] = {'s', 't', 'a', 't', 's', ' ', 'm', 'e', 's', 's', 'a', 'g', 'e', 0, 0, 0};
  u8 plain[16];
  std::memcpy(plain, buffer, 16);
  // The return value is the padded length, 13 rounded up to 16, and the buffer must have room for
  // it. The second block holds the last five letters and three zeros.
  EXPECT_EQ(StatsCipher_Encipher(buffer, 13, m.greeting, 16, m.random, 16), 16);
  EXPECT_NE(std::memcmp(buffer + 8, plain + 8, 8), 0);  // the padded block too
  StatsCipher_Decipher(buffer, 16, m.greeting, 16, m.random, 16);
  EXPECT_EQ(std::memcmp(buffer, plain, 16), 0);
  // Another random part is another key.
  u8 again[16];
  std::memcpy(again, plain, 16);
  StatsCipher_Encipher(again, 13, m.greeting, 16, m.random, 16);
  // One flipped bit, 0xC3 to 0xC2 in the last byte, is enough to spoil the deciphering.
  m.random[15] ^= 1;
  StatsCipher_Decipher(again, 16, m.greeting, 16, m.random, 16);
  EXPECT_NE(std::memcmp(again, plain, 16), 0);
}

TEST(StatsCipher, AFixedGreetingAndRandomPairGivesTheCommittedCiphertext) {
  // The key is SHA-1(greeting, then random); the halves of each block are
  // big-endian. A change of either order changes these bytes.
  Material m;
  u8 key[20];
  // The key is checked apart from the ciphertext, so a failure shows whether the derivation or the
  // cipher changed.
  StatsCipher_DeriveKey(m.greeting, 16, m.random, 16, key);
  EXPECT_EQ(ToHex(key, 20), "f8ff365f393b527f0d68e1a2561394b3fb5d6562");
  u8 body[24];
  // The largest value is 23 * 11 = 253, so nothing wraps. The three bytes past the length of 21
  // are not zero, so the expected last block also depends on how they are treated.
  for (int i = 0; i < 24; ++i) body[i] = static_cast<u8>(i * 11);
  EXPECT_EQ(StatsCipher_Encipher(body, 21, m.greeting, 16, m.random, 16), 24);
  EXPECT_EQ(ToHex(body, 24), "77a4d112cc6cd6700164dd4059d3b8a91d2bd54e14f2cc4d");
}

TEST(StatsCipher, TheCursorWritesAndReadsLittleEndian) {
  u8 buffer[12] = {};
  u8* w = buffer;
  // Each write returns its byte count and moves the cursor by as much; three writes of 4 end at
  // buffer + 12.
  EXPECT_EQ(StatsCursor_WriteU32(&w, 0x11223344u), 4);
  EXPECT_EQ(StatsCursor_WriteBytes(&w, "abcd", 4), 4);
  EXPECT_EQ(StatsCursor_WriteU32(&w, 0xA0B0C0D0u), 4);
  EXPECT_EQ(w, buffer + 12);
  EXPECT_EQ(ToHex(buffer, 12), "4433221161626364d0c0b0a0");
  const u8* r = buffer;
  u32 v = 0;
  // The fifth byte stays zero and ends the string, since only four bytes are read into it.
  char text[5] = {};
  StatsCursor_ReadU32(&r, &v);
  EXPECT_EQ(v, 0x11223344u);
  StatsCursor_ReadBytes(&r, text, 4);
  EXPECT_STREQ(text, "abcd");
  StatsCursor_ReadU32(&r, &v);
  EXPECT_EQ(v, 0xA0B0C0D0u);
  EXPECT_EQ(r, buffer + 12);
}

}  // namespace
