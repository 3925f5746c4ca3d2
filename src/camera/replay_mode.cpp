// The replay modes' handlers: entering (the live scene saved, the recorded
// people put on the field, the ball path fixed), leaving (the live scene
// put back) and the posing step; the playback position with its frame pair
// and the instant replay's buttons; the recorded game camera.
#include <cmath>
#include <cstring>

#include "anim/anim.h"
#include "anim/bench.h"
#include "camera/camera.h"
#include "camera/replay.h"
#include "camera/replay_camera.h"
#include "camera/replay_playback.h"
#include "camera/replay_view.h"
#include "core/appdir.h"
#include "game/game.h"
#include "frontend/frontend.h"
#include "frontend/screen_pads.h"
#include "game/ball.h"
#include "game/control.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud.h"
#include "hud/hud_pause.h"
#include "input/pad.h"
#include "play/batter.h"
#include "play/roles.h"
#include "render/drawskin.h"
#include "render/scene.h"

namespace {

constexpr i32 kGameModeZivAzuz = 3;  // the settings' game mode word
constexpr i32 kBatterMotionInBox = 113;
// Ziv Azuz leaves the fielders other than pitcher and catcher off the field.
constexpr i32 kFirstHiddenDuelSlot = 2;
constexpr i32 kLastHiddenDuelSlot = 8;
// Two recorded cameras further apart than this are a cut.
constexpr f32 kCutDistance = 5.0f;        // ft
constexpr f32 kCutAngle = 0.0349066f;     // 2 degrees

bool ZivAzuz() { return Replay_IsZivAzuz(); }

u8 ReplayState(u8 mode) { return mode == APPDIR_MODE_INSTANTREPLAY2 ? REPLAY_STATE_INSTANT : REPLAY_STATE_ACTION; }

// Bench entries a replay saves and hides: all 17, in Ziv Azuz up to the
// first empty one.
i32 BenchEntries() {
  if (!ZivAzuz()) return REPLAY_CHARACTER_TRACKS;
  i32 n = 0;
  while (n < REPLAY_CHARACTER_TRACKS && Char_GetBenchPlayer(n)) ++n;
  return n;
}

void Hide(Player* player) {
  if (CharBody* c = Player_GetCharacter(player)) Char_SetState(c, CHAR_STATE_INACTIVE);
}

// The batter in his box with the first bat, as the scene stands.
void PlaceBatter() {
  Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  if (!batter) return;
  Batter_UpdateBattingSide(batter);
  const i32 mirrored = batter->batter && batter->batter->batsLeftNow ? 1 : 0;
  Batter_PlayMotionWithBat(Player_GetCharacter(batter), kBatterMotionInBox, mirrored, &gGameBats[0]);
}

void ResetBats() {
  Bat_Reset(&gGameBats[0]);
  if (Char_GetBenchPlayer(0)) Bat_Reset(&gGameBats[1]);
}

// The base coaches of the recorded batter's side in their boxes; the other
// side's hidden.
void PlaceCoaches(const ReplayBuffer& b) {
  const Player* batter = b.slotTracks[FIELDSLOT_BATTER].player;
  GameTeam* recorded = batter && batter->team ? batter->team : b.battingTeam;
  GameTeam* other = recorded == BattingTeam ? FieldingTeam : BattingTeam;
  BaseCoach_Place(recorded, other);
}

// The recorded people back on the field in the replay's state.
void PutRecordedPeople(const ReplayBuffer& b, u8 state) {
  const bool duel = ZivAzuz();
  for (i32 i = 0; i < REPLAY_SLOT_TRACKS; ++i) {
    const ReplayTrack& track = b.slotTracks[i];
    FieldSlot_SetPlayer(i, track.player);
    CharBody* c = Player_GetCharacter(track.player);
    if (!c) continue;
    if (duel && i >= kFirstHiddenDuelSlot && i <= kLastHiddenDuelSlot) {
      Char_SetState(c, CHAR_STATE_INACTIVE);
      c->active = 0;
      continue;
    }
    Char_SetState(c, state);
    c->active = 1;
    c->opacity = 255;
    c->modelData.look = track.look;
  }
  Char_SetupFieldSlots(b.battingTeam, b.fieldingTeam, b.firstCharacter);
  PlaceCoaches(b);
  if (CharBody* ump = Ump_GetCharacter(0)) ump->active = 1;
}

f32 Lerp(f32 a, f32 b, f32 t) { return a + t * (b - a); }
bool AngleCut(f32 a, f32 b) { return std::fabs(Angle_WrapPi(b - a)) > kCutAngle; }

struct CameraPose {
  Vec3 target;
  f32 yaw, pitch, distance, viewAngle;
};
CameraPose DecodeCamera(const ReplayCameraSample& c) {
  return CameraPose{Replay_DecodePosition(c.target), Replay_DecodeAngle(c.yaw), Replay_DecodeAngle(c.pitch),
                    static_cast<f32>(c.distance) / REPLAY_DISTANCE_SCALE, Replay_DecodeAngle(c.viewAngle)};
}

const PadInput* PadOf(i32 pad) {
  const PadSlot* slot = pad >= 0 && pad < PAD_SLOT_COUNT ? Pad_GetSlot(pad) : nullptr;
  return slot ? &slot->latched : nullptr;
}

}  // namespace

