// The push-buffer interpreter: plays a finished command stream (pushbuf.h)
// to the graphics device, and the view and light constants it draws with.
//
// Host form. The console ran this on DMA channels, the vector units and the
// GIF; here one synchronous run serves the same roles in the same order:
//  - the command loop fetches one command at a time by following its DMA
//    tag from the stream in the device address space (platform/kit/gs.h);
//    a draw-mesh command's "next" tag brings the mesh packet behind it;
//  - commands queue transfer requests into a ring of 1,536; the pump
//    handles them strictly in queue order (texture changes, uploads and GIF
//    packets land exactly between the mesh batches queued around them);
//  - decoded vertices go through a 786,432-byte staging ring (a device
//    block) whose allocations wait, pumping, until the requests that read
//    older data have been handled;
//  - VU0 (256 qwords) and VU1 (1,024 qwords) data memory are host arrays at
//    the console's qword addresses: VU0 235-242 the texture's eight LOD
//    TEX0 values, 243-254 the frustum planes; VU1 296 and 660 the two input
//    buffers, 270 the final packet, 271-278 the texture marks;
//  - the vertex programs run on the host (below) and feed the device GIF
//    packets of triangle strips.
//
// Every address a command or packet names is resolved with a bounds check:
// a command or request that points outside the device blocks stops the
// batch with a message (nothing further is drawn from it). The fatal
// conditions (a command of 2,240 bytes or more, an unknown request kind)
// print their message once and halt.
//
// Mesh packet (the data a draw-mesh command's tag points at): one DMA tag
// qword (normally an end tag with the body's qword count), then the body P:
//   +0  u16 reserved          +2 u16 per-mesh VU parameter
//   +4  u8 vertex count V     +5 u8 batch count (at most 3)
//   +6  u8 flags: 0x04 per-vertex colours, 0x08 skinned (bone-index list)
//   +8, +16, +24  batch descriptors (u64): low word = the batch's request
//       word {bits 0-7 kind 0 or 1, bits 16-23 V, bits 24-31 the batch's
//       entry count E}, high word = device address of a DMA chain that
//       brings the batch's E entry qwords (normally an end tag and them)
//   +32 V positions, three i16 each (x, y, z)
//   then V colours (u8 R, G, B, A) with flag 0x04, else the normals: three
//   i8 each (1/127 units), V rounded up to 16 of them.
// Batch entry (one qword per strip vertex): f32 s, f32 t, u16 vertex index
// (0 .. V-1), u16 flags: bit 0 = do not draw the triangle this vertex
// closes (the first two vertices of every strip carry it).
#pragma once

#include <cstddef>

#include "platform/types.h"
#include "render/pushbuf.h"

// Mesh packet body offsets and flags.
inline constexpr u32 PUSHBUF_MESH_PARAM = 2;
inline constexpr u32 PUSHBUF_MESH_VERTEX_COUNT = 4;
inline constexpr u32 PUSHBUF_MESH_BATCH_COUNT = 5;
inline constexpr u32 PUSHBUF_MESH_FLAGS = 6;
inline constexpr u32 PUSHBUF_MESH_DESCRIPTORS = 8;
inline constexpr u32 PUSHBUF_MESH_POSITIONS = 32;
inline constexpr u32 PUSHBUF_MESH_MAX_BATCHES = 3;
inline constexpr u8 PUSHBUF_MESH_HAS_COLOURS = 0x04;
inline constexpr u8 PUSHBUF_MESH_SKINNED = 0x08;
inline constexpr u16 PUSHBUF_ENTRY_NO_KICK = 0x0001;

struct PushBufBatchEntry {
  f32 s, t;
  u16 vertex;
  u16 flags;
  u32 pad;
};
static_assert(sizeof(PushBufBatchEntry) == 16);
static_assert(offsetof(PushBufBatchEntry, vertex) == 8 && offsetof(PushBufBatchEntry, flags) == 10);

// Request kinds.
inline constexpr u32 PUSHBUF_REQ_BATCH = 0;
inline constexpr u32 PUSHBUF_REQ_DECODE_BATCH = 1;
inline constexpr u32 PUSHBUF_REQ_TEXTURE = 2;
inline constexpr u32 PUSHBUF_REQ_NOTHING = 3;
inline constexpr u32 PUSHBUF_REQ_GS_CHAIN = 4;
inline constexpr u32 PUSHBUF_REQ_UV_OFFSET = 5;
inline constexpr u32 PUSHBUF_REQ_IMAGE = 0x46;
inline constexpr u32 PUSHBUF_REQ_GIF = 0x80;
inline constexpr u32 PUSHBUF_REQ_UPLOAD = 0xC0;

inline constexpr u64 PushBuf_Request(u32 kind, u32 count, u32 address) {
  return static_cast<u64>(kind & 0xFF) | static_cast<u64>(count & 0xFFFF) << 16 | static_cast<u64>(address) << 32;
}

// Fixed sizes.
inline constexpr u32 PUSHBUF_REQUEST_RING = 1536;
inline constexpr u32 PUSHBUF_STAGING_BYTES = 786432;
inline constexpr u32 PUSHBUF_COMMAND_SLOT = 2240;  // a command this size or larger is corrupt
inline constexpr u32 PUSHBUF_VU0_QWORDS = 256;
inline constexpr u32 PUSHBUF_VU1_QWORDS = 1024;
inline constexpr u32 PUSHBUF_VU0_LOD_TEX0 = 235;   // eight qwords, LOD entries 7 down to 0
inline constexpr u32 PUSHBUF_VU0_PLANES = 243;     // twelve qwords
inline constexpr u32 PUSHBUF_VU1_INPUT_A = 296;
inline constexpr u32 PUSHBUF_VU1_INPUT_B = 660;
inline constexpr u32 PUSHBUF_VU1_FINAL = 270;
inline constexpr u32 PUSHBUF_VU_CONST_REGS = 32;   // registers a constant command may write
inline constexpr u32 PUSHBUF_TRANSFORM_SLOTS = 1024;
inline constexpr u64 PUSHBUF_VU0_PAIR = 0x0000001164028000;  // preparation value of VU0 235-246

