// The animation controller: one motion on one pose.
#include <cmath>
#include <cstring>

#include "anim/animctrl_local.h"
#include "anim/animdata.h"
#include "anim/animseq.h"
#include "base/event.h"
#include "platform/sys.h"
#include "render/databody_events.h"

namespace {

// Plays one motion on one pose. AnimCtrl_Init takes the caches from a pool once, and AnimCtrl_Play
// checks a motion against their size, gets its decoded buffer and binds its channels to cache
// records. AnimCtrl_Update then moves the play position and posts event changes,
// AnimCtrl_ExtractRootMotion takes the movement out of node 0, and the sampling functions find the
// key pair for the current position. Position is a fraction of the motion, not seconds;
// playDuration and rate convert between the two. The records point into the decoded buffer, so
// they hold only until the motion is released.
constexpr u32 EVENT_CACHE_BYTES = 560;   // 35 records of 16 bytes (console sizes, for the pool budget)
constexpr u32 EVENT_STATE_BYTES = 420;   // 35 states of 12 bytes

AnimPoseNode* Nodes(AnimCtrl* ctrl) { return ctrl->pose->nodes; }
i32 NodeCount(const AnimCtrl* ctrl) { return ctrl->pose->nodeCount; }
const AnimHierarchy* Skeleton(const AnimCtrl* ctrl) { return ctrl->pose->hierarchy; }

// Writable twin of AnimHeader_Channels. The result is an address inside the decoded buffer and
// goes stale when that buffer is released.
AnimChannel* ListChannels(AnimHeader* h, AnimChannelList* list) {
  return reinterpret_cast<AnimChannel*>(h->decoded + list->entries);
}
// A null list counts as empty, so callers can loop over a list the motion lacks without testing it
// first.
i32 ListCount(const AnimChannelList* list) { return list ? list->count : 0; }

void ResetRoot(AnimRootMotion* r) {
  std::memset(r, 0, sizeof *r);
  r->previousRotation = r->currentRotation = r->rotationDelta = Quat{0.0f, 0.0f, 0.0f, 1.0f};
}

// The play position of the given seconds, clamped to the play.
f32 PositionOfSeconds(const AnimCtrl* ctrl, f32 seconds) {
  if (seconds < 0.0f) seconds = 0.0f;
  if (seconds > ctrl->playDuration) seconds = ctrl->playDuration;
  // A play of zero length maps to its first position instead of dividing by zero. Example with
  // start 0, end 1 and playDuration 2: 0.5 seconds give fraction 0.25, so position 0.25 forward
  // and 0.75 in reverse.
  f32 fraction = ctrl->playDuration != 0.0f ? seconds / ctrl->playDuration : 0.0f;
  if (ctrl->playFlags & ANIM_PLAY_REVERSE) return ctrl->start + (1.0f - fraction) * (ctrl->end - ctrl->start);
  return ctrl->start + fraction * (ctrl->end - ctrl->start);
}

// Seconds played at position t.
f32 ElapsedAt(const AnimCtrl* ctrl, f32 t) {
  if (ctrl->playFlags & ANIM_PLAY_REVERSE) return ctrl->playDuration * (ctrl->end - t);
  return ctrl->playDuration * (t - ctrl->start);
}

// Takes flags and duration from ctrl->header, so the header must be set or cleared before the
// call. Speed and range go back to 1 and 0-1; a caller that wants another speed applies it
// afterwards.
void ResetState(AnimCtrl* ctrl) {
  // Below every play position, so it marks a motion whose root has not been extracted yet.
  // DispatchEvent, AnimCtrl_Release and AnimCtrl_ExtractRootMotion test its sign.
  ctrl->previousTime = -1.0f;
  ctrl->time = 0.0f;
  ctrl->speed = 1.0f;
  ctrl->start = 0.0f;
  ctrl->end = 1.0f;
  ctrl->fresh = 1;
  ctrl->updateFlags = 0;
  if (ctrl->header) {
    ctrl->playFlags = ctrl->header->flags;
    ctrl->playDuration = ctrl->header->duration;
  } else {
    ctrl->playFlags = 0;
    ctrl->playDuration = 0.0f;
  }
  ctrl->rate = (ctrl->end - ctrl->start) / ctrl->playDuration;
  ResetRoot(&ctrl->root);
  AnimCtrl_ResetCaches(ctrl);
}

// Turns a channel id into an event code: the base code plus the kind, or the one shared unknown
// code when the id has no kind. The new value travels as the event's first argument.
void Post(u32 channelId, i32 value) {
  i32 kind = DataBody_FindEventKind(channelId);
  u8 code = kind < 0 ? ANIMCTRL_EVENT_CODE_UNKNOWN : static_cast<u8>(ANIMCTRL_EVENT_CODE_BASE + kind);
  Event_Post(code, static_cast<u32>(value), kind < 0 ? ANIMCTRL_UNKNOWN_KIND : static_cast<u32>(kind));
}

// Leaves the controller without a motion (nothing to post: it never played).
void MakeEmpty(AnimCtrl* ctrl, i32 motionId, const char* why) {
  Sys_Trace("anim: motion %d not played: %s", motionId, why);
  // Cleared before ResetState, which would otherwise copy flags and duration from the previous
  // motion.
  ctrl->header = nullptr;
  ctrl->motionId = -1;
  ctrl->poseDirty = 0;
  ctrl->eventCount = ctrl->translationCount = ctrl->rotationCount = 0;
  ResetState(ctrl);
}

// The stored motion's channel counts against the caches.
const char* CheckLimits(const AnimCtrl* ctrl, const AnimHeader* header) {
  if (!header) return "no header";
  if (!header->canim) return "empty header";
  if (ReadLE16(header->canim + CANIM_OFS_EVENT_CHANNELS) > ANIMCTRL_MAX_EVENT_CHANNELS) return "too many event channels";
  if (ReadLE16(header->canim + CANIM_OFS_ROTATION_CHANNELS) > ctrl->rotationCapacity) return "too many rotation channels";
  if (ReadLE16(header->canim + CANIM_OFS_TRANSLATION_CHANNELS) > ctrl->translationCapacity)
    return "too many translation channels";
  return nullptr;
}

// Records are packed while slots follow the channel order, so a slot index is a list index and may
// hold null. Three channels with the middle one keyless give slots {record 0, null, record 1} and
// a used count of 2. Samplers can therefore rely on at least one key behind each bound record.
void BindList(AnimHeader* header, AnimChannelList* list, AnimCacheRecord* records, AnimCacheRecord** slots,
              i32* used) {
  *used = 0;
  i32 n = ListCount(list);
  if (n == 0) return;
  AnimChannel* c = ListChannels(header, list);
  for (i32 i = 0; i < n; ++i) {
    if (c[i].keyCount < 1) {
      slots[i] = nullptr;
      continue;
    }
    AnimCacheRecord* r = &records[(*used)++];
    r->channel = &c[i];
    r->fraction = 0.0f;
    r->key = 0;
    r->searchFromStart = 1;
    r->changed = 0;
    slots[i] = r;
  }
}

// Writes the first key of each static channel straight into the pose; these channels get no cache
// record and are not sampled later. It reads the decoded buffer, so it must follow the acquire in
// AnimCtrl_Play.
void WriteStaticKeys(AnimCtrl* ctrl) {
  AnimHeader* h = ctrl->header;
  // Serves as the length of boneMap. Without a skeleton the node count stands in for it.
  const u32 bones = Skeleton(ctrl) ? Skeleton(ctrl)->boneCount : static_cast<u32>(NodeCount(ctrl));
  AnimPoseNode* nodes = Nodes(ctrl);
  if (AnimChannelList* list = h->staticTranslationList) {
    AnimChannel* c = ListChannels(h, list);
    for (i32 i = 0; i < list->count; ++i)
      if (c[i].keyCount > 0 && c[i].boneId < bones) {
        // The bone id was checked against the map; the mapped node still needs its own check
        // against the pose.
        u32 node = ctrl->boneMap[c[i].boneId];
        if (node < static_cast<u32>(NodeCount(ctrl))) nodes[node].translation = AnimHeader_TranslationKeys(h, c[i])[0];
      }
  }
  if (AnimChannelList* list = h->staticRotationList) {
    AnimChannel* c = ListChannels(h, list);
    for (i32 i = 0; i < list->count; ++i)
      if (c[i].keyCount > 0 && c[i].boneId < bones) {
        u32 node = ctrl->boneMap[c[i].boneId];
        if (node < static_cast<u32>(NodeCount(ctrl))) nodes[node].rotation = AnimHeader_RotationKeys(h, c[i])[0];
      }
  }
}

// Brings an event channel to time t, posting each change walked over.
void DispatchEvent(AnimCtrl* ctrl, AnimEventState* s, f32 t) {
  AnimCacheRecord* r = s->record;
  const AnimChannel& c = *r->channel;
  const f32* times = AnimHeader_KeyTimes(ctrl->header, c);
  const u32* values = AnimHeader_EventKeys(ctrl->header, c);
  const i32 count = c.keyCount;
  // Until the first root extraction the channel counts as off, so a first value of 0 posts nothing
  // and a non-zero one is reported as a change.
  if (ctrl->previousTime < 0.0f) {
    s->current = 0;
    if (r->searchFromStart) {
      r->key = 0;
      s->value = &values[0];
    }
  }
  i32 j = r->key;
  if (j >= count) j = count - 1;
  // Still between the same two keys: at most one change is possible. A position exactly on the
  // next key already takes that key's value, though r->key stays on the earlier one; the next walk
  // steps over it without posting twice, because the value then equals s->current.
  if (j + 1 < count && t >= times[j] && t <= times[j + 1]) {
    i32 k = t == times[j + 1] ? j + 1 : j;
    if (static_cast<i32>(values[k]) != s->current) {
      s->current = static_cast<i32>(values[k]);
      s->value = &values[k];
      Post(c.boneId, s->current);
    }
    return;
  }
  // Moves one key at a time so that short pulses are not lost. With keys at 0, 0.4 and 0.6 holding
  // 0, 1, 0, a jump from 0.1 to 0.7 posts 1 and then 0. The last loop does the same backwards, for
  // reverse play and after a wrap to the start.
  auto stepTo = [&](i32 k) {
    j = k;
    if (static_cast<i32>(values[j]) != s->current) {
      s->current = static_cast<i32>(values[j]);
      s->value = &values[j];
      Post(c.boneId, s->current);
    }
  };
  while (j + 1 < count && times[j + 1] < t) stepTo(j + 1);
  if (j + 1 < count && t == times[j + 1]) stepTo(j + 1);
  while (j > 0 && t < times[j]) stepTo(j - 1);
  r->key = static_cast<u16>(j);
  r->searchFromStart = 0;
  r->changed = 1;
}

}  // namespace

