// The batter's smaller services: the at-bat's pitch record with its 5 x 5
// grid, the swing motion for the aim, the aim-miss test, contact size and
// swing power, the bat path of a swing and the rating accessors.
#include <cmath>
#include <cstring>

#include "anim/anim.h"
#include "base/rand.h"
#include "game/ball.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud.h"
#include "league/playerrecord.h"
#include "play/batter.h"
#include "play/batter_local.h"
#include "play/pitcher.h"
#include "play/roles.h"
#include "play/tuning.h"
#include "roster/lineup.h"

// Keeps the current at-bat's pitch history and turns the batter's aim, ratings and team settings
// into a swing motion, a contact size and a swing power. Most functions start from the player in
// field slot 9 and fall back to a neutral result when he has no batter part. Ratings go through
// one lookup that picks the block by the pitcher's throwing hand. Aim and pitch points are
// compared in zone units after Pitcher_WorldToZone, and the aim-miss test leaves its verdict in
// the batter part's contact flags as well as in its return value.
BatPathEntry gBatPath[BAT_PATH_ENTRIES];

namespace {
// Zone clamp of a called strike and the display push of a near ball.
constexpr f32 STRIKE_SHOWN_LIMIT = 1.05f;
constexpr f32 BALL_PUSH_BASE = 1.1f;
constexpr f32 BALL_PUSH_RANGE = 0.2f;
constexpr f32 AIM_HIT_RADIUS = 1.5f;  // zone units (vertical difference halved)

f32 Clamp(f32 x, f32 lo, f32 hi) { return x < lo ? lo : (x > hi ? hi : x); }

// A value just outside the zone is pushed out to m for the display.
f32 PushOut(f32 value, f32 m) {
  // Works on the magnitude and restores the sign: with m = 1.2, -1.05 becomes -1.2, while 0.9 and
  // 1.25 stay as they are.
  const f32 a = std::fabs(value);
  if (a > 1.0f && a < m) return value < 0.0f ? -m : m;
  return value;
}

f32 RatingOf(const PlayerBatter* b, i32 offset) {
  // Offsets step by 4, so offset 4 reads index 1; a negative, misaligned or too large one gives 0
  // instead of indexing past the block.
  if (offset < 0 || offset > BATTER_RATING_DRAG || (offset & 3) != 0) return 0.0f;
  return Batter_PitcherThrowsLeft() ? b->ratingsVsLeft[offset / 4] : b->ratingsVsRight[offset / 4];
}
}  // namespace

Player* Batter_GetCurrent() {
  Player* p = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  return p && p->batter ? p : nullptr;
}

PlayerBatter* Batter_GetCurrentPart() {
  Player* p = Batter_GetCurrent();
  return p ? p->batter : nullptr;
}

int Batter_PitcherThrowsLeft() {
  const Player* pitcher = FieldSlot_GetPlayer(FIELDSLOT_PITCHER);
  // With no pitcher or no record the answer is 0, so rating lookups then use the block against
  // right-handers.
  return pitcher && pitcher->record && PR_GetChar(pitcher->record, PR_THROWS) == 'L' ? 1 : 0;
}

int Batter_IsComputerTeam(const GameTeam* team) {
  return team && team->control && TeamControl_GetControl(team->control) == 1 ? 1 : 0;
}

void Batter_RecordPitch(i32 hit) {
  PlayerBatter* b = Batter_GetCurrentPart();
  if (!b) return;
  BatterPitchRecord& r = b->pitches;
  const f32 u = gBall.zoneU;
  const f32 v = gBall.zoneV;
  // A full list drops further pitches, but the grid below still counts them.
  if (r.count >= 0 && r.count < BATTER_PITCH_ENTRIES) {
    BatterPitchEntry e{u, v, PITCH_KIND_BALL};
    if (b->offered) {
      e.kind = PITCH_KIND_SWUNG;
    } else if (gBall.zoneTouched) {
      e.kind = PITCH_KIND_CALLED_STRIKE;
      // A called strike that crossed at u = 1.3 is stored as 1.05, so it is not shown far outside
      // the zone.
      e.u = Clamp(u, -STRIKE_SHOWN_LIMIT, STRIKE_SHOWN_LIMIT);
      e.v = Clamp(v, -STRIKE_SHOWN_LIMIT, STRIKE_SHOWN_LIMIT);
    } else {
      // A display draw on the cosmetic generator: it changes nothing in play.
      const f32 m = BALL_PUSH_BASE + BALL_PUSH_RANGE * Rand_Float(&gRandSecond);
      e.u = PushOut(u, m);
      e.v = PushOut(v, m);
    }
    r.entries[r.count++] = e;
  }
  // The cell comes from the raw crossing point, not from the clamped or pushed values stored for
  // display.
  const i32 cell = Pitcher_GetZoneCell(u, v);
  if (hit == 1) {
    r.counted += 1;
    r.grid[cell] += 1.0f;
  } else if (gBall.zoneTouched || b->offered) {
    r.counted += 1;
    r.grid[cell] -= 1.0f;
  }
}

