// The push-buffer interpreter: the command loop, the request ring, the
// vertex programs and the feed to the device; the view and light constants
// and the sphere test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "halt_catcher.h"
#include "platform/kit/gs.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "platform/sys.h"
#include "render/pushbuf.h"
#include "render/pushbuf_interp.h"
#include "render/texture.h"

namespace {

// A block of the device address space owned by a test.
struct DeviceBlock {
  std::vector<u64> words;
  u32 address = 0;
  explicit DeviceBlock(u32 bytes) : words((bytes + 15) / 16 * 2, 0) { address = DevMem_Map(words.data(), bytes); }
  ~DeviceBlock() { DevMem_Unmap(address); }
  u8* bytes() { return reinterpret_cast<u8*>(words.data()); }
};

// A mesh packet in the layout the interpreter reads, with its batches'
// entry chains behind it, in one device block.
struct MeshPacket {
  struct Vertex {
    i16 x, y, z;
    u32 rgba;
    i8 nx, ny, nz;
  };
  std::vector<Vertex> vertices;
  std::vector<std::vector<PushBufBatchEntry>> batches;
  bool colours = true;
  DeviceBlock* block = nullptr;

  ~MeshPacket() { delete block; }

  // A strip of one batch over the given vertex indexes and coordinates.
  void AddStrip(const std::vector<u16>& indexes, const std::vector<std::pair<f32, f32>>& st) {
    std::vector<PushBufBatchEntry> b;
    for (size_t i = 0; i < indexes.size(); ++i)
      b.push_back({st[i].first, st[i].second, indexes[i], static_cast<u16>(i < 2 ? PUSHBUF_ENTRY_NO_KICK : 0), 0});
    batches.push_back(b);
  }

  // -> the device address of the packet (its tag).
  u32 Build() {
    u32 v = static_cast<u32>(vertices.size());
    u32 body = PUSHBUF_MESH_POSITIONS + 6 * v + (colours ? 4 * v : 3 * ((v + 15) & ~15u));
    body = (body + 15) & ~15u;
    u32 total = 16 + body;
    for (auto& b : batches) total += 16 + 16 * static_cast<u32>(b.size());
    block = new DeviceBlock(total);
    u8* p = block->bytes();
    u64 tag = 0x70000000ull | body / 16;
    std::memcpy(p, &tag, 8);
    u8* P = p + 16;
    P[PUSHBUF_MESH_VERTEX_COUNT] = static_cast<u8>(v);
    P[PUSHBUF_MESH_BATCH_COUNT] = static_cast<u8>(batches.size());
    P[PUSHBUF_MESH_FLAGS] = colours ? PUSHBUF_MESH_HAS_COLOURS : 0;
    u32 at = 16 + body;
    for (size_t b = 0; b < batches.size(); ++b) {
      u32 e = static_cast<u32>(batches[b].size());
      u64 desc = PUSHBUF_REQ_BATCH | static_cast<u64>(v) << 16 | static_cast<u64>(e) << 24 |
                 static_cast<u64>(block->address + at) << 32;
      std::memcpy(P + PUSHBUF_MESH_DESCRIPTORS + 8 * b, &desc, 8);
      u64 chain = 0x70000000ull | e;
      std::memcpy(p + at, &chain, 8);
      std::memcpy(p + at + 16, batches[b].data(), 16 * e);
      at += 16 + 16 * e;
    }
    u8* pos = P + PUSHBUF_MESH_POSITIONS;
    for (u32 i = 0; i < v; ++i) {
      WriteLE16(pos + 6 * i, static_cast<u16>(vertices[i].x));
      WriteLE16(pos + 6 * i + 2, static_cast<u16>(vertices[i].y));
      WriteLE16(pos + 6 * i + 4, static_cast<u16>(vertices[i].z));
      u8* after = pos + 6 * v;
      if (colours) WriteLE32(after + 4 * i, vertices[i].rgba);
      else {
        after[3 * i] = static_cast<u8>(vertices[i].nx);
        after[3 * i + 1] = static_cast<u8>(vertices[i].ny);
        after[3 * i + 2] = static_cast<u8>(vertices[i].nz);
      }
    }
    return block->address;
  }
};

// The 640 x 448 picture of a camera at the kit's origin looking along +z,
// view window 1 x 1, near 1, far 1000: registers 6-9 as the formulas give
// them (rows of screen mapping x projection; the view is the identity).
void ViewRegisters(u64 out[8], f32 n = 1, f32 f = 1000) {
  const f32 m[4][4] = {
      {-320, 0, 0, 0}, {0, -224, 0, 0}, {0, 0, f / (f - n), -n * f / (f - n)}, {0, 0, 1, 0}};
  std::memcpy(out, m, 64);
}

class PushBufInterpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Sys_SetTraceEnabled(false);
    ASSERT_EQ(PushBuf_Open(PUSHBUF_COMMAND_MEMORY), 1);
    buffer = PushBuf_Get();
    Gs_Reset();
    // Frame at page 0 (640 wide, 32-bit), no depth test or write, centred.
    Gs_WriteRegister(GS_FRAME_1, 10ull << 16);
    Gs_WriteRegister(GS_ZBUF_1, 140ull | static_cast<u64>(GS_PSMZ32) << 24 | 1ull << 32);
    Gs_WriteRegister(GS_XYOFFSET_1, static_cast<u64>((2048 - 320) * 16) | static_cast<u64>((2048 - 224) * 16) << 32);
    Gs_WriteRegister(GS_SCISSOR_1, 639ull << 16 | 447ull << 48);
    Gs_WriteRegister(GS_TEST_1, 0);
    Gs_WriteRegister(GS_PRIM, 12);  // Gouraud triangle strip
    PushBuf_SetVuZParams(0, 0);
    PushBuf_SetDeviceFeed(1);
    std::memset(PushBuf_GetVuDataMemory(1) + PUSHBUF_VU1_MARKS * 16, 0, 128);
    before = *PushBuf_GetInterpStats();
  }

  // Begins a stream with the view, material and transform of a draw.
  void BeginDraw(u16 materialFlags, u32 colour, const f32 matrix[16], f32 scale) {
    PushBuf_BeginBuffer(buffer);
    u64 view[8];
    ViewRegisters(view);
    PushBuf_CmdVertexShaderConst(buffer, 6, 4, view);
    PushBuf_CmdMaterial(buffer, materialFlags, colour, 0);
    PushBuf_CmdTransformSlot(buffer, 0);
    PushBuf_CmdRigidTransform(buffer, matrix, scale);
  }

  // Pixels of the frame that are not black, and their bounding box.
  u32 Covered(i32* x0, i32* y0, i32* x1, i32* y1, u32* colour = nullptr) {
    u32 count = 0;
    *x0 = *y0 = 1 << 20;
    *x1 = *y1 = -1;
    for (i32 y = 0; y < 448; ++y)
      for (i32 x = 0; x < 640; ++x) {
        u32 c = Gs_ReadPixel(0, 10, GS_PSMCT32, x, y);
        if (!(c & 0xFFFFFF)) continue;
        if (colour) *colour = c;
        ++count;
        *x0 = std::min(*x0, x);
        *y0 = std::min(*y0, y);
        *x1 = std::max(*x1, x + 1);
        *y1 = std::max(*y1, y + 1);
      }
    return count;
  }

  u64 Delta(u64 PushBufInterpStats::*field) const { return PushBuf_GetInterpStats()->*field - before.*field; }

  CPushBuffer* buffer = nullptr;
  PushBufInterpStats before{};
};

