// The batter at the plate: set-up, the per-step state machine that moves
// his character through the pitch, his pitch record for the at-bat, the
// swing's aim, contact size and power, and the rating accessors the
// computer's batting and pitching decisions read. The batter is always the
// player in field slot 9; accessors without a player argument read him and
// answer neutral values (no record, count 0, rating 0) when the slot is
// empty.
#pragma once

#include "platform/types.h"

struct Player;
struct PlayerBatter;
struct CharBody;
struct BatObject;

// ---- The batting-stance table: 128 rows by the roster's stance byte ----
// Stance kinds (the table's rows are the animation content's stance table).
inline constexpr u8 STANCE_HIGH = 0;
inline constexpr u8 STANCE_MEDIUM = 1;
inline constexpr u8 STANCE_LOW = 2;
inline constexpr u8 STANCE_OPEN = 3;
inline constexpr u8 STANCE_CLOSED = 4;
struct BattingStance;
// The row of a stance byte; a byte outside the table reads row 0.
const BattingStance& Batter_GetStanceRow(i32 stanceByte);

// Swing kinds of the batting command and the batter part.
inline constexpr u8 SWING_SACRIFICE_BUNT = 0;
inline constexpr u8 SWING_BUNT_FOR_HIT = 1;
inline constexpr u8 SWING_NORMAL = 2;
inline constexpr u8 SWING_POWER = 3;

// Bit of an action or motion id that starts it without blending.
inline constexpr i32 BATTER_NO_BLEND = 0x1000;

// Bunt timing while no bunt is squared, s.
inline constexpr f32 BATTER_NO_BUNT_TIMING = 99.9f;

// ---- Set-up and the per-step machine ----
// Batter_Init, Batter_Setup, Batter_Update, Batter_StrikeOut and
// Batter_LoadRatings are declared with the other roles (play/roles.h).

// Bats-left-now from the side: a switch hitter bats left unless the
// pitcher (field slot 0) throws left-handed.
void Batter_UpdateBattingSide(Player* player);
// Puts the batter's character into his box, turned to the plate, the bat
// at his hands.
void Batter_PlaceInBox();
// 1 when the batter stands within 0.1 ft of his box point on both axes.
int Batter_IsInBox();
// The batting team's batting-order index + 1 / + 8, mod 9 (not in Ziv Azuz).
void Batter_AdvanceBattingOrder();
void Batter_StepBackBattingOrder();

// Playing on the batter's character, mirrored when he bats left, with the
// active bat re-attached to the hands (BATTER_NO_BLEND: no blending).
void Batter_PlayAction(i32 action);
void Batter_PlayMotion(i32 motion);
void Batter_PlayMotionForSide(i32 rightMotion, i32 leftMotion);
// The general forms; a null bat re-attaches none.
void Batter_PlayActionWithBat(CharBody* character, i32 action, i32 mirror, BatObject* bat);
void Batter_PlayMotionWithBat(CharBody* character, i32 motion, i32 mirror, BatObject* bat);
void Batter_PlayActionWithBatAtSpeed(CharBody* character, i32 action, i32 mirror, BatObject* bat, f32 speed);
void Batter_PlayMotionWithBatAtSpeed(CharBody* character, i32 motion, i32 mirror, BatObject* bat, f32 speed);
// The stance of the stance kind (the own stance motion for kind 0) unless a
// waggle 59-62 or the stance motion already plays.
void Batter_PlayStance(Player* player, int noBlend);
// Back to the high waggle (nothing for kind 0) -> 1 when an action played.
int Batter_PlayReturnToHighStance(Player* player);
// 1 for the practice waggles 83-87.
int Batter_IsPracticeWaggle(i32 action);
// The strikeout walk-off toward the batter's bench (motion 269 or 270).
void Batter_PlayStrikeoutWalkOff(Player* player);

