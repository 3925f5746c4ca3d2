// The push-buffer interpreter: the command loop, the request ring and its
// pump, the staging ring and the VU data memories. The vertex programs
// (decode, lighting, clipping, the strip feed) are in pushbuf_vu.cpp.
#include "render/pushbuf_interp.h"

#include <cstring>

#include "platform/kit/gs.h"
#include "platform/sys.h"
#include "render/pushbuf_interp_local.h"

// All state the interpreter shares sits in this one record: both rings, the VU memories, the
// constants and the selectors. A nested run would reset the rings of the run around it.
PushBufInterp gPbi;

namespace {

// Kept outside gPbi, so PushBuf_ResetInterpreter leaves the counters running.
PushBufInterpStats sStats;

// 786,432 / 16 = 49,152 qwords. Ring positions and releases are counted in qwords, not bytes.
constexpr u32 kStagingQwords = PUSHBUF_STAGING_BYTES / 16;
// Bounds a chain walk, so tags that point back at each other end in a stop instead of an endless
// loop.
constexpr u32 kMaxChainTags = 64;

u32 sImageAreaAddress;  // device block for image-transfer chains
// Sized for the largest image request: 15 entries of four qwords each, then a three-qword tail,
// two u64 per qword.
u64 sImageArea[2 * (4 * 15 + 3)];

// Maps the ring on first use and keeps the address in a local static, which clearing gPbi does not
// touch. Later calls return the same address, and a failed mapping halts.
u32 StagingAddress() {
  static u32 address = 0;
  if (!address) {
    address = DevMem_Map(gPbi.staging, PUSHBUF_STAGING_BYTES);
    if (!address) {
      Sys_Print("pushbuffer: no device room for the staging ring\n");
      Sys_Halt("push-buffer staging ring");
    }
  }
  return address;
}

}  // namespace

const PushBufInterpStats* PushBuf_GetInterpStats() { return &sStats; }
PushBufInterpStats* PushBufI_Stats() { return &sStats; }
u8* PushBuf_GetVuConstants() { return gPbi.constants; }
// The slot number wraps, so 1,024 reads slot 0 and no index leaves the table.
const f32* PushBuf_GetTransformSlot(u32 slot) { return gPbi.slots[slot % PUSHBUF_TRANSFORM_SLOTS]; }
// Stored inverted, so that a zeroed record means the feed is on.
void PushBuf_SetDeviceFeed(int on) { gPbi.deviceFeedOff = on == 0; }
// The stored value is one higher than the entry, so a zeroed record reads as -1, none yet.
i32 PushBuf_GetLastLodEntry() { return gPbi.lastLodEntryPlusOne - 1; }

u8* PushBuf_GetVuDataMemory(int vu1) { return vu1 ? gPbi.vu1 : gPbi.vu0; }

void PushBuf_ResetInterpreter() {
  // All zero is the power-on state (the record has no initialisers); the
  // staging ring keeps its device mapping (the same memory).
  std::memset(static_cast<void*>(&gPbi), 0, sizeof gPbi);
}

// A range that does not fit is dropped whole and silently. The test subtracts instead of adding,
// so a huge count cannot wrap: in VU0, qword 250 with count 10 fails because 10 > 6.
void PushBuf_CopyToVuMemory(const void* source, u32 vuQword, u32 count, int vu1) {
  u32 size = vu1 ? PUSHBUF_VU1_QWORDS : PUSHBUF_VU0_QWORDS;
  if (!source || vuQword >= size || count > size - vuQword) return;
  std::memcpy((vu1 ? gPbi.vu1 : gPbi.vu0) + vuQword * 16, source, count * 16u);
}

// ---------------------------------------------------------------------------
// Addresses and fetches
// ---------------------------------------------------------------------------

void PushBufI_Stop(const char* what, u32 address) {
  // Only the first fault of a run is printed and counted; those that follow from it stay quiet
  // until the flag is cleared.
  if (!gPbi.stopped) {
    Sys_Printf("Corrupt pushbuffer data: %s at 0x%08x; batch stopped\n", what, address);
    ++sStats.stopped;
  }
  gPbi.stopped = true;
}

