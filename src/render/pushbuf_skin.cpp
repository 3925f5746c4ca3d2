// The interpreter's skin transform: the bone palette and the transform
// slots of a skinned model.
//
// Palette bone i = inverseBind[i] x matrix[indexMap[i]] (row form: a point
// goes through the inverse bind matrix, then the bone's matrix); a map
// entry that is negative (-1, -2 and -7 are the ones the game uses) or
// names no copied matrix gives the identity. The inverse bind matrices are
// kept pre-multiplied by the mesh decode scale (1 / (16 x decode scale)) in
// a cache of 42 skins and 512 bones, made on first use and kept for the
// run; past those limits they are made per draw (the same picture). Slot
// (current + k) = view x the weighted sum of composition entry k's bones.
#include <cstring>

#include "platform/kit/gs.h"
#include "platform/sys.h"
#include "render/meshblob.h"
#include "render/pushbuf_interp_local.h"

namespace {

struct CacheEntry {
  u32 skin;    // the record's device address
  u32 serial;  // the record's serial: a record made again is a new skin
  u32 scaleBits;
  u32 first;   // first bone in the store
  u32 bones;
};

// The inverse-bind cache: lives for the run, never saved.
struct SkinCache {
  CacheEntry entries[SKIN_CACHE_SKINS];
  u32 count;
  u32 bonesUsed;
  f32 store[SKIN_CACHE_BONES][12];  // rows 0-3, columns 0-2 (column 3 is 0, 0, 0, 1)
};
SkinCache sCache;
f32 sScratch[256][12];     // per-draw inverse binds past the cache's limits
f32 sPalette[256][4][4];   // row form

void Premultiply(const f32* inverse, f32 scale, f32 out[12]) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) out[r * 3 + c] = inverse[r * 4 + c] * (r < 3 ? scale : 1.0f);
}

// -> the scaled inverse binds of the skin (bones x 12 f32).
const f32 (*InverseBinds(u32 skinAddress, const SkinRecord* skin, const f32* inverse, f32 scale))[12] {
  u32 bits;
  std::memcpy(&bits, &scale, 4);
  for (u32 i = 0; i < sCache.count; ++i) {
    const CacheEntry& e = sCache.entries[i];
    if (e.skin == skinAddress && e.serial == skin->serial && e.scaleBits == bits && e.bones == skin->boneCount)
      return &sCache.store[e.first];
  }
  f32 (*out)[12] = sScratch;
  if (sCache.count < SKIN_CACHE_SKINS && sCache.bonesUsed + skin->boneCount <= SKIN_CACHE_BONES) {
    CacheEntry& e = sCache.entries[sCache.count++];
    e = CacheEntry{skinAddress, skin->serial, bits, sCache.bonesUsed, skin->boneCount};
    out = &sCache.store[e.first];
    sCache.bonesUsed += skin->boneCount;
  }
  for (u32 b = 0; b < skin->boneCount; ++b) Premultiply(inverse + 16 * b, scale, out[b]);
  return out;
}

}  // namespace

void PushBuf_ClearSkinCache() {
  sCache.count = 0;
  sCache.bonesUsed = 0;
}

void PushBufI_SkinTransform(const u8* cmd) {
  const u32 skinAddress = ReadLE32(cmd + 16), matrixCount = ReadLE32(cmd + 20), compCount = ReadLE32(cmd + 24),
            compList = ReadLE32(cmd + 28), matrixAddress = ReadLE32(cmd + 32), mapAddress = ReadLE32(cmd + 36);
  const u32 current = ReadLE32(gPbi.constants + 10 * 16);
  const SkinRecord* skin = reinterpret_cast<const SkinRecord*>(PushBufI_Resolve(skinAddress, sizeof(SkinRecord), "skin"));
  if (!skin) return;
  const u32 bones = skin->boneCount;
  if (bones == 0 || bones > 256 || current >= PUSHBUF_TRANSFORM_SLOTS || compCount > PUSHBUF_TRANSFORM_SLOTS - current) {
    PushBufI_Stop("skin transform counts", skinAddress);
    return;
  }
  const u8* inverse = PushBufI_Resolve(skin->inverseMatrices, bones * 64, "inverse bind matrices");
  const u8* map = PushBufI_Resolve(mapAddress, bones * 4, "matrix index map");
  const u8* matrices = matrixCount ? PushBufI_Resolve(matrixAddress, matrixCount * 64, "bone matrices") : nullptr;
  const u8* comp = PushBufI_Resolve(compList, compCount * 48, "composition list");
  if (!inverse || !map || (matrixCount && !matrices) || !comp) return;
  f32 decodeScale = ReadLEF32(gPbi.constants + 12 * 16);
  f32 scale = decodeScale > 0 ? 1.0f / (16.0f * decodeScale) : 1.0f;
  f32 inv[256 * 16];
  std::memcpy(inv, inverse, bones * 64u);
  const f32 (*ib)[12] = InverseBinds(skinAddress, skin, inv, scale);
  for (u32 b = 0; b < bones; ++b) {
    i32 index = static_cast<i32>(ReadLE32(map + 4 * b));
    f32 m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (index >= 0 && static_cast<u32>(index) < matrixCount) std::memcpy(m, matrices + 64 * index, 64);
    const f32* a = ib[b];
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        sPalette[b][r][c] = a[r * 3] * m[c] + a[r * 3 + 1] * m[4 + c] + a[r * 3 + 2] * m[8 + c] + (r == 3 ? m[12 + c] : 0.0f);
  }
  for (u32 k = 0; k < compCount; ++k) {
    const u8* e = comp + 48 * k;
    const u32 n = (ReadLE32(e) & 3) + 1;
    f32 blend[4][4] = {};
    for (u32 j = 0; j < n; ++j) {
      const u32 bone = ReadLE16(e + 4 + 2 * j);
      const f32 w = ReadLEF32(e + 16 + 4 * j);
      if (bone >= bones) {
        PushBufI_Stop("composition names no bone", bone);
        return;
      }
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) blend[r][c] += w * sPalette[bone][r][c];
    }
    PushBufI_ComposeSlot(current + k, blend, 1.0f);
  }
}
