// Materials and textures in the push buffer: the material setter, the
// texture upload into the two halves of the GS texture region, the
// decompression path of marked compressed textures and the GS state packet
// that follows it.
#include <algorithm>
#include <cstring>

#include "platform/kit/gs.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "render/pushbuf.h"
#include "render/texture.h"

namespace {

constexpr u32 kPageWords = 2048;
constexpr u32 kRasterFormat24 = 6;  // format nibble of 24-bit colour
constexpr u64 kTexaOpaque = PUSHBUF_TEXA_END;  // TA1 = 0x80
constexpr u64 kTexaAlpha = 0x80;               // TA0 = 0x80
constexpr u32 kPrimStrip = 12;

// The texture refused last for its size (its message is printed once).
const KitTexture* sRefused = nullptr;

u32 Rounded(const KitRaster* r) {
  return r ? (Kit_RasterGetConsoleConst(r)->vramSize + kPageWords - 1) / kPageWords * kPageWords : 0;
}
bool Locked(const KitRaster* r) { return r && Kit_TexCacheIsLocked(r); }

// The auxiliary rasters in upload order: slot 1, slot 3, then slot 4 or
// (flag 0x2) slot 2.
u32 AuxRasters(const TexPluginData* d, KitRaster* out[3]) {
  u32 n = 0;
  if (!d || !d->dataWord) return 0;
  if (d->slot[0]) out[n++] = d->slot[0];
  if (d->slot[2]) out[n++] = d->slot[2];
  if (d->slot[3]) out[n++] = d->slot[3];
  else if ((d->flags & TEXFLAG_SLOT2) && d->slot[1]) out[n++] = d->slot[1];
  return n;
}

bool AuxResident(const TexPluginData* d) {
  KitRaster* aux[3];
  const u32 n = AuxRasters(d, aux);
  for (u32 i = 0; i < n; ++i)
    if (!Locked(aux[i])) return false;
  return true;
}

struct UploadPlan {
  u32 first;      // first upload entry
  u32 entries;
  bool own;       // the own raster is placed
  bool aux;       // the auxiliary rasters are placed
  KitRaster* quarter;  // the block-colour raster placed after the others
  u32 quarterAt;  // its offset in the half (words)
  u32 words;      // extent in the half
};

// A compressed texture with a block-colour raster samples that raster for
// its LOD entry 5 (its quarter-size image; drawn from its small levels
// only, for entries 5-7), so it goes up with the own raster unless it stays
// in video memory: on the plain path, and on the GS path of index
// composition, whose auxiliary rasters (selectors, palettes, spread
// indices) leave it out.
KitRaster* QuarterRaster(const TexPluginData* d) {
  if (!d || !d->dataWord || !(d->flags & TEXFLAG_SLOT2) || !d->slot[1] || Locked(d->slot[1])) return nullptr;
  return d->slot[1];
}

UploadPlan Plan(KitTexture* texture, int viaGs) {
  UploadPlan p{};
  const TexPluginData* d = TexPlugin_GetData(texture);
  KitRaster* raster = Kit_TextureGetRaster(texture);
  if (!d) return p;
  p.entries = d->ownUploadCount;
  p.own = !Locked(raster);
  if (!p.own) {
    p.first = d->ownUploadCount;
    p.entries = 0;
  }
  if (viaGs && d->dataWord && !AuxResident(d)) {
    p.entries += d->uploadCount - d->ownUploadCount;
    p.aux = true;
  }
  if (!viaGs || d->slot[3]) p.quarter = QuarterRaster(d);
  if (p.entries || p.quarter) {
    p.words = p.own || p.aux ? Rounded(raster) : 0;
    if (p.aux) {
      KitRaster* aux[3];
      const u32 n = AuxRasters(d, aux);
      for (u32 i = 0; i < n; ++i) p.words += Rounded(aux[i]);
    }
    p.quarterAt = p.words;
    if (p.quarter) p.words += Rounded(p.quarter);
  }
  return p;
}

// TEX0 base and palette pointers of a raster placed at a word address.
void Place(KitRaster* r, u32 address) {
  const u64 base = address / 64;
  const KitRasterConsole* c = Kit_RasterGetConsoleConst(r);
  u64 t = Kit_RasterGetTex0(r) & ~u64{0x3FFF} & ~(u64{0x3FFF} << 37);
  t |= base & 0x3FFF;
  t |= ((base + c->paletteOffset) & 0x3FFF) << 37;
  Kit_RasterSetTex0(r, t);
}

u32 Tbp(const KitRaster* r) { return static_cast<u32>(Kit_RasterGetTex0(r) & 0x3FFF); }
u64 Cbp(const KitRaster* r) { return (Kit_RasterGetTex0(r) >> 37) & 0x3FFF; }

void PutBlock(u8* at, const u64 block[8]) {
  // Entries 7 down to 0.
  for (u32 i = 0; i < 8; ++i) {
    WriteLE32(at + 8 * i, static_cast<u32>(block[7 - i]));
    WriteLE32(at + 8 * i + 4, static_cast<u32>(block[7 - i] >> 32));
  }
}

bool Bit(const u32* words, u32 n) { return n < 512 && ((words[n >> 4] >> (n & 15)) & 1); }
bool Marked(const CPushBuffer* b, u32 n) { return Bit(b->residentTextures, n); }
// Whether the last finished pass drew the texture, so that its marks tell
// how near it came.
bool Seen(const CPushBuffer* b, u32 n) { return Bit(b->seenTextures, n); }
void NoteDrawn(CPushBuffer* b, u32 n) {
  if (n < 512) b->drawnTextures[n >> 4] |= 1u << (n & 15);
}

}  // namespace

