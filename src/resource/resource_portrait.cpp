// The portrait cache: 20 textures in ring order, refilled one at a time
// from "portrait.dir" by queued reads, with the names asked for meanwhile
// kept pending and served last-in first-out.
#include <cstdio>
#include <cstring>

#include "core/skeleton.h"
#include "disc/skyfs.h"
#include "platform/kit/kit_objects.h"
#include "resource/loader.h"
#include "resource/resource_local.h"

namespace {

constexpr int kMaxPending = RESOURCE_PORTRAITS - 1;
constexpr f32 kCloseWaitSeconds = 5.0f;

// The refill under way: cleared by the in-game set and by every
// completion. The manager is remembered for the completion callback.
int sInFlight = 0;
int sClosing = 0;  // the archive is being closed: no new refill starts
ResourceManager* sManager = nullptr;

u32 RoundedSize(const ResourceManager* r) { return (r->portraitSize + SKYFS_SECTOR - 1) / SKYFS_SECTOR * SKYFS_SECTOR; }

int Wrap(int i) { return (i + RESOURCE_PORTRAITS) % RESOURCE_PORTRAITS; }

// The hit at slot i becomes the newest; the slots between move one older.
void MoveToNewest(ResourceManager* r, int i) {
  int newest = Wrap(r->portraitRing - 1);
  KitTexture* hit = r->portraits[i];
  for (int j = i; j != newest; j = Wrap(j + 1)) r->portraits[j] = r->portraits[Wrap(j + 1)];
  r->portraits[newest] = hit;
}

bool SameShape(KitRaster* a, KitRaster* b) {
  return Kit_RasterGetWidth(a) == Kit_RasterGetWidth(b) && Kit_RasterGetHeight(a) == Kit_RasterGetHeight(b) &&
         Kit_RasterGetDepth(a) == Kit_RasterGetDepth(b) && Kit_RasterGetFormat(a) == Kit_RasterGetFormat(b);
}

// Copies the new picture's pixels (and palette) into the victim's raster.
void CopyPicture(KitRaster* victim, KitRaster* picture) {
  u8* dst = Kit_RasterLock(victim, 0, KIT_LOCK_WRITE);
  u8* src = Kit_RasterLock(picture, 0, KIT_LOCK_READ);
  if (dst && src) {
    u32 palette = Kit_RasterGetPaletteSize(victim);
    if (palette) {
      u8* dstPal = Kit_RasterLockPalette(victim, KIT_LOCK_WRITE);
      u8* srcPal = Kit_RasterLockPalette(picture, KIT_LOCK_READ);
      if (dstPal && srcPal) std::memcpy(dstPal, srcPal, palette);
      if (dstPal) Kit_RasterUnlockPalette(victim);
      if (srcPal) Kit_RasterUnlockPalette(picture);
    }
    std::memcpy(dst, src, Kit_RasterGetLevelSize(victim, 0));
  }
  if (dst) Kit_RasterUnlock(victim);
  if (src) Kit_RasterUnlock(picture);
}

// Puts the read picture into the victim's slot.
void Refill(ResourceManager* r, KitTexture* victim, KitTexture* picture) {
  KitRaster* v = Kit_TextureGetRaster(victim);
  KitRaster* p = Kit_TextureGetRaster(picture);
  if (v && p && SameShape(v, p)) {
    CopyPicture(v, p);
    Kit_TextureDestroy(picture);
    return;
  }
  // A picture of another size or format cannot be copied into the slot's
  // raster: the new texture takes the slot instead.
  for (KitTexture*& slot : r->portraits)
    if (slot == victim) {
      Kit_TextureSetName(picture, Kit_TextureGetName(victim));
      slot = picture;
      r->refillTexture = picture;
      Kit_TextureDestroy(victim);
      return;
    }
  Kit_TextureDestroy(picture);
}

}  // namespace

void Resource_ResetPortraitRing(ResourceManager* r) {
  r->portraitRing = 0;
  r->pendingCount = 0;
  r->refillTexture = nullptr;
  sInFlight = 0;
  sClosing = 0;
  sManager = r;
}

int Resource_IsPortraitLoading() { return sInFlight; }

