// On-field player objects: creation, the per-step dispatch to the role code
// by field slot, taking the ball, the outcome of a catch and putting a
// player out.
#include <cmath>
#include <cstring>

#include "anim/anim.h"
#include "base/event.h"
#include "base/mem.h"
#include "camera/camera.h"
#include "camera/replay_view.h"
#include "core/appdir.h"
#include "game/ball_hold.h"
#include "game/game_local.h"
#include "game/onfield.h"
#include "game/onfield_neighbours.h"
#include "hud/hud.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "play/ai.h"
#include "play/play.h"
#include "play/roles.h"
#include "render/render.h"
#include "roster/lineup.h"

// The slot table is the state this code shares: a player's fieldSlot picks the role code that runs
// for him, and batter, catcher and runners are found by asking the table for their slot.
// Player_Init resets a player to no slot, so he has to be built before FieldSlot_SetPlayer places
// him. Each step Player_Update measures his distance to the ball and then hands him to his role. A
// catch or an out changes the ball, the runners and the fielders at once, but the play state is
// only requested and changes later, when Game_ApplyPlayState runs.
FieldSlotTable gFieldSlots;

namespace {

constexpr f32 PI = 3.14159265f;
constexpr f32 TWO_PI = 6.28318531f;
constexpr i32 COACH_HEIGHT = 70;  // in
// Half the plate's width, ft.
constexpr f32 HALF_PLATE = 0.7083333f;
// Action states.
constexpr u8 STATE_RESET_POSE = 34;
constexpr u8 STATE_CATCHING = 16;
constexpr u8 STATE_LEAVING = 31;
constexpr u8 STATE_RELAY = 12;
constexpr u8 STATE_DIVE = 21;
constexpr u8 STATE_REACH = 22;
constexpr u8 STATE_JUMP = 23;
constexpr i32 ACTION_BARE_HAND = 118;
constexpr f32 OFF_FIELD_HEIGHT = -100.0f;  // ft: Ziv Azuz's fielders wait under the field
constexpr i32 LANDING_FOUL_GROUND = 2;

bool IsPlayState(u8 state) { return gGame.playState == state; }
// A request waits until it is applied, so a ball that landed earlier in the same step shows only
// in requestedPlayState.
bool IsCurrentOrRequested(u8 state) { return gGame.playState == state || gGame.requestedPlayState == state; }

bool CutsceneModeRunning() {
  const u8 mode = AppDir_GetMode(&gAppDirector);
  return mode == APPDIR_MODE_CUTSCENE2 || mode == APPDIR_MODE_CUTSCENE_EDITOR;
}

// A missing team gives 0, which the caller can't tell from a team whose side is 0.
i32 SideOf(const GameTeam* team) { return team ? team->side : 0; }

}  // namespace

// ---- Field slots ----

Player* FieldSlot_GetPlayer(i32 slot) {
  if (slot < 0 || slot >= FIELDSLOT_COUNT) return nullptr;
  return gFieldSlots.slot[slot];
}
// Only the table is emptied; each player's own fieldSlot keeps its old number until he is placed
// or initialised again.
void FieldSlot_ClearAll() { gFieldSlots = FieldSlotTable{}; }
// Writes the table entry and the player's fieldSlot together. A player who is displaced keeps his
// old fieldSlot, and an entry the same player has in another slot stays. A null player empties the
// slot.
void FieldSlot_SetPlayer(i32 slot, Player* player) {
  if (slot < 0 || slot >= FIELDSLOT_COUNT) return;
  gFieldSlots.slot[slot] = player;
  if (player) player->fieldSlot = static_cast<i8>(slot);
}
i32 FieldSlot_GetLineupPosition(i32 slot) {
  const Player* player = FieldSlot_GetPlayer(slot);
  return player ? player->lineupPosition : 0;
}
// Gives -1 when the slot is empty or its player has no character, so 0 still means a real state.
i32 FieldSlot_GetPreviousActionState(i32 slot) {
  const Player* player = FieldSlot_GetPlayer(slot);
  return player && player->character ? player->character->previousActionState : -1;
}

// ---- Players ----

