/*
 * Writes the display's kept picture to numbered PNG files at a fixed frame interval.
 * FrameDump_Start checks or makes the folder and arms the shared state; FrameDump_AfterFrame then
 * tests the schedule, fetches the picture, builds the path and passes both to the PNG writer,
 * counting successes. FrameDump_Stop resets that state, the count included.
 */
#include "platform/framedump.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <stb_image_write.h>

#include "platform/display.h"
#include "platform/sys.h"

namespace {
// The dumper's state: set by FrameDump_Start, cleared by FrameDump_Stop.
struct DumpState {
  bool on = false;
  std::string dir;
  i32 every = 60;
  u32 written = 0;
};
DumpState sDump;
}  // namespace

bool FrameDump_IsDue(u32 frame, i32 every) {
  // Testing every first keeps the modulo from dividing by zero. With every = 60, frames 60 and 120
  // are due and frame 0 is not.
  return every >= 1 && frame >= 1 && frame % static_cast<u32>(every) == 0;
}

std::string FrameDump_FileName(const char* dir, u32 frame) {
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%06u.png", static_cast<unsigned>(frame));
  return std::string(dir ? dir : ".") + name;
}

int FrameDump_WritePng(const char* path, const u8* rgba, i32 width, i32 height) {
  if (!path || !rgba || width < 1 || height < 1) return 0;
  std::vector<u8> rgb(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i) {
    // The fourth byte of each pixel is skipped: pixel 2 moves from offset 8 to offset 6.
    rgb[i * 3 + 0] = rgba[i * 4 + 0];
    rgb[i * 3 + 1] = rgba[i * 4 + 1];
    rgb[i * 3 + 2] = rgba[i * 4 + 2];
  }
  return stbi_write_png(path, width, height, 3, rgb.data(), width * 3) ? 1 : 0;
}

int FrameDump_Start(const char* dir, i32 every) {
  // Stopping first means a failed start leaves dumping off, even if it was on before.
  FrameDump_Stop();
  if (!dir || !*dir || every < 1) {
    Sys_Warnf("vardle: frame dumping needs a folder and a frame interval of 1 or more\n");
    return 0;
  }
  struct stat st {};
  if (::stat(dir, &st) != 0) {
    if (::mkdir(dir, 0777) != 0 && errno != EEXIST) {
      Sys_Warnf("vardle: cannot make the frame folder %s: %s\n", dir, std::strerror(errno));
      return 0;
    }
  } else if (!S_ISDIR(st.st_mode)) {
    Sys_Warnf("vardle: the frame folder %s is not a folder\n", dir);
    return 0;
  }
  sDump.on = true;
  sDump.dir = dir;
  sDump.every = every;
  return 1;
}

void FrameDump_Stop() { sDump = DumpState{}; }

bool FrameDump_IsOn() { return sDump.on; }

bool FrameDump_WillWrite(u32 frame) { return sDump.on && FrameDump_IsDue(frame, sDump.every); }

void FrameDump_AfterFrame(u32 frame) {
  if (!sDump.on || !FrameDump_IsDue(frame, sDump.every)) return;
  i32 width = 0, height = 0;
  const u8* picture = Display_GetPicture(&width, &height);
  std::string path = FrameDump_FileName(sDump.dir.c_str(), frame);
  if (!FrameDump_WritePng(path.c_str(), picture, width, height)) {
    Sys_Warnf("vardle: cannot write the frame %s\n", path.c_str());
    return;
  }
  ++sDump.written;
}

u32 FrameDump_WrittenCount() { return sDump.written; }
