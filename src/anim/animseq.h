// Playing motions on skeletons: the controller (one motion on one pose, its
// play position, event channels and root motion), motion mirroring, and the
// sequencer that blends two controllers into one bone matrix per bone.
//
// Contracts every caller relies on:
// - Animation time is a normalised play position in [start, end] = [0, 1].
// - Update and evaluation act only while the application mode's update
//   handler runs; outside it they do nothing (the last built pose stays).
// - Every cache and pose comes from the in-game animation pool when a
//   controller or sequencer is created; nothing is allocated afterwards.
// - No randomness: the same calls give the same matrices bit for bit.
#pragma once

#include "anim/animcodec.h"
#include "anim/animdata.h"
#include "base/math.h"
#include "platform/types.h"

// ---- flags ----
// Play flags (the low bits of the header's flags come in with the motion).
inline constexpr u32 ANIM_PLAY_LOOP = 2;
inline constexpr u32 ANIM_PLAY_REVERSE = 8;
inline constexpr u32 ANIM_PLAY_BLEND_KEEP = 0x100;      // the old motion keeps moving while blended out
inline constexpr u32 ANIM_PLAY_PAUSED = 0x20000;
inline constexpr u32 ANIM_PLAY_MIRRORED = 0x100000;
inline constexpr u32 ANIM_PLAY_WRAPPED = 0x1000000;     // wrapped during the last advance
inline constexpr u32 ANIM_PLAY_HEADER_FLAGS = 0x80000000;  // alone: take the header's flags as they are
// Update flags of a controller's evaluation.
inline constexpr u32 ANIMCTRL_UPDATE_OWNER_ADVANCES = 16;  // the owner advances and takes the root motion
inline constexpr u32 ANIMCTRL_UPDATE_FORCE = 64;           // evaluate even when the time has not moved
inline constexpr u32 ANIMCTRL_UPDATE_KEEP_ADVANCING = 0x100;
inline constexpr u32 ANIMCTRL_UPDATE_ROOT_RESTARTED = 1u << 20;
inline constexpr u32 ANIMCTRL_UPDATE_ROOT_VALID = 1u << 22;

// ---- limits ----
inline constexpr i32 ANIMCTRL_EVENT_KINDS = 35;
inline constexpr i32 ANIMCTRL_MAX_EVENT_CHANNELS = 35;
// Skeletons of this many bones or more move at most two bones by translation.
inline constexpr i32 ANIMCTRL_SHARED_TRANSLATION_BONES = 61;
inline constexpr i32 ANIMCTRL_SHARED_TRANSLATIONS = 2;
// Event codes on the bus: 90 + kind, 89 for a channel id of no kind.
inline constexpr u8 ANIMCTRL_EVENT_CODE_BASE = 90;
inline constexpr u8 ANIMCTRL_EVENT_CODE_UNKNOWN = 89;
inline constexpr u32 ANIMCTRL_UNKNOWN_KIND = 255;

// Mirror tables: bone id -> mirror bone id.
inline constexpr i32 ANIM_BODY_MIRROR_COUNT = 65;
inline constexpr i32 ANIM_BAT_MIRROR_COUNT = 5;
extern const u32 gAnimBodyMirror[ANIM_BODY_MIRROR_COUNT];
extern const u32 gAnimBatMirror[ANIM_BAT_MIRROR_COUNT];

// ---- poses ----
// One node per skeleton bone, 16-byte aligned in its array.
struct alignas(16) AnimPoseNode {
  Quat rotation;
  Vec3 translation;   // ft, in the parent's frame
  f32 made;           // 1 once a matrix has been made from the node
};
static_assert(sizeof(AnimPoseNode) == 32);

struct AnimPose {
  AnimHierarchy* hierarchy;
  AnimPoseNode* nodes;
  i32 nodeCount;
  const u32* mapList;
};

// ---- the controller ----
// Remembers the key interval of one channel at the current time.
struct AnimCacheRecord {
  const AnimChannel* channel;
  f32 fraction;        // between the current key and the next
  u16 key;             // current key index
  u8 searchFromStart;
  u8 changed;
};
struct AnimEventState {
  AnimCacheRecord* record;
  const u32* value;    // the current key's value
  i32 current;         // the value last posted
};
// The movement of bone 0 between two updates (24 f32).
struct AnimRootMotion {
  Vec3 previousPosition;
  Vec3 currentPosition;
  Vec3 positionDelta;
  Quat previousRotation;
  Quat currentRotation;
  Quat rotationDelta;   // yaw only
  f32 previousYaw;
  f32 currentYaw;
  f32 yawDelta;
};
static_assert(sizeof(AnimRootMotion) == 24 * 4);

