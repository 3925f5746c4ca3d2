// Disc images for the fuzz targets, kept in memory: the image goes into an
// anonymous in-memory file (memfd), which the drive opens through its
// /proc/self/fd path like any image file. Nothing is written to disk.
//
// FuzzQuiet silences the program's console (stdout) while a disc-image
// input runs: the disc and resource layers report every refused file
// there, and fuzzing prints millions of those. libFuzzer's own output and
// the sanitizers' reports go to stderr and stay.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <fcntl.h>
#include <vector>

#include "platform/cdvd.h"
#include "platform/types.h"

// Opens the image as the drive's disc. 1 when it opened. The file is
// overwritten in place and then cut to the image's size: emptying it first
// would hand its pages back and fault them in again for every input.
inline int FuzzDisc_Open(const std::vector<u8>& image) {
  static const int fd = memfd_create("vardle_fuzz_disc", MFD_CLOEXEC);
  if (fd < 0) return 0;
  Cdvd_CloseImage();
  size_t done = 0;
  while (done < image.size()) {
    ssize_t n = pwrite(fd, image.data() + done, image.size() - done, static_cast<off_t>(done));
    if (n <= 0) return 0;
    done += static_cast<size_t>(n);
  }
  if (ftruncate(fd, static_cast<off_t>(image.size())) != 0) return 0;
  char path[64];
  std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  return Cdvd_OpenImage(path);
}

// A buffer to build an input's image in, kept from one input to the next
// so that its pages stay; handed out empty, so every build fills it the
// same way.
inline std::vector<u8>* FuzzDisc_ImageBuffer() {
  static std::vector<u8> image = [] {
    std::vector<u8> v;
    v.reserve(8u << 20);
    return v;
  }();
  image.clear();
  return &image;
}

class FuzzQuiet {
 public:
  FuzzQuiet() {
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      dup2(null, STDOUT_FILENO);
      close(null);
    }
  }
  ~FuzzQuiet() {
    std::fflush(stdout);
    if (saved_ >= 0) {
      dup2(saved_, STDOUT_FILENO);
      close(saved_);
    }
  }
  FuzzQuiet(const FuzzQuiet&) = delete;
  FuzzQuiet& operator=(const FuzzQuiet&) = delete;

 private:
  int saved_ = -1;
};