f32 Player_GetBodyScale(i32 heightInches) {
  // Linear in height, then clamped: 67 in gives 0.9, 70 in gives 0.93, and from 82 in upwards the
  // result stays at 1.05.
  f32 scale = 0.9f + 0.01f * static_cast<f32>(heightInches - 67);
  if (scale < 0.9f) scale = 0.9f;
  if (scale > 1.05f) scale = 1.05f;
  return scale;
}

// Resets the whole player, then builds his character and, for someone with a record, his three
// role parts. Index, record and character are stored as given, and record or character may be
// null.
void Player_Init(Player* player, i32 kind, GameTeam* team, i32 index, PlayerRecord* record, CharBody* character) {
  *player = Player{};
  player->team = team;
  player->index = index;
  player->record = record;
  player->character = character;
  player->fieldSlot = -1;
  if (record) player->lineupPosition = Lineup_GetPositionOfPlayer(SideOf(team), record);
  player->ball = nullptr;
  player->roleWord = 0;
  const i32 height = record ? PR_GetI8(record, PR_HEIGHT) : COACH_HEIGHT;
  if (character) Char_Create(character, kind, player, record, Player_GetBodyScale(height));
  // Coaches have no record and stop here, so their batter, runner and fielder pointers stay unset.
  // That is why other code tests those pointers before using them.
  if (!record) return;
  if (player->lineupPosition != 0 && character) CharModel_SetPlayer(character->model, record, 0);
  player->batter = static_cast<PlayerBatter*>(Mem_Alloc(ROLE_TAG_BATTER, sizeof(PlayerBatter), 0));
  player->runner = static_cast<PlayerBaserunner*>(Mem_Alloc(ROLE_TAG_RUNNER, sizeof(PlayerBaserunner), 0));
  player->fielder = static_cast<PlayerFielder*>(Mem_Alloc(ROLE_TAG_FIELDER, sizeof(PlayerFielder), 0));
  *player->batter = PlayerBatter{};
  *player->runner = PlayerBaserunner{};
  *player->fielder = PlayerFielder{};
  // The role set-ups come last because they work on the blocks allocated and cleared just above.
  Batter_Init(player);
  BaseRunner_Init(player);
  Fielder_Init(player);
}

// Measures to the game ball from the character's position. A ball 3 and 4 ft away along the ground
// and 12 ft higher gives a flat distance of 5 and a full distance of 13. Without a character the
// old distances stay.
void Player_UpdateBallRelation(Player* player) {
  if (!player->character) return;
  f32 ball[3];
  Ball_GetPosition(Ball_GetGameBall(), ball);
  const f32* p = player->character->position;
  const f32 dx = ball[0] - p[0], dy = ball[1] - p[1], dz = ball[2] - p[2];
  player->ballDistanceFlat = std::sqrt(dx * dx + dy * dy);
  player->ballDistance = std::sqrt(dx * dx + dy * dy + dz * dz);
}

void Player_Update(Player* player) {
  CharBody* body = player->character;
  // The injured player alone is held still while his notice is pending and a cutscene plays; the
  // others go on updating.
  if (HUD_IsInjuryNoticePending() && HUD_GetInjuryNoticePlayer() == player && Cutscene_IsPlaying()) return;
  if (IsPlayState(PLAYSTATE_RESET) && body) Char_SetState(body, STATE_RESET_POSE);
  const bool duel = Game_IsZivAzuz() != 0;
  // In the duel mode the fielders from first base to right field are put back in state 0 and under
  // the field on each step, and their role update is skipped below. Pitcher and catcher still
  // play.
  if (duel && player->fieldSlot >= FIELDSLOT_FIRST_BASE && player->fieldSlot <= FIELDSLOT_RIGHT_FIELD && body) {
    Char_SetState(body, 0);
    const f32 off[3] = {body->position[0], body->position[1], OFF_FIELD_HEIGHT};
    Char_SetPosition(body, off);
  }
  // Done before the dispatch, so the role code sees this step's distances and not the last step's.
  Player_UpdateBallRelation(player);
  const i32 slot = player->fieldSlot;
  if (slot == FIELDSLOT_PITCHER) {
    Pitcher_Update(player);
  } else if (slot == FIELDSLOT_CATCHER) {
    Catcher_Update(player);
  } else if (slot >= FIELDSLOT_FIRST_BASE && slot <= FIELDSLOT_RIGHT_FIELD) {
    if (!duel) Fielder_Update(player);
  } else if (slot == FIELDSLOT_BATTER) {
    Batter_Update(player);
  } else if (slot >= FIELDSLOT_RUNNER_FIRST && slot <= FIELDSLOT_RUNNER_THIRD) {
    BaseRunner_Update(player);
  }
  // The batter is included because he turns into a runner. Progress is worked out after the role
  // code has run for this step.
  if (slot >= FIELDSLOT_BATTER && slot <= FIELDSLOT_RUNNER_THIRD) BaseRunner_UpdateProgress(player);
}

