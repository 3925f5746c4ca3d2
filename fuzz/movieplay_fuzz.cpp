// Fuzz target of playing movies: arbitrary bytes as the resource of each
// screen set; one that passes the checking pass is loaded through the
// screen layer and plays 120 frames (timelines, scripts, buttons, the glue
// actions and the draw walk) with a host that answers every message but
// loadMovie with null. Before each frame the menu input step runs on the
// first controller, whose buttons and stick are taken from the same bytes.
// Nothing may crash, halt or read outside the bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/shell.h"
#include "fuzz_buffer.h"
#include "input/pad.h"
#include "platform/sys.h"

namespace {

void HaltIsAFault(const char*) { std::abort(); }

FlashLoadMovieReply sReply;

// The first controller's input of a frame from three bytes of the data:
// buttons held (the low 16 bits), the stick from the third.
void SetPad(const u8* bytes, u32 n, int frame) {
  PadSlot* slot = Pad_GetSlot(0);
  slot->flags = PAD_FLAG_CONNECTED;
  const u32 at = n ? static_cast<u32>(frame) * 3 % n : 0;
  const u32 bits = n ? bytes[at] | (bytes[(at + 1) % n] << 8) : 0;
  const u8 stick = n ? bytes[(at + 2) % n] : 0;
  for (int b = 0; b < PAD_BUTTON_COUNT; ++b) {
    const u32 held = b < 16 ? (bits >> b) & 1u : 0;
    slot->current.pressed[b] = held && !slot->current.held[b];
    slot->current.held[b] = held;
  }
  slot->current.analog[PAD_ANALOG_LX] = static_cast<f32>(static_cast<i32>(stick & 0x0F) - 8) / 8.0f;
  slot->current.analog[PAD_ANALOG_LY] = static_cast<f32>(static_cast<i32>(stick >> 4) - 8) / 8.0f;
}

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
    *Pad_GetSlot(0) = PadSlot{};
    Screen_SetPendingFocus(nullptr, 0);
    for (int frame = 0; frame < 120; ++frame) {
      SetPad(bytes, n, frame);
      Screen_ProcessMenuInput(nullptr);
      if (Flash_GetPlayer()->depth != 0) std::abort();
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