bool Replay_IsZivAzuz() {
  return gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == kGameModeZivAzuz;
}

// ---- The playback position ----

ReplayFrame* Replay_GetFrameByNumber(i32 frame) {
  ReplayBuffer* b = Replay_GetBuffer();
  if (!b) return nullptr;
  i32 slot = frame % REPLAY_RING_FRAMES;
  if (slot < 0) slot += REPLAY_RING_FRAMES;
  return &b->frames[slot];
}

void Replay_SetPlaybackPosition(f32 p) {
  ReplayPlayback& r = gReplayPlayback;
  // A seek before the ring would show frames already overwritten.
  if (!(p >= static_cast<f32>(r.firstFrame))) p = static_cast<f32>(r.firstFrame);
  if (p > static_cast<f32>(r.lastFrame)) p = static_cast<f32>(r.lastFrame);
  r.position = p;
}

void Replay_GetFramePair(const ReplayFrame** a, const ReplayFrame** b, f32* t) {
  const f32 position = gReplayPlayback.position;
  const f32 n = std::floor(position);
  const i32 frame = static_cast<i32>(n);
  *t = position - n;
  *a = Replay_GetFrameByNumber(frame);
  *b = *t == 0.0f ? *a : Replay_GetFrameByNumber(frame + 1);
}

void Replay_ApplySpeedControls(i32 pad) {
  ReplayPlayback& r = gReplayPlayback;
  const PadInput* in = PadOf(pad);
  f32 fwd = 0.0f, back = 0.0f;
  if (in && in->pressed[PAD_BUTTON_CROSS]) r.autoPlay = r.autoPlay ? 0 : 1;
  if (r.autoPlay) {
    r.position = std::floor(r.position);
    fwd = 1.0f;
  }
  const bool play = in && in->held[PAD_BUTTON_R1];
  const bool rewind = in && in->held[PAD_BUTTON_L1];
  if (play && !rewind) {
    fwd = 1.0f;
    r.autoPlay = 0;
  } else if (play && rewind) {
    fwd = 0.4f;
    r.autoPlay = 0;
  } else if (rewind) {
    fwd = 0.0f;
    back = 1.0f;
    r.autoPlay = 0;
  }
  const f32 speed = fwd > 0.0f ? fwd * fwd : (back > 0.0f ? -(back * back) : 0.0f);
  f32 p = r.position + speed;
  if (p < static_cast<f32>(r.firstFrame)) p = static_cast<f32>(r.firstFrame);
  if (p > static_cast<f32>(r.lastFrame)) p = static_cast<f32>(r.lastFrame);
  r.position = p;
}

i32 Replay_GetSwingFrame() { return gReplayPlayback.swingFrame; }

// ---- What the cameras and the picture read ----

int Replay_IsRecordedCameraOn() { return gReplayPlayback.recordedCamera; }
int Replay_IsCursorHidden() { return gReplayPlayback.recordedCamera; }

void Replay_GetRecordedCamera(Vec3* target, f32* yaw, f32* pitch, f32* distance, f32* viewAngle) {
  const ReplayFrame *fa, *fb;
  f32 t;
  Replay_GetFramePair(&fa, &fb, &t);
  if (!fa || !fb) return;  // nothing recorded: the caller's view stays
  const CameraPose a = DecodeCamera(fa->camera);
  const CameraPose b = DecodeCamera(fb->camera);
  const bool cut = Vec3_Distance(a.target, b.target) > kCutDistance || AngleCut(a.yaw, b.yaw) ||
                   AngleCut(a.pitch, b.pitch) || std::fabs(b.distance - a.distance) > kCutDistance ||
                   AngleCut(a.viewAngle, b.viewAngle);
  if (cut) {
    *target = a.target;
    *yaw = a.yaw;
    *pitch = a.pitch;
    *distance = a.distance;
    *viewAngle = a.viewAngle;
    return;
  }
  *target = Vec3_Lerp(a.target, b.target, t);
  *yaw = Angle_Lerp(a.yaw, b.yaw, t);
  *pitch = Angle_Lerp(a.pitch, b.pitch, t);
  *distance = Lerp(a.distance, b.distance, t);
  *viewAngle = Angle_Lerp(a.viewAngle, b.viewAngle, t);
}

// ---- The mode handlers ----

