// Ini texts come off the disc: any bytes must parse without reading or
// writing outside the given text, and every look-up must stay in bounds.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/ini.h"
#include "base/mem.h"

static MemPool* FuzzPool() {
  static std::vector<u8> arena(16u << 20);
  static MemPool pool;
  static bool ready = false;
  if (!ready) {
    Mem_InitPool(&pool, "IniFuzz", arena.data(), static_cast<u32>(arena.size()), 128, 0);
    ready = true;
  }
  return &pool;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;  // the tables of a larger text would outgrow the pool
  MemPool* pool = FuzzPool();
  Mem_SetCurrentPool(pool);
  Mem_PoolPushMark(pool);

  // Exactly size bytes, no terminator after them.
  std::unique_ptr<char[]> text(new char[size ? size : 1]);
  if (size) std::memcpy(text.get(), data, size);
  IniFile ini{};
  Ini_Parse(&ini, text.get(), static_cast<i32>(size));

  char out[40];
  const char* names[] = {"", "S", "Lights", "Count", "a", "k"};
  for (const char* s : names)
    for (const char* k : names) {
      Ini_GetString(&ini, s, k, "default", out, sizeof out);
      Ini_GetInt(&ini, s, k, -1);
      Ini_GetFloat(&ini, s, k, -1.0f);
    }
  // Every section paired with its own keys, through the stored names.
  for (i32 s = 0; s < ini.sectionCount && s < 32; ++s) {
    const std::string section(ini.sections[s].name, static_cast<size_t>(ini.sections[s].nameLength));
    for (i32 k = 0; k < ini.keyCount && k < 32; ++k) {
      const std::string key(ini.keys[k].key, static_cast<size_t>(ini.keys[k].keyLength));
      Ini_GetString(&ini, section.c_str(), key.c_str(), "", out, 1 + (k % static_cast<i32>(sizeof out)));
      Ini_GetInt(&ini, section.c_str(), key.c_str(), 0);
    }
  }
  for (i32 k = 0; k < ini.keyCount; ++k) {
    const std::string value(ini.keys[k].value, static_cast<size_t>(ini.keys[k].valueLength));
    Str_ParseFloat(value.c_str());
  }
  Ini_Free(&ini);
  Mem_PoolPopMark(pool);
  return 0;
}