KitTexture* Resource_GetPortrait(ResourceManager* r, const char* name) {
  if (!name) return nullptr;
  if (Resource_NoCaseEqual(name, "genericplayer")) return r->genericPortrait;
  for (int i = 0; i < RESOURCE_PORTRAITS; ++i) {
    KitTexture* t = r->portraits[i];
    if (!t || !Resource_NoCaseEqual(Kit_TextureGetName(t), name)) continue;
    // Named already, but its picture has not arrived yet.
    if (sInFlight && t == r->refillTexture) return nullptr;
    MoveToNewest(r, i);
    return t;
  }
  Resource_RequestPortrait(r, name);
  return nullptr;
}

void Resource_RequestPortrait(ResourceManager* r, const char* name) {
  if (!name) return;
  if (sInFlight) {
    if (r->pendingCount >= kMaxPending) return;
    for (int i = 0; i < r->pendingCount; ++i)
      if (Resource_NoCaseEqual(r->pendingNames[i], name)) return;
    Resource_CopyName(r->pendingNames[r->pendingCount++], sizeof r->pendingNames[0], name);
    return;
  }
  if (sClosing || !r->portraitDir || !r->portraitBuffer) return;
  char file[64];
  std::snprintf(file, sizeof file, "%s.nat", name);
  sManager = r;
  // Refused when the archive lacks the name or its picture is larger than
  // the buffer: the caller keeps drawing its fallback.
  if (!SkyFS_ReadEntry(r->portraitDir, file, r->portraitBuffer, RoundedSize(r), nullptr, Resource_PortraitLoaded,
                       SKYFS_QUEUE_NORMAL))
    return;
  sInFlight = 1;
  KitTexture* victim = r->portraits[r->portraitRing];
  r->portraitRing = Wrap(r->portraitRing + 1);
  r->refillTexture = victim;
  // Named at once, so later look-ups find it while it is being refilled.
  if (victim) Kit_TextureSetName(victim, name);
}

void Resource_PortraitLoaded(void*, i32 bytes, i32 status) {
  ResourceManager* r = sManager;
  if (!r) return;
  if (status == 0 && bytes >= 0 && static_cast<u32>(bytes) == RoundedSize(r) && r->refillTexture) {
    // A short or failed read leaves the victim its old picture.
    if (KitTexture* picture = Resource_ReadNativeTextureFromMemory(r->portraitBuffer, RoundedSize(r)))
      Refill(r, r->refillTexture, picture);
  }
  sInFlight = 0;
  if (r->pendingCount > 0 && !sClosing) {
    char name[32];
    Resource_CopyName(name, sizeof name, r->pendingNames[r->pendingCount - 1]);
    --r->pendingCount;
    Resource_RequestPortrait(r, name);
  }
}

void Resource_OpenPortraitDir(ResourceManager* r) {
  if (!r->portraitDir) r->portraitDir = SkyFS_OpenDir(RESOURCE_DIR_PORTRAITS, 1);
}

int Resource_ClosePortraitDir(ResourceManager* r, int wait) {
  if (!r->portraitDir) return 0;
  if (wait && sInFlight) {
    // Each pass adds the time it took (a clock that went back counts a
    // frame) until 5 seconds have gone. A disc that has stopped ends the
    // wait at once.
    u64 last = Main_GetMicroseconds();
    f32 waited = 0.0f;
    while (sInFlight && waited < kCloseWaitSeconds) {
      u64 now = Main_GetMicroseconds();
      i64 elapsed = static_cast<i64>(now - last);
      last = now;
      waited += elapsed < 0 ? 1.0f / 60.0f : static_cast<f32>(elapsed) / 1000000.0f;
      // A queue with nothing left to serve will never complete the read.
      if (!SkyFS_ServiceQueue() || (sInFlight && SkyFS_IsIdle())) break;
    }
  }
  // Closing waits for the read under way; its completion must not start
  // the next refill on an archive that is going.
  sClosing = 1;
  SkyFS_CloseDir(r->portraitDir);
  sClosing = 0;
  sInFlight = 0;
  r->portraitDir = 0;
  return 1;
}