struct AnimCtrl {
  AnimPose* pose;              // the owner pose the controller writes
  const u32* boneMap;          // channel bone id -> pose node (the mirror table while mirroring)
  AnimHeader* header;          // 0 = none
  i32 motionId;                // -1 = none
  u32 playFlags;
  u32 updateFlags;
  u32 previousUpdateFlags;
  AnimEventState* events;      // ANIMCTRL_MAX_EVENT_CHANNELS
  AnimCacheRecord** translationSlots;  // one per translation channel (0 = no keys)
  AnimCacheRecord** rotationSlots;     // one per rotation channel
  i32 eventCount;
  i32 translationCount;
  i32 rotationCount;
  AnimCacheRecord* eventRecords;
  AnimCacheRecord* translationRecords;
  AnimCacheRecord* rotationRecords;
  i32 translationCapacity;     // channels the caches bound
  i32 rotationCapacity;
  i32 fresh;                   // the next advance keeps the time
  f32 previousTime;            // -1 = never evaluated
  f32 time;
  f32 speed;                   // always non-negative
  f32 playDuration;            // s
  f32 start;
  f32 end;
  f32 rate;                    // positions per second
  AnimRootMotion root;
  i32 poseDirty;
};

// Caches from the in-game pool, sized by the pose's node count; empty.
void AnimCtrl_Init(AnimCtrl* ctrl, AnimPose* pose);
// Plays a motion; a play flags value of ANIM_PLAY_HEADER_FLAGS takes the
// header's flags, anything else is OR-ed into them. -> 1, or 0 when the
// header is null, empty or larger than the caches (the controller is then
// left empty, as after a release).
i32 AnimCtrl_Play(AnimCtrl* ctrl, i32 motionId, AnimHeader* header, const u32* boneMap, u32 playFlags, f32 speed,
                  f32 startSeconds);
// Advances the time and posts the event channels' changes.
void AnimCtrl_Update(AnimCtrl* ctrl, f32 dt);
// Advances the time only.
void AnimCtrl_Advance(AnimCtrl* ctrl, f32 dt);
void AnimCtrl_SetSpeed(AnimCtrl* ctrl, f32 speed);
void AnimCtrl_SetStartTime(AnimCtrl* ctrl, f32 seconds);
// Seconds played at the current time (from the end when reversed).
f32 AnimCtrl_GetElapsed(const AnimCtrl* ctrl);
void AnimCtrl_ResetCaches(AnimCtrl* ctrl);
// Posts 0 for every non-zero event channel (only once the controller has
// been evaluated), releases the channels; motion id -1, header 0.
void AnimCtrl_Release(AnimCtrl* ctrl);
// The release without event posting, only when the motion is decoded.
void AnimCtrl_ReleaseIfDecoded(AnimCtrl* ctrl);
// Seconds until the kind's channel next changes value; -1 when no change
// lies ahead (never "now": callers waiting within dt test 0 <= T <= dt).
f32 AnimCtrl_TimeToEventChange(const AnimCtrl* ctrl, i32 kind);
// Index of the channel id in the motion's event list, or -1.
i32 AnimCtrl_FindEventChannel(const AnimCtrl* ctrl, u32 channelId);
// Channels first .. last - 1 of the list: cache records for the current time.
void AnimCtrl_SampleTranslations(AnimCtrl* ctrl, i32 first, i32 last);
void AnimCtrl_SampleRotations(AnimCtrl* ctrl, i32 first, i32 last);
// The interpolated rotations of channels first .. last - 1 into the pose.
void AnimCtrl_BlendRotations(AnimCtrl* ctrl, i32 first, i32 last);
void AnimCtrl_ExtractRootMotion(AnimCtrl* ctrl, u32 flags);

// The controller's rotation interpolation from q0 toward q1 by f (also
// the sequencer's blend): q1 when x, y and z are equal; short arc with the
// polynomial sine and arccos; linear and normalised when nearly parallel.
Quat AnimCtrl_InterpolateRotation(const Quat& q0, const Quat& q1, f32 f);
f32 AnimCtrl_FastArccos(f32 d);

// Decoded-channel look-ups on a header (the channels must be decoded).
i32 AnimHeader_GetEventChannel(const AnimHeader* header, u32 channelId);
// The time of the channel's first key of value 1, or -1.
f32 AnimHeader_GetEventOnTime(const AnimHeader* header, u32 channelId);
f32 AnimHeader_GetEventOnSeconds(const AnimHeader* header, u32 channelId);