// Hands the ball over outright, as when a play is set up. Unlike Player_TakeCatch it requests no
// play state and posts no event.
void Player_TakeBall(Player* player, Ball* ball) {
  // The old holder's pointer is cleared first, so that among the players in slots only the new one
  // has the ball.
  for (Player* p : gFieldSlots.slot)
    if (p) p->ball = nullptr;
  player->ball = ball;
  if (player->character) player->character->hand = 0;
  Ball_GiveToPlayer(ball, player);
}

// Settles a catch in order: the catcher's action, possession, and then, for the live game ball,
// what the catch means for the play. The ball's position is read at the top, before possession
// changes, because the foul test and the catch height need the point of the catch.
void Player_TakeCatch(Player* player, Ball* ball) {
  CharBody* body = player->character;
  player->ball = ball;
  f32 at[3];
  Ball_GetPosition(ball, at);
  // Beside a foul line short of first or third base.
  bool foulGround = false;
  // The foul lines run along the x and y axes. A ball at (60, -2) is foul, while one at (95, -2)
  // is past the base and stays fair. A ball that came off a fielder is not tested.
  if (IsCurrentOrRequested(PLAYSTATE_LANDED_FAIR) && !Ball_CameOffFielder(ball))
    foulGround = (at[0] < 90.0f && at[1] < -0.1f) || (at[1] < 90.0f && at[0] < -0.1f);
  if (!foulGround && body) {
    const u8 state = body->actionState;
    // A fielder already in one of these actions keeps it; any other is switched to the catching
    // state below.
    if (state == 4 || state == STATE_RELAY || state == 13 || state == STATE_DIVE || state == STATE_REACH ||
        state == STATE_JUMP) {
      // Modes 5 to 8 count as relay work only once the ball is neither in flight nor just landed.
      // Otherwise a man in the relay state becomes the ball fielder like the rest.
      const i32 mode = player->fielder ? player->fielder->mode : 0;
      const bool relay = state == STATE_RELAY && mode >= 5 && mode <= 8 && !IsPlayState(PLAYSTATE_BALL_IN_FLIGHT) &&
                         !IsPlayState(PLAYSTATE_LANDED_FAIR);
      if (relay) {
        // A relay man receiving a throw: the throw's cut-off is done.
        if (gPlayState.throwTargetBase == AI_GetCutoffBase()) AI_ClearCutoffBase();
      } else {
        Fielder_SetBallFielder(player->fieldSlot);
      }
    } else {
      Char_SetState(body, STATE_CATCHING);
      if (IsPlayState(PLAYSTATE_RELEASED) && player->fieldSlot == FIELDSLOT_CATCHER) body->visible = 0;
    }
  }
  if (player->fielder && body) player->fielder->catchHeight = at[2] - body->position[2];
  Ball_GiveToPlayer(ball, player);
  if (body) body->hand = body->actionId == ACTION_BARE_HAND ? 1 : 0;
  // Old catch kinds are wiped before the outcome is chosen, so a kind set below doesn't stand
  // beside one left from an earlier catch by another active player.
  for (Player* p : gFieldSlots.slot)
    if (p && p->character && p->character->active) p->catchKind = CATCH_NONE;
  // Other balls, and catches made inside a cutscene mode, change possession but not the play.
  if (ball == Ball_GetGameBall() && !CutsceneModeRunning()) {
    if (IsPlayState(PLAYSTATE_RELEASED)) {
      Game_RequestPlayState(PLAYSTATE_PITCH_RESULT);
      // A pending landing means the ball touched the ground before this catch, so it falls through
      // to the fair-ground case and the batter is not out on the fly.
      if (FieldingTeam) FieldingTeam->catchTime = gGame.clock;
    } else if (IsPlayState(PLAYSTATE_BALL_IN_FLIGHT) && gGame.requestedPlayState != PLAYSTATE_LANDED_FAIR) {
      player->catchKind = CATCH_IN_AIR;
      Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
      // A batter already out is not put out a second time, though the runners are still sent back.
      if (!(batter && batter->runner && batter->runner->out)) {
        Event_Post(EVT_FLY_CAUGHT, static_cast<u32>(static_cast<u8>(player->fieldSlot)), 0);
        if (!Game_IsZivAzuz() && batter) Player_MakeOut(batter, OUT_FLY_CAUGHT);
      }
      if (player->record && body) {
        // Harder catches raise confidence more: 50 for a jump, 30 for a reach and 25 for a dive.
        // Any other state gives 0 and skips the call.
        const i32 delta = body->actionState == STATE_REACH ? 30
                          : body->actionState == STATE_DIVE ? 25
                          : body->actionState == STATE_JUMP ? 50
                                                            : 0;
        if (delta != 0) GStats_AdjustConfidence(player->record, delta, 0);
      }
      BaseRunner_OrderAllBack();
      Game_RequestPlayState(PLAYSTATE_BALL_HELD);
    } else if (IsCurrentOrRequested(PLAYSTATE_LANDED_FAIR)) {
      player->catchKind = CATCH_FAIR_GROUND;
      if (foulGround) {
        Stadium_CallFoulBall(1, LANDING_FOUL_GROUND, 1);
      } else {
        Game_RequestPlayState(PLAYSTATE_BALL_HELD);
      }
    } else {
      player->catchKind = CATCH_OTHER;
      // In the foul state the catch kind is recorded but the foul runs on to its own end.
      if (!IsPlayState(PLAYSTATE_FOUL)) Game_RequestPlayState(PLAYSTATE_BALL_HELD);
    }
    // The cast through u8 keeps a slot of -1 as 255 instead of a sign-extended 32-bit value.
    Event_Post(EVT_BALL_CAUGHT, static_cast<u32>(static_cast<u8>(player->fieldSlot)), 0);
    Event_Post(EVT_BALL_FIELDED, static_cast<u32>(player->lineupPosition), 0);
  }
  // Cleared last because the relay test above still compares it with the cut-off base.
  gPlayState.throwTargetBase = 0;
}

