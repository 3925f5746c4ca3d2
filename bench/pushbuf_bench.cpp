// The push buffer, one core: recording speed (commands written into the
// scratchpad chunks and copied into command memory) and the interpreter.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/kit/gs.h"
#include "platform/sys.h"
#include "render/pushbuf.h"
#include "render/pushbuf_interp.h"

// ===========================================================================
// The interpreter: a recorded stream of 60-vertex lit mesh packets played
// again and again. Items are vertices transformed and lit.
// ===========================================================================

namespace {

constexpr u32 kVertices = 60;  // a strip of 2 x 30
constexpr u32 kDraws = 4000;

// A lit 60-vertex mesh packet (normals) and its one batch: a strip over a
// 2 x 30 grid, in one device block.
struct BenchMesh {
  std::vector<u64> words;
  u32 address = 0;

  BenchMesh() {
    const u32 normalsBytes = 3 * ((kVertices + 15) & ~15u);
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
    const u32 chain = address + 16 + body;
    u64 desc = PUSHBUF_REQ_BATCH | static_cast<u64>(kVertices) << 16 | static_cast<u64>(kVertices) << 24 |
               static_cast<u64>(chain) << 32;
    std::memcpy(P + PUSHBUF_MESH_DESCRIPTORS, &desc, 8);
    u8* pos = P + PUSHBUF_MESH_POSITIONS;
    u8* nrm = pos + 6 * kVertices;
    for (u32 i = 0; i < kVertices; ++i) {
      const i16 x = static_cast<i16>((static_cast<i32>(i / 2) - 15) * 2), y = static_cast<i16>((i % 2) * 4 - 2);
      WriteLE16(pos + 6 * i, static_cast<u16>(x));
      WriteLE16(pos + 6 * i + 2, static_cast<u16>(y));
      WriteLE16(pos + 6 * i + 4, 0);
      nrm[3 * i] = static_cast<u8>(static_cast<i8>(i % 7 * 9));
      nrm[3 * i + 1] = 40;
      nrm[3 * i + 2] = static_cast<u8>(static_cast<i8>(-100));
    }
    u8* e = p + 16 + body;
    u64 chainTag = 0x70000000ull | kVertices;
    std::memcpy(e, &chainTag, 8);
    for (u32 i = 0; i < kVertices; ++i) {
      PushBufBatchEntry entry{static_cast<f32>(i / 2) / 30, static_cast<f32>(i % 2), static_cast<u16>(i),
                              static_cast<u16>(i < 2 ? PUSHBUF_ENTRY_NO_KICK : 0), 0};
      std::memcpy(e + 16 + 16 * i, &entry, 16);
    }
  }
  ~BenchMesh() { DevMem_Unmap(address); }
};

// Records the stream once: view, lights, material, transform, the draws.
CPushBuffer* RecordStream(const BenchMesh& mesh, bool clip) {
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
  lights.colour2[1] = 100;
  lights.ambient[2] = 40;
  f32 regs[5][4];
  PushBuf_ComputeLightConstants(&lights, regs);
  std::memcpy(q, regs, 80);
  PushBuf_CmdVertexShaderConst(b, 1, 5, q);
  PushBuf_CmdMaterial(b, 0, 0xFFFFFFFF, 0);
  PushBuf_CmdTransformSlot(b, 0);
  const f32 m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 12, 1};
  PushBuf_CmdRigidTransform(b, m, 1.0f / 16);
  for (u32 i = 0; i < kDraws; ++i) PushBuf_CmdDrawMesh(b, mesh.address, clip ? 1 : 0);
  PushBuf_FinishBuffer(b);  // plays it once
  return b;
}

// The picture with the device's pixel stage off: an empty scissor, so the
// device takes every packet and sets every triangle up but fills nothing.
void DeviceWithoutPixels() {
  Gs_Reset();
  Gs_WriteRegister(GS_FRAME_1, 10ull << 16);
  Gs_WriteRegister(GS_XYOFFSET_1, (2048 - 320) * 16ull | static_cast<u64>((2048 - 224) * 16) << 32);
  Gs_WriteRegister(GS_SCISSOR_1, 1);  // x from 1 to 0: nothing inside
  Gs_WriteRegister(GS_PRIM, 12);
}

void RunInterpreter(benchmark::State& state, bool clip, bool device) {
  Sys_SetTraceEnabled(false);
  DeviceWithoutPixels();
  PushBuf_SetDeviceFeed(device ? 1 : 0);
  BenchMesh mesh;
  CPushBuffer* b = RecordStream(mesh, clip);
  u64 v0 = PushBuf_GetInterpStats()->vertices;
  for (auto _ : state) PushBufferInterpret(b->base);
  state.counters["vertices"] =
      benchmark::Counter(static_cast<double>(PushBuf_GetInterpStats()->vertices - v0), benchmark::Counter::kIsRate);
  PushBuf_SetDeviceFeed(1);
}

void BM_InterpretLitPackets(benchmark::State& state) { RunInterpreter(state, false, true); }
BENCHMARK(BM_InterpretLitPackets)->Unit(benchmark::kMillisecond);

void BM_InterpretLitPacketsClipped(benchmark::State& state) { RunInterpreter(state, true, true); }
BENCHMARK(BM_InterpretLitPacketsClipped)->Unit(benchmark::kMillisecond);

void BM_InterpretLitPacketsWithoutDevice(benchmark::State& state) { RunInterpreter(state, false, false); }
BENCHMARK(BM_InterpretLitPacketsWithoutDevice)->Unit(benchmark::kMillisecond);

}  // namespace


// ===========================================================================
// Recording.
// ===========================================================================

namespace {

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
    PushBuf_Reset(b);
    PushBuf_BeginBuffer(b);
    for (i64 i = 0; i < meshes; ++i) {
      PushBuf_CmdTransformSlot(b, static_cast<u32>(i & 7));
      PushBuf_CmdMaterial(b, 0x001, 0xFFFFFFFF, 0);
      PushBuf_QueueRegister(b, 0x00, 0x1C);
      PushBuf_FlushRegisters(b);
      PushBuf_CmdDrawMesh(b, 0x00100000, static_cast<u32>(i & 1));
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
