// The push buffer: the game's recorder of a batch of drawing. Between the
// begin and the end of a batch the draw code appends commands to a stream
// instead of touching the device. Commands are written into the scratchpad
// in chunks of 14,336 bytes; each full chunk is copied into the command
// memory (the "kick"). Ending the batch closes the stream with END and runs
// the buffer's process operation (the interpreter) over it.
//
// Host form: the command memory, the scratchpad and the static empty end
// tag are blocks of the device address space (platform/kit/gs.h), so every
// pointer the commands store, and every pointer of the buffer that names
// command bytes, is a 32-bit device address. Stored command bytes keep the
// console's exact little-endian layout.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

struct KitCamera;
struct KitMaterial;
struct KitRaster;
struct KitTexture;

// ---------------------------------------------------------------------------
// Command numbers and the command header
// ---------------------------------------------------------------------------

enum PushBufCommandNumber : u16 {
  PS2CMD_NONE = 0,                // 48 bytes: end of the stream
  PS2CMD_DMAPREFETCH = 1,         // skipped; never written
  PS2CMD_DRAWMESH = 2,            // 16 bytes, "next" tag into the mesh packet
  PS2CMD_DRAWMESHCLIP = 3,        // 16 bytes, as 2 with clipping
  PS2CMD_VERTEXSHADERCONST = 4,   // 32 + 16 n
  PS2CMD_INVALID5 = 5,            // illegal
  PS2CMD_SETTEXSTAGESTATE = 6,    // named only; illegal in the interpreter
  PS2CMD_UPLOADTEXTURE = 7,       // 32 + 16 n
  PS2CMD_SETTEXTURE = 8,          // 128
  PS2CMD_GIFPACKET = 9,           // 32 + 16 n
  PS2CMD_SETTRANSFORMSLOT = 10,   // 32
  PS2CMD_SETSKINTRANSFORM = 11,   // 48
  PS2CMD_SETRIGIDTRANSFORM = 12,  // 96
  PS2CMD_DECOMPTEXTURE = 13,      // 96
  PS2CMD_SETMATERIAL = 14,        // 32
  PS2CMD_SETUVOFFSET = 15,        // 32
  PS2CMD_IMAGEUPLOAD = 16,        // 16 + 16 n; never written
};
inline constexpr u32 PS2CMD_COUNT = 17;

// The first qword of every command (16-byte aligned). The DMA tag lets the
// interpreter fetch one command at a time with a source-chain DMA.
struct PushBufCommandHeader {
  u64 dmaTag;   // end tag 0x70000000 | (size / 16 - 1); draw-mesh: next tag
  u16 command;  // PS2CMD_*
  u16 size;     // bytes, header included, a multiple of 16
  u32 word;     // meaning per command, 0 when unused
};
static_assert(sizeof(PushBufCommandHeader) == 16);
static_assert(offsetof(PushBufCommandHeader, dmaTag) == 0);
static_assert(offsetof(PushBufCommandHeader, command) == 8);
static_assert(offsetof(PushBufCommandHeader, size) == 10);
static_assert(offsetof(PushBufCommandHeader, word) == 12);

// Fixed command sizes (bytes, header included).
inline constexpr u32 PUSHBUF_SIZE_NONE = 48;
inline constexpr u32 PUSHBUF_SIZE_DRAWMESH = 16;
inline constexpr u32 PUSHBUF_SIZE_SETTEXTURE = 128;
inline constexpr u32 PUSHBUF_SIZE_SETTRANSFORMSLOT = 32;
inline constexpr u32 PUSHBUF_SIZE_SETSKINTRANSFORM = 48;
inline constexpr u32 PUSHBUF_SIZE_SETRIGIDTRANSFORM = 96;
inline constexpr u32 PUSHBUF_SIZE_DECOMPTEXTURE = 96;
inline constexpr u32 PUSHBUF_SIZE_SETMATERIAL = 32;
inline constexpr u32 PUSHBUF_SIZE_SETUVOFFSET = 32;
inline constexpr u32 PUSHBUF_SIZE_HEAD_UPLOAD = 48;  // the head upload command