// The state handlers of Batter_Update (per action state).
void Batter_UpdateInBox(Player* player);
void Batter_SquareToBunt(Player* player);
void Batter_UpdateReady(Player* player);
void Batter_UpdateSwing(Player* player);
// The bat's pose at this frame of the swing into the batter part's swing
// trail (frames 0-15 of action state 7).
void Batter_RecordSwingTrail(Player* player);
void Batter_UpdateBunt(Player* player);
// -> 1 when it handled the step (bunt for a hit actions 40, 43, 46).
int Batter_FinishBuntForHit(Player* player);
void Batter_UpdateCheckSwing(Player* player);
void Batter_UpdateBetweenPitches(Player* player);

// ---- Pitch record, aim and swing factors ----
inline constexpr int BATTER_PITCH_ENTRIES = 9;
inline constexpr int BATTER_ZONE_CELLS = 25;
inline constexpr u32 PITCH_KIND_BALL = 0;
inline constexpr u32 PITCH_KIND_SWUNG = 1;
inline constexpr u32 PITCH_KIND_CALLED_STRIKE = 2;
struct BatterPitchEntry {
  f32 u, v;  // zone units where the pitch crossed the plate
  u32 kind;  // PITCH_KIND_*
};
struct BatterPitchRecord {
  i32 count;          // pitches of the current at-bat, at most 9
  i32 previousCount;  // the previous at-bat's, for displays
  BatterPitchEntry entries[BATTER_PITCH_ENTRIES];
  i32 counted;        // pitches entered into the grid
  f32 grid[BATTER_ZONE_CELLS];  // +1 per hit, -1 per miss or called strike
};

// Contact-flag indexes: the four aim-miss flags; the others belong to the
// bat contact.
inline constexpr int BATTER_FLAG_PITCH_ABOVE = 0;
inline constexpr int BATTER_FLAG_PITCH_BELOW = 1;
inline constexpr int BATTER_FLAG_PITCH_AWAY = 2;
inline constexpr int BATTER_FLAG_PITCH_TOWARD = 3;

// The bat-path table: one entry per frame of a swing.
inline constexpr int BAT_PATH_ENTRIES = 20;
struct BatPathEntry {
  f32 point[3];  // ft: the bat's second bone
  f32 axis[3];   // along the bat
};
extern BatPathEntry gBatPath[BAT_PATH_ENTRIES];

// Rating offsets: the order of the four ratings of each block.
inline constexpr i32 BATTER_RATING_CONTACT = 0;
inline constexpr i32 BATTER_RATING_POWER = 4;
inline constexpr i32 BATTER_RATING_SACRIFICE = 8;
inline constexpr i32 BATTER_RATING_DRAG = 12;

// After each pitch result: hit 1 from the bat contact, 0 after a call.
void Batter_RecordPitch(i32 hit);
// Hands the HUD the pitch count (the previous at-bat's when 0) and entries.
void Batter_ShowPitchHistory();
i32 Batter_GetPitchCount();
// The entry (negative: back from the last, -1 the last); null when none.
const BatterPitchEntry* Batter_GetPitchRecord(i32 index);
void Batter_ClearContactFlags();
// The swing motion for the aim point.
i32 Batter_ChooseSwingMotion(Player* player);
// 1 when the aim point misses the planned pitch (sets one aim-miss flag).
int Batter_CheckAimMiss(Player* player);
void Batter_RecordBatPath(int fillAll);
void Batter_UpdateContactSize(PlayerBatter* batter);
f32 Batter_GetSwingPower();
// The batter's rating at an offset against the pitcher's throwing hand.
f32 Batter_GetRating(i32 offset);
// The batting team's next batter (order index + 1) and his rating.
Player* Batter_GetNextBatter();
f32 Batter_GetNextBatterRating(i32 offset);

// The current batter's flags (neutral with nobody in slot 9).
int Batter_HasSwung();
void Batter_ClearSwung();
int Batter_HasStruckOut();
// 1 when the current batter bats left-handed.
int Batter_IsLeftHanded();
