/*
 * Builds a test memory card from a spec, either in a host folder or in the card library's memory.
 * CardBuild_Write selects the card first, then adds the saves, the damaged directories and the
 * filler in that order, taking each save's content from CardBuild_SaveData. Saves on a formatted
 * card go through the McCard calls, while the rest is placed directly by PutRaw. The selected card
 * is state shared with the library, and it stays selected when CardBuild_Write returns. Content
 * that is not supplied is derived from the save's name and size, so it repeats from run to run.
 */
#include "cardbuild.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "frontend/pregame.h"
#include "league/playerrecord.h"
#include "platform/memcard.h"
#include "save/card.h"
#include "save/cardformat.h"
#include "save/memcard.h"
#include "save/savegame.h"
#include "screens/userblock.h"

namespace {

namespace fs = std::filesystem;

// A short write counts as failure. The close comes first in the return expression so that the
// handle is given back even when the write failed.
bool WriteCardFile(const std::string& path, const void* data, size_t size) {
  const i32 fd = McCard_Open(0, 0, path.c_str(), MC_OPEN_CREATE_WRITE);
  if (fd < 0) return false;
  const bool ok = McCard_Write(fd, data, static_cast<i32>(size)) == static_cast<i32>(size);
  return McCard_Close(fd) == 0 && ok;
}

// A file placed as it is (names the card library refuses, unformatted cards).
bool PutRaw(const char* folder, const std::string& path, const void* data, size_t size, bool dir) {
  // Paths here carry no leading slash: joining an absolute path to the folder below would replace
  // the folder. In memory, null data marks a directory.
  if (!folder) return McCard_MemPut(path.c_str(), dir ? nullptr : data, static_cast<u32>(size)) == 1;
  const fs::path full = fs::path(folder) / path;
  std::error_code ec;
  // create_directories returns false when the directory already exists, so the second test keeps
  // that case a success.
  if (dir) return fs::create_directories(full, ec) || fs::is_directory(full);
  // The stream does not create parent directories, so callers put the directory before its files.
  std::ofstream out(full, std::ios::binary);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

}  // namespace

std::vector<u8> CardBuild_Icon() {
  constexpr int kSide = 64;
  // Sixteen header bytes, numbers low byte first; with 64 * 64 pixels of two bytes the icon comes
  // to 8208 bytes.
  std::vector<u8> out = {'V', 'I', 'C', 'O', kSide, 0, kSide, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // A white ball with red seams on a field of green.
      const int dx = x - 32, dy = y - 32;
      const int r2 = dx * dx + dy * dy;
      u16 r = 4, g = 18, b = 6;
      if (r2 < 26 * 26) {
        r = g = b = 30;
        // Each seam is a ring of radius 27 to 30 around a point 40 pixels left or right of the
        // ball's centre, of which only the part inside the ball shows. On the middle row dx = -12
        // gives 28 * 28 = 784, between 729 and 900, so it is red.
        const int seam = (dx + 40) * (dx + 40) + dy * dy;
        const int seam2 = (dx - 40) * (dx - 40) + dy * dy;
        if ((seam > 27 * 27 && seam < 30 * 30) || (seam2 > 27 * 27 && seam2 < 30 * 30)) r = 28, g = 4, b = 4;
      }
      // Bit 15 is set on every pixel, with blue, green and red below it in five bits each. The
      // ball's white (30, 30, 30) becomes 0xFBDE, stored as DE FB.
      const u16 pixel = static_cast<u16>(0x8000 | (b << 10) | (g << 5) | r);
      out.push_back(static_cast<u8>(pixel));
      out.push_back(static_cast<u8>(pixel >> 8));
    }
  return out;
}

std::string CardBuild_SaveData(const CardBuildSave& save) {
  // Supplied bytes are returned unchanged, so a deliberately wrong check word survives.
  if (!save.bytes.empty()) return std::string(save.bytes.begin(), save.bytes.end());
  std::string data(save.dataBytes, '\0');
  // An FNV-1a hash of the name seeds a linear congruential generator. Its top byte is used because
  // the low bits of such a generator repeat after short periods.
  u32 h = 2166136261u;
  for (char c : save.name) h = (h ^ static_cast<u8>(c)) * 16777619u;
  for (u32 i = 0; i < save.dataBytes; ++i) {
    h = h * 1103515245u + 12345u;
    data[i] = static_cast<char>(h >> 24);
  }
  // The check word depends on the content, so it is written only after the fill.
  if (save.dataBytes == CARD_GAME_SAVE_BYTES) {
    u8* image = reinterpret_cast<u8*>(data.data());
    SaveGame_WriteCheckWord(image, SaveGame_CheckWord(image, CARD_GAME_SAVE_BYTES));
  }
  return data;
}

std::vector<u8> CardBuild_SettingsFile(const CardBuildSettings& spec) {
  // With no records the user block takes no bytes, and the created players start right at
  // SETTINGSFILE_USERS_OFFSET.
  const u32 users = spec.records ? UserBlock_SaveSize(spec.records) : 0;
  const u32 size = SaveGame_SettingsFileSizeFor(users);
  std::vector<u8> file(size, 0);
  u8* f = file.data();
  std::memcpy(f + 4, Shell_GetDefaultSettings(), PREGAME_SIZE);
  // Overrides the default just copied, so it has to follow the memcpy.
  f[4 + PREGAME_OFFSET_GAME_MODE] = 0;
  u8* block = f + SETTINGSFILE_USERS_OFFSET;
  for (u32 r = 0; r < spec.records; ++r) {
    u8* rec = block + r * USER_RECORD_SIZE;
    const bool used = r < spec.profiles.size();
    // Slots in use are numbered from 1 and fill the front of the block; the others get the free
    // marker and keep a zeroed name.
    const u16 id = used ? static_cast<u16>(r + 1) : USER_ID_FREE;
    rec[USER_ID] = static_cast<u8>(id);
    rec[USER_ID + 1] = static_cast<u8>(id >> 8);
    if (used) std::snprintf(reinterpret_cast<char*>(rec + USER_NAME), USER_NAME_SIZE, "%s", spec.profiles[r].c_str());
  }
  u8* created = block + users;
  for (int n = 0; n < 25; ++n) {
    PlayerRecord* p = reinterpret_cast<PlayerRecord*>(created + n * PLAYER_RECORD_SIZE);
    // All 25 slots are written: -1 marks one in use, -2 an empty one.
    PR_SetI8(p, PR_TEAM, n < spec.created ? -1 : -2);
    if (n < spec.created) {
      char name[24];
      std::snprintf(name, sizeof name, "Made Player%d", n + 1);
      PR_SetText(p, PR_NAME, 24, name);
      // Positions cycle through 1 to 9: n = 8 gives 9, n = 9 gives 1 again.
      PR_SetI8(p, PR_POSITION, 1 + n % 9);
    }
  }
  u8* table = created + 8300;
  // Entries are 28 bytes, a 24-byte name and a little-endian score. Scores fall from 250 to 70
  // over ten entries, so the table is already in descending order.
  for (int e = 0; e < 10 && e < spec.highScores; ++e) {
    std::snprintf(reinterpret_cast<char*>(table + e * 28), 24, "Manager %d", e + 1);
    const u32 score = static_cast<u32>(250 - 20 * e);
    for (int i = 0; i < 4; ++i) table[e * 28 + 24 + i] = static_cast<u8>(score >> (8 * i));
  }
  // Comes after every field is filled. Flipping the lowest bit is enough to break the word. The
  // resize follows, so the word still belongs to the file at its full, unchanged size.
  SaveGame_WriteCheckWord(f, SaveGame_CheckWord(f, size) ^ (spec.brokenWord ? 1u : 0u));
  if (spec.sizeChange < 0 && static_cast<u32>(-spec.sizeChange) <= size) file.resize(size - static_cast<u32>(-spec.sizeChange));
  if (spec.sizeChange > 0) file.resize(size + static_cast<u32>(spec.sizeChange), 0);
  return file;
}

int CardBuild_ParseSettings(const std::string& text, CardBuildSettings* out) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(',', at);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(at, end - at);
    const size_t eq = item.find('=');
    const std::string key = item.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
    if (key == "records") out->records = static_cast<u32>(std::strtoul(value.c_str(), nullptr, 10));
    else if (key == "created") out->created = std::atoi(value.c_str());
    else if (key == "scores") out->highScores = std::atoi(value.c_str());
    else if (key == "size") out->sizeChange = std::atoi(value.c_str());
    else if (key == "broken") out->brokenWord = true;
    else if (key == "profiles") {
      // "USER0+USER1" splits at 5 and ends with p = 12, past the length of 11. Empty pieces are
      // dropped, so an empty value adds no profile.
      size_t p = 0;
      while (p <= value.size()) {
        size_t plus = value.find('+', p);
        if (plus == std::string::npos) plus = value.size();
        if (plus > p) out->profiles.push_back(value.substr(p, plus - p));
        p = plus + 1;
      }
    } else if (!key.empty()) {
      return 0;
    }
    at = end + 1;
  }
  // Checked after the whole text is read, so the keys may come in any order. On a 0 return, out
  // may already be partly changed.
  if (out->records > static_cast<u32>(USER_MAX_RECORDS) || out->profiles.size() > out->records || out->created > 25) return 0;
  return 1;
}