// DMA tag ids as the commands use them (bits 28-30 of the tag).
inline constexpr u64 PUSHBUF_TAG_END = 0x70000000;
inline constexpr u64 PUSHBUF_TAG_NEXT = 0x20000000;
inline constexpr u32 PUSHBUF_TAG_REF = 0x30000000;

// Material flags (PS2CMD_SETMATERIAL).
inline constexpr u16 PUSHBUF_MAT_TEXTURED = 0x001;
inline constexpr u16 PUSHBUF_MAT_SECOND_TEXTURE = 0x002;
inline constexpr u16 PUSHBUF_MAT_SECOND_PASS = 0x100;
inline constexpr u16 PUSHBUF_MAT_COLOURED = 0x600;
inline constexpr u16 PUSHBUF_MAT_UNTEXTURED = 0x800;

// ---------------------------------------------------------------------------
// Scratchpad, chunks and command memory
// ---------------------------------------------------------------------------

inline constexpr u32 PUSHBUF_SCRATCHPAD = 0x70000000;    // device address, 16 KB
inline constexpr u32 PUSHBUF_SCRATCHPAD_SIZE = 0x4000;
inline constexpr u32 PUSHBUF_CHUNK_OFFSET = 0x800;       // the first 2 KB are not the writers'
inline constexpr u32 PUSHBUF_CHUNK_START = PUSHBUF_SCRATCHPAD + PUSHBUF_CHUNK_OFFSET;
inline constexpr u32 PUSHBUF_CHUNK_BYTES = 14336;        // 0x3800: scratchpad 0x800-0x3FFF
inline constexpr u32 PUSHBUF_TAIL_BYTES = 256;           // never filled at the end of command memory
inline constexpr u32 PUSHBUF_UNCACHED = 0x20000000;      // uncached alias of a main address
inline constexpr u32 PUSHBUF_SCRATCH_BITS = 0x70000000;  // bits 28-30 all set: a scratchpad address
inline constexpr u32 PUSHBUF_COMMAND_MEMORY = 0x50000;   // what the start-up asks for
inline constexpr u32 PUSHBUF_MAX_PENDING = 32;           // pending GS register writes
inline constexpr u32 PUSHBUF_RESIDENT_WORDS = 32;        // 512 texture numbers, 16 per word
inline constexpr u32 PUSHBUF_START_PRIM = 7;             // forces the first material's PRIM
inline constexpr u8 PUSHBUF_NO_ALPHA_OVERRIDE = 255;

// GS values the push buffer queues itself.
inline constexpr u64 PUSHBUF_DIMX = 0x6071243571603524;  // rows -4 2 -3 3 / 0 -2 1 -1 / -3 3 -4 2 / 1 -1 0 -2
inline constexpr u64 PUSHBUF_TEXA_END = 0x8000000000;    // TA1 = 0x80
inline constexpr u64 PUSHBUF_GIF_AD_TAG = 0x1000000000008000;  // EOP, one register, A+D; OR NLOOP
inline constexpr u64 PUSHBUF_GIF_AD_REGS = 0x0E;

// ---------------------------------------------------------------------------
// The renderer singleton
// ---------------------------------------------------------------------------

struct CPushBuffer;
using PushBufProcessFn = void (*)(CPushBuffer* buffer);
// Same shape as the kit's render-state entry point (platform/kit/kit_draw.h).
using PushBufRenderStateFn = int (*)(int state, uintptr_t value);

