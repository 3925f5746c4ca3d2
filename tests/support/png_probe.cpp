// Prints a PNG file's size and how many of its pixels are not black:
//   png_probe FILE  ->  "640 x 448, 0 not black"
// The whole-program tests use it to look inside the frames a run wrote.
#include <stb_image.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: png_probe FILE\n");
    return 2;
  }
  int w = 0, h = 0, n = 0;
  unsigned char* p = stbi_load(argv[1], &w, &h, &n, 3);
  if (!p) {
    std::fprintf(stderr, "png_probe: cannot read %s: %s\n", argv[1], stbi_failure_reason());
    return 1;
  }
  long notBlack = 0;
  for (long i = 0; i < static_cast<long>(w) * h; ++i)
    if (p[i * 3] | p[i * 3 + 1] | p[i * 3 + 2]) ++notBlack;
  stbi_image_free(p);
  std::printf("%d x %d, %ld not black\n", w, h, notBlack);
  return 0;
}
