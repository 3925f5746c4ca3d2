/*
 * Enciphers and deciphers buffers in place with Blowfish, under a key made by SHA-1 from a
 * greeting and a random value, and packs or unpacks message fields through a moving cursor. Both
 * directions derive the key afresh on each call, so the two sides must supply identical greeting
 * and random bytes. Nothing is kept between calls.
 */
#include "online/stats/statscipher.h"

#include <nettle/blowfish.h>
#include <nettle/sha1.h>

#include <cstring>

namespace {
// Zeros the compiler keeps: the key and the schedule live only for a call.
void Wipe(void* data, size_t length) {
  volatile u8* p = static_cast<volatile u8*>(data);
  while (length--) *p++ = 0;
}
}  // namespace

void StatsCipher_Sha1(const u8* data, size_t length, u8 out[20]) {
  sha1_ctx ctx;
  sha1_init(&ctx);
  sha1_update(&ctx, length, data);
  sha1_digest(&ctx, SHA1_DIGEST_SIZE, out);
}

// Hashes both inputs as one stream, greeting first; swapping them gives another key. A negative
// length counts as empty. The digest goes straight into key, which must hold 20 bytes.
void StatsCipher_DeriveKey(const u8* greeting, int greetingLength, const u8* random, int randomLength,
                           u8 key[STATS_CIPHER_KEY_SIZE]) {
  sha1_ctx ctx;
  sha1_init(&ctx);
  sha1_update(&ctx, static_cast<size_t>(greetingLength > 0 ? greetingLength : 0), greeting);
  sha1_update(&ctx, static_cast<size_t>(randomLength > 0 ? randomLength : 0), random);
  sha1_digest(&ctx, SHA1_DIGEST_SIZE, key);
  Wipe(&ctx, sizeof(ctx));
}

void StatsCipher_Blocks(u8* buffer, int n, const u8* key, int keyLength, bool decipher) {
  if (!buffer || n <= 0 || !key || keyLength <= 0) return;
  blowfish_ctx ctx;
  // Nettle answers 0 for a weak key; the schedule is made either way and
  // used, as the statistics server's cipher does.
  (void)blowfish_set_key(&ctx, static_cast<size_t>(keyLength > BLOWFISH_MAX_KEY_SIZE ? BLOWFISH_MAX_KEY_SIZE : keyLength),
                         key);
  // Blowfish works on whole 8-byte blocks, so n is rounded up: 13 becomes 20 / 8 * 8 = 16. The
  // buffer must have room for the rounded length, and the bytes past n are transformed too.
  const size_t bytes = static_cast<size_t>((n + 7) / 8 * 8);
  if (decipher) {
    blowfish_decrypt(&ctx, bytes, buffer, buffer);
  } else {
    blowfish_encrypt(&ctx, bytes, buffer, buffer);
  }
  Wipe(&ctx, sizeof(ctx));
}

int StatsCipher_Encipher(u8* buffer, int n, const u8* greeting, int greetingLength, const u8* random,
                         int randomLength) {
  if (n <= 0) return 0;
  u8 key[STATS_CIPHER_KEY_SIZE];
  StatsCipher_DeriveKey(greeting, greetingLength, random, randomLength, key);
  StatsCipher_Blocks(buffer, n, key, STATS_CIPHER_KEY_SIZE, false);
  Wipe(key, sizeof(key));
  // The same rounding as in StatsCipher_Blocks, so the caller learns how many bytes now hold
  // ciphertext.
  return (n + 7) / 8 * 8;
}

// Needs the whole last block in the buffer, even when n ends inside it.
void StatsCipher_Decipher(u8* buffer, int n, const u8* greeting, int greetingLength, const u8* random,
                          int randomLength) {
  if (n <= 0) return;
  u8 key[STATS_CIPHER_KEY_SIZE];
  StatsCipher_DeriveKey(greeting, greetingLength, random, randomLength, key);
  StatsCipher_Blocks(buffer, n, key, STATS_CIPHER_KEY_SIZE, true);
  Wipe(key, sizeof(key));
}

// Stores the low byte first whatever the host's byte order: 0x11223344 becomes 44 33 22 11. The
// caller must ensure four bytes of room.
int StatsCursor_WriteU32(u8** cursor, u32 value) {
  u8* p = *cursor;
  p[0] = static_cast<u8>(value);
  p[1] = static_cast<u8>(value >> 8);
  p[2] = static_cast<u8>(value >> 16);
  p[3] = static_cast<u8>(value >> 24);
  *cursor = p + 4;
  return 4;
}

int StatsCursor_WriteBytes(u8** cursor, const void* source, int n) {
  if (n <= 0) return 0;
  std::memcpy(*cursor, source, static_cast<size_t>(n));
  *cursor += n;
  return n;
}

// Reverses StatsCursor_WriteU32; nothing here checks that four bytes remain.
void StatsCursor_ReadU32(const u8** cursor, u32* out) {
  const u8* p = *cursor;
  *out = static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
         static_cast<u32>(p[3]) << 24;
  *cursor = p + 4;
}

void StatsCursor_ReadBytes(const u8** cursor, void* destination, int n) {
  if (n <= 0) return;
  std::memcpy(destination, *cursor, static_cast<size_t>(n));
  *cursor += n;
}