// One instance for the program, created on first use by PushBuf_Get; never
// destroyed, never saved. Device addresses are u32; host-only objects
// (textures, rasters, the host block) are host pointers.
struct CPushBuffer {
  PushBufProcessFn process;  // PushBufferDump until PushBuf_Open installs PushBuf_Process
  u8 externalMemory;         // command memory supplied from outside (never set)
  u32 capacity;              // bytes, rounded down to 16
  void* rawAllocation;       // host block from the C heap
  u32 rawAddress;            // its device address (the whole block is mapped)
  u32 base;                  // first 16-byte-aligned device address of the block
  u32 limit;                 // base + capacity - 256
  u32 fill;                  // device address: end of the chunks copied so far
  u32 uploadLink;            // where the next upload writes its forward link
  u32 write;                 // scratchpad device addresses
  u32 chunkStart;
  u32 chunkEnd;
  u32 mainDest;              // where the current chunk lands
  i32 bias;                  // chunkStart - mainDest: p - bias is p's main address
  u8 pendingCount;
  u8 pendingRegs[PUSHBUF_MAX_PENDING];
  u64 pendingValues[PUSHBUF_MAX_PENDING];
  PushBufRenderStateFn savedRenderState;  // the kit's entry point during a batch
  u32 residentTextures[PUSHBUF_RESIDENT_WORDS];  // bit (n & 15) of word (n >> 4)
  // Compressed textures set during the open pass and during the last
  // finished one (same bit layout): the last pass's marks speak only of
  // the textures it drew.
  u32 drawnTextures[PUSHBUF_RESIDENT_WORDS];
  u32 seenTextures[PUSHBUF_RESIDENT_WORDS];
  KitTexture* currentTexture;
  KitRaster* currentRaster;
  KitTexture* secondPassTexture;  // option 3
  u8 noGsDecompression;           // option 1
  u8 texturesDisabled;            // option 2
  u8 alphaOverride;               // option 4, 255 = none
  u32 currentPrim;
  u8 textureHasAlpha;
  u32 materialFlags;
  u32 materialColour;
  u32 materialSpare;              // cleared by the reset, read by nothing
  u8* scratch;                    // host view of the scratchpad (writers write through it)
};

// The renderer's global block: cleared by PushBuf_Open.
struct PushBufGlobals {
  u8 passOpen;
  u8 batchOpen;
  u8 marksPending;  // set at pass start, consumed by the next batch begin
  u32 passCounter;
  KitCamera* currentCamera;  // cleared at pass start, set by the view set-up
};
extern PushBufGlobals gPushBufGlobals;

// Returns the singleton, creating it (construct and reset) when absent.
CPushBuffer* PushBuf_Get();
// Host pointer of a device address inside the command memory or the
// scratchpad (bounds-checked), null outside.
u8* PushBuf_HostAddress(u32 address, u32 size);

// ---------------------------------------------------------------------------
// Writers (buffer first; sizes in bytes)
// ---------------------------------------------------------------------------

// Reserves size bytes: kicks when write + size >= chunk end, halts when the
// command memory lacks a whole chunk of room, writes the header and
// advances. -> host pointer of the header in the scratchpad.
u8* NewCommand(CPushBuffer* buffer, u32 size, u16 command, u32 word);
void PushBuf_CmdDecompTexture(CPushBuffer* buffer, u32 gsChainAddress, const u64* patch);
void PushBuf_CmdRigidTransform(CPushBuffer* buffer, const f32* matrix16, f32 scale);
void PushBuf_CmdSkinTransform(CPushBuffer* buffer, const u32* six);
// qwords: n quadwords as 2 n u64 (low half first).
void PushBuf_CmdGifPacket(CPushBuffer* buffer, const u64* qwords, u32 n);
// -> the payload (n qwords, 16 n bytes, little endian) for the caller to fill
// before its next writer call. Scratchpad bytes: write them byte-wise
// (WriteLE32 / memcpy), they carry no host alignment beyond 1.
u8* PushBuf_CmdReserveGifPacket(CPushBuffer* buffer, u32 n);
void PushBuf_CmdGsRegister(CPushBuffer* buffer, u32 reg, u64 value);
void PushBuf_CmdVertexShaderConst(CPushBuffer* buffer, u32 firstRegister, u32 n, const u64* qwords);
void PushBuf_CmdMaterial(CPushBuffer* buffer, u16 flags, u32 colour, u8 fixedAlpha);
// uvOffset: two f32 (u then v) packed in a u64, or null for 0.
void PushBuf_CmdUvOffset(CPushBuffer* buffer, u32 first, u32 second, const u64* uvOffset);
// registerBlock: the texture's register block (its qwords 1-4, 2 u64 each,
// are copied), or null. -> the four register qwords at +48 (64 bytes, in
// the scratchpad like the reserved GIF payload).
u8* PushBuf_CmdSetTexture(CPushBuffer* buffer, u32 slot, u16 textureNumber, const u64* registerBlock,
                           const u64* uvOffset);
