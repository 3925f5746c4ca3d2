// The push buffer's interpreter over streams it did not write. The first
// byte picks the path:
//  - even: the rest is copied into command memory as it is (addresses in it
//    may name the command memory itself: the stream's base is 0x00100000
//    plus whatever the device space gave it, so seeds use small offsets
//    that the target rebases, see below) and played;
//  - odd: the rest is a list of writer calls (one byte picks the writer,
//    the bytes after it its arguments), then the batch is finished, which
//    plays it.
// Either may stop the batch with a message or halt (caught here); it must
// end and never touch memory outside its blocks.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/kit/gs.h"
#include "platform/sys.h"
#include "render/pushbuf.h"
#include "render/pushbuf_interp.h"

namespace {

struct Halted : std::runtime_error {
  Halted() : std::runtime_error("halt") {}
};
void ThrowOnHalt(const char*) { throw Halted(); }

struct Reader {
  const uint8_t* p;
  size_t n;
  u32 Byte() { return n ? (--n, *p++) : 0u; }
  u32 Word() {
    u32 v = 0;
    for (int i = 0; i < 4; ++i) v |= Byte() << (8 * i);
    return v;
  }
};

// The buffer as opened, before any input: every input starts from it.
CPushBuffer gOpened;
PushBufGlobals gOpenedGlobals;

// Puts back what one input may change: the device, the buffer's record and
// the renderer's globals, the interpreter, the command memory and the
// scratchpad. (Opening the buffer again would map its memory at a new
// device address each time.)
void Setup() {
  Gs_Reset();
  // Keep each input cheap: a small scissor unless the input sets another.
  Gs_WriteRegister(GS_SCISSOR_1, 63ull << 16 | 63ull << 48);
  Gs_WriteRegister(GS_FRAME_1, 1ull << 16);
  CPushBuffer* b = PushBuf_Get();
  *b = gOpened;
  gPushBufGlobals = gOpenedGlobals;
  PushBuf_ResetInterpreter();
  std::memset(PushBuf_HostAddress(b->base, b->capacity), 0, b->capacity);
  std::memset(DevMem_Scratchpad(), 0, DEV_SCRATCHPAD_SIZE);
}

// Words of the raw stream whose top byte is 0xAD are offsets into the
// command memory: they are rebased onto its device address.
void RunRawStream(const uint8_t* data, size_t size) {
  CPushBuffer* b = PushBuf_Get();
  size_t room = b->capacity - PUSHBUF_TAIL_BYTES;
  size_t n = size < room ? size : room;
  u8* base = PushBuf_HostAddress(b->base, static_cast<u32>(room));
  if (!base) return;
  std::memset(base, 0, room);
  std::memcpy(base, data, n);
  for (size_t i = 0; i + 4 <= n; i += 4) {
    u32 w = ReadLE32(base + i);
    if ((w >> 24) == 0xAD) WriteLE32(base + i, b->base + (w & 0xFFFFFF) % static_cast<u32>(room));
  }
  PushBufferInterpret(b->base);
}

void RunWriters(const uint8_t* data, size_t size) {
  CPushBuffer* b = PushBuf_Get();
  Reader r{data, size};
  PushBuf_BeginBuffer(b);
  u64 q[2 * 64] = {};
  f32 m[16] = {};
  u32 six[6] = {};
  for (int calls = 0; r.n && calls < 256; ++calls) {
    u32 op = r.Byte() % 13;
    switch (op) {
      case 0: {
        u32 count = r.Byte() % 64;
        for (u32 i = 0; i < 2 * count; ++i) q[i] = static_cast<u64>(r.Word()) << (r.Byte() & 32);
        PushBuf_CmdGifPacket(b, q, count);
        break;
      }
      case 1: PushBuf_CmdGsRegister(b, r.Byte(), r.Word()); break;
      case 2: {
        u32 first = r.Byte() % 40, count = r.Byte() % 8;
        for (u32 i = 0; i < 2 * count; ++i) q[i] = r.Word() | static_cast<u64>(r.Word()) << 32;
        PushBuf_CmdVertexShaderConst(b, first, count, q);
        break;
      }
      case 3: PushBuf_CmdMaterial(b, static_cast<u16>(r.Word()), r.Word(), static_cast<u8>(r.Byte())); break;
      case 4: PushBuf_CmdTransformSlot(b, r.Byte() % 4 == 0 ? r.Word() : r.Byte()); break;
      case 5:
        for (f32& v : m) v = static_cast<f32>(static_cast<i8>(r.Byte())) / 16.0f;
        PushBuf_CmdRigidTransform(b, m, static_cast<f32>(r.Byte()) / 64.0f);
        break;
      case 6: {
        for (u32 i = 0; i < 10; ++i) q[i] = r.Word() | static_cast<u64>(r.Word()) << 32;
        PushBuf_CmdSetTexture(b, r.Byte() % 3, static_cast<u16>(r.Word()), q, nullptr);
        break;
      }
      case 7: {
        u64 uv = r.Word() | static_cast<u64>(r.Word()) << 32;
        PushBuf_CmdUvOffset(b, 0, 0, &uv);
        break;
      }
      case 8: {
        // A mesh packet somewhere in the command memory or anywhere at all.
        u32 w = r.Word();
        u32 address = r.Byte() & 1 ? b->base + (w % (b->capacity / 16)) * 16 : w;
        PushBuf_CmdDrawMesh(b, address, r.Byte() & 1);
        break;
      }
      case 9: {
        u32 count = r.Byte() % 8;
        for (u32 i = 0; i < 2 * count; ++i) q[i] = r.Word();
        PushBuf_CmdUploadTexture(b, q, count, static_cast<u16>(r.Word()));
        break;
      }
      case 10: {
        u64 patch[3] = {r.Word(), r.Word(), r.Word()};
        PushBuf_CmdDecompTexture(b, r.Byte() & 1 ? b->base + r.Byte() * 16u : r.Word(), patch);
        break;
      }
      case 11:
        for (u32& v : six) v = r.Word();
        PushBuf_CmdSkinTransform(b, six);
        break;
      default: PushBuf_QueueRegister(b, r.Byte(), r.Word()); break;
    }
  }
  PushBuf_FlushRegistersAndFinish(b);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Sys_SetHaltHook(ThrowOnHalt);
  Sys_SetTraceEnabled(false);
  // Nothing draws or copies more than 64 pixels on a side, whatever
  // scissor an input sets, and a chain that loops back on itself ends after
  // 64 tags or 4,096 quadwords: one input costs milliseconds, not seconds.
  Gs_SetDrawLimit(64);
  Gs_SetChainLimit(64, 4096);
  Gs_Reset();
  PushBuf_Open(PUSHBUF_COMMAND_MEMORY);
  gOpened = *PushBuf_Get();
  gOpenedGlobals = gPushBufGlobals;
  // An empty batch maps what the first one maps (the end tag, the staging
  // ring), so that no input's path depends on coming first.
  Setup();
  PushBuf_BeginBuffer(PushBuf_Get());
  PushBuf_FlushRegistersAndFinish(PushBuf_Get());
  gOpened = *PushBuf_Get();
  gOpenedGlobals = gPushBufGlobals;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Setup();
  try {
    if (data[0] % 2 == 0) RunRawStream(data + 1, size - 1);
    else RunWriters(data + 1, size - 1);
  } catch (const Halted&) {
    // A fatal condition: the program would stop here. The next input
    // starts a new batch.
  }
  return 0;
}