// ---- sampling ----

void AnimCtrl_SampleRecord(AnimCacheRecord* r, const AnimHeader* header, f32 t) {
  // Stays 0 when the position is still between the same keys and only the fraction moves; it
  // becomes 1 after a new search.
  r->changed = 0;
  const AnimChannel& c = *r->channel;
  const f32* times = AnimHeader_KeyTimes(header, c);
  const i32 count = c.keyCount;
  i32 j = r->key;
  if (j >= count) j = count - 1;
  // A position before the cached key, as after a loop or in reverse, restarts the scan at key 0.
  // Otherwise the scan goes on from the cached key, which keeps forward play cheap.
  if (r->searchFromStart || t < times[j]) {
    j = 0;
  } else if (j + 1 < count && t <= times[j + 1]) {
    r->fraction = (t - times[j]) / (times[j + 1] - times[j]);
    return;
  }
  // Bounded by the key count: past the last key the last key holds.
  while (j + 1 < count && times[j + 1] < t) ++j;
  r->key = static_cast<u16>(j);
  // The interval includes its upper end: with keys at 0, 0.25 and 0.5, position 0.3 gives key 1
  // and fraction 0.2, while 0.25 gives key 0 and fraction 1. Requiring t above times[j] also keeps
  // the divisor above zero.
  if (j + 1 < count && t > times[j])
    r->fraction = (t - times[j]) / (times[j + 1] - times[j]);
  else
    r->fraction = 0.0f;  // on or before the first key, or past the last
  r->searchFromStart = 0;
  r->changed = 1;
}

