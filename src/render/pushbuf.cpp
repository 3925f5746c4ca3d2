// The push buffer's command memory and writers: room reservation, the
// chunk copy, the upload chain, the pending register list and the dump.
#include "render/pushbuf.h"

#include <cstdlib>
#include <cstring>

#include "base/str_format.h"
#include "platform/kit/gs.h"
#include "platform/sys.h"
#include "render/pushbuf_interp.h"

PushBufGlobals gPushBufGlobals;

namespace {

// The singleton; created by PushBuf_Get, lives for the run.
CPushBuffer* sBuffer = nullptr;

// The static empty DMA end tag that ends every upload chain, and its device
// address (mapped on first use, for the run).
alignas(16) u8 sEmptyEndTag[16] = {0x00, 0x00, 0x00, 0x70};
u32 sEmptyEndTagAddress = 0;

const char kOverflowMessage[] =
    "CPushBuffer::NewCommand Failed AutoKick...Auto kick not supported so increase push buffer size\n";

inline void Put32(u8* p, u32 v) { WriteLE32(p, v); }
inline void Put64(u8* p, u64 v) {
  WriteLE32(p, static_cast<u32>(v));
  WriteLE32(p + 4, static_cast<u32>(v >> 32));
}
inline void Put16(u8* p, u16 v) { WriteLE16(p, v); }

// Host pointer of a scratchpad device address inside the current chunk.
inline u8* Scratch(CPushBuffer* b, u32 address) { return b->scratch + (address - PUSHBUF_SCRATCHPAD); }

// Main-memory (device) address that scratchpad address p will have once
// its chunk is copied out.
inline u32 MainOf(const CPushBuffer* b, u32 p) { return p - static_cast<u32>(b->bias); }

[[noreturn]] void Overflow() {
  Sys_Print(kOverflowMessage);
  Sys_Halt("push buffer command memory exhausted");
}

// The common header, then the command's bytes after it zeroed (the
// scratchpad is reused, so unused fields would otherwise keep old bytes).
// -> host pointer of the header and the command's scratchpad address.
inline u8* Begin(CPushBuffer* b, u32 size, u16 command, u32 word, u32* at) {
  u8* h = NewCommand(b, size, command, word);
  *at = b->write - size;
  if (size > 16) std::memset(h + 16, 0, size - 16);
  return h;
}

// Writes a forward link {address, id} through the upload link (scratchpad
// or, after its chunk was copied out, command memory through the uncached
// alias). A link that resolves nowhere (no stream begun) is not written.
void WriteLink(CPushBuffer* b, u32 address, u32 id) {
  u8* p = static_cast<u8*>(DevMem_Translate(b->uploadLink, 8));
  if (!p) return;
  Put32(p, address);
  Put32(p + 4, id);
}

u32 QwordBytes(u32 n) {
  const u64 size = 32ull + 16ull * n;
  // Larger commands cannot fit a chunk; NewCommand refuses them.
  return size > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<u32>(size);
}

const char* const kCommandNames[15] = {
    "PS2CMD_NONE",          "PS2CMD_DMAPREFETCH",       "PS2CMD_DRAWMESH",   "PS2CMD_DRAWMESHCLIP",
    "PS2CMD_VERTEXSHADERCONST", "****INVALID****",      "PS2CMD_SETTEXSTAGESTATE", "PS2CMD_UPLOADTEXTURE",
    "PS2CMD_SETTEXTURE",    "PS2CMD_GIFPACKET",         "****INVALID****",   "PS2CMD_SETSKINTRANSFORM",
    "PS2CMD_SETRIGIDTRANSFORM", "PS2CMD_DECOMPTEXTURE", "PS2CMD_SETMATERIAL",
};

}  // namespace

CPushBuffer* PushBuf_Get() {
  if (!sBuffer) {
    sBuffer = new CPushBuffer{};
    sBuffer->process = PushBufferDump;
    sBuffer->alphaOverride = PUSHBUF_NO_ALPHA_OVERRIDE;
    sBuffer->scratch = DevMem_Scratchpad();
    PushBuf_Reset(sBuffer);
  }
  return sBuffer;
}

u8* PushBuf_HostAddress(u32 address, u32 size) { return static_cast<u8*>(DevMem_Translate(address, size)); }

u32 PushBuf_EmptyEndTagAddress() {
  if (!sEmptyEndTagAddress) sEmptyEndTagAddress = DevMem_Map(sEmptyEndTag, sizeof sEmptyEndTag);
  return sEmptyEndTagAddress;
}

void PushBuf_Reset(CPushBuffer* b) {
  b->pendingCount = 0;
  b->currentTexture = nullptr;
  b->currentRaster = nullptr;
  b->materialFlags = 0;
  b->materialColour = 0;
  b->materialSpare = 0;
  b->textureHasAlpha = 0;
  b->currentPrim = PUSHBUF_START_PRIM;
}

