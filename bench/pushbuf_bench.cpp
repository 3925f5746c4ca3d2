// The push buffer, one core: recording speed (commands written into the
// scratchpad chunks and copied into command memory) and the interpreter.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/kit/gs.h"
#include "platform/sys.h"
#include "render/meshblob.h"
#include "render/pushbuf.h"
#include "render/pushbuf_interp.h"

// ===========================================================================
// The interpreter: a recorded stream of 60-vertex lit mesh packets played
// again and again. Items are vertices transformed and lit.
// ===========================================================================

namespace {

// Stored in single bytes of the packet and in 8-bit fields of the batch descriptor, so it must
// stay below 256.
constexpr u32 kVertices = 60;  // a strip of 2 x 30
// One pass over the stream is 4000 x 60 = 240,000 vertices.
constexpr u32 kDraws = 4000;

// A lit 60-vertex mesh packet (normals) and its one batch: a strip over a
// 2 x 30 grid, in one device block.
struct BenchMesh {
  // Backs the mapped device block, so it must not be resized while the mapping exists.
  std::vector<u64> words;
  u32 address = 0;

  BenchMesh() {
    // Three bytes a normal, with the vertex count rounded up to 16: 60 becomes 64, giving 192
    // bytes.
    const u32 normalsBytes = 3 * ((kVertices + 15) & ~15u);
    // Rounded up to 16 bytes because the packet's tag counts the body in 16-byte units.
    const u32 body = (PUSHBUF_MESH_POSITIONS + 6 * kVertices + normalsBytes + 15) & ~15u;
    const u32 bytes = 16 + body + 16 + 16 * kVertices;
    words.assign(bytes / 8, 0);
    address = DevMem_Map(words.data(), bytes);
    u8* p = reinterpret_cast<u8*>(words.data());
    u64 tag = 0x70000000ull | body / 16;
    std::memcpy(p, &tag, 8);
    u8* P = p + 16;
    P[PUSHBUF_MESH_VERTEX_COUNT] = kVertices;
    P[PUSHBUF_MESH_BATCH_COUNT] = 1;
    P[PUSHBUF_MESH_FLAGS] = 0;
    // Device address of the batch's own tag, just past the packet's tag and body. It must agree
    // with where e points below.
    const u32 chain = address + 16 + body;
    // The vertex count goes in twice, at bits 16 and 24, and the chain's address fills the upper
    // 32 bits.
    u64 desc = PUSHBUF_REQ_BATCH | static_cast<u64>(kVertices) << 16 | static_cast<u64>(kVertices) << 24 |
               static_cast<u64>(chain) << 32;
    std::memcpy(P + PUSHBUF_MESH_DESCRIPTORS, &desc, 8);
    u8* pos = P + PUSHBUF_MESH_POSITIONS;
    u8* nrm = pos + 6 * kVertices;
    for (u32 i = 0; i < kVertices; ++i) {
      // Vertices alternate between the strip's two edges: x runs from -30 to 28 in steps of 2, y
      // is -2 or 2. For i = 59, x = (29 - 15) * 2 = 28 and y = 2. The column is made signed before
      // 15 is taken off; y may wrap as unsigned, and the cast to 16 bits brings it back to -2.
      const i16 x = static_cast<i16>((static_cast<i32>(i / 2) - 15) * 2), y = static_cast<i16>((i % 2) * 4 - 2);
      WriteLE16(pos + 6 * i, static_cast<u16>(x));
      WriteLE16(pos + 6 * i + 2, static_cast<u16>(y));
      WriteLE16(pos + 6 * i + 4, 0);
      nrm[3 * i] = static_cast<u8>(static_cast<i8>(i % 7 * 9));
      nrm[3 * i + 1] = 40;
      nrm[3 * i + 2] = static_cast<u8>(static_cast<i8>(-100));
    }
    u8* e = p + 16 + body;
    // Each entry is 16 bytes, one unit of the tag's count, so the count is the number of vertices
    // itself.
    u64 chainTag = 0x70000000ull | kVertices;
    std::memcpy(e, &chainTag, 8);
    for (u32 i = 0; i < kVertices; ++i) {
      // The first two vertices are marked as drawing nothing, since a strip has no whole triangle
      // before its third; 60 vertices give 58 triangles.
      PushBufBatchEntry entry{static_cast<f32>(i / 2) / 30, static_cast<f32>(i % 2), static_cast<u16>(i),
                              static_cast<u16>(i < 2 ? PUSHBUF_ENTRY_NO_KICK : 0), 0};
      std::memcpy(e + 16 + 16 * i, &entry, 16);
    }
  }
  // Runs before the vector is destroyed, so the mapping goes away while its memory is still there.
  ~BenchMesh() { DevMem_Unmap(address); }
};

// Records the stream once: view, lights, material, transform, the draws.
CPushBuffer* RecordStream(const BenchMesh& mesh, bool clip) {
  PushBuf_Open(PUSHBUF_COMMAND_MEMORY);
  CPushBuffer* b = PushBuf_Get();
  PushBuf_BeginBuffer(b);
  // The 320 and 224 are half the 640 x 448 area that DeviceWithoutPixels sets up.
  const f32 view[4][4] = {{-320, 0, 0, 0}, {0, -224, 0, 0}, {0, 0, 1.001f, -1.001f}, {0, 0, 1, 0}};
  // Sized for the larger of its two uses: five light registers of 16 bytes are 80 bytes, the
  // view's four only 64.
  u64 q[10];
  std::memcpy(q, view, 64);
  PushBuf_CmdVertexShaderConst(b, 6, 4, q);
  PushBufLightRecord lights;
  PushBuf_GetDefaultLightRecord(&lights);
  lights.colour1[0] = 200;
  lights.colour2[1] = 100;
  lights.ambient[2] = 40;
  f32 regs[5][4];
  PushBuf_ComputeLightConstants(&lights, regs);
  std::memcpy(q, regs, 80);
  // The lights take registers 1 to 5 and the view 6 to 9, so neither write disturbs the other.
  PushBuf_CmdVertexShaderConst(b, 1, 5, q);
  PushBuf_CmdMaterial(b, 0, 0xFFFFFFFF, 0);
  PushBuf_CmdTransformSlot(b, 0);
  const f32 m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 12, 1};
  PushBuf_CmdRigidTransform(b, m, 1.0f / 16);
  // Every draw names the same packet by address, so the mesh must outlive each playing of the
  // stream.
  for (u32 i = 0; i < kDraws; ++i) PushBuf_CmdDrawMesh(b, mesh.address, clip ? 1 : 0);
  PushBuf_FinishBuffer(b);  // plays it once
  return b;
}