// ---------------------------------------------------------------------------
// The interpreter
// ---------------------------------------------------------------------------

// Plays the stream that starts at a device address up to PS2CMD_NONE,
// drains every request and makes the final kick. -> 1 when it ran to the
// end, 0 when a corrupt command or request stopped it.
int PushBufferInterpret(u32 streamStart);
// Appends a request; while the ring is full it pumps. -> 1.
int PushBuf_QueueRequest(u64 request);
void PushBuf_QueueGifPacket(u32 qwords, u32 address);
// Handles queued requests in order until the ring is empty.
void PushBuf_PumpRequests();
// n qwords in the staging ring (waits, pumping, for room); the qwords
// skipped at the ring's end are added to n and to *total. -> device address.
u32 PushBuf_AllocStaging(u32 n, u32* total);

// The VU constant shadow (register r = qword r: four f32 or u32).
u8* PushBuf_GetVuConstants();
// Transform slot s: five qwords (the 4x4 matrix that takes a mesh's
// integer positions to the device's screen (rows), then the light
// direction in the mesh's own axes).
const f32* PushBuf_GetTransformSlot(u32 slot);

// Counters of the last and all runs, for tests and benches.
struct PushBufInterpStats {
  u64 runs;
  u64 commands;
  u64 illegal;        // illegal numbers skipped
  u64 stopped;        // runs stopped by a corrupt command or request
  u64 requests;       // requests handled
  u64 ringFullPumps;  // pumps forced by a full ring
  u64 stagingWaits;   // pumps forced by a full staging ring
  u64 uploads;        // GIF chains started for uploads
  u64 gifPackets;     // GIF packets kicked from VU1 input buffers
  u64 finalKicks;
  u64 vertices;       // vertices decoded
  u64 triangles;      // triangles fed to the device
  u64 clippedPolygons;
  u64 textureChanges;
  u64 gsChains;
};
const PushBufInterpStats* PushBuf_GetInterpStats();

// The interpreter as at power-on: VU data memories (the frustum planes
// among them), constants, transform slots, rings, texture and material
// state cleared, the device feed on. PushBuf_Open calls it, so a push
// buffer opened afresh never culls or draws with a previous run's camera.
void PushBuf_ResetInterpreter();

// When off, mesh batches are built but not given to the device (benches
// measure the vertex work alone). On by default.
void PushBuf_SetDeviceFeed(int on);

// The texture number and LOD entry (7 = most detailed) chosen by the last
// textured mesh drawn; -1 when none yet.
i32 PushBuf_GetLastLodEntry();

// ---------------------------------------------------------------------------
// View and light constants
// ---------------------------------------------------------------------------

// Registers 0 and 6-9 of a camera (five qwords: register 0, then 6, 7, 8,
// 9 as rows of screen mapping x projection x world-to-camera). -> 1, 0
// without a camera.
int PushBuf_ComputeViewConstants(KitCamera* camera, f32 out[5][4]);
// The ten frustum planes (see pushbuf_view.cpp for the order) as VU0
// stores them: twelve qwords, four planes per group {a, b, c, d}.
int PushBuf_ComputeFrustumPlanes(KitCamera* camera, f32 out[12][4]);
// The VU parameter block's two z values (device depth = z2 + z1 / w).
void PushBuf_SetVuZParams(f32 z1, f32 z2);
void PushBuf_GetVuZParams(f32* z1, f32* z2);

// The game's light record (148 bytes).
struct PushBufLightRecord {
  f32 direction[3];       // 0
  f32 ambient[4];         // 12: r, g, b (0-255), alpha
  u8 pad28[16];           // 28
  i32 field44;            // 44
  u8 pad48[16];           // 48
  i32 field64;            // 64
  f32 direction2[3];      // 68
  f32 colour1[4];         // 80
  f32 colour2[4];         // 96
  u8 pad112[8];           // 112
  f32 vector120[3];       // 120
  u8 pad132[16];          // 132
};
static_assert(sizeof(PushBufLightRecord) == 148);
static_assert(offsetof(PushBufLightRecord, ambient) == 12 && offsetof(PushBufLightRecord, field44) == 44 &&
              offsetof(PushBufLightRecord, field64) == 64 && offsetof(PushBufLightRecord, direction2) == 68 &&
              offsetof(PushBufLightRecord, colour1) == 80 && offsetof(PushBufLightRecord, colour2) == 96 &&
              offsetof(PushBufLightRecord, vector120) == 120);
// Copies the record (null: the default), normalises its two directions and,
// while a batch is open, writes the light constants (registers 1-5).
void PushBuf_SetLights(const PushBufLightRecord* record);
const PushBufLightRecord* PushBuf_GetLightRecord();
void PushBuf_GetDefaultLightRecord(PushBufLightRecord* out);
// Registers 1-5 of the current light record.
void PushBuf_ComputeLightConstants(const PushBufLightRecord* record, f32 out[5][4]);

// Sphere test against the VU0 planes (game space: feet, z up): 0 inside
// the view, 4 outside, 1 crossing a side plane inside the guard band, 2
// crossing the near or far plane, 3 crossing the guard band.
int PushBuf_SphereTest(const f32 centre[3], f32 radius);