void PushBuf_ReleaseVramSlot(PushBufVramSlot* slot) {
  if (!slot) return;
  slot->texture = nullptr;
  slot->raster = nullptr;
  for (PushBufVramSlotRef& r : slot->refs) r = PushBufVramSlotRef{};
}

u32 PushBuf_TextureUploadWords(KitTexture* texture, int viaGsPath) { return Plan(texture, viaGsPath).words; }

int PushBuf_UploadTexture(CPushBuffer* b, KitTexture* texture, int viaGs) {
  TexPluginData* d = TexPlugin_GetData(texture);
  KitRaster* raster = Kit_TextureGetRaster(texture);
  if (!b || !texture || !raster) return 0;
  const UploadPlan plan = Plan(texture, viaGs);
  PushBufVramRegion& region = gPushBufVramRegion;
  if ((plan.entries || plan.quarter) && region.slots && plan.words > region.slots[0].size) {
    if (sRefused != texture) {
      Sys_Printf("pushbuffer: texture \"%s\" needs %u words, more than a texture half; drawn untextured\n",
                 Kit_TextureGetName(texture), plan.words);
      sRefused = texture;
    }
    return 0;
  }
  u32 address = Tbp(raster);
  if (plan.entries || plan.quarter) {
    if (!region.slots || region.slotCount < 2) {
      Sys_Print("Allocate failed\n");
      Sys_Halt("push-buffer texture region");
    }
    region.currentHalf ^= 1;
    PushBufVramSlot* slot = &region.slots[region.currentHalf];
    PushBuf_ReleaseVramSlot(slot);
    slot->texture = texture;
    slot->raster = raster;
    const u32 base = slot->gsBase;
    if (base == 0) {
      Sys_Print("Allocate failed\n");
      Sys_Halt("push-buffer texture region");
    }
    u32 ref = 0;
    auto mark = [&](KitRaster* r, u32 at) {
      if (ref < 5) slot->refs[ref++] = PushBufVramSlotRef{r, {1, at}};
    };
    if (plan.own) {
      Place(raster, base);
      mark(raster, base);
    }
    if (plan.aux) {
      KitRaster* aux[3];
      const u32 n = AuxRasters(d, aux);
      u32 at = base + Rounded(raster);
      for (u32 i = 0; i < n; ++i) {
        Place(aux[i], at);
        mark(aux[i], at);
        at += Rounded(aux[i]);
      }
    }
    // The quarter-size raster right after the own and auxiliary rasters.
    TexUploadEntry quarter[TEX_UPLOAD_ENTRIES];
    u32 quarterEntries = 0;
    if (plan.quarter) {
      const u32 offset = plan.quarterAt;
      Place(plan.quarter, base + offset);
      mark(plan.quarter, base + offset);
      quarterEntries = std::min<u32>(Tex_RasterUploadEntries(plan.quarter, offset, quarter, TEX_UPLOAD_ENTRIES),
                                     TEX_UPLOAD_ENTRIES);
    }
    if (base / 64 == 0) {
      Sys_Print("uVramAddress == 0\n");
      Sys_Halt("push-buffer texture address");
    }
    address = base / 64;
    // Four qwords an entry and three closing ones, as u64 pairs.
    u64 q[2 * (4 * TEX_UPLOAD_ENTRIES + 3)];
    u32 n = 0;
    for (u32 k = 0; k < plan.entries + quarterEntries && k < TEX_UPLOAD_ENTRIES; ++k) {
      const u32 e = plan.first + k;
      if (k < plan.entries && e >= TEX_UPLOAD_ENTRIES) continue;
      const u32* w = k < plan.entries ? d->upload[e].words : quarter[k - plan.entries].words;
      const u32 high = (w[1] & ~0x3FFFu) | ((w[1] + base / 64) & 0x3FFF);
      q[n++] = 0x10000002, q[n++] = 0x5000000200000000ull;
      q[n++] = 0x1000000000000001ull, q[n++] = GIF_AD;
      q[n++] = w[0] | static_cast<u64>(high) << 32, q[n++] = GS_BITBLTBUF;
      q[n++] = w[2] | static_cast<u64>(w[3]) << 32, q[n++] = 0;
    }
    q[n++] = PUSHBUF_TAG_END | 2, q[n++] = 0;
    q[n++] = 0x1000000000008001ull, q[n++] = GIF_AD;
    q[n++] = 0, q[n++] = GS_TEXFLUSH;
    PushBuf_CmdUploadTexture(b, q, n / 2, d->textureNumber);
  }
  if (address == 0) {
    Sys_Print("texUploadInfo.uMipmapVramAddr == 0\n");
    Sys_Halt("push-buffer texture address");
  }
  u64 block[8];
  if (d && d->dataWord) Kvq_BuildLodTable(texture, viaGs ? 1 : 0, block);
  else Tex_BuildLodTable(texture, block);
  u8* regs = PushBuf_CmdSetTexture(b, 0, d ? d->textureNumber : 0, nullptr, nullptr);
  PutBlock(regs, block);
  return 1;
}