void Player_MakeOut(Player* player, i32 outKind) {
  if (player->runner) player->runner->out = 1;
  // Forces are dropped while the runner's base fields still hold their values; they are zeroed
  // only further down.
  BaseRunner_ClearForcesAhead(player);
  // With three outs already counted the player is still marked out and sent off, but no further
  // out or event is added.
  if (gGame.outs < 3) {
    Game_AddOut();
    Event_Post(EVT_PLAYER_OUT, static_cast<u32>(player->lineupPosition), static_cast<u32>(outKind));
  }
  if (PlayerBaserunner* r = player->runner) {
    r->destinationBase = 0;
    r->runTarget = 0;
    r->lastBase = 0;
    r->targetBase = 0;
    r->runningTo = 0;
    r->baseOn = 0;
  }
  // Player_HasRunnerOnBase skips this state, so a man walking off no longer counts as a runner.
  if (player->character) Char_SetState(player->character, STATE_LEAVING);
}

CharBody* Player_GetCharacter(const Player* player) { return player ? player->character : nullptr; }
// A missing player or character gives 0, the same answer as a character who really is in state 0.
u8 Player_GetActionState(const Player* player) {
  return player && player->character ? player->character->actionState : 0;
}
i32 Player_GetFramesInState(const Player* player) {
  return player && player->character ? player->character->framesInState : 0;
}
i32 Player_GetLineupPosition(const Player* player) { return player ? player->lineupPosition : 0; }
PlayerRecord* Player_GetRecord(const Player* player) { return player ? player->record : nullptr; }
CharModel* Player_GetCharModel(Player* player) {
  return player && player->character ? player->character->model : nullptr;
}

// Looks at the three runner slots only, so a batter running to first doesn't count.
int Player_HasRunnerOnBase() {
  for (i32 slot = FIELDSLOT_RUNNER_FIRST; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) {
    const CharBody* body = Player_GetCharacter(FieldSlot_GetPlayer(slot));
    if (body && body->active && body->actionState != 0 && body->actionState != STATE_LEAVING) return 1;
  }
  return 0;
}