// Polynomial arc cosine for d in [0, 1]; above 1 the square root is not a number. For d = 0.5 it
// gives about 1.04715, against the exact 1.04720.
f32 AnimCtrl_FastArccos(f32 d) {
  return std::sqrt(1.0f - d) * (1.5707288f + d * (-0.2121144f + d * (0.074261f - 0.0187293f * d)));
}

Quat AnimCtrl_InterpolateRotation(const Quat& q0, const Quat& q1, f32 f) {
  return AnimInterp(q0, q1, f);
}

// Samples list positions first to last - 1, cut to the list's length, so a caller may do the work
// in parts. The indices are channel positions, not bone ids.
void AnimCtrl_SampleTranslations(AnimCtrl* ctrl, i32 first, i32 last) {
  if (!ctrl->header) return;
  const i32 n = ListCount(ctrl->header->translationList);
  for (i32 i = first; i < last && i < n; ++i)
    if (AnimCacheRecord* r = ctrl->translationSlots[i]) AnimCtrl_SampleRecord(r, ctrl->header, ctrl->time);
}

void AnimCtrl_SampleRotations(AnimCtrl* ctrl, i32 first, i32 last) {
  if (!ctrl->header) return;
  const i32 n = ListCount(ctrl->header->rotationList);
  for (i32 i = first; i < last && i < n; ++i)
    if (AnimCacheRecord* r = ctrl->rotationSlots[i]) AnimCtrl_SampleRecord(r, ctrl->header, ctrl->time);
}

