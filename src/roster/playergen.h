// Player generation: the bounded rating draws and the normal draw behind
// them, and the generators that fill a record as a position player or a
// pitcher. Every draw comes from the franchise generator (gRandSecond),
// never the game's, so making players never disturbs a game's replay; a
// seeded generator gives the same record on every machine.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

// ---- Clamps and draws ----
// 0..100.
i32 PlayerGen_ClampRating(i32 value);
// lo when below lo, else hi when above hi, else the value.
i32 PlayerGen_Clamp(i32 value, i32 lo, i32 hi);
// lo + (hi - lo) x d / 131072 for one draw d; can equal hi.
f32 PlayerGen_UniformFloat(f32 lo, f32 hi);
// One standard normal value (the polar method; at least two draws).
f32 PlayerGen_Gaussian();

// ---- Bounded field setters ----
// Each draws mean + sd x a normal value, truncated, again until it lies
// within min..max, and stores it in its field. Callers pass min <= mean <=
// max and sd >= 1. The hitting pairs shift the mean by the batting hand
// (byte 28, drawn before them): against left-handed pitchers (98, 251,
// 253, 255) 'R' + 5, 'L' - 5; against right-handed pitchers (61, 252,
// 254, 256) 'R' - 3, 'L' + 3; a switch hitter keeps the mean.
void PlayerGen_DrawWeight(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);  // i16 64, pounds
void PlayerGen_DrawHeight(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);  // 63, inches
void PlayerGen_DrawField96(PlayerRecord* player, i32 mean, i32 sd);                   // within 0..25
void PlayerGen_DrawField97(PlayerRecord* player, i32 mean, i32 sd);                   // within 0..25
void PlayerGen_DrawField59(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);
void PlayerGen_DrawField188(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);
void PlayerGen_DrawField123(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);
void PlayerGen_DrawField122(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);
void PlayerGen_DrawField120(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);
void PlayerGen_DrawField58(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);
void PlayerGen_DrawField105(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);
void PlayerGen_DrawField106(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);
void PlayerGen_DrawField98(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);
void PlayerGen_DrawField61(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);
void PlayerGen_DrawField251(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);
void PlayerGen_DrawField252(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);
void PlayerGen_DrawField253(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);
void PlayerGen_DrawField254(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);
void PlayerGen_DrawField255(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);
void PlayerGen_DrawField256(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);
void PlayerGen_DrawField100(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);
void PlayerGen_DrawField102(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);
void PlayerGen_DrawField307(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);
void PlayerGen_DrawField306(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);
void PlayerGen_DrawField329(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);
void PlayerGen_DrawField328(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);
// Byte 107: mean 9, sd 3, within 5..16.
void PlayerGen_DrawField107(PlayerRecord* player);
// Byte 152 = 100 - byte 105 - byte 106 (not clamped).
void PlayerGen_DeriveField152(PlayerRecord* player);

// ---- Percent setters: one draw p = 1..100 each ----
// Byte 27: 'L' for p <= leftPercent, else 'R'.
void PlayerGen_DrawThrowingHand(PlayerRecord* player, i32 leftPercent);
// Byte 28: 'L' for p <= left, 'S' above left + right, else 'R'.
void PlayerGen_DrawBattingHand(PlayerRecord* player, i32 leftPercent, i32 rightPercent);
// Byte 189: 'X' for p < percent, else 'B'.
void PlayerGen_DrawAppearanceMark(PlayerRecord* player, i32 percent);

// ---- Position players (positions 2-9) ----
// The archetype by the position's thresholds, then body, hands and every
// hitting, fielding and running rating from its distributions; byte 152
// last. Identity, age, stamina and development are not touched.
void PlayerGen_GenerateCatcher(PlayerRecord* player);
void PlayerGen_GenerateFirstBaseman(PlayerRecord* player);
void PlayerGen_GenerateSecondBaseman(PlayerRecord* player);
void PlayerGen_GenerateThirdBaseman(PlayerRecord* player);
void PlayerGen_GenerateShortstop(PlayerRecord* player);
void PlayerGen_GenerateLeftFielder(PlayerRecord* player);
void PlayerGen_GenerateCenterFielder(PlayerRecord* player);
void PlayerGen_GenerateRightFielder(PlayerRecord* player);