void PushBuf_CmdUploadTexture(CPushBuffer* buffer, const u64* qwords, u32 n, u16 id);
void PushBuf_CmdTransformSlot(CPushBuffer* buffer, u32 slot);
void PushBuf_CmdDrawMesh(CPushBuffer* buffer, u32 meshPacketAddress, u32 clip);

// Pending GS register writes: queued, then emitted as one GIF packet.
void PushBuf_QueueRegister(CPushBuffer* buffer, u32 reg, u64 value);
void PushBuf_FlushRegisters(CPushBuffer* buffer);

// ---------------------------------------------------------------------------
// Stream lifecycle, the kick and the dump
// ---------------------------------------------------------------------------

// Per-batch reset: pending list empty, no current texture or material
// cache, no texture alpha, current PRIM 7.
void PushBuf_Reset(CPushBuffer* buffer);
void PushBuf_BeginBuffer(CPushBuffer* buffer);
void PushBuf_FinishBuffer(CPushBuffer* buffer);
void PushBuf_FlushRegistersAndFinish(CPushBuffer* buffer);
void PushBufferKick(CPushBuffer* buffer);
// The process operation until PushBuf_Open: prints the stream, resets fill.
void PushBufferDump(CPushBuffer* buffer);
// Device address of the static empty end tag that ends the upload chain.
u32 PushBuf_EmptyEndTagAddress();
// Allocates size bytes of command memory (halts with a message when the
// allocation fails). -> 1.
int PushBuf_Open(u32 size);

// ---------------------------------------------------------------------------
// Start-up, GS texture region, microcode
// ---------------------------------------------------------------------------

void PushBuf_SetStartupSizes(u32 commandMemory, u32 gsRegion, u32 lockBudget, u32 largestLockable);
// The four sizes in that order (defaults until set).
void PushBuf_GetStartupSizes(u32 out[4]);
int PushBuf_Start();

// One half of the GS texture region (the texture setter owns the fields
// beyond base and size).
struct PushBufVramSlotRef {
  KitRaster* raster;
  u32 words[2];
};
struct PushBufVramSlot {
  KitTexture* texture;
  KitRaster* raster;
  PushBufVramSlotRef refs[5];
  u32 gsBase;  // words
  u32 size;    // words
};
struct PushBufVramRegion {
  u32 slotCount;
  PushBufVramSlot* slots;
  u32 currentHalf;
};
inline constexpr u32 PUSHBUF_VRAM_SLOTS = 2;
extern PushBufVramRegion gPushBufVramRegion;
// -> 1, 0 when the slot allocation failed (the region stays empty).
int PushBuf_InitVramRegion(u32 sizeWords, u32 base);
void PushBuf_DestroyVramRegion(PushBufVramRegion* region, int deleteFlag);

// The code identifier of the push buffer's VU1 microcode (first word of its
// block); the kit's marker names whose code is loaded.
inline constexpr u32 PUSHBUF_MICROCODE_ID = 0x7000014B;
void PushBuf_UploadMicrocode();
u32 PushBuf_GetMicrocodeUploadCount();

// ---------------------------------------------------------------------------
// Materials and textures (pushbuf_material.cpp)
// ---------------------------------------------------------------------------

