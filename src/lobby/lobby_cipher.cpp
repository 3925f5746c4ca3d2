// Blowfish and SHA-1 for the lobby login, on Nettle.
#include "lobby/lobby_cipher.h"

#include <nettle/blowfish.h>
#include <nettle/sha1.h>

#include <cstring>

namespace {

// Sets the key schedule; a short key is repeated to a whole multiple of its
// length of at least 8 bytes, which cycles its bytes exactly as the key
// itself would. False for an empty key.
bool SetKey(blowfish_ctx* ctx, const uint8_t* key, int key_length) {
  if (key == nullptr || key_length <= 0) return false;
  if (key_length > LOBBY_BLOWFISH_MAX_KEY) key_length = LOBBY_BLOWFISH_MAX_KEY;
  uint8_t repeated[BLOWFISH_MAX_KEY_SIZE];
  int n = key_length;
  while (n < BLOWFISH_MIN_KEY_SIZE) n += key_length;
  for (int i = 0; i < n; ++i) repeated[i] = key[i % key_length];
  // Nettle answers 0 for a weak key; the key schedule is set all the same.
  blowfish_set_key(ctx, static_cast<size_t>(n), repeated);
  Lobby_Wipe(repeated, sizeof repeated);
  return true;
}

}  // namespace

void Lobby_Wipe(void* data, size_t length) {
  volatile uint8_t* p = static_cast<volatile uint8_t*>(data);
  for (size_t i = 0; i < length; ++i) p[i] = 0;
}

uint8_t* Blowfish_Decipher(uint8_t* buffer, const uint8_t* key, int length, int key_length) {
  blowfish_ctx ctx;
  if (!SetKey(&ctx, key, key_length)) return nullptr;
  if (length > 0) blowfish_decrypt(&ctx, static_cast<size_t>(Blowfish_Rounded(length)), buffer, buffer);
  Lobby_Wipe(&ctx, sizeof ctx);
  return buffer;
}

int Blowfish_Encipher(uint8_t* out, const uint8_t* in, int length, const uint8_t* key, int key_length) {
  blowfish_ctx ctx;
  if (!SetKey(&ctx, key, key_length)) return 0;
  const int n = length > 0 ? Blowfish_Rounded(length) : 0;
  if (n > 0) blowfish_encrypt(&ctx, static_cast<size_t>(n), out, in);
  Lobby_Wipe(&ctx, sizeof ctx);
  return n;
}

void Blowfish_DigestKeyDecipher(uint8_t* buffer, int length, const uint8_t* first, int first_length,
                                const uint8_t* second, int second_length) {
  sha1_ctx sha;
  sha1_init(&sha);
  if (first_length > 0) sha1_update(&sha, static_cast<size_t>(first_length), first);
  if (second_length > 0) sha1_update(&sha, static_cast<size_t>(second_length), second);
  uint8_t key[LOBBY_SHA1_SIZE];
  sha1_digest(&sha, sizeof key, key);
  Blowfish_Decipher(buffer, key, length, sizeof key);
  Lobby_Wipe(key, sizeof key);
  Lobby_Wipe(&sha, sizeof sha);
}

void Sha1_Digest(const uint8_t* data, size_t length, uint8_t out[LOBBY_SHA1_SIZE]) {
  sha1_ctx sha;
  sha1_init(&sha);
  if (length > 0) sha1_update(&sha, length, data);
  sha1_digest(&sha, LOBBY_SHA1_SIZE, out);
}