// Turns a device address into a host pointer, or stops the batch and returns null. Once stopped it
// returns null at once, so callers can test the pointer alone.
const u8* PushBufI_Resolve(u32 address, u32 size, const char* what) {
  if (gPbi.stopped) return nullptr;
  // DMA addresses must be qword aligned. A size of zero is still checked as one qword.
  const void* p = (address & 15) ? nullptr : DevMem_Translate(address, size ? size : 16);
  if (!p) PushBufI_Stop(what, address);
  return static_cast<const u8*>(p);
}

// Follows a DMA source chain from tagAddress and copies what it transfers
// into dst (at most cap bytes). With tagTransfer the tag qwords are copied
// too. -> bytes copied; stops the batch and returns 0 on a bad address, a
// chain that does not end, or data that does not fit.
u32 PushBufI_FetchChain(u32 tagAddress, bool tagTransfer, u8* dst, u32 cap, const char* what) {
  u32 tadr = tagAddress, used = 0;
  // Return addresses of call tags, at most two deep.
  u32 stack[2];
  int sp = 0;
  auto copy = [&](u32 address, u32 bytes) -> bool {
    if (!bytes) return true;
    // Compared with the room left, so the sum cannot overflow; used never passes cap.
    if (bytes > cap - used) {
      PushBufI_Stop(what, tagAddress);
      return false;
    }
    const u8* src = PushBufI_Resolve(address, bytes, what);
    if (!src) return false;
    std::memcpy(dst + used, src, bytes);
    used += bytes;
    return true;
  };
  for (u32 n = 0; n < kMaxChainTags; ++n) {
    const u8* t = PushBufI_Resolve(tadr, 16, what);
    if (!t) return 0;
    u64 tag;
    std::memcpy(&tag, t, 8);
    // The low 16 bits count qwords. A tag of 0x70000003 gives 48 bytes and id 7, an end tag whose
    // data follows it.
    u32 bytes = static_cast<u32>(tag & 0xFFFF) * 16u;
    u32 id = static_cast<u32>(tag >> 28) & 7;
    u32 addr = static_cast<u32>(tag >> 32) & 0x7FFFFFFF;
    // Bit 63 selects the scratchpad. The address is masked into it, so an offset past its end
    // wraps round instead of failing.
    if (tag >> 63) addr = DEV_SCRATCHPAD + (addr & (DEV_SCRATCHPAD_SIZE - 1));
    // The tag goes in ahead of its data, so offsets in dst match those of a contiguous command in
    // the stream.
    if (tagTransfer && !copy(tadr, 16)) return 0;
    u32 after = tadr + 16;
    switch (id) {
      case 0:  // refe
        return copy(addr, bytes) ? used : 0;
      case 1:  // cnt
        if (!copy(after, bytes)) return 0;
        tadr = after + bytes;
        break;
      case 2:  // next
        if (!copy(after, bytes)) return 0;
        tadr = addr;
        break;
      case 3:
      case 4:  // ref, refs
        if (!copy(addr, bytes)) return 0;
        tadr = after;
        break;
      case 5:  // call
        if (!copy(after, bytes)) return 0;
        // A third nested call has no room on the stack and stops the batch.
        if (sp == 2) {
          PushBufI_Stop(what, tagAddress);
          return 0;
        }
        stack[sp++] = after + bytes;
        tadr = addr;
        break;
      case 6:  // ret
        if (!copy(after, bytes)) return 0;
        // A ret with no call outstanding ends the chain normally.
        if (sp == 0) return used;
        tadr = stack[--sp];
        break;
      default:  // end
        return copy(after, bytes) ? used : 0;
    }
  }
  PushBufI_Stop(what, tagAddress);
  return 0;
}

// ---------------------------------------------------------------------------
// VU1 input buffers and kicks
// ---------------------------------------------------------------------------