// The device with its pixel stage off: it takes every packet and sets
// every triangle up but fills nothing.
void DeviceWithoutPixels() {
  // Comes first, so that the register values written below are not lost to the reset.
  Gs_Reset();
  // The frame's width is counted in units of 64 pixels: 10 x 64 = 640.
  Gs_WriteRegister(GS_FRAME_1, 10ull << 16);
  // Offsets are in sixteenths of a pixel and put the 640 x 448 area around the point (2048, 2048).
  Gs_WriteRegister(GS_XYOFFSET_1, (2048 - 320) * 16ull | static_cast<u64>((2048 - 224) * 16) << 32);
  Gs_WriteRegister(GS_SCISSOR_1, 639ull << 16 | 447ull << 48);
  Gs_WriteRegister(GS_PRIM, 12);
  Gs_SetPixelStage(0);
}

// Sets the device up before recording, because finishing the buffer already plays the stream. The
// trace, device feed and pixel stage are global state; the last two are switched back on at the
// end for whatever runs next.
void RunInterpreter(benchmark::State& state, bool clip, bool device) {
  Sys_SetTraceEnabled(false);
  DeviceWithoutPixels();
  PushBuf_SetDeviceFeed(device ? 1 : 0);
  BenchMesh mesh;
  CPushBuffer* b = RecordStream(mesh, clip);
  // Read after recording, so the vertices of that first playing are left out of the rate.
  u64 v0 = PushBuf_GetInterpStats()->vertices;
  for (auto _ : state) PushBufferInterpret(b->base);
  state.counters["vertices"] =
      benchmark::Counter(static_cast<double>(PushBuf_GetInterpStats()->vertices - v0), benchmark::Counter::kIsRate);
  PushBuf_SetDeviceFeed(1);
  Gs_SetPixelStage(1);
}

