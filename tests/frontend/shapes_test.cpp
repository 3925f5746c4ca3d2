// Shapes, fill styles and edit texts: small movies compiled by moviebuild,
// their shape objects created and drawn, and what the checking pass and
// the compiler refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/flash_shapes.h"
#include "frontend/text.h"
#include "screen_host.h"

namespace {

// Compiles small movie scripts in memory, enters them into a test screen and checks the draw
// lists, vertices and colours of the shapes built from their characters. Shape slots and draw
// pools are shared state, so the tests reset them around a movie or compare exact counts. Edit
// texts run through a stepped host, because their layout happens as frames pass. Refusals are
// tested in two ways: bytes of a compiled movie are changed and given to the checking pass, or an
// oversized script is given to the compiler and its error text searched.
constexpr const char* kFont = "fontface Arial15 DejaVuSans 15 1.0\nfont Arial15\n";

// A compiled movie entered into a test screen, its characters by id.
struct ShapeMovie {
  // Declared before the screen so that it is destroyed after it: the screen's character
  // definitions point into this buffer.
  std::vector<u8> data;
  MovieTestScreen screen;
  // Wraps the body in a movie whose one root frame is empty, so nothing is placed and the shapes
  // come from Create alone. Ids follow the order of definition from 1; fonts and textures take
  // none.
  explicit ShapeMovie(const std::string& body) {
    MovieBuildOutput out;
    std::string error;
    EXPECT_TRUE(MovieTest_Compile("movie ATTRACT\n" + body + "root\n  frame\nend\n", &out, &error)) << error;
    data = out.data;
    // Shapes left from an earlier test would add to the in-use counts, which are compared with
    // exact numbers.
    Flash_ResetShapes();
    screen.Enter(data, "ATTRACT");
  }
  // Runs before the members are destroyed, so the shapes go while their movie is still entered.
  ~ShapeMovie() { Flash_ResetShapes(); }
  CFlashShape* Create(i32 character) { return Flash_CreateShape(nullptr, Screen_GetCharacter(screen.get(), character)); }
};

// A triangle is three vertex indexes in the stream; a line is kDrawEntryLine and two indexes. The
// buffer is cut to the count read, at most 4,096.
std::vector<u16> Stream(const FlashDrawList& list) {
  std::vector<u16> out(4096);
  out.resize(static_cast<size_t>(DrawList_ReadStream(list, out.data(), 4096)));
  return out;
}
u32 ColorOf(u16 vertex) { return DrawPools_Vertex(vertex)->color; }

TEST(Shapes, ARectangleOfFourEdgesIsOneClosedContourAndOneQuad) {
  // rect takes x, y, width and height, so this box runs from (10, 20) to (40, 60). use takes fill
  // style 1, the line style and optionally fill style 0, with 0 for none.
  ShapeMovie m("shape Box\n  fill solid 10 20 30\n  use 1 0\n  rect 10 20 30 40\nend\n");
  CFlashShape* s = m.Create(1);
  ASSERT_NE(s, nullptr);
  const std::vector<u16> st = Stream(s->list);
  ASSERT_EQ(st.size(), 6u);
  // The list is the fan p0 p1 p2, p0 p2 p3: both triangles share the diagonal, so six entries need
  // just four vertices.
  EXPECT_EQ(st[0], st[3]);
  EXPECT_EQ(st[2], st[4]);
  EXPECT_EQ(DrawPools_VerticesInUse(), 4);
  // Positions are stored in 1/32 pixel: x 10 becomes 320 and y 60 becomes 1,920.
  EXPECT_EQ(DrawPools_Vertex(st[0])->x, 10 * 32);
  EXPECT_EQ(DrawPools_Vertex(st[5])->y, 60 * 32);
  EXPECT_EQ(ColorOf(st[1]), Draw_PackColor(10, 20, 30, 255));
  EXPECT_EQ(s->bounds[0], 10);
  EXPECT_EQ(s->bounds[3], 60);
  Flash_ReleaseShape(s);
  EXPECT_EQ(DrawPools_VerticesInUse(), 0);
  EXPECT_EQ(Flash_ShapesInUse(), 0);
}

TEST(Shapes, AControlPointAtTheOriginIsAStraightEdge) {
  // 0.05 pixel is one twip, the smallest step of the format, so the second case shows that a
  // control point barely off the origin already makes a curve.
  struct Case {
    const char* control;
    bool straight;
  } cases[] = {{"0 0", true}, {"0.05 0", false}};
  for (const Case& c : cases) {
    ShapeMovie m(std::string("shape T\n  fill solid 1 2 3\n  use 1 0\n  move 20 0\n  curve ") + c.control +
                 " 0 20\n  line 20 20\n  line 20 0\nend\n");
    CFlashShape* s = m.Create(1);
    ASSERT_NE(s, nullptr);
    // Straight: one triangle; a curve flattens into more points and a fan.
    EXPECT_EQ(Stream(s->list).size() == 3, c.straight) << c.control;
  }
}

TEST(Shapes, AnEdgeStartsAContourForFillStyleOneButJoinsEitherStyle) {
  // Styles are numbered from 1 in this order, 1 green, 2 blue, 3 red, so a vertex colour tells
  // which style its contour took.
  const std::string styles = "  fill solid 0 255 0\n  fill solid 0 0 255\n  fill solid 255 0 0\n";
  // All three edges under fill 0 = 2, fill 1 = 3: the contour is style 3 (red).
  ShapeMovie a("shape S\n" + styles + "  use 3 0 2\n  move 0 0\n  line 30 0\n  line 0 30\n  line 0 0\nend\n");
  CFlashShape* s = a.Create(1);
  ASSERT_NE(s, nullptr);
  std::vector<u16> st = Stream(s->list);
  // Three entries are one triangle; had fill 0 opened a contour as well, there would be a second
  // one.
  ASSERT_EQ(st.size(), 3u);
  EXPECT_EQ(ColorOf(st[0]), Draw_PackColor(255, 0, 0, 255));
  // Two edges under style 2 alone, then the closing one under 2 and 3: it
  // joins the style-2 contour (blue), which closes.
  ShapeMovie b("shape S\n" + styles +
               "  use 2 0\n  move 0 0\n  line 30 0\n  line 0 30\n  use 3 0 2\n  line 0 0\nend\n");
  // Entering the second movie has reset the shapes, so the pointer from the first one is dead and
  // must be replaced before use.
  s = b.Create(1);
  ASSERT_NE(s, nullptr);
  st = Stream(s->list);
  ASSERT_EQ(st.size(), 3u);
  EXPECT_EQ(ColorOf(st[2]), Draw_PackColor(0, 0, 255, 255));
}

TEST(Shapes, FillKindsGiveTheirColours) {
  struct Case {
    const char* fill;
    u32 topLeft, topRight;
  } cases[] = {
      // A horizontal gradient from x 0 to x 100: the plain interpolation.
      {"fill linear 0 0 0 255 200 100 0 255 0 0 100 0", Draw_PackColor(0, 0, 0, 255), Draw_PackColor(200, 100, 0, 255)},
      // Width 0: opaque yellow.
      {"fill bitmap Empty 0 0", Draw_PackColor(255, 255, 0, 255), Draw_PackColor(255, 255, 0, 255)},
  };
  for (const Case& c : cases) {
    ShapeMovie m(std::string("texture bmp0_t 8 8 8888\n  fill 1 2 3 255\nbitmap Empty bmp0_t 0 0 0 8\nshape G\n  ") +
                 c.fill + "\n  use 1 0\n  rect 0 0 100 50\nend\n");
    // The bitmap is character 1, so the shape is 2.
    CFlashShape* s = m.Create(2);
    ASSERT_NE(s, nullptr);
    const std::vector<u16> st = Stream(s->list);
    ASSERT_EQ(st.size(), 6u) << c.fill;
    // The first two entries are the corners at x 0 and x 100, the two ends of the gradient, so
    // they carry its end colours unmixed.
    EXPECT_EQ(ColorOf(st[0]), c.topLeft) << c.fill;
    EXPECT_EQ(ColorOf(st[1]), c.topRight) << c.fill;
  }
}

TEST(Shapes, AClippedBitmapPutsTheTextureCornerAtTheFillOrigin) {
  ShapeMovie m("texture bmp0_t 8 8 8888\n  fill 1 2 3 255\nbitmap B bmp0_t\nshape G\n  fill bitmap B 100 50\n"
               "  use 1 0\n  move 0 0\n  line 100 0\n  line 100 50\n  line 0 50\n  line 0 0\nend\n");
  CFlashShape* s = m.Create(2);
  ASSERT_NE(s, nullptr);
  const std::vector<u16> st = Stream(s->list);
  ASSERT_EQ(st.size(), 6u);
  // p2 (100, 50) is the origin: it takes corner 0 (u 0, v 0); p0 corner 2.
  EXPECT_EQ(DrawPools_Vertex(st[2])->u, 0);
  EXPECT_EQ(DrawPools_Vertex(st[2])->v, 0);
  // The corner across from the origin takes the far corner of the texture, so the picture runs
  // from p2 back towards p0.
  EXPECT_EQ(DrawPools_Vertex(st[0])->u, 32768);
  EXPECT_EQ(DrawPools_Vertex(st[0])->v, 32768);
}

TEST(Shapes, StrokesByWidthAndOutlinesOfUnfilledContours) {
  struct Case {
    // The rectangle has four edges: width 1 gives five lines, the last one closing the contour;
    // width 5 gives two triangles an edge; width 0 draws nothing.
    int width;
    size_t lines, triangles;
  } cases[] = {{1, 5, 0}, {5, 0, 4 * 2}, {0, 0, 0}};  // an open outline's hairlines close back too
  for (const Case& c : cases) {
    ShapeMovie m("shape O\n  stroke " + std::to_string(c.width) + " 255 255 255\n  use 0 1\n  rect 0 0 40 40\nend\n");
    CFlashShape* s = m.Create(1);
    ASSERT_NE(s, nullptr);
    size_t lines = 0, vertices = 0;
    for (u16 e : Stream(s->list)) {
      if (e == kDrawEntryLine) ++lines;
      else if (e < kDrawEntryLine) ++vertices;
    }
    EXPECT_EQ(lines, c.lines) << c.width;
    // The two indexes of each line are taken off first: width 1 leaves 10 - 2 * 5 = 0, width 5
    // leaves 24 = 3 * 8.
    EXPECT_EQ(vertices - 2 * lines, 3 * c.triangles) << c.width;
  }
}

// ---- Edit texts ------------------------------------------------------------------------

TEST(EditTexts, LaidOutAgainOnlyWhenTheAnswersHashChanges) {
  TestHost host;
  std::string answer = "12";
  // Captures the answer by reference, so assigning to it below changes what the next request is
  // told.
  host.answer = [&](const ScreenMessage& msg) -> void* {
    if (msg.kind == SYM_stringDataRequest) return Screen_ReplyText(answer.c_str());
    return nullptr;
  };
  host.RequestSource(std::string("movie ATTRACT\n") + kFont +
                     "text Score 10 10 110 30 Arial15 var=Score_Text\nroot\n  frame\n    place 1 Score\nend\n");
  host.Step();
  // The count may include layouts of earlier tests, so the checks use differences from here.
  const u32 first = Text_LayoutCount();
  host.Step(3);
  EXPECT_EQ(Text_LayoutCount(), first);
  // As long as the old answer, so comparing lengths would miss the change.
  answer = "13";
  host.Step();
  EXPECT_EQ(Text_LayoutCount(), first + 1);
  host.Step(2);
  EXPECT_EQ(Text_LayoutCount(), first + 1);
  // A move of its place lays it out again too.
  Flash_MarkTextsDirty(Screen_GetCurrent()->sprites->places);
  host.Step();
  EXPECT_EQ(Text_LayoutCount(), first + 2);
}

TEST(EditTexts, InitialTextWithoutAVariableAndNothingWithNeither) {
  struct Case {
    const char* options;
    bool drawn;
  } cases[] = {{"text=AB", true}, {"", false}};
  for (const Case& c : cases) {
    TestHost host;
    host.RequestSource(std::string("movie ATTRACT\n") + kFont + "text T 10 10 110 30 Arial15 " + c.options +
                       "\nroot\n  frame\n    place 1 T\nend\n");
    const u32 before = Text_LayoutCount();
    host.Step();
    EXPECT_EQ(Text_LayoutCount() - before, c.drawn ? 1u : 0u) << c.options;
    const FlashPlace* p = Screen_GetCurrent()->sprites->places;
    // A text with nothing to draw still gets its shape; just the list stays empty.
    ASSERT_NE(p->shape, nullptr);
    // AB is two glyphs of two triangles each: 2 * 6 = 12 entries.
    EXPECT_EQ(Stream(static_cast<CFlashShape*>(p->shape)->list).size(), c.drawn ? 12u : 0u) << c.options;
    EXPECT_EQ(host.Count(SYM_stringDataRequest), 0u);
  }
}

TEST(EditTexts, JustifyDrawsLeftAligned) {
  struct Case {
    const char* align;
    f32 expectLeftOf;  // the first glyph starts before this x
    f32 expectRightOf;
  } cases[] = {{"left", 20, 0}, {"justify", 20, 0}, {"right", 400, 100}};
  // Filled by the left case, which must therefore stand before justify in the table.
  f32 leftX = -1;
  for (const Case& c : cases) {
    TestHost host;
    host.RequestSource(std::string("movie ATTRACT\n") + kFont + "text T 10 10 410 40 Arial15 text=Hi align=" + c.align +
                       "\nroot\n  frame\n    place 1 T\nend\n");
    host.Step();
    const CFlashShape* s = static_cast<CFlashShape*>(Screen_GetCurrent()->sprites->places->shape);
    ASSERT_NE(s, nullptr);
    const std::vector<u16> st = Stream(s->list);
    ASSERT_FALSE(st.empty());
    // The box runs from x 10 to 410, so left-aligned text starts near 10. A float holds whole 1/32
    // pixels of this size exactly, which is why justify can be compared with plain equality.
    const f32 x = DrawPools_Vertex(st[0])->x / 32.0f;
    EXPECT_LT(x, c.expectLeftOf) << c.align;
    EXPECT_GT(x, c.expectRightOf) << c.align;
    if (std::string(c.align) == "left") leftX = x;
    if (std::string(c.align) == "justify") {
      EXPECT_EQ(x, leftX);
    }
  }
}

TEST(EditTexts, HashIsTheReflectedCrcWithoutFinalInversion) {
  EXPECT_EQ(Flash_TextHash(""), 0xFFFFFFFFu);
  // The expected value is 0x340BC6D9; an added final inversion would return 0xCBF43926 itself.
  EXPECT_EQ(Flash_TextHash("123456789"), ~0xCBF43926u);  // the standard check value, not inverted
}

// ---- Checks and refusals -------------------------------------------------------------------

// Byte offset of a character's definition in a compiled resource.
u32 DefinitionOffset(const std::vector<u8>& data, i32 character) {
  MovieTestScreen s;
  s.Enter(data, "ATTRACT");
  // The screen hands out pointers into data, so the difference is a plain offset that also fits a
  // copy of the same bytes.
  return static_cast<u32>(Screen_GetCharacter(s.get(), character) - data.data());
}

TEST(ShapeChecks, DamagedDefinitionsAreFaultsOfTheLoad) {
  MovieBuildOutput out;
  std::string error;
  ASSERT_TRUE(MovieTest_Compile(std::string("movie ATTRACT\n") + kFont +
                                    "shape S\n  fill solid 1 2 3\n  use 1 0\n  rect 0 0 10 10\nend\n"
                                    "text T 0 0 50 20 Arial15 text=A\nroot\n  frame\nend\n",
                                &out, &error))
      << error;
  const u32 shape = DefinitionOffset(out.data, 1), text = DefinitionOffset(out.data, 2);
  // shape: tag 3, id 2, RECT (5-bit size 9 bits each: 41 bits, 6 bytes), then the fill count.
  const u32 fillCount = shape + 3 + 2 + 6;
  struct Case {
    u32 at;
    u8 value;
    const char* fault;
  } cases[] = {
      {fillCount, 33, "shape 1 has 33 fill styles (at most 32)"},
      {shape + 1, 12, "shape 1 records run past the tag"},
      // text: tag 3, id 2, RECT (11-bit fields: 7 bytes), flags, then the font reference.
      {text + 3 + 2 + 7 + 2, 2, "edit text 2 names a font outside the font list"},
  };
  for (const Case& c : cases) {
    // Each case damages a fresh copy, so the fault reported is the one just planted.
    std::vector<u8> data = out.data;
    data[c.at] = c.value;
    // The tag's length is two bytes, low byte first; clearing the high one makes it exactly 12.
    // The id and the RECT use 8 of these, leaving too little for the styles and records.
    if (c.at == shape + 1) data[c.at + 1] = 0;
    char fault[160] = {};
    EXPECT_FALSE(Flash_CheckMovie(data.data(), static_cast<u32>(data.size()), "ATTRACT", fault, sizeof fault));
    EXPECT_STREQ(fault, c.fault);
  }
  char fault[160] = {};
  EXPECT_TRUE(Flash_CheckMovie(out.data.data(), static_cast<u32>(out.data.size()), "ATTRACT", fault, sizeof fault))
      << fault;
}

TEST(ShapeChecks, TheCompilerRefusesWhatTheBuilderCannotHold) {
  // The fills and the strokes go one past their limits of 32 and 48. The strokes stand 3 pixels
  // apart, so no two touch, and the polyline zigzags, so no three points in a row lie on one line.
  std::string fills, strokes, polyline = "  move 0 0\n";
  for (int i = 0; i < 33; ++i) fills += "  fill solid 1 2 3\n";
  for (int i = 0; i < 49; ++i) strokes += "  move " + std::to_string(i * 3) + " 0\n  line " + std::to_string(i * 3) + " 2\n";
  for (int i = 1; i <= 166; ++i) polyline += "  line " + std::to_string(i) + " " + std::to_string(i % 2) + "\n";
  struct Case {
    std::string body;
    const char* refusal;
  } cases[] = {
      {"shape S\n" + fills + "end\n", "more than 32 fill styles"},
      {"shape S\n  fill solid 1 2 3\n  use 1 0\n" + strokes + "end\n", "more than 48 contours"},
      {"shape S\n  stroke 1 1 2 3\n  use 0 1\n" + polyline + "end\n", "more than 329 contour points"},
      {"text T 0 0 10 10 Arial15\n", "no font \"Arial15\" in this movie"},
      {"font Arial15\n", "no fontface for \"Arial15\""},
      {"shape S\n  use 2 0\nend\n", "no such fill or line style"},
  };
  for (const Case& c : cases) {
    MovieBuildOutput out;
    std::string error;
    EXPECT_FALSE(MovieTest_Compile("movie ATTRACT\n" + c.body + "root\n  frame\nend\n", &out, &error)) << c.refusal;
    EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
  }
}

// Shapes sized for the draw pools: `count` filled triangles (3 vertices,
// 3 entries each), `count` rectangles (4 and 6) or a polygon of 99 points
// (a fan of 100 vertices and 300 entries).
std::string Triangles(const char* name, int count) {
  std::string s = std::string("shape ") + name + "\n  fill solid 1 2 3\n  use 1 0\n";
  for (int i = 0; i < count; ++i) {
    const std::string x = std::to_string(3 * i), x1 = std::to_string(3 * i + 1), x2 = std::to_string(3 * i + 2);
    s += "  move " + x + " 0\n  line " + x2 + " 0\n  line " + x1 + " 2\n  line " + x + " 0\n";
  }
  return s + "end\n";
}
std::string Rects(const char* name, int count) {
  std::string s = std::string("shape ") + name + "\n  fill solid 1 2 3\n  use 1 0\n";
  for (int i = 0; i < count; ++i) s += "  rect " + std::to_string(3 * i) + " 10 2 2\n";
  return s + "end\n";
}
// The start, 96 zigzag points and two corners at y 20 make the 99 points; the last line returns to
// the start and adds none.
std::string Polygon(const char* name) {
  std::string s = std::string("shape ") + name + "\n  fill solid 1 2 3\n  use 1 0\n  move 0 0\n";
  for (int i = 1; i <= 96; ++i) s += "  line " + std::to_string(i) + " " + std::to_string(i % 2 * 3) + "\n";
  return s + "  line 96 20\n  line 0 20\n  line 0 0\nend\n";
}
// Uses the depths from depth to depth + count - 1, so callers start a second character at 100 to
// stay clear of the first.
std::string Places(const char* character, int count, int depth) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "    place " + std::to_string(depth + i) + " " + character + "\n";
  return s;
}