void AnimCtrl_BlendRotations(AnimCtrl* ctrl, i32 first, i32 last) {
  if (!ctrl->header) return;
  const i32 n = ListCount(ctrl->header->rotationList);
  AnimBlendRotationChannels(ctrl, first, last < n ? last : n, false);
}

// ---- life ----

void AnimCtrl_Init(AnimCtrl* ctrl, AnimPose* pose) {
  // The zero fill also sets the three channel counts to 0, which ResetState relies on when it
  // loops over the caches at the end.
  std::memset(ctrl, 0, sizeof *ctrl);
  ctrl->pose = pose;
  ctrl->header = nullptr;
  ctrl->motionId = -1;
  const i32 n = pose->nodeCount;
  // Without an in-game pool the blocks come from the current memory pool. They are taken once here
  // and refilled by each play, so a second call for the same controller would allocate them again.
  MemPool* pool = Anim_GetInGamePool();
  auto alloc = [&](const char* name, u32 size) {
    void* p = pool ? Mem_PoolAlloc(pool, name, size, 0) : Mem_Alloc(name, size, 0);
    std::memset(p, 0, size);
    return p;
  };
  static_assert(sizeof(AnimCacheRecord) * ANIMCTRL_MAX_EVENT_CHANNELS >= EVENT_CACHE_BYTES);
  ctrl->eventRecords = static_cast<AnimCacheRecord*>(
      alloc("AnimCtrl shared Bool Cache", sizeof(AnimCacheRecord) * ANIMCTRL_MAX_EVENT_CHANNELS));
  // A small pose gets one translation record per node, a larger one a fixed number. CheckLimits
  // later refuses a motion with more translation channels than this.
  ctrl->translationCapacity = n < ANIMCTRL_SHARED_TRANSLATION_BONES ? n : ANIMCTRL_SHARED_TRANSLATIONS;
  ctrl->translationRecords = static_cast<AnimCacheRecord*>(
      alloc(n < ANIMCTRL_SHARED_TRANSLATION_BONES ? "AnimCtrl Trans Cache" : "AnimCtrl shared trans Cache",
            sizeof(AnimCacheRecord) * static_cast<u32>(ctrl->translationCapacity)));
  // Sized from the pose's node count at this moment, one rotation channel per node at most.
  ctrl->rotationCapacity = n;
  ctrl->rotationRecords =
      static_cast<AnimCacheRecord*>(alloc("AnimCtrl shared quat Cache", sizeof(AnimCacheRecord) * static_cast<u32>(n)));
  static_assert(sizeof(AnimEventState) * ANIMCTRL_MAX_EVENT_CHANNELS >= EVENT_STATE_BYTES);
  ctrl->events =
      static_cast<AnimEventState*>(alloc("AnimCtrl Bool  Cache", sizeof(AnimEventState) * ANIMCTRL_MAX_EVENT_CHANNELS));
  ctrl->translationSlots = static_cast<AnimCacheRecord**>(
      alloc("AnimCtrl Trans Cache", sizeof(AnimCacheRecord*) * static_cast<u32>(ctrl->translationCapacity)));
  ctrl->rotationSlots =
      static_cast<AnimCacheRecord**>(alloc("AnimCtrl Quat  Cache", sizeof(AnimCacheRecord*) * static_cast<u32>(n)));
  ResetState(ctrl);
}

