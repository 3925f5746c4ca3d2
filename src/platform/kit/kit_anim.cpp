// Animations and the animation format (docs/formats/anm.md):
// ANIMATION {STRUCT {scheme, frames, flags, duration, key frames}}.
#include "platform/kit/kit_local.h"

namespace {
// Bytes one key frame takes in the stream: nine 4-byte values, 36 in all. The reader checks its
// struct length against this, so it must change together with the field lists in the read and
// write loops.
constexpr u32 kKeyFrameSize = 4 * 9;  // time, rotation[4], translation[3], previous
}

KitAnimation* Kit_AnimationCreate(u32 schemeId, i32 numFrames, u32 flags, f32 duration) {
  // Zero frames are allowed. A struct's length can match a count above 16,777,216, and such a
  // count is turned away here before the frames are allocated.
  if (numFrames < 0 || numFrames > (1 << 24)) return nullptr;
  KitAnimation* a = new KitAnimation{};
  a->schemeId = schemeId;
  a->flags = flags;
  a->duration = duration;
  // Each frame starts with no rotation, no translation and -1 for "no previous frame", the one
  // link the reader accepts at any index.
  a->frames.assign(static_cast<size_t>(numFrames), KitAnimKeyFrame{0, {0, 0, 0, 1}, {0, 0, 0}, -1});
  return a;
}
void Kit_AnimationDestroy(KitAnimation* a) { delete a; }
u32 Kit_AnimationGetScheme(const KitAnimation* a) { return a->schemeId; }
u32 Kit_AnimationGetFlags(const KitAnimation* a) { return a->flags; }
f32 Kit_AnimationGetDuration(const KitAnimation* a) { return a->duration; }
i32 Kit_AnimationGetNumFrames(const KitAnimation* a) { return static_cast<i32>(a->frames.size()); }
KitAnimKeyFrame* Kit_AnimationGetFrames(KitAnimation* a) { return a->frames.data(); }

// Starts just past the ANIMATION header, whose length the caller passes in; the writer below emits
// that header itself.
KitAnimation* Kit_AnimationStreamRead(KitStream* stream, u32 length) {
  if (length > Kit_StreamRemaining(stream)) {
    Kit_Complain("animation: chunk of %u bytes does not fit the stream", length);
    return nullptr;
  }
  u32 end = Kit_ChunkEnd(stream, length);
  u32 len, scheme, count, flags;
  f32 duration;
  if (!Kit_EnterChunk(stream, end, KIT_CHUNK_STRUCT, &len, "animation")) return nullptr;
  // The four header fields take 16 bytes. Three key frames need 3 * 36 + 16 = 124 bytes exactly,
  // and the 64-bit product keeps a huge count from wrapping round to a matching length.
  if (len < 16 || !Kit_StreamReadU32(stream, &scheme) || !Kit_StreamReadU32(stream, &count) ||
      !Kit_StreamReadU32(stream, &flags) || !Kit_StreamReadF32(stream, &duration) ||
      static_cast<u64>(count) * kKeyFrameSize + 16 != len) {
    Kit_Complain("animation: key frame count does not fit %u bytes", len);
    return nullptr;
  }
  KitAnimation* a = Kit_AnimationCreate(scheme, static_cast<i32>(count), flags, duration);
  int ok = a != nullptr;
  for (u32 i = 0; ok && i < count; ++i) {
    KitAnimKeyFrame& k = a->frames[i];
    ok = Kit_StreamReadF32(stream, &k.time) && Kit_StreamReadF32s(stream, k.rotation, 4) &&
         Kit_StreamReadF32s(stream, k.translation, 3) && Kit_StreamReadI32(stream, &k.previous);
    // A link may only point backwards, so following it always ends at -1. Frame 0 can hold nothing
    // but -1.
    if (ok && (k.previous < -1 || k.previous >= static_cast<i32>(i))) {
      Kit_Complain("animation: key frame %u names previous frame %d", i, k.previous);
      ok = 0;
    }
  }
  ok = ok && Kit_LeaveChunk(stream, end, "animation");
  if (!ok) {
    Kit_AnimationDestroy(a);
    return nullptr;
  }
  return a;
}

int Kit_AnimationStreamWrite(const KitAnimation* a, KitStream* stream) {
  // The chunks nest, so each payload is gathered in memory first: the fields in st, then the
  // STRUCT chunk in body. Nothing reaches the caller's stream unless every earlier write
  // succeeded.
  KitStream* body = Kit_StreamOpenMemoryWrite();
  KitStream* st = Kit_StreamOpenMemoryWrite();
  int ok = Kit_StreamWriteU32(st, a->schemeId) && Kit_StreamWriteU32(st, static_cast<u32>(a->frames.size())) &&
           Kit_StreamWriteU32(st, a->flags) && Kit_StreamWriteF32(st, a->duration);
  for (const KitAnimKeyFrame& k : a->frames)
    ok = ok && Kit_StreamWriteF32(st, k.time) && Kit_StreamWriteF32s(st, k.rotation, 4) &&
         Kit_StreamWriteF32s(st, k.translation, 3) && Kit_StreamWriteU32(st, static_cast<u32>(k.previous));
  ok = ok && Kit_WriteChunk(body, KIT_CHUNK_STRUCT, st) && Kit_WriteChunk(stream, KIT_CHUNK_ANIMATION, body);
  Kit_StreamClose(st);
  Kit_StreamClose(body);
  return ok;
}