void PushBufI_KickPending() {
  // The pending kick is a VU1 qword address. Zero can mean none because the input buffers start at
  // 296 and 660.
  if (!gPbi.pendingKick) return;
  u32 at = gPbi.pendingKick, qwc = gPbi.pendingKickQwc;
  gPbi.pendingKick = 0;
  ++sStats.gifPackets;
  // With the feed off only mesh packets are held back; packets from GIF requests still reach the
  // device, so its registers stay current.
  if (!gPbi.deviceFeedOff || gPbi.pendingKickNotMesh) {
    const u64* q = reinterpret_cast<const u64*>(gPbi.vu1 + at * 16u);
    Gs_ResetGifPath();
    u32 done = Gs_PlayGif(q, qwc);
    (void)done;
  }
  gPbi.pendingKickNotMesh = false;
}

// Plays the waiting packet before handing out the buffer to fill, so at most one kick is ever
// pending. Each buffer holds 660 - 296 = 364 qwords, and the second ends exactly at the top of
// VU1, 660 + 364 = 1,024.
u64* PushBufI_InputBuffer(u32* capacityQwords) {
  PushBufI_KickPending();
  u32 at = gPbi.bufferSelector ? PUSHBUF_VU1_INPUT_B : PUSHBUF_VU1_INPUT_A;
  *capacityQwords = PUSHBUF_VU1_INPUT_B - PUSHBUF_VU1_INPUT_A;
  return reinterpret_cast<u64*>(gPbi.vu1 + at * 16u);
}

// Marks the buffer last returned by PushBufI_InputBuffer as ready and switches to the other. Call
// it once per filled buffer: a second call without a new PushBufI_InputBuffer would replace the
// waiting kick and lose it.
void PushBufI_SetKick(u32 qwc, bool mesh) {
  gPbi.pendingKick = gPbi.bufferSelector ? PUSHBUF_VU1_INPUT_B : PUSHBUF_VU1_INPUT_A;
  gPbi.pendingKickQwc = qwc;
  gPbi.pendingKickNotMesh = !mesh;
  gPbi.bufferSelector ^= 1;
}

// ---------------------------------------------------------------------------
// Staging ring
// ---------------------------------------------------------------------------

u32 PushBuf_AllocStaging(u32 n, u32* total) {
  if (n == 0 || n > kStagingQwords) {
    Sys_Print("pushbuffer: staging request larger than the ring\n");
    Sys_Halt("push-buffer staging request");
  }
  // The linear counters only grow during a run; the place in the ring is the remainder, and the
  // distance between the two counters is what is in use.
  u32 at = static_cast<u32>(gPbi.stagingLinear % kStagingQwords);
  u32 need = n;
  // A block must be contiguous. With at = 49,000 and n = 200 the last 152 qwords are skipped, need
  // becomes 352 and the block starts at 0.
  if (at + n > kStagingQwords) need += kStagingQwords - at;  // skip the tail
  // Wait for room: everything older than the release point may be reused.
  while (kStagingQwords - (gPbi.stagingLinear - gPbi.releaseLinear) < need) {
    ++sStats.stagingWaits;
    // Each pumped request may release older blocks; false means that the request ring is empty.
    if (!PushBufI_PumpOne()) {
      // Nothing queued reads older data: free everything but what the draw
      // in progress has allocated and not yet queued.
      gPbi.releaseLinear = gPbi.drawing ? gPbi.liveFromLinear : gPbi.stagingLinear;
      if (kStagingQwords - (gPbi.stagingLinear - gPbi.releaseLinear) < need) {
        Sys_Print("pushbuffer: staging ring too small for one mesh\n");
        Sys_Halt("push-buffer staging ring");
      }
    }
  }
  if (need != n) at = 0;
  gPbi.stagingLinear += need;
  // The skipped tail is counted too. A release built from n alone would leave those qwords in use
  // for good.
  if (total) *total += need;
  return StagingAddress() + at * 16u;
}

