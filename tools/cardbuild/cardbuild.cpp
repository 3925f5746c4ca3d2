#include "cardbuild.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/memcard.h"
#include "save/cardformat.h"
#include "save/memcard.h"

namespace {

namespace fs = std::filesystem;

bool WriteCardFile(const std::string& path, const void* data, size_t size) {
  const i32 fd = McCard_Open(0, 0, path.c_str(), MC_OPEN_CREATE_WRITE);
  if (fd < 0) return false;
  const bool ok = McCard_Write(fd, data, static_cast<i32>(size)) == static_cast<i32>(size);
  return McCard_Close(fd) == 0 && ok;
}

// A file placed as it is (names the card library refuses, unformatted cards).
bool PutRaw(const char* folder, const std::string& path, const void* data, size_t size, bool dir) {
  if (!folder) return McCard_MemPut(path.c_str(), dir ? nullptr : data, static_cast<u32>(size)) == 1;
  const fs::path full = fs::path(folder) / path;
  std::error_code ec;
  if (dir) return fs::create_directories(full, ec) || fs::is_directory(full);
  std::ofstream out(full, std::ios::binary);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

}  // namespace

std::vector<u8> CardBuild_Icon() {
  constexpr int kSide = 64;
  std::vector<u8> out = {'V', 'I', 'C', 'O', kSide, 0, kSide, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // A white ball with red seams on a field of green.
      const int dx = x - 32, dy = y - 32;
      const int r2 = dx * dx + dy * dy;
      u16 r = 4, g = 18, b = 6;
      if (r2 < 26 * 26) {
        r = g = b = 30;
        const int seam = (dx + 40) * (dx + 40) + dy * dy;
        const int seam2 = (dx - 40) * (dx - 40) + dy * dy;
        if ((seam > 27 * 27 && seam < 30 * 30) || (seam2 > 27 * 27 && seam2 < 30 * 30)) r = 28, g = 4, b = 4;
      }
      const u16 pixel = static_cast<u16>(0x8000 | (b << 10) | (g << 5) | r);
      out.push_back(static_cast<u8>(pixel));
      out.push_back(static_cast<u8>(pixel >> 8));
    }
  return out;
}

std::string CardBuild_SaveData(const CardBuildSave& save) {
  std::string data(save.dataBytes, '\0');
  u32 h = 2166136261u;
  for (char c : save.name) h = (h ^ static_cast<u8>(c)) * 16777619u;
  for (u32 i = 0; i < save.dataBytes; ++i) {
    h = h * 1103515245u + 12345u;
    data[i] = static_cast<char>(h >> 24);
  }
  return data;
}

void CardBuild_AddDefaultSaves(CardBuildSpec* spec, char letter, int count, u32 dataBytes) {
  const i32 kind = SaveGame_KindOfName(std::string(1, letter).c_str());
  const char* kindName = SaveGame_KindName(kind);
  for (int n = 1; n <= count; ++n) {
    char name[32];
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
    MemCard_BuildIconSys(s.name.c_str() + 1);
    const std::string data = CardBuild_SaveData(s);
    if (spec.formatted) {
      if (McCard_MkDir(0, 0, ("/" + dir).c_str()) != 0) {
        std::fprintf(stderr, "cardbuild: cannot make %s\n", dir.c_str());
        return 0;
      }
      bool ok = WriteCardFile("/" + dir + "/" + CARD_ICON_NAME, icon.data(), icon.size()) &&
                WriteCardFile("/" + dir + "/" + CARD_ICONSYS_NAME, MemCard_GetIconSys(), ICONSYS_BYTES);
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
    const std::string bytes(static_cast<size_t>(kb) * 1024, 'x');
    if (!PutRaw(folder, name, nullptr, 0, true) || !PutRaw(folder, name + "/DATA", bytes.data(), bytes.size(), false))
      return 0;
  }
  return 1;
}
