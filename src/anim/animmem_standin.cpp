// Stand-in for the animation memory until it exists: decoded channels live
// in host buffers owned here, counted per header; the in-game pool and the
// skeletons are whatever the tests set.
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "anim/animmem_standin.h"
#include "platform/sys.h"

namespace {
// Storage unit of the decode buffers: a vector of these starts on a 16-byte boundary, which a
// vector of plain bytes does not promise.
struct alignas(16) Block16 {
  u8 b[16];
};
struct Decoded {
  std::vector<Block16> buffer;
  // May fall to zero while the buffer stays; an entry leaves the map only in AnimStandIn_Reset.
  i32 users;
};
// The stand-in's decoded motions and settings: cleared by AnimStandIn_Reset;
// never saved.
struct AnimMemStandIn {
  std::map<const AnimHeader*, Decoded> decoded;
  std::vector<u8> scratch;
  MemPool* pool = nullptr;
  AnimHierarchy* hierarchies[ANIM_HIERARCHY_COUNT] = {};
};
AnimMemStandIn& S() {
  static AnimMemStandIn s;
  return s;
}
}  // namespace

void Anim_AcquireDecoded(AnimHeader* header) {
  if (!header || !header->canim) return;
  AnimMemStandIn& s = S();
  // An already decoded header only gains a user; one this map does not know passes uncounted.
  if ((header->flags & ANIM_STATE_MASK) == ANIM_STATE_DECODED && header->decoded) {
    auto it = s.decoded.find(header);
    if (it != s.decoded.end()) ++it->second.users;
    return;
  }
  Decoded& d = s.decoded[header];
  u32 size = header->decodedSize + ANIMCODEC_DECODE_SLACK;
  // Always at least one byte more than asked for: a size of 100 gives 7 blocks, or 112 bytes, and
  // so does 96.
  d.buffer.assign(size / 16 + 1, Block16{});
  d.users = 1;
  // Allocated by the first decode and shared by the later ones.
  if (s.scratch.empty()) s.scratch.assign(ANIMCODEC_SCRATCH_SIZE, 0);
  int result = ANIMCODEC_OK;
  if (!AnimCodec_Decode(header->canim, header, reinterpret_cast<u8*>(d.buffer.data()), size, s.scratch.data(),
                        &result)) {
    Sys_Printf("animation decode refused: %s\n", AnimCodec_ResultName(result));
    Sys_Halt("animation decode refused");
  }
}

void Anim_ReleaseDecoded(AnimHeader* header) {
  if (!header) return;
  auto it = S().decoded.find(header);
  // Surplus releases stop at zero.
  if (it != S().decoded.end() && it->second.users > 0) --it->second.users;
}

MemPool* Anim_GetInGamePool() { return S().pool; }

AnimHierarchy* Anim_GetHierarchy(i32 id) {
  if (id < 0 || id >= ANIM_HIERARCHY_COUNT) return nullptr;
  return S().hierarchies[id];
}

void AnimStandIn_SetInGamePool(MemPool* pool) { S().pool = pool; }
void AnimStandIn_SetHierarchy(i32 id, AnimHierarchy* hierarchy) {
  if (id >= 0 && id < ANIM_HIERARCHY_COUNT) S().hierarchies[id] = hierarchy;
}
i32 AnimStandIn_GetUsers(const AnimHeader* header) {
  auto it = S().decoded.find(header);
  // Zero means decoded but without users, -1 that there is no entry.
  return it == S().decoded.end() ? -1 : it->second.users;
}
// The scratch memory, the pool and the hierarchies stay set.
void AnimStandIn_Reset() { S().decoded.clear(); }