// The reverse of the mapping, for writing a block on the host. The address must come from
// PushBuf_AllocStaging; it is not checked here.
u8* PushBufI_StagingHost(u32 address) { return gPbi.staging + (address - StagingAddress()); }

// ---------------------------------------------------------------------------
// Requests
// ---------------------------------------------------------------------------

int PushBuf_QueueRequest(u64 request) {
  // Each pump takes one request out, so one pass makes room for one more.
  while (gPbi.ringCount == PUSHBUF_REQUEST_RING) {
    ++sStats.ringFullPumps;
    PushBufI_PumpOne();
  }
  u32 at = (gPbi.ringRead + gPbi.ringCount) % PUSHBUF_REQUEST_RING;
  gPbi.ring[at] = request;
  // The release belongs to this request alone and is cleared, so a request queued plainly releases
  // nothing.
  gPbi.ringRelease[at] = gPbi.pendingRelease;
  gPbi.pendingRelease = 0;
  ++gPbi.ringCount;
  return 1;
}

// Give the release to the last request that reads the block. Requests are handled in order, so by
// then the earlier readers are done.
void PushBufI_QueueWithRelease(u64 request, u32 releaseQwords) {
  gPbi.pendingRelease = releaseQwords;
  PushBuf_QueueRequest(request);
}

void PushBuf_QueueGifPacket(u32 qwords, u32 address) {
  PushBuf_QueueRequest(PushBuf_Request(PUSHBUF_REQ_GIF, qwords, address));
}