u32 PushBuf_BuildGsStatePacket(u64* p, int hasAlpha) {
  const KitGsShadows* g = Kit_GetGsShadows();
  // Scissor of the current camera's raster (the whole window without one).
  u64 scissor = 2047ull << 16 | 2047ull << 48;
  KitCamera* camera = Kit_CameraGetCurrent();
  if (KitRaster* r = camera ? Kit_CameraGetRaster(camera) : nullptr) {
    const u64 x = static_cast<u64>(Kit_RasterGetOffsetX(r)), y = static_cast<u64>(Kit_RasterGetOffsetY(r));
    const u64 w = static_cast<u64>(Kit_RasterGetWidth(r)), h = static_cast<u64>(Kit_RasterGetHeight(r));
    scissor = (x & 0x7FF) | ((x + w - 1) & 0x7FF) << 16 | (y & 0x7FF) << 32 | ((y + h - 1) & 0x7FF) << 48;
  }
  // A progressive picture: the field bit (35) of XYOFFSET stays clear.
  const u64 regs[11][2] = {
      {g->frame1, GS_FRAME_1},
      {Kit_GsDeviceZbuf(g->zbuf1), GS_ZBUF_1},
      {g->alpha1, GS_ALPHA_1},
      {Kit_GsDeviceTest(g->test1), GS_TEST_1},
      {g->clamp1, GS_CLAMP_1},
      {g->xyoffset1 & ~(1ull << 35), GS_XYOFFSET_1},
      {scissor, GS_SCISSOR_1},
      {0x60, GS_TEX1_1},
      {1, GS_DTHE},
      {hasAlpha ? kTexaAlpha : kTexaOpaque, GS_TEXA},
      {0, GS_TEXFLUSH},
  };
  p[0] = PUSHBUF_GIF_AD_TAG | 11;
  p[1] = PUSHBUF_GIF_AD_REGS;
  for (u32 i = 0; i < 11; ++i) {
    p[2 + 2 * i] = regs[i][0];
    p[3 + 2 * i] = regs[i][1];
  }
  return PUSHBUF_GS_STATE_QWORDS;
}

void PushBuf_DecompressTexture(CPushBuffer* b, KitTexture* texture, int hasAlpha) {
  TexPluginData* d = TexPlugin_GetData(texture);
  const TexDecompressChain* chain = Kvq_ChooseChain(d);
  if (!b || !chain) return;
  u64 patch[3] = {0, 0, 0};
  if (chain->op == KVQ_OP_INDEX) {
    patch[0] = Tbp(d->slot[3]);
    patch[1] = Tbp(d->slot[0]) | Cbp(d->slot[0]) << 37;
  } else {
    const KitRaster* image = ((d->flags & TEXFLAG_SLOT2) && d->slot[1]) ? d->slot[1] : Kit_TextureGetRaster(texture);
    const u64 palette = Tbp(d->slot[2]);
    patch[0] = Tbp(d->slot[0]) | ((palette + 8) & 0x3FFF) << 37;
    patch[1] = Tbp(image) | palette << 37;
    patch[2] = Tbp(image) | ((palette + 2) & 0x3FFF) << 37;
  }
  PushBuf_CmdDecompTexture(b, chain->transferAddress, patch);
  u64 packet[2 * PUSHBUF_GS_STATE_QWORDS];
  PushBuf_BuildGsStatePacket(packet, hasAlpha);
  PushBuf_CmdGifPacket(b, packet, PUSHBUF_GS_STATE_QWORDS);
  b->currentPrim = PUSHBUF_PRIM_AFTER_CHAIN;
}

