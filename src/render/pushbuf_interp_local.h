// Shared state of the interpreter's files (pushbuf_interp.cpp, the command
// loop and the pump; pushbuf_vu.cpp, the vertex programs). Not for callers.
#pragma once

#include "render/pushbuf_interp.h"

// All zero at start-up (no initialisers: the record is large and lives in
// zero-initialised memory).
struct PushBufInterp {
  static constexpr u32 kSlotBytes = PUSHBUF_COMMAND_SLOT + 16;  // a header and its largest body
  static constexpr u32 kHalfBytes = 512 * 16;                   // 255 vertices + 255 entries + room

  // VU data memories and the constant shadow; they survive between runs.
  alignas(16) u8 vu0[PUSHBUF_VU0_QWORDS * 16];
  alignas(16) u8 vu1[PUSHBUF_VU1_QWORDS * 16];
  alignas(16) u8 constants[PUSHBUF_VU_CONST_REGS * 16];
  alignas(16) f32 slots[PUSHBUF_TRANSFORM_SLOTS][20];

  // Command slots and request-data halves (host work areas).
  alignas(16) u8 commandSlots[2][kSlotBytes];
  alignas(16) u8 halves[2][kHalfBytes];
  u8 slotSelector;
  u8 halfSelector;
  u8 bufferSelector;

  // Request ring; ringRelease[i] is the staging the request frees when done.
  u64 ring[PUSHBUF_REQUEST_RING];
  u32 ringRelease[PUSHBUF_REQUEST_RING];
  u32 ringRead;
  u32 ringCount;
  u32 pendingRelease;

  // Staging ring: positions counted in qwords since the run began.
  alignas(16) u8 staging[PUSHBUF_STAGING_BYTES];
  u64 stagingLinear;   // next allocation
  u64 releaseLinear;   // everything before this may be reused
  u64 liveFromLinear;  // the draw in progress owns what lies from here on
  bool drawing;

  // Pending VU1 kick (qword address, 0 none).
  u32 pendingKick;
  u32 pendingKickQwc;
  bool pendingKickNotMesh;
  bool deviceFeedOff;  // benches leave the device out
  bool stopped;

  // Texture state: slot textures (command address of the register block,
  // number), the current texture words, the coordinate offset.
  u32 slotTexture[2];
  u16 slotTextureNumber[2];
  u32 textureWords[3];
  u32 textureNumber;
  f32 uvOffset[2];
  i32 lastLodEntryPlusOne;  // 0: none yet

  // Material.
  u16 alphaTable[4];
  u32 materialFlags;
  u32 materialFixedAlpha;
  u32 materialColour;

  // VU parameter block.
  f32 zParams[2];
  u32 meshParam;
};
extern PushBufInterp gPbi;

PushBufInterpStats* PushBufI_Stats();
void PushBufI_Stop(const char* what, u32 address);
const u8* PushBufI_Resolve(u32 address, u32 size, const char* what);
u32 PushBufI_FetchChain(u32 tagAddress, bool tagTransfer, u8* dst, u32 cap, const char* what);
bool PushBufI_PumpOne();
void PushBufI_QueueWithRelease(u64 request, u32 releaseQwords);
u8* PushBufI_StagingHost(u32 address);
u64* PushBufI_InputBuffer(u32* capacityQwords);
void PushBufI_SetKick(u32 qwc, bool mesh);
void PushBufI_KickPending();

// Vertex programs (pushbuf_vu.cpp).
void PushBufI_RigidTransform(const u8* cmd);
// Slot = view (registers 6-9) x the row-form matrix m, its first three
// columns times scale; the light direction in the matrix's own axes.
void PushBufI_ComposeSlot(u32 slot, const f32 m[4][4], f32 scale);
void PushBufI_SkinTransform(const u8* cmd);
void PushBufI_DrawMesh(const u8* slot, u32 bytes, bool clip);
void PushBufI_FeedBatch(const u8* data, u32 bytes, u32 count);

// The texture subsystem's GS chains (the recomposition of compressed
// textures): plays a patched chain of qwords on the device.
void PushBuf_PlayGsChain(const u64* chain, u32 qwords);
