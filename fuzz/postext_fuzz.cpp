// Positioned text takes names from disc files, the memory card and typed
// input: any bytes as names, cells and tabbed text, with any layout and any
// room, must never be written past the room, and every output must end
// terminated with no code cut in two.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/flash_shapes.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/text.h"
#include "../tests/support/test_font.h"
#include "fuzz_buffer.h"
#include "screens/columns_local.h"
#include "screens/listview.h"

namespace {

// A font of varied advances (1-12 pixels) so that widths and moves vary.
TestFontDesc FuzzFontDesc() {
  TestFontDesc desc;
  desc.highest = 255;
  desc.spaceAdvance = 4;
  desc.advance = [](i32 c) -> u8 { return static_cast<u8>(1 + c % 12); };
  return desc;
}

void Check(const char* out, i32 capacity) {
  const size_t n = strnlen(out, static_cast<size_t>(capacity));
  if (n >= static_cast<size_t>(capacity)) __builtin_trap();  // not terminated within the room
  for (size_t i = 0; i < n; ++i) {
    const u8 c = static_cast<u8>(out[i]);
    if (c == 1 || c == 3) {
      if (i + 1 >= n) __builtin_trap();  // a code cut by the end
      ++i;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TestFontScreen font(TestFont_Record(FuzzFontDesc()), {SYM_Arial15});
  static FuzzBuffer out(4096);
  if (size < 4 || size > 4096) return 0;
  Screen_SetCurrent(font.screen.get());
  Text_Reset();
  Screen_SelectFont(SYM_Arial15);

  const i32 capacity = 1 + (data[0] | (data[1] & 7) << 8);  // 1-2048
  ListLayout layout{};
  layout.visibleColumns = static_cast<i16>(data[2] % (LIST_MAX_COLUMNS + 2));
  for (i32 i = 0; i < LIST_MAX_COLUMNS; ++i) {
    layout.x[i] = static_cast<i16>((i * 37 + data[3]) % 512 - 40);
    layout.align[i] = static_cast<u8>((data[3] >> (i % 8)) % 3 == 2 ? LIST_ALIGN_LEFT : (data[3] >> (i % 8)) % 2);
  }
  const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
  const char* t = text.c_str();
  const i32 width = data[2] * 3 - 20;

  char* o = reinterpret_cast<char*>(out.Take(static_cast<size_t>(capacity)));
  StatTable_LayoutTabbedText(o, capacity, t, &layout);
  Check(o, capacity);
  o = reinterpret_cast<char*>(out.Take(static_cast<size_t>(capacity)));
  StatTable_LayoutTabbedLine(o, capacity, t, &layout);
  Check(o, capacity);
  o = reinterpret_cast<char*>(out.Take(static_cast<size_t>(capacity)));
  StatTable_WrapText(o, capacity, t, width);
  Check(o, capacity);
  o = reinterpret_cast<char*>(out.Take(static_cast<size_t>(capacity)));
  StatTable_AppendAlignedText(o, capacity, t, width * 7, data[1], data[2] % 3, data[0]);
  Check(o, capacity);
  StatTable_CountFittingBytes(t, width);
  StatTable_FindLineBreak(t, width);
  for (const char* name : {StatTable_FitText(t, width), StatTable_ShortenFirstName(t)})
    for (const char* p = name; *p; ++p)
      if (static_cast<u8>(*p) < 32) __builtin_trap();  // a name never carries a code

  // The name builders read a record's 24 bytes, whatever they hold.
  PlayerRecord player{};
  std::memcpy(player.bytes, data + 4, size - 4 < PLAYER_RECORD_SIZE ? size - 4 : PLAYER_RECORD_SIZE);
  for (const char* name : {StatTable_FormatJerseyName(&player), StatTable_ShortPlayerName(&player)})
    for (const char* p = name; *p; ++p)
      if (static_cast<u8>(*p) < 32) __builtin_trap();
  o = reinterpret_cast<char*>(out.Take(static_cast<size_t>(capacity)));
  ListView_FormatNameLastFirst(&player, o, capacity);
  Check(o, capacity);
  char cell[64];
  Info_FormatUserName(player.bytes, 0, cell, sizeof cell);
  Screen_SetCurrent(nullptr);
  return 0;
}