i32 AnimCtrl_Play(AnimCtrl* ctrl, i32 motionId, AnimHeader* header, const u32* boneMap, u32 playFlags, f32 speed,
                  f32 startSeconds) {
  // AnimCtrl_Release reads the event list inside the decoded buffer, so it runs only while the old
  // header's state says decoded. It comes before the limit check, so a refused motion still ends
  // the one that was playing.
  if (ctrl->header && (ctrl->header->flags & ANIM_STATE_MASK) == ANIM_STATE_DECODED) AnimCtrl_Release(ctrl);
  if (const char* why = CheckLimits(ctrl, header)) {
    MakeEmpty(ctrl, motionId, why);
    return 0;
  }
  ctrl->motionId = motionId;
  ctrl->boneMap = boneMap;
  const u32 mirrored = playFlags != ANIM_PLAY_HEADER_FLAGS ? (playFlags & ANIM_PLAY_MIRRORED) : 0;
  if (NodeCount(ctrl) == 5) AnimCtrl_SetBatRestPose(ctrl, mirrored != 0);
  if (mirrored) {
    AnimCtrl_PrepareMirrored(ctrl, header, header->flags & ANIM_FLAG_BAT_BANK);
  } else {
    Anim_AcquireDecoded(header);
    if (const AnimHierarchy* h = Skeleton(ctrl)) {
      AnimPoseNode* nodes = Nodes(ctrl);
      // Puts translations back to rest so that bones this motion does not move keep nothing from
      // an earlier one. Nodes 0 and 1 are left alone.
      for (i32 i = 2; i < NodeCount(ctrl) && i < h->boneCount; ++i) nodes[i].translation = h->bones[i].restTranslation;
    }
  }
  ctrl->header = header;
  ResetState(ctrl);
  WriteStaticKeys(ctrl);
  // ResetState has already loaded the header's flags, so playFlags given by the caller can add to
  // them but not clear any.
  if (playFlags == ANIM_PLAY_HEADER_FLAGS)
    ctrl->playFlags = header->flags;
  else
    ctrl->playFlags |= playFlags;
  // Must come before the start position is worked out, since PositionOfSeconds divides by the
  // playDuration set here. A 2 second motion at speed 2 lasts 1 second, so startSeconds 0.5 begins
  // at position 0.5.
  AnimCtrl_SetSpeed(ctrl, speed);
  ctrl->time = PositionOfSeconds(ctrl, startSeconds);
  ctrl->fresh = 1;
  // Event channels: each with keys gets a record and its state.
  ctrl->eventCount = 0;
  if (AnimChannelList* list = header->eventList) {
    AnimChannel* c = ListChannels(header, list);
    for (i32 i = 0; i < list->count; ++i) {
      // States are indexed by channel position, while records are packed. AnimCtrl_Release and
      // AnimCtrl_TimeToEventChange use the same index into both the list and the states.
      AnimEventState* s = &ctrl->events[i];
      s->record = nullptr;
      s->value = nullptr;
      s->current = 0;
      if (c[i].keyCount < 1) continue;
      AnimCacheRecord* r = &ctrl->eventRecords[ctrl->eventCount++];
      *r = AnimCacheRecord{&c[i], 0.0f, 0, 1, 0};
      s->record = r;
      s->value = AnimHeader_EventKeys(header, c[i]);
    }
  }
  BindList(header, header->translationList, ctrl->translationRecords, ctrl->translationSlots,
           &ctrl->translationCount);
  BindList(header, header->rotationList, ctrl->rotationRecords, ctrl->rotationSlots, &ctrl->rotationCount);
  return 1;
}

void AnimCtrl_SetSpeed(AnimCtrl* ctrl, f32 speed) {
  // The sign is dropped: direction comes only from ANIM_PLAY_REVERSE. A 3 second motion at speed 2
  // gets playDuration 1.5 and a rate of about 0.667 positions per second.
  ctrl->speed = std::fabs(speed);
  const f32 duration = ctrl->header ? ctrl->header->duration : 0.0f;
  ctrl->playDuration = duration * (ctrl->end - ctrl->start) / ctrl->speed;
  ctrl->rate = (ctrl->end - ctrl->start) / ctrl->playDuration;
}

void AnimCtrl_SetStartTime(AnimCtrl* ctrl, f32 seconds) {
  ctrl->time = PositionOfSeconds(ctrl, seconds);
  // Makes the next AnimCtrl_Advance keep this position instead of stepping past it.
  ctrl->fresh = 1;
}

f32 AnimCtrl_GetElapsed(const AnimCtrl* ctrl) { return ElapsedAt(ctrl, ctrl->time); }

// Makes the next sample of each bound record search from key 0. Only the records in use are
// touched, so the counts must match the current binding.
void AnimCtrl_ResetCaches(AnimCtrl* ctrl) {
  for (i32 i = 0; i < ctrl->eventCount; ++i) ctrl->eventRecords[i].searchFromStart = 1, ctrl->eventRecords[i].key = 0;
  for (i32 i = 0; i < ctrl->translationCount; ++i)
    ctrl->translationRecords[i].searchFromStart = 1, ctrl->translationRecords[i].key = 0;
  for (i32 i = 0; i < ctrl->rotationCount; ++i)
    ctrl->rotationRecords[i].searchFromStart = 1, ctrl->rotationRecords[i].key = 0;
}