// ---------------------------------------------------------------------------
// Room, kick, begin and finish
// ---------------------------------------------------------------------------

u8* NewCommand(CPushBuffer* b, u32 size, u16 command, u32 word) {
  // A command never spans chunks; one larger than a chunk would run past
  // the scratchpad, so it is refused like an exhausted memory.
  if (size > PUSHBUF_CHUNK_BYTES) Overflow();
  if (static_cast<u64>(b->write) + size >= b->chunkEnd) {
    PushBufferKick(b);
    if (static_cast<u64>(b->limit) < static_cast<u64>(b->fill) + PUSHBUF_CHUNK_BYTES) Overflow();
  }
  u8* h = Scratch(b, b->write);
  Put64(h, PUSHBUF_TAG_END | (size / 16 - 1));
  Put16(h + 8, command);
  Put16(h + 10, static_cast<u16>(size));
  Put32(h + 12, word);
  b->write += size;
  return h;
}

void PushBufferKick(CPushBuffer* b) {
  const u32 used = b->write - b->chunkStart;
  if (used) {
    // The copy the scratchpad-to-memory channel makes, bounds-checked: a
    // chunk that does not land inside the command memory is the overflow.
    u8* dst = static_cast<u8*>(DevMem_Translate(b->mainDest, used));
    if (!dst || b->write < PUSHBUF_SCRATCHPAD || b->write > PUSHBUF_SCRATCHPAD + PUSHBUF_SCRATCHPAD_SIZE) Overflow();
    std::memcpy(dst, Scratch(b, b->chunkStart), used);
    b->fill += used;
  }
  if ((b->uploadLink & PUSHBUF_SCRATCH_BITS) == PUSHBUF_SCRATCH_BITS)
    b->uploadLink = MainOf(b, b->uploadLink) | PUSHBUF_UNCACHED;
  b->mainDest += used;
  b->write = b->chunkStart;
  b->chunkEnd = b->chunkStart + PUSHBUF_CHUNK_BYTES;
  b->bias = static_cast<i32>(b->chunkStart - b->mainDest);
}

void PushBuf_BeginBuffer(CPushBuffer* b) {
  if (!b->base || !b->capacity) return;
  b->fill = b->base;
  b->mainDest = b->fill;
  b->chunkStart = PUSHBUF_CHUNK_START;
  b->write = b->chunkStart;
  b->chunkEnd = b->chunkStart + PUSHBUF_CHUNK_BYTES;
  b->bias = static_cast<i32>(b->chunkStart - b->mainDest);
  b->uploadLink = b->write + 16;
  static const u64 kEmpty[2] = {PUSHBUF_TAG_END, 0};
  PushBuf_CmdUploadTexture(b, kEmpty, 1, 0);
}

void PushBuf_FinishBuffer(CPushBuffer* b) {
  WriteLink(b, PushBuf_EmptyEndTagAddress(), 0);
  u32 at;
  u8* h = Begin(b, PUSHBUF_SIZE_NONE, PS2CMD_NONE, 0, &at);
  Put64(h + 16, PUSHBUF_TAG_END);
  PushBufferKick(b);
  PushBufferKick(b);
  if (b->process) b->process(b);
}

void PushBuf_QueueRegister(CPushBuffer* b, u32 reg, u64 value) {
  // The callers add at most three between two emissions; a full list is
  // emitted first rather than overrun.
  if (b->pendingCount >= PUSHBUF_MAX_PENDING) PushBuf_FlushRegisters(b);
  b->pendingRegs[b->pendingCount] = static_cast<u8>(reg);
  b->pendingValues[b->pendingCount] = value;
  ++b->pendingCount;
}

void PushBuf_FlushRegisters(CPushBuffer* b) {
  const u32 count = b->pendingCount;
  if (!count) return;
  u8* q = PushBuf_CmdReserveGifPacket(b, count + 1);
  Put64(q, PUSHBUF_GIF_AD_TAG | count);
  Put64(q + 8, PUSHBUF_GIF_AD_REGS);
  for (u32 i = 0; i < count; ++i) {
    Put64(q + 16 + 16 * i, b->pendingValues[i]);
    Put64(q + 24 + 16 * i, b->pendingRegs[i]);
  }
  b->pendingCount = 0;
}

void PushBuf_FlushRegistersAndFinish(CPushBuffer* b) {
  PushBuf_QueueRegister(b, GS_TEXA, PUSHBUF_TEXA_END);
  PushBuf_QueueRegister(b, GS_DIMX, PUSHBUF_DIMX);
  PushBuf_FlushRegisters(b);
  PushBuf_FinishBuffer(b);
  b->currentTexture = nullptr;
  b->currentRaster = nullptr;
}

