// The replay recorder: the buffer taken from the resource manager at every
// game set-up, recording started and stopped by the play logic, one frame
// a game step into the ring, the tracks saved when recording starts, the
// available flag and the ring's frame queries.
#include <cstring>

#include "camera/camera.h"
#include "camera/replay.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "resource/resource.h"

ReplayPlayback gReplayPlayback;

namespace {

// The buffer of the last Replay_Clear and the test hook's count-only
// switch. Never saved.
struct RecorderState {
  ReplayBuffer* buffer;
  int countOnly;
};
RecorderState s;

// The buffer only while the resource manager still holds it: a game set
// released since the last clear leaves nothing to record into.
ReplayBuffer* Buffer() {
  const ResourceManager* r = Main_GetResources();
  return s.buffer && r && r->replayBuffer == s.buffer ? s.buffer : nullptr;
}

i32 RingSlot(i32 frame) {
  const i32 slot = frame % REPLAY_RING_FRAMES;
  return slot < 0 ? slot + REPLAY_RING_FRAMES : slot;
}

// Slots 0 .. min(frameCount, 1500) - 1 hold frames (slot 0 alone for none).
i32 UsedSlots(const ReplayBuffer* b) {
  if (b->frameCount <= 1) return 1;
  return b->frameCount < REPLAY_RING_FRAMES ? b->frameCount : REPLAY_RING_FRAMES;
}

}  // namespace

ReplayBuffer* Replay_GetBuffer() { return Buffer(); }

u32 Replay_GetBufferSize() { return REPLAY_BUFFER_SIZE; }

void Replay_Clear() {
  const ResourceManager* r = Main_GetResources();
  s.buffer = r ? static_cast<ReplayBuffer*>(r->replayBuffer) : nullptr;
  if (ReplayBuffer* b = s.buffer) {
    // Every track's player and action state with the rest.
    std::memset(static_cast<void*>(b), 0, REPLAY_BUFFER_SIZE);
  }
  Replay_ClearAvailable();
}

void Replay_SaveTrack(ReplayTrack* track, Player* player) {
  track->player = player;
  track->actionState = Player_GetActionState(player);
  const CharBody* body = Player_GetCharacter(player);
  if (!body) return;
  track->motionId = body->motionId;
  track->animTime = Char_GetAnimTime(body);
  track->playFlags = static_cast<i8>(body->mirrored);
  std::memcpy(track->position, body->position, sizeof track->position);
  track->facing = body->facing;
  track->look = body->modelData.look;
}

void Replay_StartRecording() {
  ReplayBuffer* b = Buffer();
  if (!b || b->recording) return;
  b->battingTeam = BattingTeam;
  b->fieldingTeam = FieldingTeam;
  b->firstCharacter = Char_GetBenchPlayer(0);
  for (i32 i = 0; i < REPLAY_SLOT_TRACKS; ++i) Replay_SaveTrack(&b->slotTracks[i], FieldSlot_GetPlayer(i));
  for (i32 i = 0; i < REPLAY_CHARACTER_TRACKS; ++i) Replay_SaveTrack(&b->characterTracks[i], Char_GetBenchPlayer(i));
  b->frameCount = 0;
  b->recording = 1;
  b->batBreakKind = REPLAY_NO_BAT_BREAK;
  b->batFlags = 0;
  b->firstBrokenFrame = -1;
  Replay_ClearAvailable();
}

ReplayBuffer* Replay_StopRecording() {
  ReplayBuffer* b = Buffer();
  if (!b || !b->recording) return nullptr;
  b->recording = 0;
  // A recording of no frames leaves nothing of its own in the ring to show.
  if (b->frameCount > 0) Replay_SetAvailable();
  return b;
}

void Replay_RecordFrame() {
  ReplayBuffer* b = Buffer();
  if (!b) return;
  ReplayFrame* frame = &b->frames[RingSlot(b->frameCount)];
  frame->frameNumber = b->frameCount;
  b->frameCount += 1;
  if (s.countOnly) return;
  Replay_RecordPlay(frame);
  Replay_RecordActors(frame);
  Replay_RecordBall(frame);
  Replay_RecordBats(b, frame);
  Replay_RecordParticleBurst(frame);
  Replay_RecordGameCamera(frame);
}

int Replay_IsRecording() {
  const ReplayBuffer* b = Buffer();
  return b ? b->recording : 0;
}

i32 Replay_GetFrameCount() {
  const ReplayBuffer* b = Buffer();
  return b ? b->frameCount : 0;
}

i32 Replay_IsAvailable() { return Replay_IsRecording() ? 0 : gReplayPlayback.available; }
void Replay_SetAvailable() { gReplayPlayback.available = 1; }
void Replay_ClearAvailable() { gReplayPlayback.available = 0; }

void Replay_SetBatBreakKind(i32 kind) {
  if (ReplayBuffer* b = Buffer()) b->batBreakKind = static_cast<u8>(kind);
}

ReplayFrame* Replay_GetCurrentFrameSlot() {
  ReplayBuffer* b = Buffer();
  return b ? &b->frames[RingSlot(b->frameCount)] : nullptr;
}

i32 Replay_GetFirstFrame() {
  const ReplayBuffer* b = Buffer();
  if (!b) return 0;
  i32 first = b->frames[0].frameNumber;
  for (i32 i = 1, n = UsedSlots(b); i < n; ++i)
    if (b->frames[i].frameNumber < first) first = b->frames[i].frameNumber;
  return first;
}

i32 Replay_GetLastFrame() {
  const ReplayBuffer* b = Buffer();
  if (!b) return 0;
  i32 last = b->frames[0].frameNumber;
  for (i32 i = 1, n = UsedSlots(b); i < n; ++i)
    if (b->frames[i].frameNumber > last) last = b->frames[i].frameNumber;
  return last;
}

i32 Replay_ClampFrameToRing(i32 frame) {
  if (frame > gReplayPlayback.lastFrame) return RingSlot(gReplayPlayback.lastFrame);
  if (frame < gReplayPlayback.firstFrame) return RingSlot(gReplayPlayback.firstFrame);
  return RingSlot(frame);
}

void Replay_SetTestCountOnly(int on) { s.countOnly = on ? 1 : 0; }