void AnimCtrl_Release(AnimCtrl* ctrl) {
  ctrl->poseDirty = 0;
  if (!ctrl->header) return;
  // Channels still on are posted as off, so listeners are not left with a state nobody will end.
  // This has to happen before the decoded buffer goes, because the channel ids are read from it. A
  // motion whose root was never extracted posts nothing.
  if (ctrl->previousTime >= 0.0f && ctrl->header->eventList) {
    AnimChannel* c = ListChannels(ctrl->header, ctrl->header->eventList);
    for (i32 i = 0; i < ctrl->header->eventList->count; ++i)
      if (ctrl->events[i].record && ctrl->events[i].current != 0) {
        ctrl->events[i].current = 0;
        Post(c[i].boneId, 0);
      }
  }
  Anim_ReleaseDecoded(ctrl->header);
  ctrl->motionId = -1;
  ctrl->header = nullptr;
  ctrl->eventCount = ctrl->translationCount = ctrl->rotationCount = 0;
}

// The quiet release: it drops the motion without posting off events, and does nothing unless the
// header's state is decoded.
void AnimCtrl_ReleaseIfDecoded(AnimCtrl* ctrl) {
  if (!ctrl->header || (ctrl->header->flags & ANIM_STATE_MASK) != ANIM_STATE_DECODED) return;
  ctrl->poseDirty = 0;
  Anim_ReleaseDecoded(ctrl->header);
  ctrl->motionId = -1;
  ctrl->header = nullptr;
  ctrl->eventCount = ctrl->translationCount = ctrl->rotationCount = 0;
}

// ---- time ----

void AnimCtrl_Advance(AnimCtrl* ctrl, f32 dt) {
  // A paused controller or an empty step changes nothing, except that a fresh start position is
  // still let through once to be clamped and to clear the fresh mark.
  if ((ctrl->playFlags & ANIM_PLAY_PAUSED) || dt <= 0.0f) {
    if (!ctrl->fresh) return;
  }
  ctrl->playFlags &= ~ANIM_PLAY_WRAPPED;
  const f32 span = ctrl->end - ctrl->start;
  if (span != 0.0f && !ctrl->fresh) {
    f32 step = ctrl->rate * dt;
    // One update moves at most one span, so a very long dt does not run through several loops.
    if (step > span) step = span;
    if (ctrl->playFlags & ANIM_PLAY_REVERSE)
      ctrl->time -= step;
    else
      ctrl->time += step;
  }
  const bool loop = (ctrl->playFlags & ANIM_PLAY_LOOP) != 0;
  // The end itself is still a valid position; only going past it wraps. From 0.9 a step of 0.25
  // over the range 0-1 reaches 1.15 and wraps to 0.15. Without looping the position stays at the
  // end.
  if (ctrl->time > ctrl->end) {
    if (loop && span > 0.0f) {
      ctrl->playFlags |= ANIM_PLAY_WRAPPED;
      // The step is at most one span, so this runs once or twice.
      while (ctrl->time > ctrl->end) ctrl->time -= span;
    } else {
      ctrl->time = ctrl->end;
    }
  } else if (ctrl->time < ctrl->start) {
    if (loop && span > 0.0f) {
      ctrl->playFlags |= ANIM_PLAY_WRAPPED;
      while (ctrl->time < ctrl->start) ctrl->time += span;
    } else {
      ctrl->time = ctrl->start;
    }
  }
  ctrl->fresh = 0;
}

// Moves time first, so events are compared with the new position. It neither samples bones nor
// updates previousTime; AnimCtrl_ExtractRootMotion does the latter.
void AnimCtrl_Update(AnimCtrl* ctrl, f32 dt) {
  if (!ctrl->header) return;
  AnimCtrl_Advance(ctrl, dt);
  AnimChannelList* list = ctrl->header->eventList;
  for (i32 i = 0; i < ListCount(list); ++i)
    if (ctrl->events[i].record) DispatchEvent(ctrl, &ctrl->events[i], ctrl->time);
}

// ---- events ----

i32 AnimCtrl_FindEventChannel(const AnimCtrl* ctrl, u32 channelId) {
  return ctrl->header ? AnimHeader_GetEventChannel(ctrl->header, channelId) : -1;
}

