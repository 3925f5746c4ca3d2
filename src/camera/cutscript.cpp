// The cut-scene actor scripts: the interpreter that runs a scene's byte
// code one update at a time over the 22 actors it captured at its start,
// the motions it plays on them and the motion lists of opcode 10. The byte
// code is docs/formats/cutscript.md; the camera opcodes drive the
// cut-scene camera (cutscript_camera.cpp).
//
// The interpreter trusts no byte: an actor of 22 or more, a camera spot of
// 10 or more, a motion list of 28 or more or a motion outside the motion
// table skips its instruction, an instruction on an absent actor is
// skipped (a wait on him counts as done, a throw without a ball holder is
// left out), and reading past the last byte ends the script as a byte of
// 128 or more does.
#include "anim/animtables.h"
#include "anim/bench.h"
#include "anim/character.h"
#include "camera/camera.h"
#include "camera/cutscene.h"
#include "camera/cutscript_code.h"
#include "camera/cutscript_local.h"
#include "core/appdir.h"
#include "game/ball.h"
#include "game/ball_launch.h"
#include "game/control.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/batter.h"
#include "play/roles.h"
#include "render/stadium.h"

namespace {

constexpr const char* kDrawSource = "Cutscenes";
constexpr i32 kPickLine = 391;
constexpr f32 kDegreesToRadians = 0.017453292f;
constexpr i32 kEventRelease = 33;
// A throw waits for the holder's release within one update: the motions
// are keyed 60 times a second and the query answers the time still ahead
// after this update's advance, so a shorter window would never be met and
// the scene would wait for ever.
constexpr f32 kReleaseWindow = APPDIR_STEP_SECONDS;
constexpr i32 kSceneEndOfGame = 4;
constexpr f32 kStartHeight = 4.0f;     // ft: the start camera's point (0, 0, 4)
constexpr f32 kStartAngle = 25.0f;     // degrees

// The interpreter: set by CutScript_Start, advanced by CutScript_Run;
// never saved. The actors are captured at the start (null: absent).
struct ScriptState {
  i16 script;        // table number, -1 none (also for a byte string of the tests)
  const u8* code;    // null: no script
  u32 size;
  u32 counter;       // byte offset of the next instruction
  i32 wait;          // updates still to count down
  CharBody* actors[CUTSCRIPT_ACTORS];
};
ScriptState s{-1, nullptr, 0, 0, 0, {}};

f32 Feet(i16 units) { return static_cast<f32>(units) * CUTSCRIPT_FEET_PER_UNIT; }
f32 Radians(i16 units) { return static_cast<f32>(units) * CUTSCRIPT_DEGREES_PER_UNIT * kDegreesToRadians; }

CharBody* CharacterOf(Player* player) { return player ? player->character : nullptr; }
// The Player behind an actor (players and coaches), null for umpires.
Player* PlayerOf(const CharBody* body) {
  return body && body->kind != PLAYER_KIND_UMPIRE ? static_cast<Player*>(body->owner) : nullptr;
}

void CaptureActors() {
  for (i32 slot = 0; slot < FIELDSLOT_COUNT; ++slot) s.actors[slot] = CharacterOf(FieldSlot_GetPlayer(slot));
  for (i32 n = 0; n < 4; ++n) s.actors[CUTACTOR_PLATE_UMPIRE + n] = Ump_GetCharacter(n);
  s.actors[CUTACTOR_FIRST_COACH] = BattingTeam ? CharacterOf(BattingTeam->coaches[0]) : nullptr;
  s.actors[CUTACTOR_THIRD_COACH] = BattingTeam ? CharacterOf(BattingTeam->coaches[1]) : nullptr;
  s.actors[CUTACTOR_SPARE_PITCHER] = FieldingTeam ? CharacterOf(FieldingTeam->sparePitcher) : nullptr;
  s.actors[CUTACTOR_ON_DECK] = Char_GetBackgroundSlot(0);
  s.actors[CUTACTOR_SPARE_PLAYER] = BattingTeam ? CharacterOf(BattingTeam->sparePlayer) : nullptr;
}

void Begin(i16 script, const u8* code, u32 size) {
  s.script = script;
  s.code = code;
  s.size = size;
  s.counter = 0;
  s.wait = 0;
  CaptureActors();
  Cutscene_CameraSet(0, -1, Vec3{0.0f, 0.0f, kStartHeight}, kStartAngle * kDegreesToRadians);
}

// The actor of an operand byte; null when absent or out of range.
CharBody* Actor(u8 index) { return index < CUTSCRIPT_ACTORS ? s.actors[index] : nullptr; }

// Into the script state (unless there already) and shown.
void TakeOver(CharBody* body) {
  if (body->actionState != CHAR_STATE_SCRIPT) Char_SetState(body, CHAR_STATE_SCRIPT);
  body->active = 1;
}

// An actor plays a motion without blending: the batter and the on-deck
// batter with their bats and mirrored when they bat left-handed, the
// fielders by their own mirror flag (never the catcher), nothing mirrored
// in the end-of-game scene.
void PlayMotion(u8 actor, i32 motion) {
  CharBody* body = Actor(actor);
  if (!body || motion < 0 || motion >= MOTION_COUNT) return;
  TakeOver(body);
  const i32 id = motion | MOTION_NO_BLEND;
  const bool mirrorAllowed = Cutscene_GetCurrentNumber() != kSceneEndOfGame;
  const Player* player = body->kind == PLAYER_KIND_PLAYER ? PlayerOf(body) : nullptr;
  if (player && (actor == CUTACTOR_BATTER || actor == CUTACTOR_ON_DECK)) {
    const i32 left = mirrorAllowed && player->batter && player->batter->batsLeftNow ? 1 : 0;
    Batter_PlayMotionWithBat(body, id, left, &gGameBats[actor == CUTACTOR_BATTER ? 0 : 1]);
    return;
  }
  i32 mirrored = 0;
  if (player && actor <= CUTACTOR_RIGHT_FIELDER && actor != CUTACTOR_CATCHER && mirrorAllowed)
    mirrored = player->fielder && player->fielder->throwsLeft ? 1 : 0;
  Char_PlayMotion(body, id, mirrored, 1.0f);
}

// Opcodes 11 and 12: into the script state, shown, on the ground at
// (x, y) without velocity, facing.
void Place(u8 actor, i16 x, i16 y, i16 facing) {
  CharBody* body = Actor(actor);
  if (!body) return;
  TakeOver(body);
  const f32 xy[2] = {Feet(x), Feet(y)};
  const f32 at[3] = {xy[0], xy[1], Stadium_GetGroundHeight(xy, nullptr)};
  Char_Teleport(body, at);
  Char_SetFacing(body, Radians(facing));
}

// Opcode 2: 1 when the throw is done or left out, 0 while the holder's
// release is still ahead.
bool Throw(const u8* p) {
  Player* holder = gBall.holder;
  CharBody* body = CharacterOf(holder);
  if (!body) return true;
  const f32 t = Char_GetTimeToAnimEvent(body, kEventRelease, APPDIR_STEP_SECONDS);
  if (t < 0.0f || t > kReleaseWindow) return false;
  const Vec3 point{Feet(CutScript_ReadShort(p)), Feet(CutScript_ReadShort(p + 2)), Feet(CutScript_ReadShort(p + 4))};
  Ball_ThrowTo(&gBall, holder, point, static_cast<f32>(p[6]) * CUTSCRIPT_FEET_PER_SECOND_PER_MPH);
  return true;
}

}  // namespace

