// A memory card described by the input (directory and file names, sizes,
// contents) is listed, classified, searched, measured, read and titled.
// Records, until the input ends: a byte whose low bit says file (1) or
// directory (0); a name length (at most 40) and the name's bytes, any bytes
// ("DIR/FILE" for a file in a directory); for a file a u16 size, its bytes
// drawn from the input again from its start. Names must come out of the
// listing clean, and nothing may be read past an entry or a buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/memcard.h"
#include "save/memcard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  McCard_UseMemory(true);
  MemCard_ResetLayer();
  MemCard_Init(1, 0);
  size_t at = 0;
  while (at + 2 <= size) {
    const bool file = data[at] & 1;
    size_t len = data[at + 1];
    at += 2;
    if (len > 40 || at + len > size) break;
    const std::string name(reinterpret_cast<const char*>(data + at), len);
    at += len;
    if (!file) {
      McCard_MemPut(name.c_str(), nullptr, 0);
      continue;
    }
    if (at + 2 > size) break;
    const u32 bytes = data[at] | (data[at + 1] << 8);
    at += 2;
    std::string content(bytes, '\0');
    for (u32 i = 0; i < bytes; ++i) content[i] = static_cast<char>(data[i % size]);
    McCard_MemPut(name.c_str(), content.data(), bytes);
  }
  MemCard_Poll(1);
  MemCardListEntry e;
  int listed = 0;
  for (int h = MemCard_ListFirst(0, &e); h > 0 && listed < 200; ++listed) {
    const size_t n = std::strlen(e.name);
    if (n > 8 || std::strlen(e.path) >= sizeof e.path) std::abort();
    for (size_t i = 0; i < n; ++i)
      if (e.name[i] < 32 || e.name[i] > 126) std::abort();
    if (e.sizeKB != e.sizeBytes / 1024 || e.sizeBytes < 1024) std::abort();
    const i32 kind = SaveGame_KindOfName(e.name);
    if (kind < 0 || kind > SAVEKIND_OTHER) std::abort();
    for (i32 list = 0; list <= SAVEKIND_DAMAGED; ++list) SaveGame_ListFilter(e.name, list);
    SaveGame_KindNameOfFile(e.name);
    MemCard_FindSave(0, e.name);
    // The read stops at the buffer: the guard bytes stay.
    std::vector<u8> buffer(64 + 16, 0xA5);
    u32 status = 0, fileSize = 0;
    MemCard_ReadSave(0, e.name, buffer.data(), &status, 64, &fileSize);
    for (size_t i = 64; i < buffer.size(); ++i)
      if (buffer[i] != 0xA5) std::abort();
    MemCard_BuildIconSys(e.name[0] ? e.name + 1 : e.name);
    char date[32];
    MemCard_FormatDateTime(e.modified, date, sizeof date);
    if (!MemCard_ListNext(h, &e)) break;
  }
  MemCard_ListEnd(1);
  u32 lacking = 0;
  MemCard_HasRoom(0, CARD_GAME_SAVE_BYTES, &lacking);
  MemCard_LackingKB(1);
  MemCard_ResetLayer();
  McCard_Reset();
  return 0;
}