namespace {

// The data of a request, fetched into a work half before it is handled.
u32 FetchRequestData(u64 request, u8* half) {
  u32 kind = static_cast<u32>(request & 0xFF);
  u32 address = static_cast<u32>(request >> 32);
  u32 count = static_cast<u32>(request >> 16) & 0xFFFF;
  // Image entries lie directly at the address with no DMA tag before them. A count of zero returns
  // 0 bytes, which the pump must tell apart from a failed fetch.
  if (kind == PUSHBUF_REQ_IMAGE) {
    u32 bytes = (count & 0xF) * 16u;
    const u8* p = PushBufI_Resolve(address, bytes, "image transfer entries");
    if (!p) return 0;
    std::memcpy(half, p, bytes);
    return bytes;
  }
  // The leading tags are left out, so handlers see only the data.
  return PushBufI_FetchChain(address, false, half, PushBufInterp::kHalfBytes, "request data");
}

void HandleTexture(const u8* data, u32 bytes, u32 count) {
  // The last field read is the 8 bytes at offset 72, which end at 80.
  if (bytes < 80) {
    PushBufI_Stop("texture registers", 0);
    return;
  }
  ++sStats.textureChanges;
  // Only the low half of each of the eight qwords is written; the high half keeps what PrepareVu0
  // put there.
  for (u32 i = 0; i < 8; ++i) std::memcpy(gPbi.vu0 + (PUSHBUF_VU0_LOD_TEX0 + i) * 16u, data + 8 * i, 8);
  u32 n = count & 0xFFFF;
  // Splits the texture number into a bit, a byte offset and a qword index, with sixteen textures
  // to a 32-bit word and 64 to a qword. Number 100 gives bit 1 << 4 = 16, offset 8 and qword 1.
  gPbi.textureWords[0] = 1u << (n & 15);
  gPbi.textureWords[1] = (n & 0x30) >> 2;
  gPbi.textureWords[2] = n >> 6;
  gPbi.textureNumber = n;
  std::memcpy(gPbi.uvOffset, data + 72, 8);  // +120 of the command
}

void HandleGif(u32 count, u32 address) {
  u32 cap;
  // Taken before the count is tested, so even an empty request plays the packet that was waiting.
  u64* buffer = PushBufI_InputBuffer(&cap);
  if (count == 0) return;
  if (count > cap) {
    PushBufI_Stop("GIF packet larger than a VU1 input buffer", address);
    return;
  }
  const u8* p = PushBufI_Resolve(address, count * 16u, "GIF packet");
  if (!p) return;
  std::memcpy(buffer, p, count * 16u);
  // Marked as not mesh, so it is played even while the device feed is off.
  PushBufI_SetKick(count, false);
}

void HandleUpload(u32 address) {
  // Geometry queued before the upload has to be drawn before the upload can replace the texels it
  // uses.
  PushBufI_KickPending();
  ++sStats.uploads;
  // Checks only the first tag; a failure further along is reported by Dma_PlayGifChain.
  if (!PushBufI_Resolve(address, 16, "texture upload chain")) return;
  Gs_ResetGifPath();
  if (!Dma_PlayGifChain(address)) PushBufI_Stop("texture upload chain", address);
}

void HandleGsChain(const u8* data, u32 bytes) {
  ++sStats.gsChains;
  if (bytes < 48) {
    PushBufI_Stop("GS chain", 0);
    return;
  }
  u32 n = ReadLE32(data);
  // Layout: a 48-byte header, n chain qwords, then three 8-byte patch values. The sum is made in
  // 64 bits, so a huge n cannot wrap past the test.
  if (48u + 16ull * n + 24 > bytes) {
    PushBufI_Stop("GS chain size", n);
    return;
  }
  // The patches go into the fetched copy in the work half, so the chain in device memory stays as
  // it was and can be patched again with other values.
  u8* chain = const_cast<u8*>(data) + 48;
  u64 patch[3];
  std::memcpy(patch, chain + 16u * n, 24);
  // Three offset lists, each ended by a 0 byte, in the 44 bytes after n.
  u32 at = 4;
  // List j places patch value j. Its bytes are steps in 8-byte units, summed from zero for each
  // list: 3, 2, 0 patches doublewords 3 and 5.
  for (int j = 0; j < 3; ++j) {
    u32 k = 0;
    while (at < 48 && data[at] != 0) {
      k += data[at++];
      // The whole doubleword must lie inside the n qwords.
      if (8ull * k + 8 > 16ull * n) {
        PushBufI_Stop("GS chain patch offset", k);
        return;
      }
      u64 v;
      std::memcpy(&v, chain + 8u * k, 8);
      // Replaces bits 0-13 and 37-50 with those of the patch value and keeps the rest.
      v = (v & 0xFFF8001FFFFFC000ull) | (patch[j] & ~0xFFF8001FFFFFC000ull);
      std::memcpy(chain + 8u * k, &v, 8);
    }
    // Steps over the ending 0 byte to the next list.
    ++at;
  }
  PushBufI_KickPending();
  PushBuf_PlayGsChain(reinterpret_cast<const u64*>(chain), n);
}

void HandleImage(const u8* data, u32 count) {
  u32 entries = count & 0xF;
  // Mapped once. The chain is rebuilt in the same block for each request, which works because it
  // is played before this function returns.
  if (!sImageAreaAddress) sImageAreaAddress = DevMem_Map(sImageArea, sizeof sImageArea);
  u64* q = sImageArea;
  // Each entry becomes a cnt tag with a two-qword packet that sets BITBLTBUF, followed by the
  // entry's second 8 bytes used as a DMA tag of its own. That tag must carry on at the next qword,
  // as a ref does, or the tail with the TEXFLUSH is never reached.
  for (u32 i = 0; i < entries; ++i) {
    u32 e[4];
    std::memcpy(e, data + 16 * i, 16);
    *q++ = 0x10000002;
    *q++ = 0x5000000200000000ull;
    *q++ = 0x1000000000000001ull;
    *q++ = 0x0E;
    *q++ = e[0] | static_cast<u64>(e[1]) << 32;
    *q++ = GS_BITBLTBUF;
    *q++ = e[2] | static_cast<u64>(e[3]) << 32;
    *q++ = 0;
  }
  *q++ = 0x70000002;
  *q++ = 0;
  *q++ = 0x1000000000008001ull;
  *q++ = 0x0E;
  *q++ = 0;
  *q++ = GS_TEXFLUSH;
  PushBufI_KickPending();
  Gs_ResetGifPath();
  if (!sImageAreaAddress || !Dma_PlayGifChain(sImageAreaAddress)) PushBufI_Stop("image transfer", 0);
}

}  // namespace

