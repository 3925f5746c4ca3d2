// The push buffer: recording speed (commands written into the scratchpad
// chunks and copied into command memory), one core.
#include <benchmark/benchmark.h>

#include "render/pushbuf.h"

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
