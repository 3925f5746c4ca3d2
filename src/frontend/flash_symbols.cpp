// The shared symbol table and the binding of a movie's names to symbol ids.
#include <cstring>
#include <unordered_map>
#include <vector>

#include "frontend/movie.h"

namespace {

// The table's hash -> its record indexes in table order; built by the first
// bind of the run (the records' hashes are stored then too). Never cleared.
bool sTableHashed = false;
std::unordered_map<u32, std::vector<u16>>& TableIndex() {
  static std::unordered_map<u32, std::vector<u16>> index;
  return index;
}

FlashScreen* sCurrent = nullptr;

// The answers of recent lookups: the scripts ask the same few names (their
// functions and parameters) every frame. An answer holds while the current
// screen and its binding stay; a change of either starts a new generation,
// which no kept answer belongs to. Never saved.
struct Memo {
  u32 generation = 0;
  u32 length = 0;
  u16 id = 0;
  char name[FLASH_VALUE_DATA] = {};
};
constexpr u32 kMemoSlots = 64;  // the top 6 bits of a name's key
Memo sMemo[kMemoSlots];
u32 sGeneration = 1;

void ForgetLookups() { ++sGeneration; }

u16 LookupUncached(const char* name, u32 hash);

void HashTable() {
  if (sTableHashed) return;
  auto& index = TableIndex();
  for (u32 i = 0; gFlashSymbolTable[i].name; ++i) {
    gFlashSymbolTable[i].hash = Flash_HashName(gFlashSymbolTable[i].name);
    index[gFlashSymbolTable[i].hash].push_back(static_cast<u16>(i));
  }
  sTableHashed = true;
}

// The first record of that hash and name, or -1.
i32 FindRecord(u32 hash, const char* name) {
  if (!sTableHashed) {
    // Before the table is hashed every record matches on hash.
    for (u32 i = 0; gFlashSymbolTable[i].name; ++i)
      if (std::strcmp(gFlashSymbolTable[i].name, name) == 0) return static_cast<i32>(i);
    return -1;
  }
  auto it = TableIndex().find(hash);
  if (it == TableIndex().end()) return -1;
  for (u16 i : it->second)
    if (std::strcmp(gFlashSymbolTable[i].name, name) == 0) return i;
  return -1;
}

FlashScreen* Resolve(FlashScreen* screen) { return screen ? screen : sCurrent; }

const char* NameAt(const FlashScreen* s, i32 index) {
  return reinterpret_cast<const char*>(s->header[MOVIE_HDR_NAMES] + s->nameOffsets[static_cast<u32>(index)]);
}

}  // namespace

FlashScreen* Screen_GetCurrent() { return sCurrent; }
void Screen_SetCurrent(FlashScreen* screen) {
  sCurrent = screen;
  ForgetLookups();
}

void Flash_BindMovieNames(FlashScreen* s) {
  ForgetLookups();
  HashTable();
  s->nameIds[0] = 0;
  s->nameOffsets.assign(1, 0);
  s->nameIndex.clear();
  const char* names = reinterpret_cast<const char*>(s->header[MOVIE_HDR_NAMES]);
  const u8* hashes = reinterpret_cast<const u8*>(s->header[MOVIE_HDR_HASHES]);
  u16 dynamic = FLASH_FIRST_DYNAMIC_ID;
  i32 n = 0;
  // The checking pass has limited the names to the table and paired each
  // with its stored hash.
  for (const char* p = names; *p && n < static_cast<i32>(MOVIE_MAX_NAMES); p += std::strlen(p) + 1) {
    ++n;
    const u32 hash = ReadLE32(hashes + NAME_HASH_PAIR_SIZE * static_cast<u32>(n - 1));
    const i32 record = FindRecord(hash, p);
    s->nameIds[n] = record >= 0 ? gFlashSymbolTable[record].id : dynamic++;
    s->nameOffsets.push_back(static_cast<u32>(p - names));
    // Run-time lookups go through the stored pairs.
    s->nameIndex[hash].push_back(static_cast<u16>(n));
  }
  s->nameCount = n;
}

u16 Flash_LookupGlobalSymbol(const char* name) {
  if (!name) return 0;
  const i32 record = FindRecord(Flash_HashName(name), name);
  return record >= 0 ? gFlashSymbolTable[record].id : 0;
}

u16 Flash_LookupSymbolId(const char* name) {
  if (!name) return 0;
  const size_t length = std::strlen(name);
  if (length >= sizeof(Memo::name)) return LookupUncached(name, Flash_HashName(name));
  // The slot from the length and the first and last bytes (names share
  // their beginnings); the whole name is compared.
  u64 head = 0, tail = 0;
  if (length >= sizeof head) {
    // Fixed-size reads, without branching on the byte count.
    std::memcpy(&head, name, sizeof head);
    std::memcpy(&tail, name + length - sizeof tail, sizeof tail);
  } else {
    std::memcpy(&head, name, length);
    tail = head;  // a short name's last bytes are its first
  }
  const u64 key = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ length;
  Memo& m = sMemo[key >> 58];
  if (m.generation == sGeneration && m.length == length && std::memcmp(m.name, name, length) == 0) return m.id;
  const u16 id = LookupUncached(name, Flash_HashName(name));
  m.generation = sGeneration;
  m.length = static_cast<u32>(length);
  m.id = id;
  std::memcpy(m.name, name, length + 1);
  return id;
}

namespace {

u16 LookupUncached(const char* name, u32 hash) {
  if (const FlashScreen* s = sCurrent) {
    auto it = s->nameIndex.find(hash);
    if (it != s->nameIndex.end()) {
      const u8* hashes = reinterpret_cast<const u8*>(s->header[MOVIE_HDR_HASHES]);
      const char* names = reinterpret_cast<const char*>(s->header[MOVIE_HDR_NAMES]);
      for (u16 n : it->second) {
        const u32 offset = ReadLE32(hashes + NAME_HASH_PAIR_SIZE * (n - 1u) + 4);
        if (std::strcmp(names + offset, name) == 0) return s->nameIds[n];
      }
    }
  }
  return Flash_LookupGlobalSymbol(name);
}

}  // namespace

u16 Flash_GetNameSymbol(FlashScreen* screen, i32 index) {
  const FlashScreen* s = Resolve(screen);
  if (!s || index <= 0 || index > s->nameCount) return 0;
  return s->nameIds[index];
}

const char* Flash_GetSymbolName(FlashScreen* screen, u16 id) {
  const FlashScreen* s = Resolve(screen);
  if (s)
    for (i32 n = 1; n <= s->nameCount; ++n)
      if (s->nameIds[n] == id) return NameAt(s, n);
  return "##UnDefined";
}