void BM_InterpretLitPackets(benchmark::State& state) { RunInterpreter(state, false, true); }
BENCHMARK(BM_InterpretLitPackets)->Unit(benchmark::kMillisecond);

void BM_InterpretLitPacketsClipped(benchmark::State& state) { RunInterpreter(state, true, true); }
BENCHMARK(BM_InterpretLitPacketsClipped)->Unit(benchmark::kMillisecond);

// Differs from BM_InterpretLitPackets only in the device feed, so the gap between the two is the
// cost of feeding the device.
void BM_InterpretLitPacketsWithoutDevice(benchmark::State& state) { RunInterpreter(state, false, false); }
BENCHMARK(BM_InterpretLitPacketsWithoutDevice)->Unit(benchmark::kMillisecond);

// ===========================================================================
// Skinned figures: per figure one skin transform (20 bones, a palette and
// 20 composed slots) and ten 60-vertex lit packets whose vertices take the
// slots in turn. Items are skinned vertices.
// ===========================================================================

constexpr u32 kBones = 20;
// 300 figures x 10 meshes x 60 vertices make 180,000 skinned vertices a pass.
constexpr u32 kFigures = 300;
constexpr u32 kMeshesPerFigure = 10;

struct BenchSkin {
  std::vector<u64> words;
  u32 address = 0;
  // Byte offsets into the block, not device addresses; add address before handing one to a
  // command.
  u32 record = 0, inverse = 0, comp = 0, matrices = 0, map = 0, packet = 0;