// Seconds of play until the channel's value differs from its current state, or -1 when the channel
// is absent or no such key is found. Example, looping forward over 2 seconds with keys 0, 0.25,
// 0.75 holding 0, 1, 0: at position 0.8 the search wraps to key 0, moves on to key 1 and returns 2
// x (0.25 - 0.8) + 2 = 0.9.
f32 AnimCtrl_TimeToEventChange(const AnimCtrl* ctrl, i32 kind) {
  if (!ctrl->header || !ctrl->header->eventList || kind < 0 || kind >= ANIMCTRL_EVENT_KINDS) return -1.0f;
  i32 index = AnimHeader_GetEventChannel(ctrl->header, gDataBodyEventChannelIds[kind]);
  if (index < 0 || !ctrl->events[index].record) return -1.0f;
  const AnimEventState& s = ctrl->events[index];
  const AnimChannel& c = *s.record->channel;
  const f32* times = AnimHeader_KeyTimes(ctrl->header, c);
  const u32* values = AnimHeader_EventKeys(ctrl->header, c);
  const i32 count = c.keyCount;
  const bool loop = (ctrl->playFlags & ANIM_PLAY_LOOP) != 0;
  const i32 v = s.current;
  f32 t = ctrl->time < 0.0f ? 0.0f : ctrl->time;
  i32 j = s.record->key;
  if (j >= count) j = count - 1;
  while (j <= count - 2 && t >= times[j]) ++j;
  bool wrapped = false;
  if (j == count - 1) {
    if (loop) {
      if (t >= times[j]) {
        j = 0;
        wrapped = true;
      }
    } else if (t == times[j]) {
      return -1.0f;
    }
  }
  // Remembered so that a loop whose values all equal the current state ends after one full round.
  const i32 first = j;
  while (static_cast<i32>(values[j]) == v) {
    if (j == count - 1) {
      if (!loop) return -1.0f;
      j = 0;
      wrapped = true;
    } else {
      ++j;
    }
    if (j == first) return -1.0f;
  }
  f32 answer = ElapsedAt(ctrl, times[j]) - AnimCtrl_GetElapsed(ctrl);
  if (wrapped) answer += ctrl->playDuration;
  return answer;
}

// Returns the channel's position in the event list, or -1, also for a motion that is not decoded.
// For event channels boneId holds the channel id.
i32 AnimHeader_GetEventChannel(const AnimHeader* header, u32 channelId) {
  if (!header || !header->decoded || !header->eventList) return -1;
  const AnimChannel* c = AnimHeader_Channels(header, header->eventList);
  for (i32 i = 0; i < header->eventList->count; ++i)
    if (c[i].boneId == channelId) return i;
  return -1;
}

// Position of the first key whose value is exactly 1, or -1 when the channel or such a key is
// absent.
f32 AnimHeader_GetEventOnTime(const AnimHeader* header, u32 channelId) {
  i32 i = AnimHeader_GetEventChannel(header, channelId);
  if (i < 0) return -1.0f;
  const AnimChannel& c = AnimHeader_Channels(header, header->eventList)[i];
  const f32* times = AnimHeader_KeyTimes(header, c);
  const u32* values = AnimHeader_EventKeys(header, c);
  for (i32 k = 0; k < c.keyCount; ++k)
    if (values[k] == 1) return times[k];
  return -1.0f;
}

// Scales by the header's own duration, so the result is for normal speed and ignores any
// controller's speed.
f32 AnimHeader_GetEventOnSeconds(const AnimHeader* header, u32 channelId) {
  f32 t = AnimHeader_GetEventOnTime(header, channelId);
  return t < 0.0f ? -1.0f : t * header->duration;
}

// ---- root motion ----

namespace {
// Reads the turn about z. A quaternion and its negative are the same rotation, and the sign flip
// for negative w gives both the same yaw: z = w = 0.7071 and z = w = -0.7071 both yield about pi /
// 2. The clamp keeps rounding from pushing asin out of its domain.
f32 YawOf(const Quat& q) {
  f32 z = q.z < -1.0f ? -1.0f : (q.z > 1.0f ? 1.0f : q.z);
  f32 a = 2.0f * std::asin(z);
  return q.w < 0.0f ? -a : a;
}
}  // namespace

