// Motions and actions: the play operations on the built-in tables, their
// look-ups, and the set-up of the current pitcher's pitching record. Draws
// go through the logged game generator under the source name "Motion".
#include "anim/motion.h"

#include "anim/anim.h"
#include "anim/animdata.h"
#include "anim/animtables.h"
#include "game/ball.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/playerrecord.h"
#include "league/ratings.h"
#include "play/pitcher.h"
#include "play/pitchingstate.h"
#include "play/tuning.h"
#include "roster/lineup.h"

namespace {

constexpr const char* kDrawSource = "Motion";
constexpr i32 PLAY_DRAW_LINE = 244;  // the action picker's draw
constexpr i32 PICK_DRAW_LINE = 387;  // Motion_PickRandomMotion's draw

// Actions with their own motion choice.
constexpr i32 ACTION_RITUAL = 70;             // the batter's between-pitch rituals, in turn
constexpr i32 ACTION_STRETCH_DELIVERY = 257;
constexpr i32 ACTION_COME_SET = 263;
constexpr i32 ACTION_WINDUP_DELIVERY = 266;
// Deliveries other than the generic ones are timed to play faster; the
// stretch delivery compares with the come-set's generic motion, which is
// never one of its own, so every stretch delivery plays at the fast rate.
constexpr f32 DELIVERY_SPEED = 1.333f;
// The come-set and wind-up motions that Motion_PlayAction plays at rate 1; other motions of those
// two actions play at DELIVERY_SPEED.
constexpr i32 GENERIC_COME_SET = 1427;
constexpr i32 GENERIC_WINDUP = 1545;

constexpr i32 MOTION_COMEBACKER_HIGH = 1178;
constexpr i32 MOTION_COMEBACKER_LOW = 1179;
constexpr i32 MOTION_COMEBACKER_MIDDLE = 1180;
constexpr f32 COMEBACKER_MIN_SPEED = 85.0f;  // ft/s, horizontal

constexpr i32 FASTBALL = 0;
constexpr f32 ENERGY_DROP = 0.85f;  // per pitch at stamina 1
constexpr i32 TUNING_ENERGY_DROP = 13;
constexpr u8 CONTROL_COMPUTER_FLAG = 1;

// The next motion of action 70; reset at game set-up. Never saved.
u16 sRitualCounter = 0;

// Strips the no-blend bit, so 0x1000 + 257 gives 257. The result is unsigned: a negative id
// becomes a huge number and fails the callers' bounds tests with a single comparison.
u32 Clean(i32 id) { return static_cast<u32>(id) & ~static_cast<u32>(MOTION_NO_BLEND); }

const MotionRecord& Row(i32 motionId) {
  const u32 id = Clean(motionId);
  return MOTION_RECORDS[id < static_cast<u32>(MOTION_COUNT) ? id : 0];
}

const MotionActionRange& Range(i32 actionId) {
  const u32 id = Clean(actionId);
  return MOTION_ACTION_RANGES[id < static_cast<u32>(MOTION_ACTION_COUNT) ? id : 0];
}

// first + draw mod (last - first): never the last motion of the range, as
// the game always chose; a one-motion range answers its motion.
i32 PickInRange(const MotionActionRange& r) {
  // Drawn before the span is tested, so a one-motion range uses up a draw as well and the sequence
  // of logged draws does not depend on the range's size.
  const i32 draw = Game_RandomInt(kDrawSource, PLAY_DRAW_LINE);
  const i32 span = r.lastMotion - r.firstMotion;
  if (span <= 0) return r.firstMotion;
  // For a range of 10 to 13 the span is 3 and a draw of 7 gives 11. Motion_PickRandomMotion counts
  // 4 motions there and the same draw gives 13.
  const i32 motion = r.firstMotion + draw % span;
  return motion > r.lastMotion ? r.firstMotion : motion;
}

// Hands out the range in order and wraps: 10, 11, 12, then 10 again for a range of 10 to 12. A
// counter below the range, as after a reset to 0, is first raised to its start. The one counter is
// shared by all characters.
i32 RitualMotion(const MotionActionRange& r) {
  if (sRitualCounter < r.firstMotion) sRitualCounter = r.firstMotion;
  const i32 motion = sRitualCounter;
  sRitualCounter = static_cast<u16>(sRitualCounter + 1);
  if (sRitualCounter > r.lastMotion) sRitualCounter = r.firstMotion;
  return motion;
}

// Only the low byte counts, so -1 is looked up as 255 and never reads before the table.
i32 StyleMotion(const i16* table, i32 count, i32 index) {
  const i32 i = index & 0xFF;
  return i < count ? table[i] : 0;
}

bool ComputerSide(const GameTeam* team) {
  return team && team->control && TeamControl_GetControl(team->control) == CONTROL_COMPUTER_FLAG;
}

}  // namespace