void Batter_ShowPitchHistory() {
  const PlayerBatter* b = Batter_GetCurrentPart();
  if (!b) return;
  HUD_SetPitchHistory(Batter_GetPitchCount(), b->pitches.entries);
}

i32 Batter_GetPitchCount() {
  const PlayerBatter* b = Batter_GetCurrentPart();
  if (!b) return 0;
  // Falls back to the previous at-bat's count until the first pitch is recorded;
  // Batter_GetPitchRecord has no such fallback and returns null then.
  return b->pitches.count != 0 ? b->pitches.count : b->pitches.previousCount;
}

const BatterPitchEntry* Batter_GetPitchRecord(i32 index) {
  const PlayerBatter* b = Batter_GetCurrentPart();
  if (!b) return nullptr;
  const i32 count = b->pitches.count;
  if (count <= 0) return nullptr;
  // With 5 pitches, -1 becomes 4 (the last) and -5 becomes 0; -6 stays negative and gives null.
  if (index < 0) index += count;
  if (index < 0 || index >= count) return nullptr;
  return &b->pitches.entries[index];
}

void Batter_ClearContactFlags() {
  if (PlayerBatter* b = Batter_GetCurrentPart()) std::memset(b->contactFlags, 0, sizeof b->contactFlags);
}

int Batter_CheckAimMiss(Player* player) {
  if (!player || !player->batter) return 0;
  PlayerBatter* b = player->batter;
  // Aim mode 2 skips the test: no miss is reported and no flag is set.
  if (BattingTeam && BattingTeam->control && BattingTeam->control->bytes[TEAMCONTROL_BATTING_AIM] == 2) return 0;
  f32 ua = 0.0f, va = 0.0f, up = 0.0f, vp = 0.0f;
  Pitcher_WorldToZone(Vec3{b->aimPoint[0], b->aimPoint[1], b->aimPoint[2]}, &ua, &va);
  // The fielding side's planned pitch location.
  if (FieldingTeam) Pitcher_WorldToZone(FieldingTeam->pitching.aimPoint, &up, &vp);
  const f32 du = up - ua;
  // Halving makes the test more lenient vertically: a purely vertical error must exceed 3 zone
  // units to miss.
  const f32 dv = (vp - va) * 0.5f;
  if (std::sqrt(du * du + dv * dv) <= AIM_HIT_RADIUS) return 0;
  // The larger error picks the one flag, a tie counting as vertical. For du = 1.2 and dv = 1.0 the
  // distance is about 1.56, a miss; a right-handed batter gets the away flag, a left-handed one
  // the toward flag because the sign is flipped.
  if (std::fabs(du) > std::fabs(dv)) {
    const f32 side = b->batsLeftNow ? -du : du;
    b->contactFlags[side <= 0.0f ? BATTER_FLAG_PITCH_TOWARD : BATTER_FLAG_PITCH_AWAY] = 1;
  } else {
    b->contactFlags[dv <= 0.0f ? BATTER_FLAG_PITCH_BELOW : BATTER_FLAG_PITCH_ABOVE] = 1;
  }
  return 1;
}

i32 Batter_ChooseSwingMotion(Player* player) {
  if (!player || !player->batter) return 0;
  const PlayerBatter* b = player->batter;
  f32 u = 0.0f, v = 0.0f;
  Pitcher_WorldToZone(Vec3{b->aimPoint[0], b->aimPoint[1], b->aimPoint[2]}, &u, &v);
  // Called even with two strikes, since it also sets the contact flag. It must read the aim point
  // itself, as u is mirrored for left-handers only afterwards.
  const int miss = Batter_CheckAimMiss(player);
  if (b->batsLeftNow) u = -u;
  if (miss == 1 && gGame.strikes < 2) {
    i32 motion = 0;
    if (v > 0.6f) {
      motion = u < -0.6f ? 241 : (u < 0.6f ? 245 : 246);
    } else if (v <= -0.6f) {
      motion = u < -0.6f ? 242 : (u < 0.6f ? 243 : 244);
    } else if (u < -0.9f) {
      motion = 247;
    } else if (u > 0.9f) {
      motion = 248;
    }
    // A miss aimed near the middle matches no special motion and falls through to the regular
    // grid.
    if (motion != 0) return motion;
  }
  const i32 row = v > 0.5f ? 0 : (v > -0.5f ? 1 : 2);
  const i32 column = u < -0.5f ? 0 : (u < 0.5f ? 1 : 2);
  // Nine regular motions, odd ids from 201 to 217: a centred aim is row 1, column 1, giving 201 +
  // 2 * 4 = 209.
  return 201 + 2 * (3 * row + column);
}