// One request from the ring: fetch, handle, release. -> false when the
// ring was empty.
bool PushBufI_PumpOne() {
  if (gPbi.ringCount == 0) return false;
  u32 slot = gPbi.ringRead;
  u64 request = gPbi.ring[slot];
  u32 release = gPbi.ringRelease[slot];
  // The request leaves the ring before it is handled, while its slot values are held in locals.
  gPbi.ringRead = (gPbi.ringRead + 1) % PUSHBUF_REQUEST_RING;
  --gPbi.ringCount;
  ++sStats.requests;
  u32 kind = static_cast<u32>(request & 0xFF);
  u32 count = static_cast<u32>(request >> 16) & 0xFFFF;
  u32 address = static_cast<u32>(request >> 32);
  // The two work halves take turns, including for requests that fetch nothing.
  u8* half = gPbi.halves[gPbi.halfSelector];
  gPbi.halfSelector ^= 1;
  // After a stop, requests are still taken out and their staging released, so a caller waiting for
  // room cannot hang.
  if (!gPbi.stopped) {
    switch (kind) {
      case PUSHBUF_REQ_BATCH:
      case PUSHBUF_REQ_DECODE_BATCH: {
        u32 bytes = FetchRequestData(request, half);
        // Zero bytes means that the fetch failed and has already stopped the batch.
        if (bytes) PushBufI_FeedBatch(half, bytes, count);
        break;
      }
      case PUSHBUF_REQ_TEXTURE: {
        u32 bytes = FetchRequestData(request, half);
        if (bytes) HandleTexture(half, bytes, count);
        break;
      }
      case PUSHBUF_REQ_NOTHING: break;
      case PUSHBUF_REQ_GS_CHAIN: {
        u32 bytes = FetchRequestData(request, half);
        if (bytes) HandleGsChain(half, bytes);
        break;
      }
      case PUSHBUF_REQ_UV_OFFSET: {
        u32 bytes = FetchRequestData(request, half);
        if (bytes >= 8) std::memcpy(gPbi.uvOffset, half, 8);
        break;
      }
      case PUSHBUF_REQ_IMAGE: {
        u32 bytes = FetchRequestData(request, half);
        // No entries is valid and still plays the texture flush; zero bytes with entries is a
        // failed fetch.
        if (bytes || (count & 0xF) == 0) HandleImage(half, count);
        break;
      }
      case PUSHBUF_REQ_GIF: HandleGif(count, address); break;
      case PUSHBUF_REQ_UPLOAD: HandleUpload(address); break;
      default:
        Sys_Printf("Unknown pushbuffer request kind %u\n", kind);
        Sys_Halt("push-buffer request kind");
    }
  }
  // The staging data this request was the last reader of may be reused.
  gPbi.releaseLinear += release;
  // The space in use is an unsigned difference, so a release point past the allocation point would
  // wrap to a huge value and make the ring look full.
  if (gPbi.releaseLinear > gPbi.stagingLinear) gPbi.releaseLinear = gPbi.stagingLinear;
  return true;
}

void PushBuf_PumpRequests() {
  while (PushBufI_PumpOne()) {
  }
}

// ---------------------------------------------------------------------------
// The command loop
// ---------------------------------------------------------------------------