void AnimCtrl_ExtractRootMotion(AnimCtrl* ctrl, u32 flags) {
  ctrl->updateFlags |= flags;
  AnimRootMotion& r = ctrl->root;
  // When time stood still, this reports no movement and leaves the pose alone. The first call
  // after a reset cannot end here, since previousTime is then -1.
  if (!(flags & (ANIMCTRL_UPDATE_FORCE | ANIMCTRL_UPDATE_OWNER_ADVANCES)) && ctrl->time == ctrl->previousTime) {
    r.previousPosition = r.currentPosition;
    r.positionDelta = Vec3{0.0f, 0.0f, 0.0f};
    r.previousRotation = r.currentRotation;
    r.rotationDelta = Quat{0.0f, 0.0f, 0.0f, 1.0f};
    r.previousYaw = r.currentYaw;
    r.yawDelta = 0.0f;
    return;
  }
  ctrl->updateFlags |= ANIMCTRL_UPDATE_ROOT_VALID;
  r.previousPosition = r.currentPosition;
  r.previousRotation = r.currentRotation;
  r.previousYaw = r.currentYaw;
  AnimHeader* h = ctrl->header;
  AnimPoseNode& node0 = Nodes(ctrl)[0];
  const AnimChannel* rootTranslation = nullptr;
  const AnimChannel* rootRotation = nullptr;
  // Only the first slot is examined, so root movement is found only if bone 0 is the first channel
  // of its list. Otherwise node 0 keeps its present value, which an earlier extraction left at the
  // origin.
  if (h && ListCount(h->translationList) > 0 && ctrl->translationSlots[0] &&
      ctrl->translationSlots[0]->channel->boneId == 0) {
    AnimCacheRecord* rec = ctrl->translationSlots[0];
    AnimCtrl_SampleRecord(rec, h, ctrl->time);
    rootTranslation = rec->channel;
    node0.translation = AnimLerpKey(h, *rec);
  }
  if (h && ListCount(h->rotationList) > 0 && ctrl->rotationSlots[0] && ctrl->rotationSlots[0]->channel->boneId == 0) {
    AnimCacheRecord* rec = ctrl->rotationSlots[0];
    AnimCtrl_SampleRecord(rec, h, ctrl->time);
    rootRotation = rec->channel;
    node0.rotation = AnimSlerpKey(h, *rec);
  }
  r.currentPosition = node0.translation;
  r.currentRotation = node0.rotation;
  r.currentYaw = YawOf(node0.rotation);
  if (ctrl->playFlags & ANIM_PLAY_WRAPPED) {
    Vec3 last{0.0f, 0.0f, 0.0f};
    if (rootTranslation) last = AnimHeader_TranslationKeys(h, *rootTranslation)[rootTranslation->keyCount - 1];
    // Across a loop the movement is the rest of the old round plus what the new one has covered:
    // last key 10, previous 9 and current 0.5 give 1.5. This counts the current position as
    // distance from the loop's start, so it relies on the root starting at the origin.
    r.positionDelta = Vec3{(last.x - r.previousPosition.x) + r.currentPosition.x,
                           (last.y - r.previousPosition.y) + r.currentPosition.y,
                           (last.z - r.previousPosition.z) + r.currentPosition.z};
    f32 lastYaw = 0.0f;
    if (rootRotation) lastYaw = YawOf(AnimHeader_RotationKeys(h, *rootRotation)[rootRotation->keyCount - 1]);
    r.yawDelta = lastYaw - r.previousYaw + r.currentYaw;
  } else {
    r.positionDelta = Vec3{r.currentPosition.x - r.previousPosition.x, r.currentPosition.y - r.previousPosition.y,
                           r.currentPosition.z - r.previousPosition.z};
    f32 d = r.currentYaw - r.previousYaw;
    // Folds the turn into [0, 2 pi), so crossing the +-pi seam stays small: from 3.0 to -3.0 gives
    // -6 + 6.283 = 0.283. A small turn the other way comes out just under 2 pi, and its half-angle
    // quaternion still describes the same rotation.
    if (d < 0.0f) d += MATH_TWO_PI;
    if (d >= MATH_TWO_PI) d -= MATH_TWO_PI;
    if (d < 0.0f || d >= MATH_TWO_PI) d = 0.0f;  // only a rounding edge lands here
    r.yawDelta = d;
  }
  // No turn, the common case, is exact without the calls: sin(+-0) = +-0, cos(+-0) = 1.
  const f32 half = r.yawDelta * 0.5f;
  r.rotationDelta = half == 0.0f ? Quat{0.0f, 0.0f, half, 1.0f} : Quat{0.0f, 0.0f, std::sin(half), std::cos(half)};
  // The movement now lives in ctrl->root, so node 0 returns to the origin; left in place, it would
  // be counted a second time by anything that applies both.
  node0.translation = Vec3{0.0f, 0.0f, 0.0f};
  node0.rotation = Quat{0.0f, 0.0f, 0.0f, 1.0f};
  // Tests the old previousTime, so this has to stay ahead of the assignment below that ends the
  // first-extraction state.
  if (ctrl->previousTime < 0.0f || (flags & ANIMCTRL_UPDATE_OWNER_ADVANCES)) {
    ctrl->poseDirty = 1;
    ctrl->updateFlags |= ANIMCTRL_UPDATE_ROOT_RESTARTED;
  }
  ctrl->previousTime = ctrl->time;
}
