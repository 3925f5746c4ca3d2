// The commentary's names and situation questions: a player's spoken-name
// clip, the occasion and season of the game, the bases and two arithmetic
// tests the line selectors share.
#pragma once

#include "base/math.h"
#include "commentary/comment_files.h"
#include "platform/types.h"

struct Player;

// Uses 0-17 of a per-side record: 13-15 the fixed clips, 16 and 17 too
// but never clips 1644 and 1645, 0-12 its variants (4-7 never, 8 only a
// clip of NameUse8ClipList); -1 none.
i16 Comment_GetNameClip(const SpokenNameRecord* record, i32 use);
// -> 0 after using up the use's variant, -1 when the record has none.
i32 Comment_ClearNameVariant(SpokenNameRecord* record, i32 use);
// kind 2: the full name (use 14); kind 4: the family name (13); else 13
// for the player named last, 14 for another. Without a clip, or for a
// generic name, the uniform number's clip (7799 + number).
i16 Comment_GetPlayerNameClip(const Player* player, i32 kind);
i16 Comment_GetSlotNameClip(i32 slot, i32 kind);
bool Comment_UseGenericName(const Player* player);
bool Comment_IsNamelessPlayerId(i32 playerId);
const Player* Comment_GetLastNamedPlayer();
void Comment_ForgetLastNamed();
// Whether a clip may serve name use 8.
bool Comment_IsNameUse8Clip(i32 clip);

// The occasion of the game (0-16, 0 ordinary), as the season and playoff
// flows set it for the game about to start.
void Comment_SetGameOccasion(i32 occasion);
i32 Comment_GetGameOccasion();
u32 Comment_GetOccasionMask();
bool Comment_IsStartingSeason();
bool Comment_IsBaseOccupied(i32 base);
bool Comment_RunnerOnFirst();
bool Comment_RunnerOnSecond();
bool Comment_RunnerOnThird();
f32 Comment_BallDistanceToBase(i32 base);
void Comment_GetBatterByte58(i8 out[2]);
i32 Comment_Clamp(i32 value, i32 low, i32 high);
bool Comment_RangesOverlap(i32 low1, i32 high1, i32 low2, i32 high2);