// Each pool just filled and just passed. Vertices: 53 shapes of 40
// triangles (6,360) and 10 rectangles (6,400), or 11 (6,404). Index
// entries: 32 polygons (9,664 counting the end marks) and 42 rectangles
// (10,000), or 43, inside a clip of a menu. Texts: 1,600 glyphs of 4
// vertices, or 1,601. Shape slots: 225 shapes known by their bounds, or 226.
struct PoolCase {
  std::string body;
  const char* refusal;  // null: compiles
  // A pair is two index entries, and a list takes one pair beyond its triangles here: 120 entries
  // make 61 pairs, 6 make 4 and 300 make 151.
  i32 vertices, pairs;  // what the runtime then holds
};
// The bodies stop with the root still open; the tests append a last frame and the end. The order
// matters too, since the exact-fill test picks entries 0 and 2 by index.
std::vector<PoolCase> PoolCases() {
  const std::string tri = Triangles("T", 40), poly = Polygon("P");
  const std::string text = std::string(kFont) + "text X 0 0 600 40 Arial15 text=";
  return {
      {tri + Rects("R", 10) + "root\n  frame\n" + Places("T", 53, 1) + "    place 100 R\n", nullptr, 6400,
       53 * 61 + 31},
      {tri + Rects("R", 11) + "root\n  frame\n" + Places("T", 53, 1) + "    place 100 R\n",
       "test.movie.txt:182: root frame 1 would draw 6,404 vertices at one time (the runtime holds 6,400)", 0, 0},
      {poly + Rects("R", 1) + "clip C\n  frame\n" + Places("P", 32, 1) + Places("R", 42, 100) +
           "end\nroot\n  frame\n  menu Main\n    place 1 C\n  end\n",
       nullptr, 32 * 100 + 42 * 4, 5000},
      {poly + Rects("R", 1) + "clip C\n  frame\n" + Places("P", 32, 1) + Places("R", 43, 100) +
           "end\nroot\n  frame\n  menu Main\n    place 1 C\n  end\n",
       "menu \"Main\" frame 1 (root frame 2) would draw 10,008 index entries at one time (the runtime holds 10,000)",
       0, 0},
      {text + std::string(1600, 'W') + "\nroot\n  frame\n    place 1 X\n", nullptr, 0, 0},
      {text + std::string(1601, 'W') + "\nroot\n  frame\n    place 1 X\n", "6,404 vertices", 0, 0},
      {"shape B 0 0 5 5\nroot\n  frame\n" + Places("B", 225, 1), nullptr, 0, 0},
      {"shape B 0 0 5 5\nroot\n  frame\n" + Places("B", 226, 1), "226 shapes and edit texts", 0, 0},
  };
}

