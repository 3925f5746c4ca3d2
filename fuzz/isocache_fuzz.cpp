// Fuzzes the path-cache builder with disc images. The input is the image
// from sector 16 on (the volume descriptor first): the sixteen empty
// system sectors are put in front here, so the seeds stay small.
#include <cstdint>
#include <vector>

#include "disc/skyfs_local.h"
#include "fuzz_disc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (8u << 20)) return 0;
  std::vector<uint8_t> image(16 * SKYFS_SECTOR, 0);
  image.insert(image.end(), data, data + size);
  FuzzQuiet quiet;
  if (FuzzDisc_Open(image)) {
    IsoCache_Build("cdrom0:\\");
    // Every entry's path is a string inside the pool; look each one up.
    for (int i = 0; i < IsoCache_GetCount(); ++i) IsoCache_Find(IsoCache_GetEntry(i)->path);
    IsoCache_Find("IOP\\LIBSD.IRX;1");
    Cdvd_CloseImage();
  }
  return 0;
}