// Material state for the meshes that follow: the texture (uploaded into
// the next half of the GS texture region, or recomposed there by its
// decompression chain when the last pass marked it), the material command
// and PRIM, each written only when it changed.
void PushBuf_SetMaterial(CPushBuffer* buffer, KitMaterial* material, int secondPass);
// Places the texture (halts "Allocate failed", "uVramAddress == 0",
// "texUploadInfo.uMipmapVramAddr == 0" as the renderer's fatal faults),
// writes its upload when something must be uploaded, then its texture
// command. -> 1, 0 when its rasters do not fit one half (refused with a
// message; nothing written).
int PushBuf_UploadTexture(CPushBuffer* buffer, KitTexture* texture, int viaGsPath);
// The texture's decompression command and the GS state packet after it.
void PushBuf_DecompressTexture(CPushBuffer* buffer, KitTexture* texture, int hasAlpha);
void PushBuf_ReleaseVramSlot(PushBufVramSlot* slot);
// The 12 qwords (24 u64) restoring the GS state a chain changes. -> 12.
u32 PushBuf_BuildGsStatePacket(u64* packet, int hasAlpha);
inline constexpr u32 PUSHBUF_GS_STATE_QWORDS = 12;
inline constexpr u32 PUSHBUF_PRIM_AFTER_CHAIN = 6;
// Words of the rasters the texture's upload would place in a half (0 when
// nothing is uploaded).
u32 PushBuf_TextureUploadWords(KitTexture* texture, int viaGsPath);

// ---------------------------------------------------------------------------
// Render states, options, batches and passes
// ---------------------------------------------------------------------------

inline constexpr i32 PUSHBUF_OPTION_NO_GS_DECOMPRESSION = 1;
inline constexpr i32 PUSHBUF_OPTION_TEXTURES_DISABLED = 2;
inline constexpr i32 PUSHBUF_OPTION_SECOND_PASS_TEXTURE = 3;
inline constexpr i32 PUSHBUF_OPTION_ALPHA_OVERRIDE = 4;
// Options 1, 2 and 4 are bytes carried in the pointer's value; option 3 is
// the texture. Both create the singleton when needed.
void PushBuf_SetOption(i32 which, void* value);
void* PushBuf_GetOption(i32 which);

void PushBuf_BeginPass();
void PushBuf_EndPass();
// A second begin while a batch is open is refused with a message.
void PushBuf_BeginBatch();
void PushBuf_EndBatch();
int PushBuf_IsBatchOpen();
// The kit's render-state entry point during a batch. -> 1 handled, 0 not.
int PushBuf_SetRenderState(int state, uintptr_t value);

// ---------------------------------------------------------------------------
// The interpreter's side (built with the interpreter; called from here)
// ---------------------------------------------------------------------------

// The process operation PushBuf_Open installs: plays the stream.
void PushBuf_Process(CPushBuffer* buffer);
// The view constants of the camera (null changes nothing).
void PushBuf_SetView(KitCamera* camera);
// Writes the current light record's constants (registers 1-5) into the
// open batch. Every batch begins with them, so a batch never lights its
// models with what an earlier batch left in the registers.
void PushBuf_WriteLightConstants();
// Copies count qwords into VU data memory (vu1: 1 VU1, 0 VU0) at a qword.
void PushBuf_CopyToVuMemory(const void* source, u32 vuQword, u32 count, int vu1);
// Host view of VU data memory: VU0 256 qwords, VU1 1,024 qwords.
u8* PushBuf_GetVuDataMemory(int vu1);
inline constexpr u32 PUSHBUF_VU1_MARKS = 271;  // eight qwords of resident-texture marks
inline constexpr u32 PUSHBUF_VU1_MARK_QWORDS = 8;

// ---------------------------------------------------------------------------
// What the start-up asks of the texture subsystem
// ---------------------------------------------------------------------------

// Builds the precomputed GS decompression chains (first call only). -> 1.
int BuildTextureUploadChains();
// The raster-lock budget and the largest lockable raster, in bytes.
void Tex_SetLockBudget(u32 budgetBytes, u32 largestBytes);
