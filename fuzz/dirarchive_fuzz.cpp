// Fuzzes the ".dir" archive reader: the input is an archive, put on a
// disc image in memory and opened for plain and for queued reads; every
// entry is looked up, read whole and in part, and opened as a nested
// archive.
#include <cstdint>
#include <string>
#include <vector>

#include "disc/skyfs_local.h"
#include "discbuild/discbuild.h"
#include "fuzz_buffer.h"
#include "fuzz_disc.h"

namespace {

// An archive whose entries are the archive itself nests without end: the
// walk is bounded in entries visited and bytes read per input, so one input
// costs milliseconds, not seconds.
constexpr int kMaxVisits = 160;
constexpr u64 kMaxBytes = 4u << 20;
int sVisits;
u64 sBytes;
// An entry's room: its size and two sectors of slack.
FuzzBuffer gEntryRoom((1u << 20) + 2 * SKYFS_SECTOR);
// The disc's one file, the input; its buffer kept from one input to the next.
std::vector<DiscFile> gDisc = {{"A.DIR", {}}};

void Walk(int h, int depth) {
  int count = SkyFS_GetEntryCount(h);
  for (int i = 0; i < count && i < 64; ++i) {
    char name[SKYFS_DIR_NAME_SIZE + 1];
    u32 size = 0;
    if (!SkyFS_GetEntryByIndex(h, i, name, &size)) continue;
    if (size > (1u << 20)) continue;
    if (++sVisits > kMaxVisits || (sBytes += size) > kMaxBytes) return;
    const u32 room = size + 2 * SKYFS_SECTOR;
    u8* buf = gEntryRoom.Take(room);
    SkyFS_ReadEntry(h, name, buf, room);
    SkyFS_ReadEntryPart(h, name, buf, 1, 100);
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
  std::vector<u8>* image = FuzzDisc_ImageBuffer();
  FuzzRefill(&gDisc[0].data, data, data + size, 1u << 20);
  std::string error;
  if (!DiscBuild_WriteIso(gDisc, "FUZZ", image, &error)) return 0;
  FuzzQuiet quiet;
  if (FuzzDisc_Open(*image)) {
    IsoCache_Build("cdrom0:\\");
    for (int queued = 0; queued < 2; ++queued) {
      SkyFS_Init();
      sVisits = 0;
      sBytes = 0;
      int h = SkyFS_OpenDir("A.DIR", queued);
      if (h) {
        Walk(h, 0);
        SkyFS_CloseDir(h);
      }
    }
    SkyFS_Init();
    Cdvd_CloseImage();
  }
  return 0;
}