// Kit matrix rows: right, up, at, position.
const f32 kAt10[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1};
const f32 kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A register block of eight TEX0 values (LOD entries 7 down to 0) of a
// 256 x 256 texture halving per entry; the block's qwords 1-4 are copied.
std::vector<u64> LodBlock() {
  std::vector<u64> block(10, 0);
  for (int e = 7; e >= 0; --e) {
    u64 size = static_cast<u64>(8 - std::min(7 - e, 5));
    block[2 + (7 - e)] = size << 26 | size << 30 | static_cast<u64>(7 - e) * 64;
  }
  return block;
}

TEST_F(PushBufInterpTest, HeadAndEndDrainAndMakeTheFinalKick) {
  PushBuf_BeginBuffer(buffer);
  PushBuf_FinishBuffer(buffer);
  EXPECT_EQ(Delta(&PushBufInterpStats::runs), 1u);
  EXPECT_EQ(Delta(&PushBufInterpStats::commands), 2u);    // the head upload and END
  EXPECT_EQ(Delta(&PushBufInterpStats::uploads), 1u);     // the chain of nothing
  EXPECT_EQ(Delta(&PushBufInterpStats::requests), 1u);
  EXPECT_EQ(Delta(&PushBufInterpStats::finalKicks), 1u);
  EXPECT_EQ(Delta(&PushBufInterpStats::stopped), 0u);
  u64 final[2];
  std::memcpy(final, PushBuf_GetVuDataMemory(1) + PUSHBUF_VU1_FINAL * 16, 16);
  EXPECT_EQ(final[0], 0x8000u);  // the empty packet at qword 270
}

TEST_F(PushBufInterpTest, CommandOf2224BytesRunsAnd2240Halts) {
  // 137 payload qwords make 2,224 bytes: a GIF packet of 136 A+D writes.
  std::vector<u64> packet(2 * 137);
  packet[0] = 0x1000000000008000ull | 136;
  packet[1] = 0x0E;
  for (u32 i = 1; i < 137; ++i) {
    packet[2 * i] = i;
    packet[2 * i + 1] = GS_FOGCOL;
  }
  PushBuf_BeginBuffer(buffer);
  PushBuf_CmdGifPacket(buffer, packet.data(), 137);
  PushBuf_FinishBuffer(buffer);
  EXPECT_EQ(Delta(&PushBufInterpStats::gifPackets), 1u);
  EXPECT_EQ(Gs_ReadRegister(GS_FOGCOL), 136u);
  EXPECT_EQ(Delta(&PushBufInterpStats::finalKicks), 1u);

  packet.resize(2 * 138);
  PushBuf_BeginBuffer(buffer);
  PushBuf_CmdGifPacket(buffer, packet.data(), 138);
  EXPECT_HALT(PushBuf_FinishBuffer(buffer));
}

TEST_F(PushBufInterpTest, IllegalNumbersAreSkipped) {
  DeviceBlock stream(256);
  u8* s = stream.bytes();
  const u16 numbers[] = {5, 6, 17, 0xFFFF};
  u32 at = 0;
  for (u16 n : numbers) {
    u64 tag = 0x70000000;
    std::memcpy(s + at, &tag, 8);
    WriteLE16(s + at + 8, n);
    WriteLE16(s + at + 10, 16);
    at += 16;
  }
  // Then a GIF packet of one register write, then END.
  u64 gif[6] = {0x70000003, static_cast<u64>(PS2CMD_GIFPACKET) | 64ull << 16, 0, 0, 0x1000000000008001ull, 0x0E};
  gif[2] = 2 | static_cast<u64>(stream.address + at + 32) << 32;
  std::memcpy(s + at, gif, 48);
  u64 value[2] = {0x77, GS_FOGCOL};
  std::memcpy(s + at + 48, value, 16);
  at += 64;
  u64 end[4] = {0x70000002, static_cast<u64>(PS2CMD_NONE) | 48ull << 16, 0x70000000, 0};
  std::memcpy(s + at, end, 32);
  EXPECT_EQ(PushBufferInterpret(stream.address), 1);
  EXPECT_EQ(Delta(&PushBufInterpStats::illegal), 4u);
  EXPECT_EQ(Gs_ReadRegister(GS_FOGCOL), 0x77u);
}

