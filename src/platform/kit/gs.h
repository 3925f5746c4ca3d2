// Our software graphics device: a model of the console's graphics chip,
// its video memory, its registers in two drawing contexts, the GIF packet
// formats and the GIF DMA channel. Layout, register numbers and bit fields:
// docs/device.md. One device per process, one thread.
//
// Everything a packet can name is checked: addresses wrap inside video
// memory, a packet or chain that does not fit is refused with a message
// and the rest of it dropped, so no input writes outside the device.
#pragma once

#include <vector>

#include "platform/types.h"

// Video memory: 1,048,576 32-bit words, pages of 2,048 words, blocks of 64.
inline constexpr u32 GS_VRAM_WORDS = 1u << 20;
inline constexpr u32 GS_PAGE_WORDS = 2048;
inline constexpr u32 GS_BLOCK_WORDS = 64;

// Register addresses (A+D and REGLIST).
enum GsReg : u32 {
  GS_PRIM = 0x00, GS_RGBAQ = 0x01, GS_ST = 0x02, GS_UV = 0x03, GS_XYZF2 = 0x04, GS_XYZ2 = 0x05,
  GS_TEX0_1 = 0x06, GS_TEX0_2 = 0x07, GS_CLAMP_1 = 0x08, GS_CLAMP_2 = 0x09, GS_FOG = 0x0A,
  GS_XYZF3 = 0x0C, GS_XYZ3 = 0x0D, GS_TEX1_1 = 0x14, GS_TEX1_2 = 0x15, GS_TEX2_1 = 0x16, GS_TEX2_2 = 0x17,
  GS_XYOFFSET_1 = 0x18, GS_XYOFFSET_2 = 0x19, GS_PRMODECONT = 0x1A, GS_PRMODE = 0x1B, GS_TEXCLUT = 0x1C,
  GS_SCANMSK = 0x22, GS_MIPTBP1_1 = 0x34, GS_MIPTBP1_2 = 0x35, GS_MIPTBP2_1 = 0x36, GS_MIPTBP2_2 = 0x37,
  GS_TEXA = 0x3B, GS_FOGCOL = 0x3D, GS_TEXFLUSH = 0x3F, GS_SCISSOR_1 = 0x40, GS_SCISSOR_2 = 0x41,
  GS_ALPHA_1 = 0x42, GS_ALPHA_2 = 0x43, GS_DIMX = 0x44, GS_DTHE = 0x45, GS_COLCLAMP = 0x46,
  GS_TEST_1 = 0x47, GS_TEST_2 = 0x48, GS_PABE = 0x49, GS_FBA_1 = 0x4A, GS_FBA_2 = 0x4B,
  GS_FRAME_1 = 0x4C, GS_FRAME_2 = 0x4D, GS_ZBUF_1 = 0x4E, GS_ZBUF_2 = 0x4F, GS_BITBLTBUF = 0x50,
  GS_TRXPOS = 0x51, GS_TRXREG = 0x52, GS_TRXDIR = 0x53, GS_HWREG = 0x54, GS_SIGNAL = 0x60,
  GS_FINISH = 0x61, GS_LABEL = 0x62, GS_REG_COUNT = 0x80,
};

// Pixel storage formats.
enum GsPsm : u32 {
  GS_PSMCT32 = 0x00, GS_PSMCT24 = 0x01, GS_PSMCT16 = 0x02, GS_PSMCT16S = 0x0A, GS_PSMT8 = 0x13,
  GS_PSMT4 = 0x14, GS_PSMT8H = 0x1B, GS_PSMT4HL = 0x24, GS_PSMT4HH = 0x2C, GS_PSMZ32 = 0x30,
  GS_PSMZ24 = 0x31, GS_PSMZ16 = 0x32, GS_PSMZ16S = 0x3A,
};

// Bits per pixel of a format, 0 for an unknown one.
u32 Gs_PsmBits(u32 psm);

// Back to power-on: memory black, registers as docs/device.md lists.
void Gs_Reset();
u32* Gs_Vram();  // GS_VRAM_WORDS words

// One register write (the A+D path). Unknown addresses are ignored.
void Gs_WriteRegister(u32 address, u64 value);
u64 Gs_ReadRegister(u32 address);

// Plays GIF packets: qwc quadwords (two u64 each, low first). Tags may span
// calls (the channel keeps its place); -> quadwords consumed.
u32 Gs_PlayGif(const u64* qwords, u32 qwc);
// Drops a packet in progress (the next quadword is a tag).
void Gs_ResetGifPath();

// Reads a rectangle of a buffer (base in 64-word blocks, width in 64-pixel
// units) into out, pixels packed like an upload. -> bytes written.
u32 Gs_ReadImage(u32 basePointer, u32 bufferWidth, u32 psm, i32 x, i32 y, i32 w, i32 h, void* out, u32 outSize);
// Writes a rectangle (the host-to-local transfer without packets).
void Gs_WriteImage(u32 basePointer, u32 bufferWidth, u32 psm, i32 x, i32 y, i32 w, i32 h, const void* data);

// One pixel of a buffer as stored (colour, index or depth bits).
u32 Gs_ReadPixel(u32 basePointer, u32 bufferWidth, u32 psm, i32 x, i32 y);
// A row of them: n pixels from (x, y) rightwards, each as Gs_ReadPixel
// reads it.
void Gs_ReadRow(u32 basePointer, u32 bufferWidth, u32 psm, i32 x, i32 y, i32 n, u32* out);

