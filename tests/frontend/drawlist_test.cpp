// Draw lists over the shared pools, the polygon builder's tessellation and the
// runtime's 3x3 matrices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/drawlist.h"

namespace {

std::vector<u16> Stream(const FlashDrawList& list) {
  std::vector<u16> out(4096);
  const i32 n = DrawList_ReadStream(list, out.data(), static_cast<i32>(out.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

struct DrawListTest : ::testing::Test {
  FlashDrawList list{};
  void SetUp() override {
    DrawPools_Init();
    DrawList_Clear(&list);
    Poly_Begin();
  }
  void Square(f32 x, f32 y, f32 size) {
    Poly_AddPoint({x, y});
    Poly_AddPoint({x + size, y});
    Poly_AddPoint({x + size, y + size});
    Poly_AddPoint({x, y + size});
    Poly_Close();
  }
};

TEST(FlashMatrix, MultiplyAppliesTheSecondFirstAndPointsMapThroughRows) {
  FlashMatrix scale, move, both;
  Flash_MatrixIdentity(&scale);
  Flash_MatrixScaleXY(&scale, 2.0f, 3.0f);
  Flash_MatrixIdentity(&move);
  Flash_MatrixTranslate(&move, 10.0f, 20.0f);
  FlashPoint p;
  // move after scale: (1, 1) -> (2, 3) -> (12, 23).
  Flash_MatrixMultiply(&both, move, scale);
  Flash_TransformPoint(&p, both, {1.0f, 1.0f});
  EXPECT_FLOAT_EQ(p.x, 12.0f);
  EXPECT_FLOAT_EQ(p.y, 23.0f);
  // scale after move: (1, 1) -> (11, 21) -> (22, 63).
  Flash_MatrixMultiply(&both, scale, move);
  Flash_TransformPoint(&p, both, {1.0f, 1.0f});
  EXPECT_FLOAT_EQ(p.x, 22.0f);
  EXPECT_FLOAT_EQ(p.y, 63.0f);
  // A shear's c goes with y into x: {a, b, 0, c, d, 0, tx, ty, 1}.
  FlashMatrix shear = {{1, 0, 0, 0.5f, 1, 0, 0, 0, 1}};
  Flash_MatrixScale(&shear, 2.0f);
  Flash_TransformPoint(&p, shear, {0.0f, 4.0f});
  EXPECT_FLOAT_EQ(p.x, 4.0f);
  EXPECT_FLOAT_EQ(p.y, 8.0f);
}

TEST(FlashMatrix, RoundNearestTakesHalvesAwayFromZero) {
  const struct {
    f32 in, out;
  } kCases[] = {{0.5f, 1.0f}, {-0.5f, -1.0f}, {1.5f, 2.0f}, {-2.5f, -3.0f}, {0.49f, 0.0f}, {-0.49f, 0.0f}};
  for (const auto& c : kCases) EXPECT_EQ(Flash_RoundNearest(c.in), c.out) << c.in;
}

TEST_F(DrawListTest, SquareGivesTwoTrianglesAndPentagonAFanWithADegenerateFirst) {
  Square(0, 0, 10);
  ASSERT_TRUE(Poly_Fill(&list));
  EXPECT_EQ(Stream(list), (std::vector<u16>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(DrawPools_Vertex(2)->x, 320);  // 1/32 pixel
  DrawList_Free(&list);

  Poly_Begin();
  const FlashPoint pent[5] = {{10, 0}, {20, 8}, {16, 20}, {4, 20}, {0, 8}};
  for (const FlashPoint& p : pent) Poly_AddPoint(p);
  Poly_Close();
  ASSERT_TRUE(Poly_Fill(&list));
  // Vertex 0 is the centre (mean 10, 11.2 rounded to whole pixels), 1-5 the points.
  EXPECT_EQ(Stream(list), (std::vector<u16>{1, 1, 0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 1, 0}));
  EXPECT_EQ(DrawPools_Vertex(0)->x, 10 * 32);
  EXPECT_EQ(DrawPools_Vertex(0)->y, 11 * 32);
}

TEST_F(DrawListTest, OpenOrSmallPolygonsFillNothingAndCloseDropsARepeatedEnd) {
  Poly_AddPoint({0, 0});
  Poly_AddPoint({5, 0});
  Poly_AddPoint({5, 5});
  ASSERT_TRUE(Poly_Fill(&list));  // open
  EXPECT_TRUE(Stream(list).empty());
  Poly_AddPoint({0, 0});
  Poly_Close();
  EXPECT_EQ(Poly_PointCount(), 3);
  ASSERT_TRUE(Poly_Fill(&list));
  EXPECT_EQ(Stream(list).size(), 3u);
}

TEST_F(DrawListTest, CurveStepsHalveUntilTheFirstStepIsUnderTwoPixels) {
  // Chord 3: the point at 0.25 is 0.75 px away, so the step is 0.5.
  Poly_AddCurve({0, 0}, {1.5f, 0}, {3, 0});
  ASSERT_EQ(Poly_PointCount(), 3);
  EXPECT_FLOAT_EQ(Poly_Point(1).x, 1.5f);
  EXPECT_FLOAT_EQ(Poly_Point(2).x, 3.0f);
  // Chord 100: 0.25 -> 25 px ... 1/64 -> 1.56 px, step 1/32: 33 points.
  Poly_Begin();
  Poly_AddCurve({0, 0}, {50, 0}, {100, 0});
  EXPECT_EQ(Poly_PointCount(), 33);
  EXPECT_FLOAT_EQ(Poly_Point(32).x, 100.0f);
}

TEST_F(DrawListTest, AppendingPastATakenPairJumpsAndReadsBackInOrder) {
  FlashDrawList other;
  DrawList_Clear(&other);
  ASSERT_TRUE(DrawList_AppendIndex(&list, 7));   // pair 0: 7, end
  ASSERT_TRUE(DrawList_AppendIndex(&other, 9));  // pair 1: 9, end
  ASSERT_TRUE(DrawList_AppendIndex(&list, 8));   // pair 0: 7, 8 -> end wanted in pair 1: taken
  ASSERT_TRUE(DrawList_AppendIndex(&list, 0));
  ASSERT_TRUE(DrawList_AppendIndex(&list, 0));
  EXPECT_EQ(DrawPools_Entry(1), kDrawEntryJump + 3);  // from entry 1 to pair 2
  EXPECT_EQ(DrawPools_Entry(4), 8);
  EXPECT_EQ(Stream(list), (std::vector<u16>{7, 8, 0, 0}));
  EXPECT_EQ(Stream(other), (std::vector<u16>{9}));
  // Two zero entries of a pair are two uses of vertex 0, not a free pair.
  EXPECT_FALSE(DrawPools_PairFree(5));
  ASSERT_TRUE(DrawList_AppendIndex(&other, 4));
  EXPECT_EQ(Stream(list), (std::vector<u16>{7, 8, 0, 0}));
  EXPECT_EQ(Stream(other), (std::vector<u16>{9, 4}));
}

TEST_F(DrawListTest, FreeReturnsVerticesHandlesAndPairs) {
  auto* tex = reinterpret_cast<KitTexture*>(static_cast<uintptr_t>(0x1000));
  FlashDrawList other;
  DrawList_Clear(&other);
  Poly_SetTexture(tex);
  Square(0, 0, 4);
  ASSERT_TRUE(Poly_Fill(&list));
  ASSERT_TRUE(DrawList_AppendIndex(&other, 1));  // interleaved: forces a jump
  Poly_Begin();
  Square(10, 10, 4);
  ASSERT_TRUE(Poly_Fill(&list));
  EXPECT_EQ(Stream(list).size(), 2u + 12u);  // two texture entries
  EXPECT_EQ(DrawPools_HandlesInUse(), 1);
  EXPECT_EQ(DrawPools_Texture(1), tex);
  EXPECT_EQ(DrawPools_VerticesInUse(), 8);
  DrawList_Free(&list);
  EXPECT_EQ(DrawPools_HandlesInUse(), 0);
  EXPECT_EQ(DrawPools_VerticesInUse(), 0);
  EXPECT_EQ(DrawPools_PairsInUse(), 1);  // the other list's
  EXPECT_EQ(Stream(other), (std::vector<u16>{1}));
  for (i32 i = 0; i < 40; ++i) {
    if (i / 2 == 4) continue;
    EXPECT_TRUE(DrawPools_PairFree(i)) << i;
  }
  EXPECT_EQ(list.first, kDrawEntryNone);
  // The lowest slots are taken again.
  EXPECT_EQ(DrawVertex_Create(0, 0, 0, 0, 0), 0);
}

// Each pool run out twice: one line on the host's console names it, the
// second failure adds none, and after DrawPools_Init it is told again. The
// peak stays where the pool filled after its slots are freed.
TEST_F(DrawListTest, AFullPoolIsToldOnceUntilThePoolsAreSetUpAgain) {
  static u8 textures[kDrawTextureHandleCount + 1];
  struct Case {
    const char* line;
    i32 (*fill)(FlashDrawList* list);  // takes slots until one is refused; the slots taken
    i32 (*peak)();
  };
  const Case cases[] = {
      {"movie: the draw-list vertex pool (6400) is full; a shape or text is not drawn\n",
       [](FlashDrawList*) {
         i32 n = 0;
         while (DrawVertex_Create(0, 0, 0, 0, 0) >= 0) ++n;
         return n;
       },
       DrawPools_VerticesPeak},
      {"movie: the draw-list index pool (10000) is full; a shape or text is not drawn\n",
       [](FlashDrawList* l) {
         while (DrawList_AppendIndex(l, 1)) {}
         return DrawPools_PairsInUse();
       },
       DrawPools_PairsPeak},
      {"movie: the draw-list texture handle pool (256) is full; a shape or text is not drawn\n",
       [](FlashDrawList* l) {
         i32 n = 0;
         while (DrawList_SetTexture(l, reinterpret_cast<KitTexture*>(&textures[n]))) ++n;
         return n;
       },
       DrawPools_HandlesPeak},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    for (int round = 0; round < 2; ++round) {
      DrawPools_Init();
      EXPECT_EQ(c.peak(), 0);
      testing::internal::CaptureStderr();
      FlashDrawList a{}, b{};
      DrawList_Clear(&a);
      DrawList_Clear(&b);
      const i32 taken = c.fill(&a);
      c.fill(&b);
      EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line) << round;
      EXPECT_EQ(c.peak(), taken);
      DrawList_Free(&a);
      DrawList_Free(&b);
      EXPECT_EQ(c.peak(), taken);
    }
  }
  DrawPools_Init();
}

TEST_F(DrawListTest, ARunOutPoolBreaksTheListWithoutWritingOutside) {
  for (i32 i = 0; i < kDrawVertexCount; ++i) ASSERT_GE(DrawVertex_Create(0, 0, 0, 0, 0), 0);
  Square(0, 0, 4);
  EXPECT_FALSE(Poly_Fill(&list));
  EXPECT_TRUE(list.broken);
  FlashDrawList big;
  DrawList_Clear(&big);
  i32 appended = 0;
  while (DrawList_AppendIndex(&big, 1)) ++appended;
  EXPECT_EQ(appended, kDrawIndexCount - 1);  // every entry but the end mark
  EXPECT_EQ(static_cast<i32>(Stream(big).size()), appended);
}

TEST_F(DrawListTest, StrokesByWidth) {
  Poly_AddPoint({0, 0});
  Poly_AddPoint({10, 0});
  const u32 red = Draw_PackColor(255, 0, 0, 255);
  ASSERT_TRUE(Poly_Hairline(&list, red));
  EXPECT_EQ(Stream(list), (std::vector<u16>{kDrawEntryLine, 0, 1}));
  EXPECT_EQ(DrawPools_Vertex(0)->color, red);
  DrawList_Free(&list);

  // Width 5: a rectangle reaching 2.5 past each end.
  ASSERT_TRUE(Poly_Stroke(&list, red, 5.0f));
  EXPECT_EQ(Stream(list).size(), 6u);
  EXPECT_EQ(DrawPools_Vertex(0)->x, -80);  // -2.5 px
  EXPECT_EQ(DrawPools_Vertex(0)->y, 80);
  EXPECT_EQ(DrawPools_Vertex(1)->x, 400);  // 12.5 px
  DrawList_Free(&list);

  // Width 6: a capsule, a fan round its centre.
  ASSERT_TRUE(Poly_Stroke(&list, red, 6.0f));
  const std::vector<u16> s = Stream(list);
  EXPECT_GT(s.size(), 6u * 3u);
  EXPECT_EQ(s.size() % 3, 0u);
  i32 minX = 1 << 20, maxX = -(1 << 20);
  for (u16 v : s) {
    minX = std::min<i32>(minX, DrawPools_Vertex(v)->x);
    maxX = std::max<i32>(maxX, DrawPools_Vertex(v)->x);
  }
  EXPECT_EQ(minX, -96);
  EXPECT_EQ(maxX, 416);
  // The outline is kept for further strokes.
  EXPECT_EQ(Poly_PointCount(), 2);
}

TEST_F(DrawListTest, GradientAxesAddWithByteWrap) {
  const u32 c0 = Draw_PackColor(0, 100, 200, 255), c1 = Draw_PackColor(200, 100, 0, 255);
  const struct {
    FlashPoint g1, at;
    u32 expect;
  } kCases[] = {
      // along x only: plain interpolation
      {{100, 0}, {50, 0}, Draw_PackColor(100, 100, 100, 255)},
      {{100, 0}, {0, 30}, c0},
      // along y only
      {{0, 100}, {0, 100}, c1},
      // diagonal: both parts add, bytes wrap (255 + 255 alpha -> 254)
      {{100, 100}, {50, 50}, Draw_PackColor(200, 200, 200, 254)},
  };
  for (const auto& c : kCases) {
    Poly_SetGradient(c0, c1, {0, 0}, c.g1);
    EXPECT_EQ(Poly_ColorAt(c.at), c.expect) << c.g1.x << "," << c.g1.y;
  }
  Poly_SetColor(c1);
  EXPECT_EQ(Poly_ColorAt({5, 5}), c1);
}

TEST_F(DrawListTest, QuadCornersStartAtThePointNearTheOrigin) {
  // Corner k has u = k / 4 (k x 8192 in the vertex); corner 3 at u 1 shows
  // that a whole texture width fits the vertex's coordinates.
  const FlashPoint corners[4] = {{0, 0}, {0.25f, 0}, {0.5f, 0}, {1.0f, 1.0f}};
  const u16 kU[4] = {0, 8192, 16384, 32768};
  const struct {
    FlashPoint origin;
    i32 cornerOfP0;
  } kCases[] = {{{0, 0}, 0}, {{10.5f, 0}, 3}, {{10, 9.2f}, 2}, {{0, 10}, 1}};
  for (const auto& c : kCases) {
    DrawPools_Init();
    DrawList_Clear(&list);
    Poly_Begin();
    Poly_SetTextureCorners(&c.origin, corners);
    Square(0, 0, 10);
    ASSERT_TRUE(Poly_Fill(&list));
    for (i32 i = 0; i < 4; ++i)
      EXPECT_EQ(DrawPools_Vertex(static_cast<u16>(i))->u, kU[(c.cornerOfP0 + i) % 4]) << c.cornerOfP0 << " " << i;
  }
}

TEST_F(DrawListTest, RectTakesTheCornersInOrderAndBindsTheTextureOnce) {
  auto* tex = reinterpret_cast<KitTexture*>(static_cast<uintptr_t>(0x2000));
  const FlashPoint corners[4] = {{0, 0}, {0.5f, 0}, {0.5f, 0.25f}, {0, 0.25f}};
  Poly_SetTexture(tex);
  Poly_SetTextureCorners(nullptr, corners);
  ASSERT_TRUE(Poly_AddRect(2, 3, 8, 4, &list));
  ASSERT_TRUE(Poly_AddRect(20, 3, 8, 4, &list));
  EXPECT_EQ(Stream(list), (std::vector<u16>{kDrawEntryTexture + 1, 0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
  EXPECT_EQ(DrawPools_Vertex(2)->x, 10 * 32);
  EXPECT_EQ(DrawPools_Vertex(2)->y, 7 * 32);
  EXPECT_EQ(DrawPools_Vertex(2)->u, 16384);
  EXPECT_EQ(DrawPools_Vertex(2)->v, 8192);
}

}  // namespace