void Replay_EnterMode(u8 mode) {
  Game_SetLastModeWord(mode);
  ReplayPlayback& r = gReplayPlayback;
  ReplayBuffer* b = Replay_GetBuffer();
  if (b) b->recording = 0;  // stopped without making a replay available
  GameCam_SetMode(GAMECAM_REPLAY_FREE);
  HUD_SetSavedMode(APPDIR_MODE_INSTANTREPLAY2);
  // The action replay enters twice (again after its closing swipe, with
  // the recorded scene on the field): only the first entry saves the live
  // scene, or the finish would put the recorded people back and lose the
  // runners who moved on in the play.
  const bool save = !(mode == APPDIR_MODE_ACTIONREPLAY && ActionReplay_IsPlaying());
  for (i32 i = 0; i < REPLAY_SLOT_TRACKS; ++i) {
    Player* player = FieldSlot_GetPlayer(i);
    if (save) Replay_SaveTrack(&r.savedSlotTracks[i], player);
    Hide(player);
  }
  for (i32 i = 0, n = BenchEntries(); i < n; ++i) {
    Player* player = Char_GetBenchPlayer(i);
    if (save) Replay_SaveTrack(&r.savedCharacterTracks[i], player);
    Hide(player);
  }
  if (b) PutRecordedPeople(*b, ReplayState(mode));
  Ball_SetState(&gBall, BALL_STATE_DEAD);
  ResetBats();
  PlaceBatter();
  r.firstFrame = Replay_GetFirstFrame();
  r.lastFrame = Replay_GetLastFrame();
  r.position = static_cast<f32>(r.firstFrame);
  r.swingFrame = -1;
  if (b) {
    // The fixes start from the path as recorded: a second entry (the
    // action replay's, or the instant replay watched again) fixes it once.
    for (i32 k = r.firstFrame; k <= r.lastFrame; ++k) {
      ReplayBall& ball = Replay_GetFrameByNumber(k)->ball;
      std::memcpy(ball.position, ball.recordedPosition, sizeof ball.position);
    }
    Replay_FixContactPath(REPLAY_CONTACT_KEY);
    Replay_FixCatchPaths();
  }
  r.autoPlay = 0;
  r.recordedCamera = 0;
}

void Replay_ExitMode(u8 mode) {
  ReplayPlayback& r = gReplayPlayback;
  for (i32 i = 0; i < REPLAY_SLOT_TRACKS; ++i) {
    Player* player = FieldSlot_GetPlayer(i);
    if (!player) continue;
    Hide(player);
    player->fieldSlot = static_cast<i8>(FIELDSLOT_NONE);
  }
  for (i32 i = 0, n = BenchEntries(); i < n; ++i) Hide(Char_GetBenchPlayer(i));
  const u8 state = ReplayState(mode);
  for (i32 i = 0; i < REPLAY_SLOT_TRACKS; ++i) {
    const ReplayTrack& track = r.savedSlotTracks[i];
    FieldSlot_SetPlayer(i, track.player);
    CharBody* c = Player_GetCharacter(track.player);
    if (!c) continue;
    Char_SetState(c, state);
    c->modelData.look = track.look;
    Char_PlayMotion(c, track.motionId | static_cast<i32>(ANIM_MOTION_NO_BLEND), track.playFlags != 0 ? 1 : 0, 1.0f);
    Char_SetAnimTime(c, track.animTime);
    Char_Teleport(c, track.position);
    Char_SetFacing(c, track.facing);
  }
  Char_SetupFieldSlots(BattingTeam, FieldingTeam, nullptr);
  Particles_StopAll();
  PlaceBatter();
  if (mode == APPDIR_MODE_INSTANTREPLAY2) ResetBats();
}

int Replay_UpdateMode(u32, u8 mode, f32 dt) {
  ReplayPlayback& r = gReplayPlayback;
  Char_ClearBoneCaches();
  Char_ResetAll();
  for (i32 i = 0, n = Char_GetCount(); i < n; ++i) {
    CharBody* c = Char_Get(i);
    if (c && c->actionState == CHAR_STATE_BENCH) Char_AdvanceAnimation(c, 0, 0.0f);
  }
  const bool instant = mode == APPDIR_MODE_INSTANTREPLAY2;
  const i32 pad = Screen_GetControllingPad(nullptr) - 1;
  if (instant && DMV_IsNoDialogOpen()) {
    const PadInput* in = PadOf(pad);
    if (in && in->pressed[PAD_BUTTON_SQUARE]) r.recordedCamera = r.recordedCamera ? 0 : 1;
  }
  const ReplayFrame *a, *b;
  f32 t;
  Replay_GetFramePair(&a, &b, &t);
  if (a && b) {
    Replay_PlayActors(*a, *b, t);
    Replay_PlayBall(*a, *b, t);
  }
  if (instant && DMV_IsNoDialogOpen()) Replay_ApplySpeedControls(pad);
  GameCam_Update();
  Char_UpdateAll();
  if (a && b) {
    const int saved = DrawSkin_GetUpdateOnQuery();
    DrawSkin_SetUpdateOnQuery(1);
    Replay_PlayBats(*a, *b, t);
    Replay_PlayParticleBursts(t);
    DrawSkin_SetUpdateOnQuery(saved);
  }
  // The instant replay's overlay takes the replay page's menu input (its
  // advance leaves the replay); the action replay's runs the game overlay.
  if (instant)
    HUD_ModeInputStep(dt);
  else
    HUD_Update(mode, dt);
  return 1;
}