void Motion_ResetRotationCounter() { sRitualCounter = 0; }

// The caller's speed holds except for the three pitching actions, which set their own. The
// no-blend bit only sets the blend time to 0 here; the blend flag is passed either way, unlike in
// Motion_PlayMotion.
i32 Motion_PlayAction(i32 actionId, CharModel* model, i32 mirrored, f32 speed) {
  const bool noBlend = (static_cast<u32>(actionId) & MOTION_NO_BLEND) != 0;
  const i32 action = static_cast<i32>(Clean(actionId));
  const MotionActionRange& range = Range(action);
  // Belongs to the fielding side whatever model is passed in. Without a record the pitching
  // actions fall back to motion 0.
  const PitchingState* pitching = FieldingTeam ? Team_GetPitchingState(FieldingTeam) : nullptr;
  i32 motion;
  switch (action) {
    case ACTION_STRETCH_DELIVERY:
      motion = pitching ? pitching->stretchDeliveryMotion : 0;
      speed = DELIVERY_SPEED;
      break;
    case ACTION_COME_SET:
      motion = pitching ? pitching->stretchSetMotion : 0;
      speed = motion == GENERIC_COME_SET ? 1.0f : DELIVERY_SPEED;
      break;
    case ACTION_WINDUP_DELIVERY:
      motion = pitching ? pitching->windupMotion : 0;
      speed = motion == GENERIC_WINDUP ? 1.0f : DELIVERY_SPEED;
      break;
    case ACTION_RITUAL:
      motion = RitualMotion(range);
      break;
    case 125:
    case 16:
    case 265:
    case 253:
      motion = PickInRange(range);
      break;
    default:
      motion = range.firstMotion;
      break;
  }
  const f32 blend = noBlend ? 0.0f : Row(motion).blendSeconds;
  const u32 flags = (mirrored ? MOTION_FLAG_MIRRORED : MOTION_FLAG_HEADER) | MOTION_FLAG_BLEND;
  CharModel_PlayMotion(model, motion, flags, blend, speed);
  return motion;
}

// Returns the action group, not the motion id that Motion_PlayAction returns. With the no-blend
// bit both the blend flag and the blend time are left out.
i32 Motion_PlayMotion(i32 motionId, CharModel* model, i32 mirrored, f32 speed) {
  const bool noBlend = (static_cast<u32>(motionId) & MOTION_NO_BLEND) != 0;
  const i32 motion = static_cast<i32>(Clean(motionId));
  u32 flags = mirrored ? MOTION_FLAG_MIRRORED : MOTION_FLAG_HEADER;
  f32 blend = 0.0f;
  if (!noBlend) {
    flags |= MOTION_FLAG_BLEND;
    blend = Row(motion).blendSeconds;
  }
  CharModel_PlayMotion(model, motion, flags, blend, speed);
  return Row(motion).actionGroup;
}

i32 Motion_PickRandomMotion(i32 actionId) {
  const MotionActionRange& r = Range(actionId);
  const i32 draw = Game_RandomInt(kDrawSource, PICK_DRAW_LINE);
  const i32 count = r.lastMotion - r.firstMotion + 1;
  if (count <= 1) return r.firstMotion;
  return r.firstMotion + draw % count;
}

i32 Motion_GetFirstMotionOfAction(i32 actionId) { return Range(actionId).firstMotion; }
i32 Motion_GetActionGroup(i32 motionId) { return Row(motionId).actionGroup; }
f32 Motion_GetBlendTime(i32 motionId) { return Row(motionId).blendSeconds; }
i32 Motion_GetBatMotion(i32 motionId) { return Row(motionId).batMotion; }

const char* Motion_GetName(i32 motionId) {
  // Tests the id itself instead of using Row, which would answer row 0's name for an unknown id.
  const u32 id = Clean(motionId);
  return id < static_cast<u32>(MOTION_COUNT) ? MOTION_RECORDS[id].name : "";
}