PlayerRecord* Player_GetRosterAtSlot(i32 slot) { return Player_GetRecord(FieldSlot_GetPlayer(slot)); }

i32 Player_NearestBase(const Player* player) {
  // Distances are kept home, first, second, third; the answer checks first,
  // second, third and home in that order.
  static const i32 kOrder[4] = {1, 2, 3, 0};
  i32 best = 1;
  f32 bestDistance = player->baseDistance[1];
  for (i32 i = 1; i < 4; ++i) {
    const i32 base = kOrder[i];
    // The strict comparison gives a tie to the base checked earlier. With home and third both 40
    // ft away the answer is 3. Home is returned as 4, so 0 is never an answer.
    if (player->baseDistance[base] < bestDistance) {
      bestDistance = player->baseDistance[base];
      best = base == 0 ? 4 : base;
    }
  }
  return best;
}

void Player_TurnToward(Player* player, const f32 point[3], f32 maxStep) {
  CharBody* body = player->character;
  if (!body) return;
  const f32 want = std::atan2(point[1] - body->position[1], point[0] - body->position[0]);
  // The difference is wrapped so that he turns the short way. Facing 3.0 and wanting -3.0 gives
  // -6.0, which wraps to about 0.28; with maxStep 0.1 the new facing is 3.1.
  f32 diff = want - body->facing;
  while (diff > PI) diff -= TWO_PI;
  while (diff < -PI) diff += TWO_PI;
  if (diff > maxStep) diff = maxStep;
  if (diff < -maxStep) diff = -maxStep;
  f32 facing = body->facing + diff;
  while (facing > PI) facing -= TWO_PI;
  while (facing < -PI) facing += TWO_PI;
  // Through the figure's draw skin: root motion turns and moves the figure
  // from the skin's heading, and the step copies it back.
  Char_SetFacing(body, facing);
}

// Maps x from the range x0..x1 to y0..y1 without clamping. From 0..10 to 1..3, an x of 5 gives 2
// and an x of 15 gives 4.
void Player_LerpInt(f32* out, i32 x, i32 x0, i32 x1, f32 y0, f32 y1) {
  // An empty range would divide by zero, so it yields y0.
  if (x1 == x0) {
    *out = y0;
    return;
  }
  *out = y0 + static_cast<f32>(x - x0) / static_cast<f32>(x1 - x0) * (y1 - y0);
}

// Rescales an offset from units of the zone's half size to units of the half size plus a margin.
// With marginX equal to half the plate's width, an x of 1 becomes 0.5 and an x of 2 becomes 1. The
// height comes from the batter's own zone, or from the default zone when there is no batter.
// Margins are in feet.
void Player_PitchOffsetToZone(int clamp, f32* u, f32* v, f32 x, f32 y, f32 marginX, f32 marginY) {
  const Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  f32 h = 0.5f * (BATTER_ZONE_TOP - BATTER_ZONE_BOTTOM);
  if (batter && batter->batter) h = 0.5f * (batter->batter->zoneTop - batter->batter->zoneBottom);
  *u = x * HALF_PLATE / (HALF_PLATE + marginX);
  *v = y * h / (h + marginY);
  if (!clamp) return;
  if (*u < -1.0f) *u = -1.0f;
  if (*u > 1.0f) *u = 1.0f;
  if (*v < -1.0f) *v = -1.0f;
  if (*v > 1.0f) *v = 1.0f;
}

int Player_IsValid(const Player*) { return 1; }
void Player_Release(Player*) {}

int Game_MatchCharacterOwner(const CharBody* character, i32 kind, i32 value) {
  if (!character || character->kind != kind) return 0;
  // Umpires are matched by their number, so the owner pointer is read as a Player only for the
  // other kinds.
  if (kind == PLAYER_KIND_UMPIRE) return Ump_GetNumber(character) == value;
  const Player* owner = static_cast<const Player*>(character->owner);
  return owner && owner->fieldSlot == value;
}

i32 Game_GetAnimContext(CharBody** character) {
  *character = Char_GetAnimContext();
  return ActionReplay_IsPlaying() ? 3 : 0;
}
