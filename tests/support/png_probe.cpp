// Prints a PNG file's size, how many of its pixels are not black, how
// many of the top quarter's are near white (every channel 240 or more) and
// how many are light grey (channels within 12 of each other, 120-235: the
// ball's colour):
//   png_probe FILE  ->  "640 x 448, 0 not black, 0 bright on top, 0 grey"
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
  long notBlack = 0, bright = 0, grey = 0;
  for (long i = 0; i < static_cast<long>(w) * h; ++i) {
    if (p[i * 3] | p[i * 3 + 1] | p[i * 3 + 2]) ++notBlack;
    const int r = p[i * 3], g = p[i * 3 + 1], b = p[i * 3 + 2];
    if (i < static_cast<long>(w) * (h / 4) && r >= 240 && g >= 240 && b >= 240) ++bright;
    const int hi = r > g ? (r > b ? r : b) : (g > b ? g : b);
    const int lo = r < g ? (r < b ? r : b) : (g < b ? g : b);
    if (hi - lo <= 12 && lo >= 120 && hi <= 235) ++grey;
  }
  stbi_image_free(p);
  std::printf("%d x %d, %ld not black, %ld bright on top, %ld grey\n", w, h, notBlack, bright, grey);
  return 0;
}
