// The situation masks the line selectors and follow-up listeners key on:
// one aspect of the game state as a one-hot (rarely two-bit) unsigned mask,
// 0 when the aspect does not apply. A rule row accepts a set of values per
// aspect (0 accepts all). Pure reads of the game state at the call.
#pragma once

#include "commentary/names.h"
#include "commentary/speech.h"
#include "platform/types.h"

struct Player;
struct PlayerRecord;
struct PlayerBaserunner;

// 1 when either mask is 0 or every bit of the situation is accepted.
u32 Comment_MaskMatches(u32 situation, u32 accepted);

// ---- Count, inning, outs and half ----
u16 Comment_CountMask();
u32 Comment_InningHalfBit(i32 inning, i32 half);
u32 Comment_CurrentInningHalfMask();
u8 Comment_HalfMask();
u8 Comment_OutsBit(i32 outs);
u8 Comment_OutsMask();
u8 Comment_PlayOutsMask();
u8 Comment_GameOverMask();

// ---- Bases and runners ----
u8 Comment_RunnersMask();
u8 Comment_RunnerSlotsMask();
u8 Comment_RunnersInMotionMask();
u8 Comment_BaseNumberBit(i32 base);
u8 Comment_BaseMask6(i32 base);
u8 Comment_BaseMaskNoHome(i32 base);
u16 Comment_BaseArrivalBit(i32 base, i32 moving);
u16 Comment_BatterRunnerArrivalMask();
u8 Comment_BatterRunnerBaseMask();
u8 Comment_RunnerTargetMask(const PlayerBaserunner* runner);
u8 Comment_RunnerTargetStateMask(const PlayerBaserunner* runner);

// ---- The batter and his swing ----
u8 Comment_BatterHandMask();
u8 Comment_PitcherHandMask();
u8 Comment_IsOppositeHand();
u8 Comment_BatterContactMask();
u8 Comment_BatterSwingStyleMask();
u8 Comment_ZoneRowMask(i32 cell);
u8 Comment_ZoneColumnMask(i32 cell, i32 leftHanded);
u8 Comment_Zone9x9Mask(i32 cell);
u16 Comment_BattingOrderMask(const Player* player);

// ---- The box score of this game ----
u8 Comment_TeamHitsMask();
u8 Comment_InningHitsMask();
u16 Comment_InningBattersMask();
u8 Comment_PlayRunsMask();
u8 Comment_PlayerHitsMask(const Player* player);
u8 Comment_PlayerHomeRunsMask(const Player* player);
u8 Comment_PlayerRbiMask(const Player* player);
u8 Comment_PlayerHitKindsMask(const Player* player);
u32 Comment_PitcherHitStreakMask();
u32 Comment_TeamHitStreakMask();
u8 Comment_PitcherGemMask(const Player* player);

// ---- League database and records (season and franchise games) ----
u8 Comment_DiffMask(i32 difference);
u8 Comment_CareerHitsRecordMask();
u8 Comment_PitcherStrikeoutsRecordMask();
u8 Comment_BatterStrikeoutsRecordMask();
u8 Comment_BatterSeasonStrikeoutsMask();
u8 Comment_PitcherRoleMask(const PlayerRecord* record);

// ---- Ball, ballpark and throws ----
u8 Comment_BallSideMask();
u8 Comment_WallSectorMask();
u8 Comment_BounceKindMask(i32 first, i32 count);
u8 Comment_ParkSectorMask();
u8 Comment_ThrowActionMask(i32 actionId);

// ---- Small classifiers ----
u8 Comment_FlagMask(i32 flag);
u16 Comment_OrdinalBit(i32 n);
u8 Comment_PinchHitterMask();

// ---- The fielding lines' masks and the out record (built with them) ----
u8 Comment_LastOutBaseMask();
u8 Comment_LastThrowActionMask();