// The palette a TEX0 value names, read as a palette load would (CBP,
// CPSM, CSM1 geometry): 256 entries for 8-bit textures, else 16 (CSA
// ignored). Entries raw: 32-bit words, or 16-bit values in the low half.
void Gs_ReadPalette(u64 tex0, u32* out);

// Counters for tests and the kit.
struct GsStats {
  u64 primitives;
  u64 pixelsTested;
  u64 refused;  // packets or transfers refused
  u64 texFlushes;
  u64 specialisedRows;  // rows drawn by the loops specialised for common states
};
const GsStats* Gs_GetStats();

// For tests: 0 sends every primitive through the general pixel stage, 1
// (the default) lets the specialised loops take the common states. Both
// give the same pixels.
void Gs_SetSpecialisedLoops(int on);
// 0 turns the pixel stage off: packets are taken and primitives set up and
// counted, but no pixel is written (benches of what feeds the device). 1,
// the default, draws.
void Gs_SetPixelStage(int on);
// For tests and the fuzz targets: no primitive draws, and no copy inside
// video memory moves, more than `side` pixels on a side (the scissor and
// the copy held to that size from their first corner); 0, the default,
// holds nothing. Keeps what one packet can cost bounded.
void Gs_SetDrawLimit(u32 side);
// For tests and the fuzz targets: a DMA chain longer than `tags` tags or
// `qwords` quadwords is refused as one past the device's own bounds
// (65,536 tags, 4,194,304 quadwords) is; 0 keeps those. Keeps what one
// chain that loops back on itself can cost bounded.
void Gs_SetChainLimit(u32 tags, u32 qwords);

// ---------------------------------------------------------------------------
// Drawing later. A recording keeps what reaches the device between
// Gs_RecordBegin and Gs_RecordEnd (GIF packets, register writes, path
// resets) with the drawing state it began from. While it records, every
// register, transfer and path step takes effect as usual and primitives are
// set up and counted, but none writes a pixel. Gs_RecordPlay draws the
// recorded primitives afterwards: from the recorded state, leaving out the
// transfers (done already), and puts the device's own state back.
//
// The pixels equal those of drawing at once when the recorded primitives
// read no memory besides their own frame (no texture, no depth buffer:
// Gs_RecordReadsMemory) and nothing writes that frame in between. The
// render layer defers the shadow textures of frames not drawn this way.
// ---------------------------------------------------------------------------

struct GsRecording {
  std::vector<u8> stream;   // tagged entries in the order they arrived
  std::vector<u8> start;    // the drawing state at Gs_RecordBegin
  u8 readsMemory;           // a recorded primitive samples a texture or uses depth
};

// Starts recording into rec (emptied first). -> 1, 0 when another
// recording is running (rec is left empty and nothing is recorded).
int Gs_RecordBegin(GsRecording* rec);
// Stops the running recording; the device draws again.
void Gs_RecordEnd();
int Gs_RecordReadsMemory(const GsRecording* rec);
// Draws rec's primitives into video memory; the device's registers, path
// and transfer state are as they were before the call. Not while recording.
void Gs_RecordPlay(const GsRecording* rec);

// ---------------------------------------------------------------------------
// The 32-bit device address space and the GIF DMA channel.
// ---------------------------------------------------------------------------

inline constexpr u32 DEV_SCRATCHPAD = 0x70000000;
inline constexpr u32 DEV_SCRATCHPAD_SIZE = 0x4000;

// Gives a host block a device address (16-byte aligned, below 0x20000000).
// -> the address, 0 when the space is full or size is 0.
u32 DevMem_Map(void* host, u32 size);
void DevMem_Unmap(u32 address);
// Host pointer of [address, address + size) when it lies in one block
// (uncached aliases 0x20000000 and 0x30000000 accepted), else null.
void* DevMem_Translate(u32 address, u32 size);
u8* DevMem_Scratchpad();

// Plays a DMA chain on the GIF channel from the tag at tagAddress (cnt,
// next, ref, refs, refe, call, ret, end). -> 1 when it ended at an end tag
// (or a refe or a ret with nothing to return to), 0 when refused (an
// address outside the space, or more than the tag limit).
int Dma_PlayGifChain(u32 tagAddress);
// A single block of qwc quadwords at address (normal mode). -> 1, 0 refused.
int Dma_PlayGifNormal(u32 address, u32 qwc);

// Fields of a GIF tag, for packet builders.
inline constexpr u64 GifTag(u32 nloop, u32 eop, u32 pre, u32 prim, u32 flg, u32 nreg) {
  return static_cast<u64>(nloop & 0x7FFF) | static_cast<u64>(eop & 1) << 15 | static_cast<u64>(pre & 1) << 46 |
         static_cast<u64>(prim & 0x7FF) << 47 | static_cast<u64>(flg & 3) << 58 | static_cast<u64>(nreg & 15) << 60;
}
inline constexpr u32 GIF_PACKED = 0, GIF_REGLIST = 1, GIF_IMAGE = 2;
// PACKED register descriptor for A+D.
inline constexpr u32 GIF_AD = 0xE;
