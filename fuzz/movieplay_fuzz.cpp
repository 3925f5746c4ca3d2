// Fuzz target of playing movies: arbitrary bytes as the resource of each
// screen set; one that passes the checking pass is loaded through the
// screen layer and plays 120 frames (timelines, scripts, buttons and the
// draw walk) with a host that answers every message but loadMovie with
// null. Nothing may crash, halt or read outside the bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "frontend/movie.h"
#include "frontend/shell.h"
#include "fuzz_buffer.h"
#include "platform/sys.h"

namespace {

void HaltIsAFault(const char*) { std::abort(); }

FlashLoadMovieReply sReply;

void* Host(const ScreenMessage& m) {
  if (m.kind != SYM_loadMovie) return nullptr;
  return &sReply;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  static FuzzBuffer buffer(1u << 20);
  Sys_SetHaltHook(HaltIsAFault);
  u8* bytes = buffer.Take(size);
  if (size) std::memcpy(bytes, data, size);
  const u32 n = static_cast<u32>(size);
  for (const char* set : {"LOADING", "ATTRACT", "INGAME"}) {
    char fault[160];
    if (!Flash_CheckMovie(bytes, n, set, fault, sizeof fault)) continue;
    sReply = FlashLoadMovieReply{nullptr, bytes, n, nullptr};
    Screen_RequestLoad(set, Host, nullptr);
    for (int frame = 0; frame < 120; ++frame) {
      Screen_Update(1.0f / 60.0f);
      // Every block leaves the stack as it found it.
      if (Flash_GetPlayer()->depth != 0) std::abort();
    }
    if (Flash_SpritesInUse() > static_cast<i32>(FLASH_SPRITE_POOL)) std::abort();
    Screen_Shutdown();
    if (Flash_SpritesInUse() != 0 || Flash_PlacesInUse() != 0) std::abort();
  }
  return 0;
}