i32 Motion_GetWindupStyleMotion(i32 style) {
  return StyleMotion(MOTION_WINDUP_STYLES, MOTION_WINDUP_STYLE_COUNT, style);
}
i32 Motion_GetStretchStyleMotion(i32 style) {
  return StyleMotion(MOTION_COMESET_STYLES, MOTION_ARMSLOT_STYLE_COUNT, style);
}
i32 Motion_GetStretchStyleMotion2(i32 style) {
  return StyleMotion(MOTION_STRETCH_STYLES, MOTION_ARMSLOT_STYLE_COUNT, style);
}
i32 Motion_GetPitcherStyleMotion(i32 index) {
  return StyleMotion(MOTION_PITCHER_STYLES, MOTION_PITCHER_STYLE_COUNT, index);
}
i32 Motion_GetStanceMotion(i32 stance) {
  const i32 i = stance & 0xFF;
  return MOTION_STANCES[i < MOTION_STANCE_COUNT ? i : 0].motion;
}
i32 Motion_GetStanceKind(i32 stance) {
  const i32 i = stance & 0xFF;
  return MOTION_STANCES[i < MOTION_STANCE_COUNT ? i : 0].waggleKind;
}

// Fills the table by pitch type first, then the slots the pitcher throws from, and last the
// overall control, which is derived from the type table and not from the slots.
void Motion_SetupPitchRepertoire(PitchingState* state, const PlayerRecord* record) {
  for (i32 type = 0; type < PITCH_TYPE_COUNT; ++type) {
    PitchTypeEntry& e = state->types[type];
    e.velocity = StatsDB_GetPitchAttributeScaled(record, type, 4, 1);
    e.movement = StatsDB_GetPitchAttributeScaled(record, type, 3, 1);
    e.control = StatsDB_GetPitchAttributeScaled(record, type, 1, 1);
    e.usage = StatsDB_GetPitchAttributeScaled(record, type, 2, 1);
    // A velocity of exactly 0 marks a type the pitcher does not have.
    e.owned = e.velocity != 0.0f ? 1u : 0u;
  }
  bool hasFastball = false;
  for (i32 slot = 0; slot < PITCHING_SLOTS; ++slot) {
    PitchSlot& s = state->slots[slot];
    s = PitchSlot{};
    i32 type = StatsDB_GetPitchTypeOfSlot(record, slot);
    // A type outside the table is no pitch; a repeated one keeps its first slot.
    if (type < 0 || type >= PITCH_TYPE_COUNT) type = -1;
    // With types 0, 3, 0 in the first three slots, the third becomes -1 and stays empty. The loop
    // stops as soon as type is negative.
    for (i32 earlier = 0; earlier < slot && type >= 0; ++earlier)
      if (state->slots[earlier].type == type) type = -1;
    s.type = static_cast<i8>(type);
    if (type < 0) continue;
    f32 low = 0.0f, high = 0.0f;
    Pitcher_GetPitchSpeedRange(type, &low, &high);
    const f32 v = StatsDB_GetPitchAttributeScaled(record, type, 4, 1);
    // Held within the speed range of the type: for a range of 80 to 90, 75 becomes 80 and 95
    // becomes 90. The type table above keeps the unclamped value.
    s.velocity = v < low ? low : v > high ? high : v;
    s.movement = StatsDB_GetPitchAttributeScaled(record, type, 3, 1);
    s.control = StatsDB_GetPitchAttributeScaled(record, type, 1, 1);
    s.usage = StatsDB_GetPitchAttributeScaled(record, type, 2, 1);
    if (type == FASTBALL) hasFastball = true;
  }
  if (!hasFastball) {
    // Takes the first empty slot. When none is empty, slot 0 stays chosen and its pitch is
    // replaced by the fastball.
    i32 slot = 0;
    for (i32 k = 0; k < PITCHING_SLOTS; ++k) {
      if (state->slots[k].type < 0) {
        slot = k;
        break;
      }
    }
    f32 low = 0.0f, high = 0.0f;
    Pitcher_GetPitchSpeedRange(FASTBALL, &low, &high);
    PitchSlot& s = state->slots[slot];
    s = PitchSlot{};
    s.type = FASTBALL;
    s.velocity = low;
    s.usage = 1.0f;
  }
  // Ends as the lowest control among the owned types, at most 1: values of 0.8 and 0.6 give 0.6.
  // With no owned type it stays 1.
  state->control = 1.0f;
  for (const PitchTypeEntry& e : state->types)
    if (e.owned && e.control < state->control) state->control = e.control;
}