TEST_F(PushBufInterpTest, CorruptAddressesStopTheBatch) {
  struct Case {
    const char* what;
    u64 words[4];
  };
  const Case cases[] = {
      {"gif packet outside", {0x70000001, static_cast<u64>(PS2CMD_GIFPACKET) | 32ull << 16, 4 | 0x1F000000ull << 32, 0}},
      {"size zero", {0x70000000, static_cast<u64>(PS2CMD_DMAPREFETCH), 0, 0}},
      {"tag off the block", {0x70000100, static_cast<u64>(PS2CMD_DMAPREFETCH) | 32ull << 16, 0, 0}},
      {"constants past the registers", {0x70000001, static_cast<u64>(PS2CMD_VERTEXSHADERCONST) | 32ull << 16, 30 | 5ull << 32, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeviceBlock stream(32);
    std::memcpy(stream.bytes(), c.words, 32);
    u64 stopped = PushBuf_GetInterpStats()->stopped;
    EXPECT_EQ(PushBufferInterpret(stream.address), 0);
    EXPECT_EQ(PushBuf_GetInterpStats()->stopped, stopped + 1);
  }
}

TEST_F(PushBufInterpTest, FullRequestRingPumpsUntilASlotFrees) {
  for (u32 i = 0; i < PUSHBUF_REQUEST_RING; ++i) PushBuf_QueueRequest(PushBuf_Request(PUSHBUF_REQ_NOTHING, 0, 0));
  EXPECT_EQ(Delta(&PushBufInterpStats::ringFullPumps), 0u);
  EXPECT_EQ(Delta(&PushBufInterpStats::requests), 0u);
  PushBuf_QueueRequest(PushBuf_Request(PUSHBUF_REQ_NOTHING, 0, 0));
  EXPECT_EQ(Delta(&PushBufInterpStats::ringFullPumps), 1u);
  EXPECT_EQ(Delta(&PushBufInterpStats::requests), 1u);
  PushBuf_PumpRequests();
  EXPECT_EQ(Delta(&PushBufInterpStats::requests), PUSHBUF_REQUEST_RING + 1u);
}

TEST_F(PushBufInterpTest, UnknownRequestKindHalts) {
  PushBuf_QueueRequest(PushBuf_Request(0x17, 0, 0));
  EXPECT_HALT(PushBuf_PumpRequests());
}

MeshPacket Quad(i16 half, u32 rgba) {
  MeshPacket m;
  m.vertices = {{static_cast<i16>(-half), static_cast<i16>(-half), 0, rgba, 0, 0, -127},
                {static_cast<i16>(half), static_cast<i16>(-half), 0, rgba, 0, 0, -127},
                {static_cast<i16>(-half), half, 0, rgba, 0, 0, -127},
                {half, half, 0, rgba, 0, 0, -127}};
  m.AddStrip({0, 1, 2, 3}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  return m;
}

TEST_F(PushBufInterpTest, RigidQuadCoversItsPixelRectangle) {
  // A quad of half-size 2 (32 sixteenths) ten units ahead: its sides fall
  // 320 x 2 / 10 = 64 pixels either side of the centre (320, 224), its top
  // and bottom 224 x 2 / 10 = 44.8 pixels above and below; a pixel is in
  // when its centre is (the left and top edges count).
  for (u32 clip = 0; clip < 2; ++clip) {
    SCOPED_TRACE(clip ? "with clipping" : "without clipping");
    Gs_Reset();
    SetUp();
    MeshPacket quad = Quad(32, 0xFF0000C0);
    u32 packet = quad.Build();
    BeginDraw(0, 0xFFFFFFFF, kAt10, 1.0f / 16);
    PushBuf_CmdDrawMesh(buffer, packet, clip);
    PushBuf_FinishBuffer(buffer);
    i32 x0, y0, x1, y1;
    u32 colour = 0;
    const i32 top = static_cast<i32>(std::ceil(224 - 44.8)), bottom = static_cast<i32>(std::ceil(224 + 44.8));
    EXPECT_EQ(Covered(&x0, &y0, &x1, &y1, &colour), 128u * static_cast<u32>(bottom - top));
    EXPECT_EQ(x0, 320 - 64);
    EXPECT_EQ(x1, 320 + 64);
    EXPECT_EQ(y0, top);
    EXPECT_EQ(y1, bottom);
    EXPECT_EQ(colour & 0xFFFFFF, 0x0000C0u);
    EXPECT_EQ(Delta(&PushBufInterpStats::vertices), 4u);
    EXPECT_EQ(Delta(&PushBufInterpStats::triangles), 2u);
    EXPECT_EQ(Delta(&PushBufInterpStats::clippedPolygons), 0u);
  }
}

TEST_F(PushBufInterpTest, ClippedFloorLosesItsNearPart) {
  // A floor one unit below the eye from z = 0 to z = 5, one unit either
  // side: the near plane (z = 1) cuts it. Row y (pixel centre) sees the
  // floor at z = 224 / (y - 224), where it is 2 x 320 / z pixels wide.
  MeshPacket floor;
  const i16 kU = 16;  // sixteenths
  floor.vertices = {{-kU, -kU, 0, 0xFF00C000, 0, 0, 0},
                    {kU, -kU, 0, 0xFF00C000, 0, 0, 0},
                    {-kU, -kU, 5 * kU, 0xFF00C000, 0, 0, 0},
                    {kU, -kU, 5 * kU, 0xFF00C000, 0, 0, 0}};
  floor.AddStrip({0, 1, 2, 3}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  u32 packet = floor.Build();
  BeginDraw(0, 0xFFFFFFFF, kIdentity, 1.0f / 16);
  PushBuf_CmdDrawMesh(buffer, packet, 1);
  PushBuf_FinishBuffer(buffer);
  EXPECT_GT(Delta(&PushBufInterpStats::clippedPolygons), 0u);
  i32 x0, y0, x1, y1;
  Covered(&x0, &y0, &x1, &y1);
  EXPECT_GE(y0, 268);  // the far edge: 224 + 224 / 5 = 268.8
  EXPECT_LE(y0, 270);
  EXPECT_EQ(y1, 448);
  for (i32 y : {280, 320, 400, 447}) {
    f64 z = 224.0 / (y - 224);
    f64 half = 320.0 / z;
    i32 count = 0;
    for (i32 x = 0; x < 640; ++x) count += (Gs_ReadPixel(0, 10, GS_PSMCT32, x, y) & 0xFFFFFF) != 0;
    SCOPED_TRACE(y);
    EXPECT_NEAR(count, std::min(640.0, 2 * half), 2.0);
  }
}

TEST_F(PushBufInterpTest, SecondPassClipsItsPolygonsToo) {
  // The floor again, lit, drawn with clipping: once without and once with
  // the additive pass; the pass clips the same triangles again.
  MeshPacket floor;
  const i16 kU = 16;
  floor.colours = false;
  floor.vertices = {{-kU, -kU, 0, 0, 0, 127, 0},
                    {kU, -kU, 0, 0, 0, 127, 0},
                    {-kU, -kU, 5 * kU, 0, 0, 127, 0},
                    {kU, -kU, 5 * kU, 0, 0, 127, 0}};
  floor.AddStrip({0, 1, 2, 3}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  u32 packet = floor.Build();
  std::vector<u64> block = LodBlock();
  u64 polygons[2];
  for (int pass = 0; pass < 2; ++pass) {
    u64 clipped = PushBuf_GetInterpStats()->clippedPolygons;
    BeginDraw(PUSHBUF_MAT_TEXTURED | (pass ? PUSHBUF_MAT_SECOND_PASS : 0), 0xFFFFFFFF, kIdentity, 1.0f / 16);
    PushBuf_CmdSetTexture(buffer, 0, 8, block.data(), nullptr);
    PushBuf_CmdSetTexture(buffer, 1, 9, block.data(), nullptr);
    PushBuf_CmdDrawMesh(buffer, packet, 1);
    PushBuf_FinishBuffer(buffer);
    polygons[pass] = PushBuf_GetInterpStats()->clippedPolygons - clipped;
  }
  EXPECT_GT(polygons[0], 0u);
  EXPECT_EQ(polygons[1], 2 * polygons[0]);
  EXPECT_EQ(Delta(&PushBufInterpStats::stopped), 0u);
}

// A ribbon of ten triangles drawn with clipping as one strip and as ten
// strips of three entries: the middle triangles cross the near plane (a
// corner behind the eye) and the guard band (a corner 2,400 pixels to the
// side), those before and after lie inside. The strip draws the same
// pixels, with the same clipped polygons, as the triangles one by one.
TEST_F(PushBufInterpTest, StripWithCrossingMiddleTrianglesClipsAsSeparateTriangles) {
  MeshPacket packets[2];
  std::vector<u32> frames[2];
  u64 polygons[2], triangles[2];
  for (int separate = 0; separate < 2; ++separate) {
    SCOPED_TRACE(separate ? "separate triangles" : "one strip");
    Gs_Reset();
    SetUp();
    MeshPacket& m = packets[separate];
    const i16 kU = 16;  // sixteenths
    for (int i = 0; i < 12; ++i) {
      i16 x = static_cast<i16>((-5 + 2 * (i / 2)) * kU), y = static_cast<i16>((i % 2 ? 1 : -1) * kU), z = 8 * kU;
      if (i == 5) z = kU / 2;  // behind the near plane
      if (i == 8) x = 60 * kU;  // beyond the guard band
      const u32 rgba = 0xFF000000u | static_cast<u32>(20 * i) | static_cast<u32>(255 - 20 * i) << 8 | 0x400000u;
      m.vertices.push_back({x, y, z, rgba, 0, 0, 0});
    }
    std::vector<PushBufBatchEntry> entries;
    auto entry = [&](int i, bool kick) {
      entries.push_back({static_cast<f32>(i), 0, static_cast<u16>(i), static_cast<u16>(kick ? 0 : PUSHBUF_ENTRY_NO_KICK), 0});
    };
    for (int k = 0; k < 12; ++k) {
      if (!separate) entry(k, k >= 2);
      else if (k >= 2) {
        entry(k - 2, false);
        entry(k - 1, false);
        entry(k, true);
      }
    }
    m.batches.push_back(entries);
    const u32 packet = m.Build();
    const u64 clipped = PushBuf_GetInterpStats()->clippedPolygons, drawn = PushBuf_GetInterpStats()->triangles;
    BeginDraw(0, 0xFFFFFFFF, kIdentity, 1.0f / 16);
    PushBuf_CmdDrawMesh(buffer, packet, 1);
    PushBuf_FinishBuffer(buffer);
    EXPECT_EQ(Delta(&PushBufInterpStats::stopped), 0u);
    polygons[separate] = PushBuf_GetInterpStats()->clippedPolygons - clipped;
    triangles[separate] = PushBuf_GetInterpStats()->triangles - drawn;
    for (i32 y = 0; y < 448; ++y)
      for (i32 x = 0; x < 640; ++x) frames[separate].push_back(Gs_ReadPixel(0, 10, GS_PSMCT32, x, y));
  }
  EXPECT_EQ(polygons[0], 6u) << "triangles 4-9 of the ten cross the volume";
  EXPECT_EQ(polygons[1], polygons[0]);
  EXPECT_EQ(triangles[1], triangles[0]);
  const size_t lit = static_cast<size_t>(std::count_if(frames[0].begin(), frames[0].end(), [](u32 p) { return p & 0xFFFFFF; }));
  EXPECT_GT(lit, 10000u);
  EXPECT_TRUE(frames[0] == frames[1]);
}

TEST_F(PushBufInterpTest, LitQuadTakesTheHemisphereColour) {
  PushBufLightRecord lights;
  PushBuf_GetDefaultLightRecord(&lights);
  lights.direction[0] = 0;
  lights.direction[1] = 1;  // enters as (0, 0, -1): towards the viewer
  lights.direction[2] = 0;
  const f32 c1[3] = {200, 100, 50}, c2[3] = {100, 50, 0}, amb[3] = {20, 20, 20};
  std::memcpy(lights.colour1, c1, 12);
  std::memcpy(lights.colour2, c2, 12);
  std::memcpy(lights.ambient, amb, 12);
  f32 regs[5][4];
  PushBuf_ComputeLightConstants(&lights, regs);
  MeshPacket quad = Quad(32, 0);
  quad.colours = false;
  u32 packet = quad.Build();
  PushBuf_BeginBuffer(buffer);
  u64 view[8];
  ViewRegisters(view);
  PushBuf_CmdVertexShaderConst(buffer, 6, 4, view);
  u64 light[10];
  std::memcpy(light, regs, sizeof light);
  PushBuf_CmdVertexShaderConst(buffer, 1, 5, light);
  PushBuf_CmdMaterial(buffer, 0, 0x80FFFFFF, 0);
  PushBuf_CmdTransformSlot(buffer, 0);
  PushBuf_CmdRigidTransform(buffer, kAt10, 1.0f / 16);
  PushBuf_CmdDrawMesh(buffer, packet, 0);
  PushBuf_FinishBuffer(buffer);
  // cosine 1: colour1 / 2 + ambient / 2 = (110, 60, 35); alpha 0x80 / 2.
  EXPECT_EQ(Gs_ReadPixel(0, 10, GS_PSMCT32, 320, 224), 0x40233C6Eu);
}

TEST_F(PushBufInterpTest, VertexColoursFollowTheMaterialFlags) {
  struct Case {
    u16 flags;
    u32 colour;
    u32 expected;
  };
  const Case cases[] = {
      {0, 0x80808080, 0x40200010},              // packet colour as it is
      {0x400, 0x80808080, 0x20100008},          // times the material colour
      {0x800, 0x80808080, 0xFFFFFFFF},          // textures disabled: white
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    Gs_Reset();
    SetUp();
    MeshPacket quad = Quad(32, 0x40200010);
    u32 packet = quad.Build();
    BeginDraw(c.flags, c.colour, kAt10, 1.0f / 16);
    PushBuf_CmdDrawMesh(buffer, packet, 0);
    PushBuf_FinishBuffer(buffer);
    EXPECT_EQ(Gs_ReadPixel(0, 10, GS_PSMCT32, 320, 224), c.expected);
  }
}

TEST_F(PushBufInterpTest, TextureMarksFollowTheChosenLevel) {
  struct Case {
    const char* what;
    const f32* matrix;
    int entry;
    bool marked;
  };
  // 128 x 89.6 pixels for 256 x 256 texels: 5.7 texels a pixel, entry 6;
  // sixteen times as far, entry 2.
  const f32 kFar[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 160, 1};
  const Case cases[] = {{"near", kAt10, 6, true}, {"far", kFar, 2, false}};
  const u16 number = 77;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    std::vector<u64> block = LodBlock();
    MeshPacket quad = Quad(32, 0xFFFFFFFF);
    u32 packet = quad.Build();
    BeginDraw(PUSHBUF_MAT_TEXTURED, 0xFFFFFFFF, c.matrix, 1.0f / 16);
    PushBuf_CmdSetTexture(buffer, 0, number, block.data(), nullptr);
    PushBuf_CmdDrawMesh(buffer, packet, 0);
    PushBuf_FinishBuffer(buffer);
    EXPECT_EQ(PushBuf_GetLastLodEntry(), c.entry);
    u32 word = ReadLE32(PushBuf_GetVuDataMemory(1) + PUSHBUF_VU1_MARKS * 16 + 4 * (number >> 4));
    EXPECT_EQ((word >> (number & 15)) & 1, c.marked ? 1u : 0u);
    u64 tex0;
    std::memcpy(&tex0, PushBuf_GetVuDataMemory(0) + (PUSHBUF_VU0_LOD_TEX0 + 7 - c.entry) * 16, 8);
    EXPECT_EQ(Gs_ReadRegister(GS_TEX0_1), tex0);
  }
}

TEST_F(PushBufInterpTest, SecondPassTextureWaitsForASecondPass) {
  std::vector<u64> block = LodBlock();
  PushBuf_BeginBuffer(buffer);
  PushBuf_CmdSetTexture(buffer, 1, 9, block.data(), nullptr);
  PushBuf_FinishBuffer(buffer);
  EXPECT_EQ(Delta(&PushBufInterpStats::textureChanges), 0u);
  EXPECT_EQ(Delta(&PushBufInterpStats::requests), 1u);  // the head upload only

  // A lit mesh whose material asks for the additive pass: the slot-1
  // texture, the batch again, then slot 0 back.
  MeshPacket quad = Quad(32, 0);
  quad.colours = false;
  u32 packet = quad.Build();
  BeginDraw(PUSHBUF_MAT_TEXTURED | PUSHBUF_MAT_SECOND_PASS, 0xFFFFFFFF, kAt10, 1.0f / 16);
  PushBuf_CmdSetTexture(buffer, 0, 8, block.data(), nullptr);
  PushBuf_CmdSetTexture(buffer, 1, 9, block.data(), nullptr);
  PushBuf_CmdDrawMesh(buffer, packet, 0);
  PushBuf_FinishBuffer(buffer);
  EXPECT_EQ(Delta(&PushBufInterpStats::textureChanges), 3u);
  EXPECT_EQ(Delta(&PushBufInterpStats::triangles), 4u);  // both passes
  EXPECT_EQ(Gs_ReadRegister(GS_ALPHA_1), Kit_GetGsShadows()->alpha1);
}

TEST_F(PushBufInterpTest, UvOffsetCommandMovesTheCoordinates) {
  MeshPacket quad = Quad(32, 0xFFFFFFFF);
  u32 packet = quad.Build();
  std::vector<u64> block = LodBlock();
  BeginDraw(PUSHBUF_MAT_TEXTURED, 0xFFFFFFFF, kAt10, 1.0f / 16);
  PushBuf_CmdSetTexture(buffer, 0, 3, block.data(), nullptr);
  f32 off[2] = {0.25f, 0.5f};
  u64 packed;
  std::memcpy(&packed, off, 8);
  PushBuf_CmdUvOffset(buffer, 0, 0, &packed);
  PushBuf_CmdDrawMesh(buffer, packet, 0);
  PushBuf_FinishBuffer(buffer);
  // The strip's last vertex (1, 1) at q = 1 / 10: S = 1.25 / 10.
  u64 st = Gs_ReadRegister(GS_ST);
  f32 s, t;
  u32 sw = static_cast<u32>(st), tw = static_cast<u32>(st >> 32);
  std::memcpy(&s, &sw, 4);
  std::memcpy(&t, &tw, 4);
  EXPECT_FLOAT_EQ(s, 0.125f);
  EXPECT_FLOAT_EQ(t, 0.15f);
}

TEST_F(PushBufInterpTest, UploadsStartFromTheHeadAndReachVideoMemory) {
  // One upload whose chain writes four pixels at block 3000 by an image
  // transfer; the head command starts it before anything else is drawn.
  const u64 pixels[2] = {0x2222222211111111ull, 0x4444444433333333ull};
  std::vector<u64> chain = {
      0x70000000ull | 7, 0,
      0x1000000000008000ull | 4, 0x0E,
      static_cast<u64>(3000 | 1u << 16) << 32, GS_BITBLTBUF,
      0, GS_TRXPOS,
      4 | 1ull << 32, GS_TRXREG,
      0, GS_TRXDIR,
      0x0800000000008001ull, 0,  // IMAGE, one qword
      pixels[0], pixels[1],
  };
  PushBuf_BeginBuffer(buffer);
  PushBuf_CmdUploadTexture(buffer, chain.data(), static_cast<u32>(chain.size() / 2), 5);
  PushBuf_FinishBuffer(buffer);
  EXPECT_EQ(Delta(&PushBufInterpStats::uploads), 2u);  // the head's, then the last (an empty chain)
  EXPECT_EQ(Gs_ReadPixel(3000, 1, GS_PSMCT32, 0, 0), 0x11111111u);
  EXPECT_EQ(Gs_ReadPixel(3000, 1, GS_PSMCT32, 3, 0), 0x44444444u);
  EXPECT_EQ(Delta(&PushBufInterpStats::stopped), 0u);
}

TEST_F(PushBufInterpTest, GsChainIsPatchedWithTheCommandsValues) {
  // A chain record around a 64 x 64 index program: list 1 patches its
  // spread-index source, list 2 its selector source (base and palette).
  // The sources are written straight into video memory: every spread byte
  // 0x44, every selector texel 0 with palette entry 0 = bytes 0, 1, 2, 3.
  const u32 out = 9000, spread = 9200, sel = 9300, pal = 9408;  // the palette at a page
  DeviceBlock record(48 + 4 * 16);
  u8* r = record.bytes();
  u64 program[8];
  u32 n = 0;
  u16 l1[2], l2[2];
  Kvq_BuildIndexChain(64, 64, out * 64, 2, program, &n, l1, l2, 1, r + 4);
  WriteLE32(r, n);
  std::memcpy(r + 48, program, 16 * n);
  std::vector<u32> words(8 * 16, 0x44444444u);
  Gs_WriteImage(spread, 1, GS_PSMCT32, 0, 0, 8, 16, words.data());
  std::vector<u8> texels(32 * 32, 0);
  Gs_WriteImage(sel, 1, GS_PSMT8, 0, 0, 32, 32, texels.data());
  const u32 entry0 = 0x03020100;
  Gs_WriteImage(pal, 1, GS_PSMCT32, 0, 0, 1, 1, &entry0);
  const u64 patch[3] = {spread, sel | static_cast<u64>(pal) << 37, 0};
  PushBuf_BeginBuffer(buffer);
  PushBuf_CmdDecompTexture(buffer, record.address, patch);
  PushBuf_FinishBuffer(buffer);
  EXPECT_EQ(Delta(&PushBufInterpStats::gsChains), 1u);
  u32 counts[4] = {0, 0, 0, 0};
  for (i32 y = 0; y < 64; ++y)
    for (i32 x = 0; x < 64; ++x) {
      const u32 v = Gs_ReadPixel(out, 2, GS_PSMT8, x, y);
      ASSERT_EQ(v & 0xFC, 0x44u) << x << "," << y;
      ++counts[v & 3];
    }
  // Each selector value lands on a quarter of the pixels.
  for (u32 c : counts) EXPECT_EQ(c, 1024u);
}

TEST_F(PushBufInterpTest, StagingRingWrapsAroundItsEnd) {
  // Many meshes in one stream: far more staging than the ring holds, all
  // drawn (the vertex work alone: the device is left out).
  PushBuf_SetDeviceFeed(0);
  MeshPacket quad = Quad(32, 0xFF0000C0);
  u32 packet = quad.Build();
  BeginDraw(0, 0xFFFFFFFF, kAt10, 1.0f / 16);
  const u32 kMeshes = 5000;  // 12 qwords each: 960,000 bytes
  for (u32 i = 0; i < kMeshes; ++i) PushBuf_CmdDrawMesh(buffer, packet, 0);
  PushBuf_FinishBuffer(buffer);
  EXPECT_EQ(Delta(&PushBufInterpStats::triangles), 2u * kMeshes);
  EXPECT_EQ(Delta(&PushBufInterpStats::stopped), 0u);
}

TEST_F(PushBufInterpTest, StagingAllocationWaitsForQueuedReaders) {
  const u32 ring = PUSHBUF_STAGING_BYTES / 16;
  ASSERT_EQ(PushBufferInterpret(0), 0);  // a run that stops at once: a fresh ring
  u32 first = PushBuf_AllocStaging(ring / 4 * 3, nullptr);
  for (int i = 0; i < 3; ++i) PushBuf_QueueRequest(PushBuf_Request(PUSHBUF_REQ_NOTHING, 0, 0));
  u32 total = 0;
  u32 second = PushBuf_AllocStaging(ring / 2, &total);
  EXPECT_EQ(Delta(&PushBufInterpStats::requests), 3u);  // pumped until room freed
  EXPECT_GE(Delta(&PushBufInterpStats::stagingWaits), 1u);
  EXPECT_EQ(second, first);                             // the tail skipped
  EXPECT_EQ(total, ring / 2 + ring / 4);
}

// ---------------------------------------------------------------------------
// View and light constants
// ---------------------------------------------------------------------------

struct CameraFixture {
  KitCamera* camera = Kit_CameraCreate();
  KitFrame* frame = Kit_FrameCreate();
  CameraFixture() { Kit_CameraSetFrame(camera, frame); }
  ~CameraFixture() {
    Kit_CameraSetFrame(camera, nullptr);
    Kit_CameraDestroy(camera);
    Kit_FrameDestroy(frame);
  }
};

TEST(PushBufView, RegistersOfACamera) {
  CameraFixture c;
  KitMatrix m;
  Kit_MatrixIdentity(&m);
  m.pos = {0, 0, -5};
  Kit_FrameTransform(c.frame, &m, KIT_COMBINE_REPLACE);
  Kit_CameraSetViewWindow(c.camera, 1, 1);
  Kit_CameraSetNearClip(c.camera, 1);
  Kit_CameraSetFarClip(c.camera, 101);
  f32 regs[5][4];
  ASSERT_EQ(PushBuf_ComputeViewConstants(c.camera, regs), 1);
  // Screen (320, -224) x projection (-1, 1, 101 / 100, w = z) x a move of 5.
  const f32 expected[5][4] = {{0.000242926f / -320, -0.000242926f / -224, 0, 0},
                              {-320, 0, 0, 0},
                              {0, -224, 0, 0},
                              {0, 0, 1.01f, 5 * 1.01f - 1.01f},
                              {0, 0, 1, 5}};
  for (int r = 0; r < 5; ++r)
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(regs[r][i], expected[r][i], 1e-5f * (1 + std::fabs(expected[r][i])))
        << r << " " << i;

  Kit_CameraSetProjection(c.camera, KIT_PROJECTION_PARALLEL);
  ASSERT_EQ(PushBuf_ComputeViewConstants(c.camera, regs), 1);
  EXPECT_NEAR(regs[3][2], 1.0f / 100, 1e-7f);
  EXPECT_NEAR(regs[3][3], 5.0f / 100 - 1.0f / 100, 1e-6f);
  EXPECT_EQ(regs[4][2], 0.0f);
  EXPECT_EQ(regs[4][3], 1.0f);
  EXPECT_EQ(PushBuf_ComputeViewConstants(nullptr, regs), 0);
}

TEST(PushBufView, SetViewWritesRegistersAndPlanes) {
  ASSERT_EQ(PushBuf_Open(PUSHBUF_COMMAND_MEMORY), 1);
  CPushBuffer* b = PushBuf_Get();
  CameraFixture c;
  PushBuf_BeginBuffer(b);
  u32 write = b->write;
  PushBuf_SetView(c.camera);
  EXPECT_EQ(b->write - write, 96u + 48u);  // registers 6-9, then register 0
  const u8* cmd = b->scratch + (write - PUSHBUF_SCRATCHPAD);
  EXPECT_EQ(ReadLE16(cmd + 8), PS2CMD_VERTEXSHADERCONST);
  EXPECT_EQ(ReadLE32(cmd + 16), 6u);
  EXPECT_EQ(ReadLE32(cmd + 96 + 16), 0u);
  EXPECT_EQ(gPushBufGlobals.currentCamera, c.camera);
  f32 planes[12][4];
  PushBuf_ComputeFrustumPlanes(c.camera, planes);
  EXPECT_EQ(std::memcmp(PushBuf_GetVuDataMemory(0) + PUSHBUF_VU0_PLANES * 16, planes, sizeof planes), 0);
  f32 z1, z2;
  PushBuf_GetVuZParams(&z1, &z2);
  EXPECT_EQ(z1, Kit_CameraGetZScale(c.camera));
  EXPECT_EQ(z2, Kit_CameraGetZShift(c.camera));
  PushBuf_FinishBuffer(b);
}

TEST(PushBufView, SphereTable) {
  // Camera at the origin looking along the kit's +z, which is the game's -y;
  // its right is the game's +x and its up the game's +z. Near 1 and far
  // 10,000 kit units (0.0328 and 328 feet), view window 1 x 1.
  CameraFixture c;
  Kit_CameraSetViewWindow(c.camera, 1, 1);
  Kit_CameraSetNearClip(c.camera, 1);
  Kit_CameraSetFarClip(c.camera, 10000);
  f32 planes[12][4];
  ASSERT_EQ(PushBuf_ComputeFrustumPlanes(c.camera, planes), 1);
  PushBuf_CopyToVuMemory(planes, PUSHBUF_VU0_PLANES, 12, 0);
  struct Case {
    const char* what;
    f32 x, y, z, r;
    int code;
  };
  const Case cases[] = {
      {"inside", 0, -100, 0, 10, 0},
      {"behind", 0, 100, 0, 10, 4},
      {"past far", 0, -400, 0, 10, 4},
      {"left of the view", 200, -100, 0, 10, 4},
      {"right of the view", -200, -100, 0, 10, 4},
      {"above", 0, -100, 200, 10, 4},
      {"below", 0, -100, -200, 10, 4},
      {"across a side", 100, -100, 0, 10, 1},
      {"across the top", 0, -100, 100, 10, 1},
      {"across near", 0, -1, 0, 2, 2},
      {"across far", 0, -328, 0, 5, 2},
      {"across the guard band", 0, -100, 0, 99, 3},
      {"across sides inside the guard band", 0, -100, 0, 80, 1},
  };
  for (const Case& k : cases) {
    const f32 centre[3] = {k.x, k.y, k.z};
    EXPECT_EQ(PushBuf_SphereTest(centre, k.r), k.code) << k.what;
  }
}

// A push buffer opened afresh (a new engine start) forgets the last
// camera's planes and the device state: a sphere behind that camera is no
// longer culled, and the VU memories and constants are zero again.
TEST(PushBufView, OpeningThePushBufferForgetsTheLastCamerasPlanes) {
  CameraFixture c;
  f32 planes[12][4];
  ASSERT_EQ(PushBuf_ComputeFrustumPlanes(c.camera, planes), 1);
  PushBuf_CopyToVuMemory(planes, PUSHBUF_VU0_PLANES, 12, 0);
  const u64 constant[2] = {0x3F800000u, 0};
  PushBuf_CopyToVuMemory(constant, 4, 1, 1);
  std::memcpy(PushBuf_GetVuConstants(), constant, 16);
  const f32 behind[3] = {0, 100, 0};
  ASSERT_EQ(PushBuf_SphereTest(behind, 10), 4);
  PushBuf_Open(PUSHBUF_COMMAND_MEMORY);
  EXPECT_EQ(PushBuf_SphereTest(behind, 10), 2) << "no camera: every sphere drawn with clipping";
  auto zero = [](const u8* p, size_t n) { return std::all_of(p, p + n, [](u8 v) { return v == 0; }); };
  EXPECT_TRUE(zero(PushBuf_GetVuDataMemory(0), PUSHBUF_VU0_QWORDS * 16u));
  EXPECT_TRUE(zero(PushBuf_GetVuDataMemory(1), PUSHBUF_VU1_QWORDS * 16u));
  EXPECT_TRUE(zero(PushBuf_GetVuConstants(), PUSHBUF_VU_CONST_REGS * 16u));
}

TEST(PushBufLights, DirectionsAreNormalisedOnlyWhenFarFromUnit) {
  struct Case {
    f32 dir[3];
    f32 expected[3];  // register 2 / k: (-x, z, -y) of the used direction
  };
  const Case cases[] = {
      {{1.005f, 0, 0}, {-1.005f, 0, 0}},  // squared length 1.010: unchanged
      {{0, 0.5f, 0}, {0, 0, -1}},          // normalised
      {{0, 0, 0}, {0, 0, 0}},              // stays zero
      {{0, 0, 2}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    PushBufLightRecord r;
    PushBuf_GetDefaultLightRecord(&r);
    std::memcpy(r.direction, c.dir, 12);
    f32 regs[5][4];
    PushBuf_ComputeLightConstants(&r, regs);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(regs[1][i] / 0.000930176f, c.expected[i], 1e-5f);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(regs[0][i], 0.0f);  // the second light is the zero vector
  }
  PushBufLightRecord r;
  PushBuf_GetDefaultLightRecord(&r);
  const f32 c1[3] = {200, 100, 50}, c2[3] = {100, 50, 0}, amb[3] = {20, 20, 20};
  std::memcpy(r.colour1, c1, 12);
  std::memcpy(r.colour2, c2, 12);
  std::memcpy(r.ambient, amb, 12);
  f32 regs[5][4];
  PushBuf_ComputeLightConstants(&r, regs);
  const f32 reg3[4] = {25, 85, 12.5f, 47.5f}, reg4[2] = {12.5f, 22.5f};
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(regs[2][i], reg3[i]);
  for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(regs[3][i], reg4[i]);
  EXPECT_FLOAT_EQ(regs[4][1], 1.0f);  // the record's second direction
}

TEST(PushBufLights, OnlyAnOpenBatchReachesTheStream) {
  ASSERT_EQ(PushBuf_Open(PUSHBUF_COMMAND_MEMORY), 1);
  CPushBuffer* b = PushBuf_Get();
  PushBuf_BeginBuffer(b);
  PushBufLightRecord r;
  PushBuf_GetDefaultLightRecord(&r);
  r.direction[0] = 3;
  r.direction[1] = 0;
  u32 write = b->write;
  gPushBufGlobals.batchOpen = 0;
  PushBuf_SetLights(&r);
  EXPECT_EQ(b->write, write);
  EXPECT_FLOAT_EQ(PushBuf_GetLightRecord()->direction[0], 1.0f);  // normalised in place
  gPushBufGlobals.batchOpen = 1;
  PushBuf_SetLights(nullptr);
  EXPECT_EQ(b->write - write, 32u + 5 * 16u);
  EXPECT_FLOAT_EQ(PushBuf_GetLightRecord()->direction[1], -1.0f);  // the default record
  gPushBufGlobals.batchOpen = 0;
  PushBuf_FinishBuffer(b);
}

}  // namespace