// ---------------------------------------------------------------------------
// Writers
// ---------------------------------------------------------------------------

void PushBuf_CmdDecompTexture(CPushBuffer* b, u32 chain, const u64* patch) {
  u32 at;
  u8* h = Begin(b, PUSHBUF_SIZE_DECOMPTEXTURE, PS2CMD_DECOMPTEXTURE, 0, &at);
  Put32(h + 12, MainOf(b, at + 16));
  // The chain's first word counts its qwords; the ref tag brings those and
  // the three qwords of offset lists in front of them.
  const u8* first = static_cast<const u8*>(DevMem_Translate(chain, 4));
  const u32 words = first ? ReadLE32(first) : 0;
  Put32(h + 16, PUSHBUF_TAG_REF | (words + 3));
  Put32(h + 20, chain);
  Put32(h + 32, static_cast<u32>(PUSHBUF_TAG_END) | 2);
  if (patch)
    for (int i = 0; i < 3; ++i) Put64(h + 48 + 8 * i, patch[i]);
}

void PushBuf_CmdRigidTransform(CPushBuffer* b, const f32* matrix16, f32 scale) {
  u32 at;
  u8* h = Begin(b, PUSHBUF_SIZE_SETRIGIDTRANSFORM, PS2CMD_SETRIGIDTRANSFORM, 0, &at);
  u32 bits;
  std::memcpy(&bits, &scale, 4);
  Put32(h + 16, bits);
  for (int i = 0; i < 16; ++i) {
    std::memcpy(&bits, matrix16 + i, 4);
    Put32(h + 32 + 4 * i, bits);
  }
}

void PushBuf_CmdSkinTransform(CPushBuffer* b, const u32* six) {
  u32 at;
  u8* h = Begin(b, PUSHBUF_SIZE_SETSKINTRANSFORM, PS2CMD_SETSKINTRANSFORM, 0, &at);
  for (int i = 0; i < 6; ++i) Put32(h + 16 + 4 * i, six[i]);
}

u8* PushBuf_CmdReserveGifPacket(CPushBuffer* b, u32 n) {
  u8* h = NewCommand(b, QwordBytes(n), PS2CMD_GIFPACKET, 0);
  const u32 at = b->write - QwordBytes(n);
  Put32(h + 16, n);
  Put32(h + 20, MainOf(b, at + 32));
  Put64(h + 24, 0);
  return h + 32;
}

void PushBuf_CmdGifPacket(CPushBuffer* b, const u64* qwords, u32 n) {
  u8* p = PushBuf_CmdReserveGifPacket(b, n);
  if (n) std::memcpy(p, qwords, 16ull * n);
}

void PushBuf_CmdGsRegister(CPushBuffer* b, u32 reg, u64 value) {
  u8* p = PushBuf_CmdReserveGifPacket(b, 2);
  Put64(p, PUSHBUF_GIF_AD_TAG | 1);
  Put64(p + 8, PUSHBUF_GIF_AD_REGS);
  Put64(p + 16, value);
  Put64(p + 24, reg);
}

void PushBuf_CmdVertexShaderConst(CPushBuffer* b, u32 firstRegister, u32 n, const u64* qwords) {
  const u32 size = QwordBytes(n);
  u8* h = NewCommand(b, size, PS2CMD_VERTEXSHADERCONST, 0);
  Put32(h + 16, firstRegister);
  Put32(h + 20, n);
  Put64(h + 24, 0);
  if (n) std::memcpy(h + 32, qwords, 16ull * n);
}

void PushBuf_CmdMaterial(CPushBuffer* b, u16 flags, u32 colour, u8 fixedAlpha) {
  u8* h = NewCommand(b, PUSHBUF_SIZE_SETMATERIAL, PS2CMD_SETMATERIAL, 0);
  Put16(h + 16, flags);
  Put16(h + 18, fixedAlpha);
  Put32(h + 20, colour);
  Put64(h + 24, 0);
}

void PushBuf_CmdUvOffset(CPushBuffer* b, u32 first, u32 second, const u64* uvOffset) {
  u8* h = NewCommand(b, PUSHBUF_SIZE_SETUVOFFSET, PS2CMD_SETUVOFFSET, (second << 16) | (first & 0xF));
  Put64(h + 16, uvOffset ? *uvOffset : 0);
  Put64(h + 24, 0);
}

