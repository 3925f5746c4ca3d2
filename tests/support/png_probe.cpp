// Prints a PNG file's size, how many of its pixels are not black, how
// many of the top quarter's are near white (every channel 240 or more) and
// how many are light grey (channels within 12 of each other, 120-235: the
// ball's colour):
//   png_probe FILE  ->  "640 x 448, 0 not black, 0 bright on top, 0 grey"
// With a rectangle (png_probe FILE X Y W H) it also prints how many of the
// rectangle's pixels are near white ("..., 35 bright in the rectangle").
// The whole-program tests use it to look inside the frames a run wrote.
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2 && argc != 6) {
    std::fprintf(stderr, "usage: png_probe FILE [X Y W H]\n");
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
  long inRect = 0;
  if (argc == 6) {
    const long x0 = std::atol(argv[2]), y0 = std::atol(argv[3]), x1 = x0 + std::atol(argv[4]), y1 = y0 + std::atol(argv[5]);
    for (long y = y0 < 0 ? 0 : y0; y < y1 && y < h; ++y)
      for (long x = x0 < 0 ? 0 : x0; x < x1 && x < w; ++x) {
        const unsigned char* c = p + (y * w + x) * 3;
        if (c[0] >= 200 && c[1] >= 200 && c[2] >= 200) ++inRect;
      }
  }
  stbi_image_free(p);
  if (argc == 6)
    std::printf("%d x %d, %ld not black, %ld bright on top, %ld grey, %ld bright in the rectangle\n", w, h, notBlack,
                bright, grey, inRect);
  else
    std::printf("%d x %d, %ld not black, %ld bright on top, %ld grey\n", w, h, notBlack, bright, grey);
  return 0;
}