void CutScript_Start(i16 script) {
  u32 size = 0;
  const u8* code = CutScript_GetCode(script, &size);
  Begin(code ? script : -1, code, size);
}

void CutScript_StartCode(const u8* code, u32 size) { Begin(-1, code, size); }

u32 CutScript_GetCounter() { return s.counter; }

const u8* CutScript_GetCode(i32 script, u32* size) {
  *size = 0;
  if (script < 0 || script >= CUTSCRIPT_COUNT) return nullptr;
  const u32 start = CUTSCRIPT_TABLE[script].offset;
  const u32 end = script + 1 < CUTSCRIPT_COUNT ? CUTSCRIPT_TABLE[script + 1].offset : CUTSCRIPT_CODE_SIZE;
  if (start > end || end > CUTSCRIPT_CODE_SIZE) return nullptr;
  *size = end - start;
  return CUTSCRIPT_CODE + start;
}

CharBody* CutScript_GetActor(i32 index) {
  return index >= 0 && index < CUTSCRIPT_ACTORS ? s.actors[index] : nullptr;
}

i32 Cutscene_PickMotion(i32 list) {
  if (list < 0 || list >= CUTSCRIPT_LIST_COUNT) return 0;
  const CutScriptMotionList& l = CUTSCRIPT_LISTS[list];
  return CUTSCRIPT_LIST_MOTIONS[l.first + Game_RandomInt(kDrawSource, kPickLine) % l.count];
}