  BenchSkin() {
    const u32 normalsBytes = 3 * ((kVertices + 15) & ~15u);
    // The bone list, a count byte and one byte a bone, sits in the packet body directly after the
    // normals.
    const u32 listAt = PUSHBUF_MESH_POSITIONS + 6 * kVertices + normalsBytes;
    const u32 body = (listAt + 1 + kBones + 15) & ~15u;
    const u32 packetBytes = 16 + body + 16 + 16 * kVertices;
    // Must add up to the same sizes, in total, as the take calls below, since nothing there checks
    // the end of the block.
    const u32 bytes = 64 + 64 * kBones + 48 * kBones + 64 * kBones + 16 * kBones + packetBytes;
    words.assign(bytes / 8 + 2, 0);
    address = DevMem_Map(words.data(), bytes);
    u8* base = reinterpret_cast<u8*>(words.data());
    u32 at = 0;
    // Hands out consecutive offsets, each size rounded up to 16 bytes. The sections start at 0,
    // 64, 1344, 2304, 3584 and 3904.
    auto take = [&](u32 n) {
      u32 a = at;
      at += (n + 15) & ~15u;
      return a;
    };
    record = take(64);
    inverse = take(64 * kBones);
    comp = take(48 * kBones);
    matrices = take(64 * kBones);
    map = take(16 * kBones);
    packet = take(packetBytes);
    SkinRecord r{};
    r.boneCount = kBones;
    r.inverseMatrices = address + inverse;
    r.serial = 0xBE7C4;
    std::memcpy(base + record, &r, sizeof r);
    for (u32 b = 0; b < kBones; ++b) {
      // Bone b sits at x = b: this matrix takes that offset away, and the one below turns by 0.05
      // * b radians about z, then puts it back with 12 along z.
      f32 m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -static_cast<f32>(b), 0, 0, 1};
      std::memcpy(base + inverse + 64 * b, m, 64);
      const f32 c = std::cos(0.05f * b), sn = std::sin(0.05f * b);
      f32 w[16] = {c, sn, 0, 0, -sn, c, 0, 0, 0, 0, 1, 0, static_cast<f32>(b), 0, 12, 1};
      std::memcpy(base + matrices + 64 * b, w, 64);
      WriteLE32(base + map + 4 * b, b);
      u8* e = base + comp + 48 * b;
      WriteLE32(e, 1);  // two weights
      WriteLE16(e + 4, static_cast<u16>(b));
      // Each slot blends its bone with the next one, three quarters to one quarter; the last, 19,
      // wraps round to bone 0.
      WriteLE16(e + 6, static_cast<u16>((b + 1) % kBones));
      WriteLEF32(e + 16, 0.75f);
      WriteLEF32(e + 20, 0.25f);
    }
    u8* p = base + packet;
    u64 tag = 0x70000000ull | body / 16;
    std::memcpy(p, &tag, 8);
    u8* P = p + 16;
    P[PUSHBUF_MESH_VERTEX_COUNT] = kVertices;
    P[PUSHBUF_MESH_BATCH_COUNT] = 1;
    P[PUSHBUF_MESH_FLAGS] = PUSHBUF_MESH_SKINNED;
    const u32 chain = address + packet + 16 + body;
    u64 desc = PUSHBUF_REQ_BATCH | static_cast<u64>(kVertices) << 16 | static_cast<u64>(kVertices) << 24 |
               static_cast<u64>(chain) << 32;
    std::memcpy(P + PUSHBUF_MESH_DESCRIPTORS, &desc, 8);
    u8* pos = P + PUSHBUF_MESH_POSITIONS;
    u8* nrm = pos + 6 * kVertices;
    for (u32 i = 0; i < kVertices; ++i) {
      WriteLE16(pos + 6 * i, static_cast<u16>(static_cast<i16>((static_cast<i32>(i / 2) - 15) * 2)));
      WriteLE16(pos + 6 * i + 2, static_cast<u16>(static_cast<i16>((i % 2) * 4 - 2)));
      WriteLE16(pos + 6 * i + 4, 0);
      nrm[3 * i] = static_cast<u8>(static_cast<i8>(i % 7 * 9));
      nrm[3 * i + 1] = 40;
      nrm[3 * i + 2] = static_cast<u8>(static_cast<i8>(-100));
    }
    P[listAt] = kBones;
    for (u32 k = 0; k < kBones; ++k) P[listAt + 1 + k] = static_cast<u8>(k);
    u8* e = P + body;
    u64 chainTag = 0x70000000ull | kVertices;
    std::memcpy(e, &chainTag, 8);
    for (u32 i = 0; i < kVertices; ++i) {
      // Three vertices in a row share a slot: 0 to 2 use slot 0 and 57 to 59 use slot 19, so the
      // 60 vertices use all 20 slots equally.
      PushBufBatchEntry entry{static_cast<f32>(i / 2) / 30, static_cast<f32>(i % 2), static_cast<u16>(i),
                              static_cast<u16>(i < 2 ? PUSHBUF_ENTRY_NO_KICK : 0), (i / 3) % kBones};
      std::memcpy(e + 16 + 16 * i, &entry, 16);
    }
  }
  ~BenchSkin() { DevMem_Unmap(address); }
};

