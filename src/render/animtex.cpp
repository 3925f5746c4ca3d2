// The ballpark's animated textures: the crowd set ("c" textures, the
// ".crd" file) and the second set ("f" textures, the ".anm" file), each a
// list of sequences that copy frame textures into texture slots at a fixed
// step rate. File layout: docs/formats/animtex.md.
#include <cstdio>
#include <cstring>

#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "render/scene.h"
#include "resource/resource.h"

// Both sets: loaded by AnimTex_Init at each game's initialisation, stepped
// every game step, released with the ballpark scene; never saved.
AnimTexSet gAnimTexCrowd;
AnimTexSet gAnimTexSecond;

namespace {

u32 sCrowdGroup = 0;
u32 sCrowdGroupSize = 0;

u32 ReadWord(const u8* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<u32>(p[3]) << 24); }

}  // namespace

u32 AnimTex_SwapWord(u32 word) {
  return (word >> 24) | ((word >> 8) & 0xFF00u) | ((word << 8) & 0xFF0000u) | (word << 24);
}

u32 AnimTex_GetCrowdGroupSize() { return sCrowdGroupSize; }

void* AnimTex_LoadSet(void* data, u32 size, AnimTexSet* set, const char* prefix) {
  // A set still loaded (a game left without its release) gives its
  // textures back first.
  AnimTex_ReleaseSet(set);
  if (!data || size < 12) return nullptr;
  auto* bytes = static_cast<u8*>(data);
  const u32 words = size / 4;
  // The mark reads 255 (bytes FF 00 00 00) when the other words are
  // stored the other way round.
  if (ReadWord(bytes) == ANIMTEX_BYTE_ORDER_MARK) {
    for (u32 i = 0; i < words; ++i) {
      const u32 w = AnimTex_SwapWord(ReadWord(bytes + 4 * i));
      std::memcpy(bytes + 4 * i, &w, 4);
    }
  }
  set->textureCount = ReadWord(bytes + 4);
  i32 s = static_cast<i32>(ReadWord(bytes + 8));
  if (s < 0 || s > static_cast<i32>(ANIMTEX_MAX_SEQUENCES)) s = ANIMTEX_MAX_SEQUENCES;
  set->sequenceCount = static_cast<u32>(s);
  // Sequences: a count word and its entries; one that runs past the data
  // keeps the entries the data holds, and the ones after it are empty.
  u32 at = 3;
  for (u32 q = 0; q < ANIMTEX_MAX_SEQUENCES; ++q) {
    AnimTexSequence& seq = set->sequences[q];
    seq = AnimTexSequence{0, 0, nullptr, 0, static_cast<i32>(ANIMTEX_DEFAULT_HOLD), 0};
    if (q >= set->sequenceCount || at >= words) continue;
    u32 n = ReadWord(bytes + 4 * at);
    ++at;
    const u32 room = words - at;
    if (n > room) {
      Sys_Printf("animtex: %s sequence %u cut from %u to %u entries\n", prefix, q, n, room);
      n = room;
    }
    seq.count = n;
    seq.entries = bytes + 4 * at;
    at += n;
  }
  u32 t = set->textureCount;
  if (t > ANIMTEX_MAX_TEXTURES) {
    Sys_Printf("animtex: %s set of %u textures, the first %u used\n", prefix, t, ANIMTEX_MAX_TEXTURES);
    t = ANIMTEX_MAX_TEXTURES;
  }
  set->usable = t;
  KitTexDictionary* dict = Kit_TexDictGetCurrent();
  for (u32 i = 0; i < ANIMTEX_MAX_TEXTURES; ++i) {
    set->textures[i] = nullptr;
    set->frameRasters[i] = set->loadRasters[i] = nullptr;
    std::memset(static_cast<void*>(&set->frameData[i]), 0, sizeof(TexPluginData));
    if (i >= t) continue;
    char name[32];
    std::snprintf(name, sizeof name, "%s%03u_anm", prefix, i + 1);
    KitTexture* tex = dict ? Kit_TexDictFindTexture(dict, name) : nullptr;
    if (!tex) continue;  // the slot stays unanimated and shows no frame
    Kit_TextureAddRef(tex);
    set->textures[i] = tex;
    set->frameRasters[i] = set->loadRasters[i] = Kit_TextureGetRaster(tex);
    if (TexPluginData* d = TexPlugin_GetData(tex)) {
      d->flags |= TEXFLAG_ANIM_FRAME;
      std::memcpy(static_cast<void*>(&set->frameData[i]), d, sizeof(TexPluginData));
    }
  }
  set->loaded = 1;
  return data;
}