void CardBuild_AddDefaultSaves(CardBuildSpec* spec, char letter, int count, u32 dataBytes) {
  const i32 kind = SaveGame_KindOfName(std::string(1, letter).c_str());
  const char* kindName = SaveGame_KindName(kind);
  for (int n = 1; n <= count; ++n) {
    char name[32];
    // At most five characters of the kind's name are kept: letter F with a name beginning "Franc"
    // gives "FFranc1". Without a kind name only the letter and number remain.
    std::snprintf(name, sizeof name, "%c%.5s%d", letter, kindName ? kindName : "", n);
    CardBuildSave s;
    s.name = name;
    s.dataBytes = dataBytes;
    spec->saves.push_back(s);
  }
}

int CardBuild_Write(const CardBuildSpec& spec, const char* folder) {
  if (folder) {
    std::error_code ec;
    // An unformatted card's folder is created directly, without asking the card library to format
    // it.
    if (!spec.formatted) {
      fs::create_directories(folder, ec);
      McCard_Reset();
      McCard_UseFolder(folder);
    } else if (!McCard_UseFolder(folder)) {
      return 0;
    }
  } else {
    McCard_UseMemory(spec.formatted);
  }
  i32 type = 0, freeClusters = 0, format = 0;
  McCard_GetInfo(0, 0, &type, &freeClusters, &format);
  const std::vector<u8> icon = CardBuild_Icon();
  for (const CardBuildSave& s : spec.saves) {
    const std::string dir = std::string(CARD_DIR_PREFIX) + s.name;
    // Skips the kind letter. This must run for each save before MemCard_GetIconSys, which hands
    // out the block built last.
    MemCard_BuildIconSys(s.name.c_str() + 1);
    const std::string data = CardBuild_SaveData(s);
    if (spec.formatted) {
      if (McCard_MkDir(0, 0, ("/" + dir).c_str()) != 0) {
        std::fprintf(stderr, "cardbuild: cannot make %s\n", dir.c_str());
        return 0;
      }
      // The first failed write stops the rest, leaving the directory partly filled.
      bool ok = WriteCardFile("/" + dir + "/" + CARD_ICON_NAME, icon.data(), icon.size()) &&
                WriteCardFile("/" + dir + "/" + CARD_ICONSYS_NAME, MemCard_GetIconSys(), ICONSYS_BYTES);
      // The data file bears the same name as its directory; a partial save stops before it.
      if (ok && s.dataFile) ok = WriteCardFile("/" + dir + "/" + dir, data.data(), data.size());
      if (!ok) {
        std::fprintf(stderr, "cardbuild: cannot write the save %s (card full?)\n", s.name.c_str());
        return 0;
      }
    } else {
      PutRaw(folder, dir, nullptr, 0, true);
      PutRaw(folder, dir + "/" + CARD_ICONSYS_NAME, MemCard_GetIconSys(), ICONSYS_BYTES, false);
      if (s.dataFile) PutRaw(folder, dir + "/" + dir, data.data(), data.size(), false);
    }
  }
  for (const std::string& name : spec.damaged) {
    const std::string dir = std::string(CARD_DIR_PREFIX) + name;
    MemCard_BuildIconSys("");
    if (!PutRaw(folder, dir, nullptr, 0, true) ||
        !PutRaw(folder, dir + "/" + CARD_ICONSYS_NAME, MemCard_GetIconSys(), ICONSYS_BYTES, false))
      return 0;
  }
  for (const auto& [name, kb] : spec.filler) {
    // Widened before multiplying: in 32 bits, 4194304 KB would wrap to 0.
    const std::string bytes(static_cast<size_t>(kb) * 1024, 'x');
    if (!PutRaw(folder, name, nullptr, 0, true) || !PutRaw(folder, name + "/DATA", bytes.data(), bytes.size(), false))
      return 0;
  }
  return 1;
}
