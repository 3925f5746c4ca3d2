// Disc images for the fuzz targets, kept in memory: the drive reads the
// image's bytes where they are. Nothing is written to disk.
//
// FuzzQuiet silences the program's console (stdout) while a disc-image
// input runs: the disc and resource layers report every refused file
// there, and fuzzing prints millions of those. libFuzzer's own output and
// the sanitizers' reports go to stderr and stay.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <fcntl.h>
#include <vector>

#include "platform/cdvd.h"
#include "platform/types.h"

// Opens the image as the drive's disc, read straight from memory: no file
// and no system call per sector. The drive reads the vector's bytes until
// the image is closed (or another opened), so they stay unchanged till then.
// 1 when it opened.
inline int FuzzDisc_Open(const std::vector<u8>& image) { return Cdvd_OpenMemoryImage(image.data(), image.size()); }

// A buffer to build an input's image in, kept from one input to the next
// so that its pages stay; handed out empty, so every build fills it the
// same way. The drive may still be reading the last input's image from
// it: that image is closed first.
inline std::vector<u8>* FuzzDisc_ImageBuffer() {
  static std::vector<u8> image = [] {
    std::vector<u8> v;
    v.reserve(8u << 20);
    return v;
  }();
  Cdvd_CloseImage();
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
