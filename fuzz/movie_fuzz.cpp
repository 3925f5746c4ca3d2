// Fuzz target of the screen resources: arbitrary bytes as the resource of
// each screen set go through the checking pass; a resource it accepts is
// entered (converted tables, name binding, font symbols) and its names are
// looked up. A refusal is a fault line, never a crash, a halt or a read
// outside the bytes (the input sits in a block of exactly its size).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "frontend/movie.h"
#include "fuzz_buffer.h"
#include "platform/sys.h"

namespace {

void HaltIsAFault(const char*) { std::abort(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  static FuzzBuffer buffer(1u << 20);
  static const auto screen = std::make_unique<FlashScreen>();
  Sys_SetHaltHook(HaltIsAFault);  // the check passed: entering must not halt
  u8* bytes = buffer.Take(size);
  if (size) std::memcpy(bytes, data, size);
  const u32 n = static_cast<u32>(size);
  const char* first = nullptr;
  const i32 textures = Screen_CountTextureNames(bytes, n, &first);
  if (textures > 0 && !first) std::abort();
  for (const char* set : {"LOADING", "ATTRACT", "INGAME"}) {
    char fault[160];
    if (!Flash_CheckMovie(bytes, n, set, fault, sizeof fault)) {
      if (!fault[0]) std::abort();  // a refusal always says why
      continue;
    }
    Flash_EnterMovie(screen.get(), set, bytes, n, "fuzz.bin");
    Screen_SetCurrent(screen.get());
    for (i32 i = 1; i <= screen->nameCount; ++i) {
      const u16 id = Flash_GetNameSymbol(screen.get(), i);
      // A stored hash may not be the name's own: the lookup then answers
      // from the global table, which is all it has to do without a fault.
      Flash_LookupSymbolId(Flash_GetSymbolName(screen.get(), id));
    }
    Screen_SetCurrent(nullptr);
  }
  return 0;
}
