// The statistics-server messages' cipher: Blowfish in ECB mode under a key
// derived for each message (the SHA-1 of the connection's 16-byte greeting
// and the message's 16 random bytes), and the cursor operations with which
// the statistics client reads and writes message fields (little-endian).
// Kept apart from the lobby library's cipher.
#pragma once

#include <cstddef>

#include "platform/types.h"

inline constexpr int STATS_CIPHER_GREETING_SIZE = 16;
inline constexpr int STATS_CIPHER_RANDOM_SIZE = 16;
inline constexpr int STATS_CIPHER_KEY_SIZE = 20;

// Enciphers n bytes in place, (n + 7) / 8 whole blocks (the bytes past n up
// to the rounded length are enciphered as they stand) -> the rounded length.
int StatsCipher_Encipher(u8* buffer, int n, const u8* greeting, int greetingLength, const u8* random,
                         int randomLength);
// Deciphers the n bytes on the wire (a multiple of 8) in place.
void StatsCipher_Decipher(u8* buffer, int n, const u8* greeting, int greetingLength, const u8* random,
                          int randomLength);

// The module's own parts, for their checks: the 20-byte SHA-1 of the
// greeting followed by the random bytes, one SHA-1 over a buffer, and the
// block path under a given key (each block two big-endian halves).
void StatsCipher_DeriveKey(const u8* greeting, int greetingLength, const u8* random, int randomLength,
                           u8 key[STATS_CIPHER_KEY_SIZE]);
void StatsCipher_Sha1(const u8* data, size_t length, u8 out[20]);
void StatsCipher_Blocks(u8* buffer, int n, const u8* key, int keyLength, bool decipher);

// Field operations on a moving byte pointer; each advances it by what it moved.
int StatsCursor_WriteU32(u8** cursor, u32 value);  // -> 4
int StatsCursor_WriteBytes(u8** cursor, const void* source, int n);  // -> n
void StatsCursor_ReadU32(const u8** cursor, u32* out);
void StatsCursor_ReadBytes(const u8** cursor, void* destination, int n);
