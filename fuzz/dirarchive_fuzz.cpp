// Fuzzes the ".dir" archive reader: the input is an archive, put on a
// test disc and opened for plain and for queued reads; every entry is
// looked up, read whole and in part, and opened as a nested archive.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "disc/skyfs_local.h"
#include "discbuild/discbuild.h"
#include "platform/cdvd.h"

namespace {

void Walk(int h, int depth) {
  int count = SkyFS_GetEntryCount(h);
  std::vector<u8> buf;
  for (int i = 0; i < count && i < 64; ++i) {
    char name[SKYFS_DIR_NAME_SIZE + 1];
    u32 size = 0;
    if (!SkyFS_GetEntryByIndex(h, i, name, &size)) continue;
    if (size > (1u << 20)) continue;
    buf.assign(size + 2 * SKYFS_SECTOR, 0);
    SkyFS_ReadEntry(h, name, buf.data(), static_cast<u32>(buf.size()));
    SkyFS_ReadEntryPart(h, name, buf.data(), 1, 100);
    SkyFS_Drain();
    if (depth < 2) {
      int sub = SkyFS_OpenSubDir(name, h, SkyFS_GetDir(h)->queued);
      if (sub) {
        Walk(sub, depth + 1);
        SkyFS_CloseDir(sub);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  static const std::string path = "/tmp/vardle_dirarchive_fuzz_" + std::to_string(getpid()) + ".iso";
  std::vector<u8> image;
  std::string error;
  if (!DiscBuild_WriteIso({{"A.DIR", std::vector<u8>(data, data + size)}}, "FUZZ", &image, &error)) return 0;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(image.data(), 1, image.size(), f);
  std::fclose(f);
  if (Cdvd_OpenImage(path.c_str())) {
    IsoCache_Build("cdrom0:\\");
    for (int queued = 0; queued < 2; ++queued) {
      SkyFS_Init();
      int h = SkyFS_OpenDir("A.DIR", queued);
      if (h) {
        Walk(h, 0);
        SkyFS_CloseDir(h);
      }
    }
    SkyFS_Init();
    Cdvd_CloseImage();
  }
  std::remove(path.c_str());
  return 0;
}