i32 CutScript_Run() {
  if (!s.code) return CUTSCRIPT_NONE;
  if (s.wait > 0) {
    s.wait -= 1;
    return CUTSCRIPT_CONTINUE;
  }
  for (;;) {
    if (s.counter >= s.size) return CUTSCRIPT_BAD;
    const u8* p = s.code + s.counter;
    const u8 op = p[0];
    if (op >= CUTOP_FIRST_BAD) return CUTSCRIPT_BAD;
    const u32 length = op < sizeof CUTOP_SIZES ? CUTOP_SIZES[op] : 1;
    if (s.size - s.counter < length) return CUTSCRIPT_BAD;  // its operands run past the end
    const u8 actor = length > 1 ? p[1] : 0;
    switch (op) {
      case CUTOP_GIVE_BALL:
        if (Player* player = PlayerOf(Actor(actor))) Player_TakeBall(player, &gBall);
        break;
      case CUTOP_THROW:
        if (!Throw(p + 1)) return CUTSCRIPT_CONTINUE;  // read again, operands and all, next update
        break;
      case CUTOP_CAMERA_ACTOR:
        if (Actor(actor) && p[4] < CUTSCRIPT_SPOT_COUNT)
          Cutscene_CameraSet(p[4], actor, Vec3{0.0f, 0.0f, Feet(CutScript_ReadShort(p + 2))},
                             Radians(CutScript_ReadShort(p + 5)));
        break;
      case CUTOP_CAMERA_FIXED:
        if (const CharBody* body = Actor(actor); body && p[4] < CUTSCRIPT_SPOT_COUNT)
          Cutscene_CameraSet(p[4], -1, Vec3{body->position[0], body->position[1], Feet(CutScript_ReadShort(p + 2))},
                             Radians(CutScript_ReadShort(p + 5)));
        break;
      case CUTOP_CAMERA_POINT:
        if (p[7] < CUTSCRIPT_SPOT_COUNT)
          Cutscene_CameraSet(p[7], -1,
                             Vec3{Feet(CutScript_ReadShort(p + 1)), Feet(CutScript_ReadShort(p + 3)),
                                  Feet(CutScript_ReadShort(p + 5))},
                             Radians(CutScript_ReadShort(p + 8)));
        break;
      case CUTOP_MOVE_TO_ACTOR:
        if (Actor(actor))
          Cutscene_CameraMoveTarget(actor, Vec3{0.0f, 0.0f, Feet(CutScript_ReadShort(p + 2))},
                                    CutScript_ReadShort(p + 4));
        break;
      case CUTOP_MOVE_TO_POINT:
        Cutscene_CameraMoveTarget(-1,
                                  Vec3{Feet(CutScript_ReadShort(p + 1)), Feet(CutScript_ReadShort(p + 3)),
                                       Feet(CutScript_ReadShort(p + 5))},
                                  CutScript_ReadShort(p + 7));
        break;
      case CUTOP_ZOOM:
        Cutscene_CameraZoom(CutScript_ReadShort(p + 3), Radians(CutScript_ReadShort(p + 1)));
        break;
      case CUTOP_PLAY:
        PlayMotion(actor, CutScript_ReadShort(p + 2));
        break;
      case CUTOP_PLAY_LIST:
        if (Actor(actor) && p[2] < CUTSCRIPT_LIST_COUNT) PlayMotion(actor, Cutscene_PickMotion(p[2]));
        break;
      case CUTOP_PLACE:
        Place(actor, CutScript_ReadShort(p + 2), CutScript_ReadShort(p + 4), CutScript_ReadShort(p + 6));
        break;
      case CUTOP_PLACE_PLAY:
        Place(actor, CutScript_ReadShort(p + 2), CutScript_ReadShort(p + 4), CutScript_ReadShort(p + 6));
        PlayMotion(actor, CutScript_ReadShort(p + 8));
        break;
      case CUTOP_END:
        return CUTSCRIPT_END;  // the counter stays on it
      case CUTOP_WAIT: {
        const i16 frames = CutScript_ReadShort(p + 1);
        if (frames > 0) {
          s.counter += length;
          s.wait = frames;
          return CUTSCRIPT_CONTINUE;
        }
        break;
      }
      case CUTOP_WAIT_ANIM:
        // An actor the game has since switched off (state 0) is no longer
        // animated: his wait counts as done, as for an absent actor.
        if (const CharBody* body = Actor(actor);
            body && body->actionState != CHAR_STATE_INACTIVE && !Char_IsAnimDone(body))
          return CUTSCRIPT_CONTINUE;
        break;
      default:
        break;  // opcode 0 and 16-127: one byte, nothing done
    }
    s.counter += length;
  }
}