void BM_InterpretSkinnedFigures(benchmark::State& state) {
  Sys_SetTraceEnabled(false);
  DeviceWithoutPixels();
  PushBuf_SetDeviceFeed(1);
  BenchSkin skin;
  PushBuf_Open(PUSHBUF_COMMAND_MEMORY);
  CPushBuffer* b = PushBuf_Get();
  PushBuf_BeginBuffer(b);
  const f32 view[4][4] = {{-320, 0, 0, 0}, {0, -224, 0, 0}, {0, 0, 1.001f, -1.001f}, {0, 0, 1, 0}};
  u64 q[10];
  std::memcpy(q, view, 64);
  PushBuf_CmdVertexShaderConst(b, 6, 4, q);
  PushBufLightRecord lights;
  PushBuf_GetDefaultLightRecord(&lights);
  lights.colour1[0] = 200;
  f32 regs[5][4];
  PushBuf_ComputeLightConstants(&lights, regs);
  std::memcpy(q, regs, 80);
  PushBuf_CmdVertexShaderConst(b, 1, 5, q);
  PushBuf_CmdMaterial(b, 0, 0xFFFFFFFF, 0);
  const f32 scale = 1.0f / 16;
  // The skin transform's six words have no room for the 1/16 that the rigid transform takes as an
  // argument, so it goes into register 12 here.
  u64 reg12[2] = {0, 0};
  std::memcpy(&reg12[0], &scale, 4);
  PushBuf_CmdVertexShaderConst(b, 12, 1, reg12);
  for (u32 f = 0; f < kFigures; ++f) {
    // Every figure starts at slot 0 again, because the packet's entries name slots 0 to 19.
    PushBuf_CmdTransformSlot(b, 0);
    const u32 six[6] = {skin.address + skin.record, kBones, kBones, skin.address + skin.comp,
                        skin.address + skin.matrices, skin.address + skin.map};
    PushBuf_CmdSkinTransform(b, six);
    for (u32 m = 0; m < kMeshesPerFigure; ++m) PushBuf_CmdDrawMesh(b, skin.address + skin.packet, 0);
  }
  PushBuf_FinishBuffer(b);
  u64 v0 = PushBuf_GetInterpStats()->vertices;
  for (auto _ : state) PushBufferInterpret(b->base);
  state.counters["vertices"] =
      benchmark::Counter(static_cast<double>(PushBuf_GetInterpStats()->vertices - v0), benchmark::Counter::kIsRate);
  Gs_SetPixelStage(1);
}
BENCHMARK(BM_InterpretSkinnedFigures)->Unit(benchmark::kMillisecond);

}  // namespace


// ===========================================================================
// Recording.
// ===========================================================================

namespace {

// Stands in for the buffer's process callback, so that the benchmark times recording alone; no
// mesh is mapped at the address its draws name.
void NoProcess(CPushBuffer*) {}

// One batch of the mix a frame records: per mesh a transform, a material,
// a register write and a draw; the stream ends and is copied out whole.
void BM_PushBufRecord(benchmark::State& state) {
  PushBuf_Open(PUSHBUF_COMMAND_MEMORY);
  CPushBuffer* b = PushBuf_Get();
  b->process = NoProcess;
  const i64 meshes = state.range(0);
  const f32 matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (auto _ : state) {
    // Starts each round with an empty buffer: two streams of about 270 KB would not fit in the
    // 0x50000 bytes of command memory.
    PushBuf_Reset(b);
    PushBuf_BeginBuffer(b);
    for (i64 i = 0; i < meshes; ++i) {
      PushBuf_CmdTransformSlot(b, static_cast<u32>(i & 7));
      PushBuf_CmdMaterial(b, 0x001, 0xFFFFFFFF, 0);
      // The queued write and the flush together count as one command in the total below.
      PushBuf_QueueRegister(b, 0x00, 0x1C);
      PushBuf_FlushRegisters(b);
      PushBuf_CmdDrawMesh(b, 0x00100000, static_cast<u32>(i & 1));
      // Mesh 0 gets one too, hence the rounding up in the total: 1800 meshes give 1815 / 16 = 113
      // transforms, and 7200 + 113 + 2 = 7315 commands.
      if ((i & 15) == 0) PushBuf_CmdRigidTransform(b, matrix, 1.0f);
    }
    PushBuf_FinishBuffer(b);
    benchmark::DoNotOptimize(b->fill);
  }
  // Commands per batch: four per mesh, a rigid transform every 16th, the
  // head and END.
  state.SetItemsProcessed(state.iterations() * (meshes * 4 + (meshes + 15) / 16 + 2));
}
// 1,800 meshes: about 270 KB of stream, inside the 0x50000-byte memory.
BENCHMARK(BM_PushBufRecord)->Arg(1800);

}  // namespace
