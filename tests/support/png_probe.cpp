// Prints a PNG file's size, how many of its pixels are not black and how
// many of the top quarter's are near white (every channel 240 or more):
//   png_probe FILE  ->  "640 x 448, 0 not black, 0 bright on top"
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
  long notBlack = 0, bright = 0;
  for (long i = 0; i < static_cast<long>(w) * h; ++i) {
    if (p[i * 3] | p[i * 3 + 1] | p[i * 3 + 2]) ++notBlack;
    if (i < static_cast<long>(w) * (h / 4) && p[i * 3] >= 240 && p[i * 3 + 1] >= 240 && p[i * 3 + 2] >= 240) ++bright;
  }
  stbi_image_free(p);
  std::printf("%d x %d, %ld not black, %ld bright on top\n", w, h, notBlack, bright);
  return 0;
}