// ---- Pitchers (position 1) ----
// Body and hitting, a repertoire of two to five pitches from a starting
// style, the archetype (28-30), speeds, movement, control and usage of
// every pitch, bytes 329, 328, 220, 221 and the main pitching ratings
// 86, 87, 257-260 from the repertoire's quality. The stamina is the
// caller's.
void PlayerGen_GeneratePitcher(PlayerRecord* player);
// A pitch of the group not yet held (flags in the group's order: soft
// Slider, Curveball, Changeup; hard Sinker, Splitter, Cut FB; rare
// Screwball, Knuckle), -1 when the whole group is held.
i32 PlayerGen_PickSoftPitch(int slider, int curveball, int changeup);
i32 PlayerGen_PickHardPitch(int sinker, int splitter, int cutter);
i32 PlayerGen_PickRarePitch(int screwball, int knuckle);
// An extra pitch of the band its draw falls in; held[0..8] are the pitch
// kinds held, and the kind added is marked. -1 when none is added.
i32 PlayerGen_DrawFirstExtraPitch(int held[9]);
i32 PlayerGen_DrawSecondExtraPitch(int held[9]);
i32 PlayerGen_DrawThirdExtraPitch(int held[9]);
// Speeds from one bounded velocity draw (not stored), by each slot's type;
// an empty slot gets 0.
void PlayerGen_DrawPitchSpeeds(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);
// Five bounded draws; slot k takes the k-th when it holds a pitch, else 0.
void PlayerGen_DrawPitchMovement(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);
void PlayerGen_DrawPitchControl(PlayerRecord* player, i32 min, i32 mean, i32 max, i32 sd);
// Best slot first by control + movement + speed (a stable bubble sort);
// the usage bytes stay with their slot numbers.
void PlayerGen_SortPitchSlots(PlayerRecord* player);
// Raises the best pitch by 1 + g and lowers the last held one by 1 - g,
// g = factor x (r % 101) / 100.
void PlayerGen_SharpenRepertoire(PlayerRecord* player, f32 factor);
// Usage of slot k = 100 x w[k] / sum of w, for all five slots.
void PlayerGen_SetPitchUsage(PlayerRecord* player, const i32 weights[5]);
// Pitchers only: byte 220 = (100 - byte 328) / 5.5 and byte 221 = 900 /
// (70 + byte 329 / 1.8), truncated.
void PlayerGen_DerivePitcherFields(PlayerRecord* player);


// ---- New players in place ----
// Regenerates the player in place as a young player of 18-23 (a minor
// leaguer with the flag; a new name from the loaded tables with the name
// flag): no past, a generated flag, a development profile, the position's
// ratings made young again, potential and worth. Position, team and
// appearance stay. A position outside 1..9 draws no ratings.
void PlayerGen_NewPlayer(PlayerRecord* player, int minorLeague, int nameFlag);
// Byte 246 from one draw: categories 1-12 by 11, 11, 10, 10, 9, 9, 8, 8,
// 7, 6, 6, 5 per cent.
void PlayerGen_DrawDevelopmentCategory(PlayerRecord* player);
// Age 18-23, uniform number 01-60 and byte 107, in that order.
void PlayerGen_DrawIdentity(PlayerRecord* player);
void PlayerGen_DrawAge(PlayerRecord* player);
void PlayerGen_DrawUniformNumber(PlayerRecord* player);
// A free coach (team -1) of 30-44 with a new name and 0.7 of his pitching
// and batting ratings.
void PlayerGen_RegenerateCoach(u8* coach);
// One player of a generated league: a generated name, a new major leaguer,
// then a year of aging and development per year up to an age drawn from a
// real league's ages (20-44); his potential is then taken again.
void PlayerGen_MakeGeneratedLeaguePlayer(PlayerRecord* player);