void Batter_UpdateContactSize(PlayerBatter* batter) {
  if (!batter) return;
  f32 level = 0.92f;
  if (!Batter_IsComputerTeam(BattingTeam)) {
    i32 l = 4;
    if (BattingTeam && BattingTeam->control) {
      const TeamControl* c = BattingTeam->control;
      l = c->bytes[TEAMCONTROL_CURSOR_SIZE];
      // Size 4 defers to difficulty: 0 gives size 3 (1.25), 3 gives size 0 (0.75). A difficulty
      // outside 0-3 leaves 4, which means 1.0.
      if (l == 4) {
        const i32 difficulty = static_cast<i32>(ReadLE32(c->bytes + TEAMCONTROL_DIFFICULTY));
        if (difficulty >= 0 && difficulty <= 3) l = 3 - difficulty;
      }
    }
    level = l == 0 ? 0.75f : (l == 1 ? 0.87f : (l == 3 ? 1.25f : 1.0f));
  }
  f32 rating;
  // Both bunt ratings come from the block against right-handers whatever the pitcher's hand; only
  // the contact rating follows it.
  if (batter->swingKind == SWING_SACRIFICE_BUNT) {
    rating = batter->ratingsVsRight[BATTER_RATING_SACRIFICE / 4];
  } else if (batter->swingKind == SWING_BUNT_FOR_HIT) {
    rating = batter->ratingsVsRight[BATTER_RATING_DRAG / 4];
  } else {
    rating = RatingOf(batter, BATTER_RATING_CONTACT);
  }
  // A computer power swing with contact rating 0.8 gives 0.85 * 0.92 * 0.9, about 0.70.
  batter->contactSize = (batter->swingKind == SWING_POWER ? 0.85f : 1.0f) * level * (0.5f + 0.5f * rating);
}

f32 Batter_GetSwingPower() {
  const PlayerBatter* b = Batter_GetCurrentPart();
  const f32 power = b ? RatingOf(b, BATTER_RATING_POWER) : 0.0f;
  // Ratings from 0 to 1 span 115 to 150 before the tuning factor, which is separate for computer
  // teams.
  return (115.0f + 35.0f * power) * Tuning_GetValue(Batter_IsComputerTeam(BattingTeam) ? 22 : 0);
}

void Batter_RecordBatPath(int fillAll) {
  const Player* p = Batter_GetCurrent();
  if (!p || !p->character) return;
  CharBody* c = p->character;
  // The bat's second bone: the bat-hand slot on today's body, its axis along
  // the forearm from the glove hand.
  f32 point[3], glove[3];
  Char_GetBonePosition(c, CHAR_BONE_BARE_HAND, point);
  Char_GetBonePosition(c, CHAR_BONE_GLOVE_HAND, glove);
  f32 axis[3] = {point[0] - glove[0], point[1] - glove[1], point[2] - glove[2]};
  const f32 len = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
  // If both bones coincide the axis stays zero, avoiding a division by zero.
  if (len > 0.0f) {
    for (f32& a : axis) a /= len;
  }
  for (i32 i = 0; i < BAT_PATH_ENTRIES; ++i) {
    // Without fillAll only the entry of the character's current frame is written, so a swing fills
    // the table step by step and frames past 19 write nothing. With fillAll the current pose goes
    // into the whole table.
    if (!fillAll && i != c->framesInState) continue;
    std::memcpy(gBatPath[i].point, point, sizeof point);
    std::memcpy(gBatPath[i].axis, axis, sizeof axis);
  }
}

f32 Batter_GetRating(i32 offset) {
  const PlayerBatter* b = Batter_GetCurrentPart();
  return b ? RatingOf(b, offset) : 0.0f;
}

Player* Batter_GetNextBatter() {
  GameTeam* team = BattingTeam;
  if (!team) return nullptr;
  // The modulo wraps from index 8 to 0; the team's own index is only read, not advanced.
  const i32 position = Lineup_GetPositionAtBattingOrder(team->side, (team->battingOrderIndex + 1) % 9);
  return position > 0 ? Team_GetPlayerAtPosition(team, position) : nullptr;
}

f32 Batter_GetNextBatterRating(i32 offset) {
  const Player* next = Batter_GetNextBatter();
  return next && next->batter ? RatingOf(next->batter, offset) : 0.0f;
}

int Batter_HasSwung() {
  const PlayerBatter* b = Batter_GetCurrentPart();
  return b && b->offered ? 1 : 0;
}
void Batter_ClearSwung() {
  // Batter_RecordPitch reads this flag to classify the pitch, so clearing it earlier would lose
  // the swing.
  if (PlayerBatter* b = Batter_GetCurrentPart()) b->offered = 0;
}
int Batter_HasStruckOut() {
  const PlayerBatter* b = Batter_GetCurrentPart();
  return b && b->struckOut ? 1 : 0;
}
int Batter_IsLeftHanded() {
  const PlayerBatter* b = Batter_GetCurrentPart();
  return b && b->batsLeftNow ? 1 : 0;
}
