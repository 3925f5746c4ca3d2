// Test discs: an image built with the disc writer, written to a temporary
// file, opened as the drive's disc, its path cache built with the prefix
// "cdrom0:\" and the disc file system reset.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "disc/skyfs_local.h"
#include "discbuild/discbuild.h"
#include "platform/cdvd.h"

inline std::string TestDisc_Path() {
  return std::string("/tmp/vardle_skyfs_test_") + std::to_string(getpid()) + ".iso";
}

inline bool TestDisc_WriteImage(const std::vector<u8>& image) {
  std::FILE* f = std::fopen(TestDisc_Path().c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(image.data(), 1, image.size(), f) == image.size();
  std::fclose(f);
  return ok;
}

// Mounts an image: 1 when it opened; the path cache is built.
inline int TestDisc_MountImage(const std::vector<u8>& image) {
  if (!TestDisc_WriteImage(image)) return 0;
  if (!Cdvd_OpenImage(TestDisc_Path().c_str())) return 0;
  IsoCache_Build("cdrom0:\\");
  SkyFS_Init();
  return 1;
}

inline int TestDisc_Mount(const std::vector<DiscFile>& files) {
  std::vector<u8> image;
  std::string error;
  if (!DiscBuild_WriteIso(files, "TEST", &image, &error)) return 0;
  return TestDisc_MountImage(image);
}

// Takes whatever disc is in the drive out: the file system reset, the drive
// empty and the path cache forgotten, as in a fresh process.
inline void TestDisc_Eject() {
  SkyFS_Init();
  Cdvd_InjectStatus(0, 0);
  Cdvd_CloseImage();
  IsoCache_Clear();
}

inline void TestDisc_Unmount() {
  TestDisc_Eject();
  std::remove(TestDisc_Path().c_str());
}

// Points entry `index` of a ".dir" archive at another start sector, as a
// damaged table would.
inline void TestDisc_SetEntrySector(std::vector<u8>* archive, u32 index, u32 startSector) {
  size_t at = DIRARCHIVE_HEADER_SIZE + size_t{index} * DIRARCHIVE_ENTRY_SIZE;
  for (int i = 0; i < 4; ++i) (*archive)[at + i] = static_cast<u8>(startSector >> (8 * i));
}

// Bytes 0, 1, 2 ... (mod 251) so every offset has its own value.
inline std::vector<u8> TestDisc_Pattern(size_t n, u8 seed = 0) {
  std::vector<u8> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<u8>((i + seed) % 251);
  return v;
}