namespace {

// Clears only what belongs to one run. VU memories, constants, transform slots, material and
// texture state carry over from batch to batch.
void ResetRun() {
  gPbi.ringRead = gPbi.ringCount = 0;
  gPbi.pendingRelease = 0;
  gPbi.stagingLinear = gPbi.releaseLinear = gPbi.liveFromLinear = 0;
  gPbi.drawing = false;
  gPbi.halfSelector = gPbi.bufferSelector = 0;
  gPbi.pendingKick = 0;
  gPbi.pendingKickNotMesh = false;
  gPbi.stopped = false;
  (void)StagingAddress();
}

// Gives both halves of these qwords the same 8-byte value before the stream starts.
void PrepareVu0() {
  for (u32 q = 235; q <= 246; ++q) {
    std::memcpy(gPbi.vu0 + q * 16u, &PUSHBUF_VU0_PAIR, 8);
    std::memcpy(gPbi.vu0 + q * 16u + 8, &PUSHBUF_VU0_PAIR, 8);
  }
}

// cmd is the host copy, and bytes can exceed size when the chain brought data from elsewhere.
// Requests are given cmdAddress instead, because they fetch from device memory later, when the
// host slot may hold another command.
void Dispatch(u32 number, const u8* cmd, u32 size, u32 bytes, u32 cmdAddress) {
  u32 word = ReadLE32(cmd + 12);
  switch (number) {
    case PS2CMD_DMAPREFETCH: break;
    case PS2CMD_VERTEXSHADERCONST: {
      u32 first = ReadLE32(cmd + 16), n = ReadLE32(cmd + 20);
      // first is tested before it is subtracted, and n is bounded before it is multiplied, so
      // neither can wrap. With first = 30, two registers fit and three stop the batch.
      if (first > PUSHBUF_VU_CONST_REGS || n > PUSHBUF_VU_CONST_REGS - first || 32 + 16 * n > bytes) {
        PushBufI_Stop("vertex-shader constants outside the registers", cmdAddress);
        return;
      }
      std::memcpy(gPbi.constants + first * 16u, cmd + 32, n * 16u);
      break;
    }
    case PS2CMD_UPLOADTEXTURE:
      PushBuf_QueueRequest(PushBuf_Request(PUSHBUF_REQ_UPLOAD, ReadLE32(cmd + 20) & 0xFFFF, ReadLE32(cmd + 16)));
      break;
    case PS2CMD_SETTEXTURE: {
      if (size < PUSHBUF_SIZE_SETTEXTURE) {
        PushBufI_Stop("short texture command", cmdAddress);
        return;
      }
      u32 w = ReadLE32(cmd + 16);
      u32 slot = w & 0xF;
      u16 number = static_cast<u16>(w >> 16);
      if (slot > 1) break;  // only the two passes' textures exist
      // Both passes' textures are remembered by device address, but only slot 0 is queued at once.
      gPbi.slotTexture[slot] = cmdAddress + 32;
      gPbi.slotTextureNumber[slot] = number;
      if (slot == 0) PushBuf_QueueRequest(PushBuf_Request(PUSHBUF_REQ_TEXTURE, number, cmdAddress + 32));
      break;
    }
    case PS2CMD_GIFPACKET:
      PushBuf_QueueRequest(PushBuf_Request(PUSHBUF_REQ_GIF, ReadLE32(cmd + 16), ReadLE32(cmd + 20)));
      break;
    case PS2CMD_SETTRANSFORMSLOT: WriteLE32(gPbi.constants + 10 * 16, word); break;
    case PS2CMD_SETSKINTRANSFORM: PushBufI_SkinTransform(cmd); break;
    case PS2CMD_SETRIGIDTRANSFORM: PushBufI_RigidTransform(cmd); break;
    case PS2CMD_DECOMPTEXTURE: PushBuf_QueueRequest(PushBuf_Request(PUSHBUF_REQ_GS_CHAIN, 0, word)); break;
    case PS2CMD_SETMATERIAL: {
      u32 colour = ReadLE32(cmd + 20);
      // Halves the top byte and leaves it in the high byte of a 16-bit word: 0xFF gives 0x7F00 and
      // 0x80 gives 0x4000.
      u32 alpha = ((((colour >> 24) & 0xFF) << 8) + 1) >> 1 & 0xFF00;
      for (u16& a : gPbi.alphaTable) a = static_cast<u16>(alpha);
      gPbi.materialFlags = ReadLE16(cmd + 16);
      gPbi.materialFixedAlpha = ReadLE16(cmd + 18) & 0xFF;
      gPbi.materialColour = colour;
      break;
    }
    // The command's first qword is itself the DMA tag, which the fetch follows and leaves out.
    case PS2CMD_SETUVOFFSET: PushBuf_QueueRequest(PushBuf_Request(PUSHBUF_REQ_UV_OFFSET, 0, cmdAddress)); break;
    case PS2CMD_IMAGEUPLOAD:
      // The low four bits stay the entry count and bits 16-27 move down to 4-15: 0x00030005
      // becomes 0x35, five entries.
      PushBuf_QueueRequest(PushBuf_Request(PUSHBUF_REQ_IMAGE, ((word >> 12) & 0xFFF0) | (word & 0xF), cmdAddress + 16));
      break;
    case PS2CMD_DRAWMESH:
    case PS2CMD_DRAWMESHCLIP: PushBufI_DrawMesh(cmd, bytes, number == PS2CMD_DRAWMESHCLIP); break;
    // An unknown number is not fatal; the loop has already moved on by the command's size.
    default: Sys_Printf("Illegal pushbuffer command: %d\n", static_cast<int>(number)); ++sStats.illegal;
  }
}

}  // namespace