u8* PushBuf_CmdSetTexture(CPushBuffer* b, u32 slot, u16 number, const u64* registerBlock, const u64* uvOffset) {
  u32 at;
  u8* h = Begin(b, PUSHBUF_SIZE_SETTEXTURE, PS2CMD_SETTEXTURE, 0, &at);
  Put32(h + 16, static_cast<u32>(number) << 16 | (slot & 0xF));
  Put32(h + 20, MainOf(b, at + 32));
  Put64(h + 32, PUSHBUF_TAG_END | 5);
  if (registerBlock)
    for (int i = 0; i < 8; ++i) Put64(h + 48 + 8 * i, registerBlock[2 + i]);
  Put32(h + 112, slot);
  Put32(h + 116, number);
  Put64(h + 120, uvOffset ? *uvOffset : 0);
  return h + 48;
}

void PushBuf_CmdUploadTexture(CPushBuffer* b, const u64* qwords, u32 n, u16 id) {
  const u32 size = (QwordBytes(n) + 15u) & ~15u;
  u8* h = NewCommand(b, size, PS2CMD_UPLOADTEXTURE, 0);
  const u32 at = b->write - size;
  const u32 payload = MainOf(b, at + 32);
  Put32(h + 16, payload);
  Put32(h + 20, id);
  Put64(h + 24, 0);
  if (n) std::memcpy(h + 32, qwords, 16ull * n);
  WriteLink(b, payload, id);
  b->uploadLink = at + 16;
}

void PushBuf_CmdTransformSlot(CPushBuffer* b, u32 slot) {
  u8* h = NewCommand(b, PUSHBUF_SIZE_SETTRANSFORMSLOT, PS2CMD_SETTRANSFORMSLOT, slot);
  Put64(h + 16, 0);
  Put64(h + 24, 0);
}

void PushBuf_CmdDrawMesh(CPushBuffer* b, u32 meshPacketAddress, u32 clip) {
  u8* h = NewCommand(b, PUSHBUF_SIZE_DRAWMESH, static_cast<u16>(PS2CMD_DRAWMESH + (clip & 1)), 0);
  // A "next" tag: the fetch follows it into the mesh packet.
  Put64(h, PUSHBUF_TAG_NEXT | static_cast<u64>(meshPacketAddress) << 32);
}

// ---------------------------------------------------------------------------
// Dump and open
// ---------------------------------------------------------------------------

void PushBufferDump(CPushBuffer* b) {
  char line[128];
  u32 p = b->base;
  for (int i = 0; p < b->fill; ++i) {
    const u8* h = static_cast<const u8*>(DevMem_Translate(p, 16));
    if (!h) break;
    const u32 c = ReadLE16(h + 8);
    const u32 s = ReadLE16(h + 10);
    if (c < 15) {
      Str_Format(line, sizeof line, "%d: %s %d\n", i, kCommandNames[c], static_cast<int>(s) - 16);
      Sys_Print(line);
      if (s >= 17) {
        const u8* w = static_cast<const u8*>(DevMem_Translate(p + 16, s - 16));
        for (u32 k = 0; w && k < (s - 16) / 4; ++k) {
          Str_Format(line, sizeof line, "0x%08x \n", ReadLE32(w + 4 * k));
          Sys_Print(line);
        }
      }
    } else {
      Str_Format(line, sizeof line, "%d: INVALID: %d %d \n", i, static_cast<int>(c), static_cast<int>(s));
      Sys_Print(line);
    }
    // A size below one header would never advance: the walk stops there.
    if (c == PS2CMD_NONE || s < 16) break;
    p += s;
  }
  b->fill = b->base;
}

int PushBuf_Open(u32 size) {
  gPushBufGlobals = PushBufGlobals{};
  PushBuf_ResetInterpreter();
  CPushBuffer* b = PushBuf_Get();
  if (b->rawAllocation && !b->externalMemory) {
    DevMem_Unmap(b->rawAddress);
    std::free(b->rawAllocation);
  }
  b->rawAllocation = nullptr;
  b->rawAddress = 0;
  b->base = b->capacity = b->limit = b->fill = 0;
  void* raw = size ? std::malloc(size) : nullptr;
  const u32 address = raw ? DevMem_Map(raw, size) : 0;
  if (!address) {
    std::free(raw);
    char line[96];
    Str_Format(line, sizeof line, "PushBuf_Open: cannot allocate %u bytes of command memory\n", size);
    Sys_Print(line);
    Sys_Halt("push buffer command memory not allocated");
  }
  b->rawAllocation = raw;
  b->rawAddress = address;
  b->base = (address + 15u) & ~15u;
  b->fill = b->base;
  b->capacity = size & ~15u;
  b->limit = b->base + b->capacity - PUSHBUF_TAIL_BYTES;
  b->process = PushBuf_Process;
  b->secondPassTexture = nullptr;
  gPushBufGlobals.passCounter = 0;
  return 1;
}