TEST(ShapeChecks, TheCompilerRefusesAFrameBeyondTheDrawPools) {
  for (const PoolCase& c : PoolCases()) {
    MovieBuildOutput out;
    std::string error;
    const bool ok = MovieTest_Compile("movie ATTRACT\n" + c.body + "  frame\nend\n", &out, &error);
    if (!c.refusal) {
      EXPECT_TRUE(ok) << error;
      continue;
    }
    EXPECT_FALSE(ok) << c.refusal;
    EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
  }
}

TEST(ShapeChecks, AFrameThatJustFitsFillsThePoolsExactly) {
  // The shapes of the first and third cases built as the runtime builds
  // them: every list whole, the pool filled to its last vertex or pair.
  const std::vector<PoolCase> cases = PoolCases();
  for (size_t k : {size_t{0}, size_t{2}}) {
    const PoolCase& c = cases[k];
    MovieBuildOutput out;
    std::string error;
    ASSERT_TRUE(MovieTest_Compile("movie ATTRACT\n" + c.body + "  frame\nend\n", &out, &error)) << error;
    Flash_ResetShapes();
    MovieTestScreen screen;
    screen.Enter(out.data, "ATTRACT");
    // Characters 1 and 2 are the big shape and the rectangles.
    const int big = k == 0 ? 53 : 32, small = k == 0 ? 1 : 42;
    std::vector<CFlashShape*> shapes;
    // All are created before any is checked, because the pools are full just while they hold them
    // together.
    for (int i = 0; i < big + small; ++i)
      shapes.push_back(Flash_CreateShape(nullptr, Screen_GetCharacter(screen.get(), i < big ? 1 : 2)));
    for (CFlashShape* s : shapes) {
      ASSERT_NE(s, nullptr);
      EXPECT_FALSE(s->list.broken);
    }
    EXPECT_EQ(DrawPools_VerticesInUse(), c.vertices) << k;
    EXPECT_EQ(DrawPools_PairsInUse(), c.pairs) << k;
    // Empties the pools for the next case while this one's movie is still entered.
    Flash_ResetShapes();
  }
}

}  // namespace

namespace {

TEST(DrawFixture, EveryShapeAndTextOfTheDrawMovieIsTessellated) {
  TestHost host;
  host.Request("draw");
  host.Step();
  ASSERT_NE(Screen_GetCurrent(), nullptr);
  // Four shapes, five texts and the clip's four tiles.
  EXPECT_EQ(Flash_ShapesInUse(), 13);
  i32 drawn = 0;
  for (const FlashPlace* p = Screen_GetCurrent()->sprites->places; p; p = p->next) {
    // The clip's place has a child, whose tiles are not in this list: they count among the 13
    // shapes but not among the 9 drawn here.
    if (p->child) continue;
    ASSERT_NE(p->shape, nullptr) << p->depth;
    const CFlashShape* s = static_cast<const CFlashShape*>(p->shape);
    EXPECT_FALSE(s->list.broken) << p->depth;
    EXPECT_GT(Stream(s->list).size(), 0u) << p->depth;
    ++drawn;
  }
  EXPECT_EQ(drawn, 9);
  // Drawing again makes no new vertices.
  const i32 vertices = DrawPools_VerticesInUse();
  host.Step(30);
  EXPECT_EQ(DrawPools_VerticesInUse(), vertices);
}

}  // namespace