i32 AnimTex_StepSequence(AnimTexSequence* q, KitTexture* slot, KitRaster* const* rasters, const TexPluginData* data,
                         u32 frames) {
  if (q->countdown != 0) {
    --q->countdown;
    return 0;
  }
  q->countdown = q->hold;
  if (q->count == 0) return 0;
  // Each entry is read at most once a step, so a sequence of hold markers
  // alone shows nothing instead of reading for ever.
  i32 e = -1;
  for (u32 reads = 0; reads < q->count; ++reads) {
    e = static_cast<i32>(ReadWord(q->entries + 4 * q->position));
    if (++q->position >= q->count) {
      q->position = 0;
      q->wrapped = 1;
    } else {
      q->wrapped = 0;
    }
    if (e >= 0) break;
    q->hold = e & 0x7FFFFFFF;
  }
  if (e < 1 || static_cast<u32>(e) > frames || !slot) return 0;
  const u32 f = static_cast<u32>(e) - 1;
  if (!rasters[f]) return 0;
  Kit_TextureSetRaster(slot, rasters[f]);
  TexAnim_CopyRecord(TexPlugin_GetData(slot), &data[f]);
  return 1;
}

void AnimTex_Init() {
  ResourceManager* r = Main_GetResources();
  Resource_SetCurrentTexDict(r, RESOURCE_TXD_BALLPARK);
  AnimTex_LoadSet(r->crowdData, r->crowdDataSize, &gAnimTexCrowd, "c");
  AnimTex_LoadSet(r->ballparkAnimData, r->ballparkAnimDataSize, &gAnimTexSecond, "f");
  sCrowdGroup = 0;
  sCrowdGroupSize = gAnimTexCrowd.loaded ? gAnimTexCrowd.sequenceCount / 4 : 0;
}

namespace {

void StepSet(AnimTexSet* set, u32 first, u32 count) {
  for (u32 j = 0; j < count && first + j < ANIMTEX_MAX_SEQUENCES; ++j) {
    KitTexture* slot = j < set->usable ? set->textures[j] : nullptr;
    AnimTex_StepSequence(&set->sequences[first + j], slot, set->frameRasters, set->frameData, set->usable);
  }
}

}  // namespace

void AnimTex_UpdateAll() {
  if (gAnimTexCrowd.loaded) StepSet(&gAnimTexCrowd, sCrowdGroup * sCrowdGroupSize, sCrowdGroupSize);
  if (gAnimTexSecond.loaded) StepSet(&gAnimTexSecond, 0, gAnimTexSecond.sequenceCount);
}

void AnimTex_ReleaseSet(AnimTexSet* set) {
  if (!set->loaded) return;
  for (u32 i = 0; i < ANIMTEX_MAX_TEXTURES; ++i) {
    KitTexture* t = set->textures[i];
    if (!t) continue;
    Kit_TextureSetRaster(t, set->loadRasters[i]);
    if (TexPluginData* d = TexPlugin_GetData(t)) std::memcpy(static_cast<void*>(d), &set->frameData[i], sizeof *d);
    Kit_TextureDestroy(t);
    set->textures[i] = nullptr;
  }
  set->loaded = 0;
}

void AnimTex_ReleaseAll() {
  AnimTex_ReleaseSet(&gAnimTexCrowd);
  AnimTex_ReleaseSet(&gAnimTexSecond);
}
