// The movie compiler: the golden listing of a fixture with clips, labels,
// buttons and scripts, deterministic bytes, and refusals naming file and
// line. VARDLE_UPDATE_GOLDEN=1 rewrites the golden listing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "moviebuild/moviefonts.h"
#include "movie_fixtures.h"

namespace {

TEST(MovieBuild, TheClipsFixtureListsAsItsGolden) {
  const std::vector<u8> file = MovieTest_ReadFile(std::string(VARDLE_BINARY_DIR) + "/tests/movies/clips.bin");
  // Stops on an empty read, so that an update run can't replace the golden with the listing of no
  // movie.
  ASSERT_FALSE(file.empty());
  const std::string actual = MovieBuild_Dump(file);
  const std::string goldenPath = MovieTest_SourceDir() + "clips.dump.txt";
  // Only the exact value 1 rewrites the golden. The write comes before the golden is read, and the
  // temporary stream closes at the end of its statement, so an update run compares against the
  // text it has just written.
  if (const char* update = std::getenv("VARDLE_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::ofstream(goldenPath, std::ios::binary) << actual;
  }
  const std::vector<u8> golden = MovieTest_ReadFile(goldenPath);
  // The comparison is byte for byte, line ends included, which is why both listings are written in
  // binary mode. On a difference the actual listing goes to the build folder, where it can be
  // compared with the golden.
  if (std::string(golden.begin(), golden.end()) != actual) {
    const std::string actualPath = std::string(VARDLE_BINARY_DIR) + "/tests/clips.dump.actual.txt";
    std::ofstream(actualPath, std::ios::binary) << actual;
    ADD_FAILURE() << "the listing differs from " << goldenPath << "; the actual listing is in " << actualPath
                  << " (VARDLE_UPDATE_GOLDEN=1 rewrites the golden)";
  }
}

// Two compiles into separate outputs must agree in both the movie data and the textures. The first
// is then packed into a file, which must equal the fixture from the build and give the same movie
// data when unpacked.
TEST(MovieBuild, TheSameSourceGivesTheSameBytes) {
  MovieBuildOutput a, b;
  std::string error;
  const std::string path = MovieTest_SourceDir() + "clips.movie.txt";
  ASSERT_TRUE(MovieBuild_Compile(path, MovieBuild_HostReader(), &a, &error)) << error;
  ASSERT_TRUE(MovieBuild_Compile(path, MovieBuild_HostReader(), &b, &error)) << error;
  EXPECT_EQ(a.data, b.data);
  EXPECT_EQ(a.txd, b.txd);
  std::vector<u8> file;
  ASSERT_TRUE(MovieBuild_File(a, &file, &error)) << error;
  // The test build's fixture came from the tool: the same bytes.
  EXPECT_EQ(file, MovieTest_ReadFile(std::string(VARDLE_BINARY_DIR) + "/tests/movies/clips.bin"));
  EXPECT_EQ(MovieBuild_MovieData(file), a.data);
  // What the compiler writes passes the runtime's checking pass.
  char fault[128];
  EXPECT_TRUE(Flash_CheckMovie(a.data.data(), static_cast<u32>(a.data.size()), "ATTRACT", fault, sizeof fault))
      << fault;
}

// A root placing the clip Box at depths 1..count.
std::string ManyClips(int count) {
  std::string s = "movie LOADING\nclip Box\n  frame\nend\nroot\n  frame\n";
  for (int i = 1; i <= count; ++i) s += "    place " + std::to_string(i) + " Box\n";
  return s + "end\n";
}

// A source of many frames, each placing one more named instance.
std::string ManyNames(int count) {
  std::string s = "movie LOADING\nroot\n";
  for (int i = 0; i < count; ++i) {
    s += "  frame\n    place 1 Box name=N";
    s += std::to_string(i);
    s += "\n";
  }
  return s + "end\nclip Box\n  frame\nend\n";
}

TEST(MovieBuild, RefusalsNameTheFileAndLine) {
  const std::string head = "movie ATTRACT\nclip Box\n  frame\nend\n";  // lines 1-4
  struct Case {
    std::string source;
    // An empty string marks a source that must compile. Those cases sit exactly on a limit, next
    // to the ones that go one past it.
    std::string error;  // the refusal starts with it
  } cases[] = {
      {"movie attract\n", "test.movie.txt:1: bad screen set"},
      {"root\n  frame\nend\n", "test.movie.txt:1: no movie line"},
      {"movie ATTRACT\n", "test.movie.txt:1: no root"},
      {"movie ATTRACT\nsound X\n", "test.movie.txt:2: unknown word \"sound\""},
      {"movie ATTRACT\nshape X 0 0 10\n", "test.movie.txt:2: want \"shape NAME XMIN YMIN XMAX YMAX\""},
      {head + "root\n  place 1 Box\nend\n", "test.movie.txt:6: a statement before the first frame"},
      {head + "root\n  frame\n", "test.movie.txt:5: no end"},
      {head + "root\n  frame\nend\nroot\n  frame\nend\n", "test.movie.txt:8: a second root"},
      {head + "clip Box\n  frame\nend\n", "test.movie.txt:5: \"Box\" is defined twice"},
      {head + "root\n  frame\n    place 928 Box\nend\n", "test.movie.txt:7: depth 928 is past"},
      {head + "root\n  frame\n    place 1 Nope\nend\n", "test.movie.txt:7: no character \"Nope\""},
      {head + "root\n  frame\n    place 1 Box at=1000000,0\nend\n", "test.movie.txt:7: a matrix term past"},
      {head + "root\n  frame\n    place 1 Box color=256,0,0,0,0,0,0,0\nend\n", "test.movie.txt:7: colour terms"},
      {head + "root\n  frame\n    script goto Nowhere\nend\n", "test.movie.txt:7: no label \"Nowhere\""},
      {head + "root\n  frame\n    script goto 0\nend\n", "test.movie.txt:7: frames count from 1"},
      {head + "root\n  frame\n    script jump 3\nend\n", "test.movie.txt:7: unknown action"},
      {head + "root\n  frame\n    script call AGlue_MenuIntro frame=3\nend\n",
       "test.movie.txt:7: AGlue_MenuIntro has no parameter \"frame\""},
      {head + "root\n  frame\n    tag 9 " + std::string(2 * 70000, 'a') + "\nend\n",
       "test.movie.txt:7: a tag body of 70000 bytes"},
      {head + "button B\n  record up Box 1\n  on push stop\nend\n", "test.movie.txt:7: bad condition"},
      {head + "button B\nend\n", "test.movie.txt:5: a button of no records"},
      {"movie ATTRACT\ntexture panel 4 4 8888\n", "test.movie.txt:2: texture names are"},
      {"movie ATTRACT\ntexture bmp0_p 4 4 8888\n  fill 1 2 3\nroot\n  frame\nend\n", "test.movie.txt:3: "},
      {"movie ATTRACT\nbitmap P bmp0_none\nroot\n  frame\nend\n", "test.movie.txt:2: no texture \"bmp0_none\""},
      {"movie ATTRACT\ninclude missing.inc.txt\n", "test.movie.txt:2: cannot read"},
      {"movie ATTRACT\ninclude bad.inc.txt\n", "bad.inc.txt:2: unknown word \"frame\""},
      {ManyNames(2031), ""},  // 16 glue names and 2,031 more: the limit
      {ManyClips(199), ""},   // with the root, the 200 clip instances
      {ManyClips(200), "test.movie.txt:5: the movie could need 201 clip instances and 200 display-list entries"},
      {head + "clip A\n  frame\n    place 1 B\nend\nclip B\n  frame\n    place 1 A\nend\nroot\n  frame\n    place 1 A\nend\n",
       "test.movie.txt:13: a clip holds itself through other clips"},
      {ManyNames(2032), "test.movie.txt:4066: more than 2,047 names"},
  };
  // The included files, read from memory.
  const std::map<std::string, std::string> files = {
      {"bad.inc.txt", "# a clip whose frame stands outside it\nframe\n"}};
  // Matches the end of the path, so a folder put in front of the included name does no harm. The
  // length test must come first: the unsigned subtraction would wrap for a path shorter than the
  // name, and compare would throw.
  const MovieSourceReader reader = [&](const std::string& path, std::string* text) {
    for (const auto& [name, body] : files)
      if (path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0) {
        *text = body;
        return true;
      }
    // This is the way missing.inc.txt ends in "cannot read".
    return false;
  };
  for (const Case& c : cases) {
    // Cut to 120 characters because the generated sources run to hundreds or thousands of lines.
    SCOPED_TRACE(c.source.substr(0, 120));
    MovieBuildOutput out;
    std::string error;
    const bool ok = MovieBuild_CompileText("test.movie.txt", c.source, reader, &out, &error);
    if (c.error.empty()) {
      EXPECT_TRUE(ok) << error;
      continue;
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

}  // namespace

namespace {

// FNV-1a over bytes.
u64 Fnv(const std::vector<u8>& bytes) {
  // Each byte is mixed in before the multiplication, which wraps modulo 2^64. No bytes at all give
  // the starting value.
  u64 h = 0xcbf29ce484222325ull;
  for (u8 b : bytes) h = (h ^ b) * 0x100000001b3ull;
  return h;
}

TEST(MovieBuildFonts, AGlyphPageIsPinnedAndItsRecordsFitThePage) {
  MovieFontFace face;
  face.face = "DejaVuSans";
  face.pixels = 15;
  MovieFontImage image;
  std::string error;
  ASSERT_TRUE(MovieBuild_RasteriseFont(face, MovieBuild_FontDir(), &image, &error)) << error;
  EXPECT_EQ(image.page.width, 256u);
  EXPECT_EQ(image.page.height, 128u);
  // Pins every byte of the page, so a change in rasterising, packing or the font itself shows
  // here; the failure prints the new hash in hex.
  EXPECT_EQ(Fnv(image.page.rgba), 0x0ba9931809d17d9dull) << std::hex << Fnv(image.page.rgba);
  for (int code = FONT_FIRST_CODE; code <= FONT_LAST_CODE; ++code) {
    const MovieFontGlyph& g = image.glyphs[code - FONT_FIRST_CODE];
    EXPECT_LE(static_cast<u32>(g.x + g.width), image.page.width) << code;
    EXPECT_LE(static_cast<u32>(g.y + g.height), image.page.height) << code;
    // Without the meter option these codes stay empty. The next test finds the bars in 129 to 152
    // of the same range.
    if (code >= 127 && code <= 159) {
      EXPECT_EQ(g.width + g.advance, 0) << code;
    }
  }
  EXPECT_GT(image.glyphs['W' - FONT_FIRST_CODE].advance, image.glyphs['i' - FONT_FIRST_CODE].advance);
  EXPECT_EQ(image.lineHeight, 15);
  EXPECT_EQ(image.spaceAdvance, 4);
  face.face = "NoSuchFace";
  EXPECT_FALSE(MovieBuild_RasteriseFont(face, MovieBuild_FontDir(), &image, &error));
}

// The list font's meter: 24 solid bars on the baseline, each at least as
// tall as the one before, the last as tall as the face's ascent; the rest
// of the page is the plain face's.
TEST(MovieBuildFonts, TheListFontCarriesTheMeterBars) {
  MovieFontFace face;
  face.face = "DejaVuSans";
  face.pixels = 15;
  face.scale = 0.85;
  MovieFontImage plain, meters;
  std::string error;
  ASSERT_TRUE(MovieBuild_RasteriseFont(face, MovieBuild_FontDir(), &plain, &error)) << error;
  // The meter flag is the only setting that differs between the two images, so the comparisons at
  // the end show what it alone changes.
  face.meters = true;
  ASSERT_TRUE(MovieBuild_RasteriseFont(face, MovieBuild_FontDir(), &meters, &error)) << error;
  const MovieFontGlyph& tallest = meters.glyphs[152 - FONT_FIRST_CODE];
  // Offsets count downwards from the line's top, so offset plus height is a glyph's lower edge.
  // The full bar starts at offset 0, which makes the baseline equal to its height.
  const int baseline = tallest.yOffset + tallest.height;
  EXPECT_EQ(tallest.yOffset, 0) << "the full bar reaches the line's top";
  EXPECT_GT(baseline, 8);
  int before = 0;
  for (int code = 129; code <= 152; ++code) {
    const MovieFontGlyph& g = meters.glyphs[code - FONT_FIRST_CODE];
    EXPECT_GE(g.height, before) << code;
    // Needed for the first bar: the check above compares it with 0 and would accept an empty one,
    // and the texel loops would then test nothing.
    EXPECT_GE(g.height, 1) << code;
    // A shorter bar must start lower by what it lacks in height: with a baseline of 12, a bar 3
    // tall has offset 9.
    EXPECT_EQ(g.yOffset + g.height, baseline) << code;
    // The advance exceeds the width, which leaves a gap between neighbouring bars.
    EXPECT_GT(g.advance, g.width) << code;
    for (int row = 0; row < g.height; ++row)
      for (int col = 0; col < g.width; ++col) {
        const size_t texel = static_cast<size_t>(g.y + row) * meters.page.width + static_cast<size_t>(g.x + col);
        // Byte 3 of a texel is its alpha, and 255 throughout means a solid bar without soft edges.
        // ASSERT ends the test at the first bad texel instead of reporting each one.
        ASSERT_EQ(meters.page.rgba[texel * 4 + 3], 255) << code;
      }
    before = g.height;
  }
  // Bars of one equal height would pass the loop above; this makes the first less than a quarter
  // of the full bar, so the meter has to rise.
  EXPECT_LT(meters.glyphs[129 - FONT_FIRST_CODE].height * 4, baseline) << "the first bar is low";
  // The codes just outside the 24 bars, and the last of the range, must stay empty.
  for (int code : {127, 128, 153, 159}) EXPECT_EQ(meters.glyphs[code - FONT_FIRST_CODE].width, 0) << code;
  for (int code : {'A', '0', '.'}) {
    EXPECT_EQ(meters.glyphs[code - FONT_FIRST_CODE].advance, plain.glyphs[code - FONT_FIRST_CODE].advance);
    EXPECT_EQ(meters.glyphs[code - FONT_FIRST_CODE].width, plain.glyphs[code - FONT_FIRST_CODE].width);
  }
  EXPECT_EQ(meters.lineHeight, plain.lineHeight);
}

}  // namespace