void PushBuf_SetMaterial(CPushBuffer* b, KitMaterial* material, int secondPass) {
  if (!b || !material) return;
  KitGsShadows* g = Kit_GetGsShadows();
  u32 flags = b->texturesDisabled ? PUSHBUF_MAT_UNTEXTURED : 0;
  KitTexture* texture = b->texturesDisabled ? nullptr : Kit_MaterialGetTexture(material);
  KitRaster* raster = texture ? Kit_TextureGetRaster(texture) : nullptr;
  if (texture && !raster) texture = nullptr;
  const bool same = texture == b->currentTexture || (texture && b->currentTexture && raster == b->currentRaster);
  bool secondSet = false;
  if (!same) {
    b->currentTexture = texture;
    b->currentRaster = raster;
    b->textureHasAlpha = 0;
    if (texture) {
      TexPluginData* d = TexPlugin_GetData(texture);
      const bool compressed = d && d->dataWord;
      const bool alpha = compressed ? (d->flags & TEXFLAG_TRANSLUCENT) != 0
                                    : ((Kit_RasterGetFormat(raster) >> 8) & 0xF) != kRasterFormat24;
      int done;
      // The chain draws the texture whole when VU1 marked it in the last
      // pass, and also when the last pass did not draw it at all: no mark
      // could tell then how near it comes (a ballpark's first frame).
      if (compressed) NoteDrawn(b, d->textureNumber);
      const bool wanted = compressed && (Marked(b, d->textureNumber) || !Seen(b, d->textureNumber));
      if (wanted && !b->noGsDecompression && Kvq_FindChain(d)) {
        done = PushBuf_UploadTexture(b, texture, 1);
        if (done) PushBuf_DecompressTexture(b, texture, alpha);
      } else {
        done = PushBuf_UploadTexture(b, texture, 0);
        if (done) PushBuf_QueueRegister(b, GS_TEXA, compressed && alpha ? kTexaAlpha : kTexaOpaque);
      }
      if (done) {
        g->primBits |= 0x10;
        b->textureHasAlpha = alpha;
      } else {
        // Too large for a half: untextured (tried again at the next change).
        b->currentTexture = nullptr;
        b->currentRaster = nullptr;
      }
      secondSet = done != 0;
    }
  }
  bool hasAlpha = b->textureHasAlpha;
  u8 fixedAlpha = 0;
  if (b->currentTexture) {
    flags |= PUSHBUF_MAT_TEXTURED;
    KitTexture* second = b->secondPassTexture;
    KitRaster* secondRaster = second ? Kit_TextureGetRaster(second) : nullptr;
    if (secondPass && secondRaster && Kit_TexCacheIsResident(secondRaster)) {
      hasAlpha = true;
      // The slot-1 texture goes out with every texture change and whenever
      // the previous material had no second pass.
      if (secondSet || !(b->materialFlags & PUSHBUF_MAT_SECOND_PASS)) {
        const TexPluginData* sd = TexPlugin_GetData(second);
        u64 block[8];
        Tex_BuildLodTable(second, block);
        PutBlock(PushBuf_CmdSetTexture(b, 1, sd ? sd->textureNumber : 0, nullptr, nullptr), block);
      }
      fixedAlpha = 255;
      flags |= PUSHBUF_MAT_SECOND_PASS | PUSHBUF_MAT_SECOND_TEXTURE;
    }
  }
  const u8* c = Kit_MaterialGetColor(material);
  u32 colour = c[0] | static_cast<u32>(c[1]) << 8 | static_cast<u32>(c[2]) << 16 | static_cast<u32>(c[3]) << 24;
  if (b->alphaOverride < PUSHBUF_NO_ALPHA_OVERRIDE) colour = (colour & 0x00FFFFFF) | static_cast<u32>(b->alphaOverride) << 24;
  bool blend = false;
  if (colour != 0xFFFFFFFF) {
    flags |= PUSHBUF_MAT_COLOURED;
    blend = (colour >> 24) != 0xFF;
  }
  if (flags != b->materialFlags || colour != b->materialColour) {
    PushBuf_CmdMaterial(b, static_cast<u16>(flags), colour, fixedAlpha);
    b->materialFlags = flags;
    b->materialColour = colour;
  }
  const u32 prim = kPrimStrip | (b->currentTexture ? 0x10u : 0u) | ((hasAlpha || g->vertexAlpha || blend) ? 0x40u : 0u);
  if (prim != b->currentPrim) {
    PushBuf_QueueRegister(b, GS_DIMX, PUSHBUF_DIMX);
    PushBuf_QueueRegister(b, GS_PRIM, prim);
    b->currentPrim = prim;
  }
}