// ---- mirroring ----
// The mirrored counterpart of channel acquisition in a play.
void AnimCtrl_PrepareMirrored(AnimCtrl* ctrl, AnimHeader* header, u32 batFlag);
void Anim_MirrorTranslationChannel(AnimCtrl* ctrl, AnimChannel* channel, AnimHeader* header, u32 batFlag);
void Anim_MirrorRotationChannel(AnimCtrl* ctrl, AnimChannel* channel, AnimHeader* header);
void Anim_MirrorTranslationList(AnimCtrl* ctrl, AnimHeader* header, AnimChannelList* list, u32 batFlag);
void Anim_MirrorRotationList(AnimCtrl* ctrl, AnimHeader* header, AnimChannelList* list);
// The 5-node bat pose: nodes 2 .. N-1 at the skeleton's rest pose, z of
// the translation negated when mirrored.
void AnimCtrl_SetBatRestPose(AnimCtrl* ctrl, i32 mirrored);

// ---- the sequencer ----
// State flags.
inline constexpr u32 ANIMSEQ_UPDATED = 1;
inline constexpr u32 ANIMSEQ_ROOT_MOTION = 0x10;
inline constexpr u32 ANIMSEQ_UPDATED_THIS_STEP = 0x20;
inline constexpr u32 ANIMSEQ_FIRST_EVALUATION = 0x40;
inline constexpr u32 ANIMSEQ_COPIED_SHIFT = 16;            // bits 0-6 copied to 16-22 after an update
inline constexpr u32 ANIMSEQ_SINCE_UPDATE_MASK = 0x00FF0000;  // bits 16-23
inline constexpr u32 ANIMSEQ_MATRICES_MADE = 1u << 23;
inline constexpr u32 ANIMSEQ_BLENDED_OUT_ADVANCED = 1u << 24;

// The motion that was blending out when a new play cut the blend: what
// replays read back.
struct AnimInterruptedBlend {
  i32 motionId;   // -1 = none
  f32 time;
  u32 playFlags;
  f32 weight;
};

struct AnimSeq {
  AnimPose poses[3];           // A, B and the blend C
  AnimPose* shownPose;
  Mat4* matrices;              // N bone matrices
  AnimHierarchy* hierarchy;
  u32* mapList;                // identity: channel bone id n drives pose node n
  u32 boneCount;
  i32 advanceFlag;
  AnimCtrl* current;
  AnimCtrl* ctrlA;
  AnimCtrl* ctrlB;
  AnimCtrl controllers[2];
  f32 blendDuration;
  f32 blendElapsed;
  f32 blendWeight;
  AnimRootMotion blendRoot;
  AnimRootMotion* shownRoot;
  i32 updateCounter;           // -2 after a reset, -1 after a play
  i32 playPending;
  u32 flags;
  AnimInterruptedBlend interrupted;
  i32 blendPending;
};

void AnimSeq_Init(AnimSeq* seq, AnimHierarchy* hierarchy);
void AnimSeq_Reset(AnimSeq* seq);
void AnimSeq_SetHierarchy(AnimSeq* seq, AnimHierarchy* hierarchy);
i32 AnimSeq_Play(AnimSeq* seq, i32 motionId, AnimHeader* header, u32 playFlags, f32 blendSeconds, f32 speed);
void AnimSeq_Update(AnimSeq* seq, i32 advanceWithRootMotion, f32 dt);
// scales: per-bone (N) or null; modelScale: or null.
void AnimSeq_Evaluate(AnimSeq* seq, const Mat4& root, const Vec3* scales, const Vec3* modelScale);
void AnimSeq_GetBonePosition(const AnimSeq* seq, i32 bone, Vec3* out);
i32 AnimSeq_IsDone(const AnimSeq* seq, f32 dt);
i32 AnimSeq_HasWrapped(const AnimSeq* seq);
void AnimSeq_RestoreState(AnimSeq* seq, i32 motionA, AnimHeader* headerA, u32 flagsA, i32 motionB,
                          AnimHeader* headerB, u32 flagsB, f32 timeA, f32 timeB, f32 weight, f32 blendDuration);
void AnimHierarchy_SetMatrixStack(AnimHierarchy* hierarchy, AnimMatrixStack* stack);
// Clears bone flags 16 and 0x20 and the three controller words of every bone.
void AnimHierarchy_ClearBoneControllers(AnimHierarchy* hierarchy);
// Walks the hierarchy with its matrix stack: one matrix per bone (or, with a
// node-to-bone map given, per mapped slot). Exposed for the reduced walk and
// tests.
void AnimSeq_MakeMatrices(const AnimHierarchy* walk, const u8* slotMap, AnimPoseNode* nodes, Mat4* matrices,
                          const Mat4& root, const Vec3* scales, const Vec3* modelScale);