int PushBufferInterpret(u32 streamStart) {
  ++sStats.runs;
  ResetRun();
  u32 at = streamStart;
  for (;;) {
    // The ring is emptied before each fetch, so a fault in a request stops the run before another
    // command is read.
    PushBuf_PumpRequests();
    if (gPbi.stopped) break;
    // Successive commands go into alternate slots.
    u8* slot = gPbi.commandSlots[gPbi.slotSelector];
    gPbi.slotSelector ^= 1;
    // The header comes first; its tag brings the rest.
    const u8* head = PushBufI_Resolve(at, 16, "command");
    if (!head) break;
    u32 number = ReadLE16(head + 8), size = ReadLE16(head + 10);
    if (size >= PUSHBUF_COMMAND_SLOT) {
      Sys_Printf("Corrupt pushbuffer cmd %d. Size=%d bytes\n", static_cast<int>(number), static_cast<int>(size));
      Sys_Halt("corrupt push-buffer command");
    }
    // A size of zero would read the same command for ever, and one that is not a multiple of 16
    // would misalign the next.
    if (size < 16 || (size & 15)) {
      PushBufI_Stop("command size", at);
      break;
    }
    u32 bytes = PushBufI_FetchChain(at, true, slot, PushBufInterp::kSlotBytes, "command");
    if (!bytes) break;
    ++sStats.commands;
    u32 cmdAddress = at;
    // The next command follows by header size, wherever the chain's tags led.
    at += size;
    // The end command is fetched and counted like the others, but not dispatched.
    if (number == PS2CMD_NONE) break;
    Dispatch(number, slot, size, bytes, cmdAddress);
    if (gPbi.stopped) break;
  }
  // Drain: every request, the last kick, then the final packet at 270.
  if (!gPbi.stopped) PushBuf_PumpRequests();
  // A stopped run returns without the last kick or the final packet.
  if (gPbi.stopped) {
    // What the stopped batch queued is dropped; requests queued later start
    // from a clean state.
    gPbi.ringCount = 0;
    gPbi.pendingKick = 0;
    gPbi.stopped = false;
    return 0;
  }
  PushBufI_KickPending();
  u64 final[2] = {0x8000, 0};  // an empty GIF packet (NLOOP 0, EOP)
  std::memcpy(gPbi.vu1 + PUSHBUF_VU1_FINAL * 16u, final, 16);
  ++sStats.finalKicks;
  Gs_ResetGifPath();
  Gs_PlayGif(reinterpret_cast<const u64*>(gPbi.vu1 + PUSHBUF_VU1_FINAL * 16u), 1);
  return 1;
}

// A missing buffer or one without a stream is ignored. The result of the run is dropped, so a
// stopped batch shows only in the message and the counters.
void PushBuf_Process(CPushBuffer* buffer) {
  if (!buffer || !buffer->base) return;
  PrepareVu0();
  PushBufferInterpret(buffer->base);
}