// The record is cleared before the pitcher is looked up, so a side without one is left with an
// empty record and no pitch selected.
void Motion_SetupPitcher(GameTeam* team) {
  PitchingState* state = Team_GetPitchingState(team);
  if (!state) return;
  *state = PitchingState{};
  state->menuSelection = 0xFF;
  state->selectedSlot = -1;
  const PlayerRecord* record = Lineup_GetPlayerFromPosition(team->side, 1);
  if (!record) return;
  Motion_SetupPitchRepertoire(state, record);
  state->energy = StatsDB_GetEnergy(record);
  const bool computer = ComputerSide(team);
  // The computer's pitcher starts with the scale his warm-up earned; any other side gets the full
  // 1.
  state->energyScale =
      computer ? Bullpen_GetWarmupFraction(PR_GetI16(record, PR_PLAYER_ID), team->side) : 1.0f;
  // A position player has no stamina: count it as the least a pitcher can
  // have, so the drop stays finite.
  i32 stamina = StatsDB_GetPitcherStamina(record);
  if (stamina < 1) stamina = 1;
  // A stamina of 50 gives 0.85 / 50 = 0.017 per pitch. The tuning value below scales this only for
  // a side the computer does not control.
  state->energyDrop = ENERGY_DROP / static_cast<f32>(stamina);
  if (!computer) state->energyDrop *= Tuning_GetValue(TUNING_ENERGY_DROP);
  const i32 windup = PR_GetI8(record, PR_WINDUP_STYLE);
  const i32 armSlot = PR_GetI8(record, PR_ARM_SLOT_STYLE);
  state->windupMotion = static_cast<i16>(
      windup >= 0 && windup < MOTION_WINDUP_STYLE_COUNT ? MOTION_WINDUP_STYLES[windup] : 0);
  // One arm-slot style indexes both the come-set and the stretch delivery table, so the two
  // motions belong together. The style is read as signed, and a negative one gives motion 0 for
  // both.
  const bool armSlotKnown = armSlot >= 0 && armSlot < MOTION_ARMSLOT_STYLE_COUNT;
  state->stretchSetMotion = static_cast<i16>(armSlotKnown ? MOTION_COMESET_STYLES[armSlot] : 0);
  state->stretchDeliveryMotion = static_cast<i16>(armSlotKnown ? MOTION_STRETCH_STYLES[armSlot] : 0);
  Pitcher_PreloadMotions(team);
  state->menuSelection = 0xFF;
}

// An empty slot holds type -1, so selecting one gives the same answer as having no selection.
i32 Motion_GetSelectedPitchKind(const PitchingState* state) {
  if (!state || state->selectedSlot < 0 || state->selectedSlot >= PITCHING_SLOTS) return -1;
  return state->slots[state->selectedSlot].type;
}

// Motion 1180 is the one Motion_PlayComebackerAvoid picks for height class 4. A missing pitcher or
// character gives 0.7.
f32 Motion_GetPitcherMotionScale() {
  const Player* pitcher = FieldSlot_GetPlayer(FIELDSLOT_PITCHER);
  return pitcher && pitcher->character && pitcher->character->motionId == MOTION_COMEBACKER_MIDDLE ? 0.6f : 0.7f;
}

void Motion_PlayComebackerAvoid(Player* player) {
  if (!player || !player->character || gBall.horizontalSpeed < COMEBACKER_MIN_SPEED) return;
  i32 motion;
  // Class 0 means there is no height to react to, so nothing is played and the current motion goes
  // on. Any class other than 0, 3 and 4 counts as low.
  switch (Ball_GetHeightClass(player->character, 0)) {
    case 0:
      return;
    case 3:
      motion = MOTION_COMEBACKER_HIGH;
      break;
    case 4:
      motion = MOTION_COMEBACKER_MIDDLE;
      break;
    default:
      motion = MOTION_COMEBACKER_LOW;
      break;
  }
  // A fielder's motions are mirrored by his throwing hand.
  const int mirrored = player->record && PR_GetChar(player->record, PR_THROWS) == 'L' ? 1 : 0;
  Char_PlayMotion(player->character, motion, mirrored, 1.0f);
}
