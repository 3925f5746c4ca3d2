// The lobby login's cipher and hash, from Nettle: Blowfish in ECB over whole
// 8-byte blocks (each block two big-endian words, as Nettle takes them) and
// SHA-1. Online play's statistics cipher uses the same Blowfish.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int LOBBY_SHA1_SIZE = 20;
constexpr int LOBBY_BLOWFISH_BLOCK = 8;
constexpr int LOBBY_BLOWFISH_MAX_KEY = 56;

// The bytes a length takes when rounded up to whole blocks: the buffers
// handed to the cipher hold that many.
inline int Blowfish_Rounded(int length) { return (length + 7) / 8 * 8; }

// Deciphers (length + 7) / 8 blocks in place with the key; returns the
// buffer, or null (nothing changed) for an empty key. A key shorter than 8
// bytes is used as itself repeated (the same key schedule); one longer than
// 56 bytes is cut to 56. The key schedule lives on the stack for the call
// and is wiped after it.
uint8_t* Blowfish_Decipher(uint8_t* buffer, const uint8_t* key, int length, int key_length);
// Enciphers (length + 7) / 8 blocks of `in` into `out` (which may be `in`);
// returns the bytes written, or 0 for an empty key.
int Blowfish_Encipher(uint8_t* out, const uint8_t* in, int length, const uint8_t* key, int key_length);
// Deciphers in place with the SHA-1 of the two texts, one after the other,
// as the key.
void Blowfish_DigestKeyDecipher(uint8_t* buffer, int length, const uint8_t* first, int first_length,
                                const uint8_t* second, int second_length);
void Sha1_Digest(const uint8_t* data, size_t length, uint8_t out[LOBBY_SHA1_SIZE]);
// Writes zeros that the compiler keeps (keys, passwords).
void Lobby_Wipe(void* data, size_t length);
