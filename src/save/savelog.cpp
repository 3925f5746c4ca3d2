/*
 * Turns each call into one text line in the file the test hook names, hashing the bytes on the
 * way; without a path nothing is written.
 */
#include "save/savelog.h"

#include <nettle/sha2.h>

#include <cstdio>

#include "platform/testhooks.h"

namespace {
bool sOpened = false;
}  // namespace

void SaveLog_Hash(const u8* data, u32 size, char out[65]) {
  sha256_ctx ctx;
  sha256_init(&ctx);
  if (data && size) sha256_update(&ctx, size, data);
  u8 digest[SHA256_DIGEST_SIZE];
  sha256_digest(&ctx, sizeof digest, digest);
  for (int i = 0; i < SHA256_DIGEST_SIZE; ++i) std::snprintf(out + 2 * i, 3, "%02x", digest[i]);
  out[64] = '\0';
}

void SaveLog_Write(const char* what, i32 kind, const char* name, int result, const u8* data, u32 size) {
  const char* path = Host_TestSaveLogPath();
  if (!path) return;
  // The first successful open discards a log already at that path; later ones append, since the
  // file is closed after each line.
  std::FILE* f = std::fopen(path, sOpened ? "a" : "w");
  if (!f) return;
  sOpened = true;
  char hash[65] = "-";
  if (data) SaveLog_Hash(data, size, hash);
  std::fprintf(f, "%s kind=%d name=%s result=%s sha256=%s\n", what, static_cast<int>(kind), name ? name : "-",
               result ? "ok" : "failed", hash);
  std::fclose(f);
}
