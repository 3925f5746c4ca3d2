// The player generators' tables: the archetype thresholds of every
// position, the distributions of the position players' bounded draws by
// archetype, the pitchers' body, styles, extra-pitch bands, archetypes and
// composite weights. Program data: no outside input reaches them, and a
// test checks every row (bounds, means and the batting hand's shifts).
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

// One bounded draw: a normal value around mean with deviation sd, drawn
// again until it lies within min..max.
struct RatingDraw {
  i16 min, max, mean, sd;
};

// ---- Archetypes (byte 247) ----
// 0-2 catchers, 3-5 first basemen, 6-9 second basemen, 10-12 third
// basemen, 13-16 shortstops, 17-20 left fielders, 21-23 center fielders,
// 24-27 right fielders, 28-30 pitchers.
inline constexpr i32 PLAYERGEN_ARCHETYPES = 31;
inline constexpr i32 PLAYERGEN_HITTER_ARCHETYPES = 28;
inline constexpr i32 PLAYERGEN_FIRST_PITCHER_ARCHETYPE = 28;

// A position's archetypes chosen by p = 1..100: p below bound[k] takes
// first + k; the last archetype takes the rest.
struct ArchetypeThresholds {
  i8 first, count;
  u8 bound[3];
};
inline constexpr ArchetypeThresholds PLAYERGEN_THRESHOLDS[10] = {
    {0, 0, {0, 0, 0}},      // 0 (no position)
    {28, 3, {26, 41, 0}},   // 1 pitcher: 25 / 15 / 60 %
    {0, 3, {40, 50, 0}},    // 2 catcher: 39 / 10 / 51 %
    {3, 3, {25, 40, 0}},    // 3 first base: 24 / 15 / 61 %
    {6, 4, {40, 45, 75}},   // 4 second base: 39 / 5 / 30 / 26 %
    {10, 3, {25, 50, 0}},   // 5 third base: 24 / 25 / 51 %
    {13, 4, {40, 65, 75}},  // 6 shortstop: 39 / 25 / 10 / 26 %
    {17, 4, {35, 50, 65}},  // 7 left field: 34 / 15 / 15 / 36 %
    {21, 3, {35, 55, 0}},   // 8 center field: 34 / 20 / 46 %
    {24, 4, {35, 65, 75}},  // 9 right field: 34 / 30 / 10 / 26 %
};
static_assert(sizeof(PLAYERGEN_THRESHOLDS) / sizeof(PLAYERGEN_THRESHOLDS[0]) == 10);

// ---- The bounded draws of a body, in the order they are drawn ----
// Between them come the throwing hand and the batting hand (after the
// height), bytes 96 and 97 (after the hands) and the appearance mark
// (after byte 58). The batting hand shifts the means of the hitting pairs.
enum BodyDraw : i32 {
  BD_WEIGHT, BD_HEIGHT,
  BD_59, BD_188, BD_123, BD_122, BD_58,
  BD_105, BD_106,
  BD_98, BD_61, BD_100, BD_102,
  BD_251, BD_252, BD_253, BD_254, BD_255, BD_256,
  BD_120, BD_307, BD_306,
  BODY_DRAW_COUNT
};
// The hand shift of a hitting field: against left-handed pitchers a
// right-handed batter's mean + 5 (a left-handed one's - 5); against
// right-handed pitchers - 3 (+ 3); a switch hitter's mean stays.
enum HandShift : u8 { HS_NONE, HS_VS_LEFT, HS_VS_RIGHT };
struct BodyDrawField {
  u16 offset;
  HandShift shift;
};
inline constexpr BodyDrawField PLAYERGEN_BODY_FIELDS[BODY_DRAW_COUNT] = {
    {PR_PHYSICAL_MEASURE, HS_NONE},  // BD_WEIGHT, pounds (16-bit)
    {PR_HEIGHT, HS_NONE},            // BD_HEIGHT, inches
    {PR_FIELD_RATING_3, HS_NONE},    // BD_59
    {PR_FIELD_RATING_5, HS_NONE},    // BD_188
    {PR_FIELD_RATING_6, HS_NONE},    // BD_123
    {PR_FIELD_RATING_2, HS_NONE},    // BD_122
    {PR_BAT_RATING_2, HS_NONE},      // BD_58
    {PR_COACHED_ATTR_A, HS_NONE},    // BD_105
    {PR_COACHED_ATTR_B, HS_NONE},    // BD_106
    {PR_CONTACT_VS_L, HS_VS_LEFT},   // BD_98
    {PR_CONTACT_VS_R, HS_VS_RIGHT},  // BD_61
    {PR_BAT_RATING_6, HS_NONE},      // BD_100
    {PR_BUNT_FOR_HIT, HS_NONE},      // BD_102
    {PR_BAT_8_VS_L, HS_VS_LEFT},     // BD_251
    {PR_BAT_8_VS_R, HS_VS_RIGHT},    // BD_252
    {PR_BAT_9_VS_L, HS_VS_LEFT},     // BD_253
    {PR_BAT_9_VS_R, HS_VS_RIGHT},    // BD_254
    {PR_BAT_10_VS_L, HS_VS_LEFT},    // BD_255
    {PR_BAT_10_VS_R, HS_VS_RIGHT},   // BD_256
    {PR_FIELD_RATING_1, HS_NONE},    // BD_120
    {PR_RATING_307, HS_NONE},        // BD_307
    {PR_RATING_306, HS_NONE},        // BD_306
};
static_assert(sizeof(PLAYERGEN_BODY_FIELDS) / sizeof(PLAYERGEN_BODY_FIELDS[0]) == BODY_DRAW_COUNT);

// Every generated player: 10 % bat left, 80 % right, 10 % both ways;
// bytes 96 and 97 around 10 (sd 5) within 0..25; 17 % get the 'X' mark.
inline constexpr i32 PLAYERGEN_BATS_LEFT = 10, PLAYERGEN_BATS_RIGHT = 80;
inline constexpr i32 PLAYERGEN_FIELD96_MEAN = 10, PLAYERGEN_FIELD96_SD = 5;
inline constexpr i32 PLAYERGEN_MARK_PERCENT = 18;

// A body: the percent who throw left-handed and the bounded draws, each
// {min, max, mean, sd}.
struct BodyRow {
  u8 throwsLeft;
  RatingDraw draw[BODY_DRAW_COUNT];
};

// The position players by archetype. Lines: weight, height; 59, 188, 123,
// 122, 58; 105, 106; 98, 61, 100, 102; 251-256; 120, 307, 306.
// clang-format off
inline constexpr BodyRow PLAYERGEN_HITTER_BODIES[PLAYERGEN_HITTER_ARCHETYPES] = {
    { 0,  // 0, catcher
     {{170, 220, 190, 10}, { 69,  76,  72,  2},
      { 70,  95,  83,  5}, { 75,  95,  85,  5}, { 45,  95,  70, 10}, { 30,  95,  60, 10}, {  5,  90,  40, 10},
      { 10,  40,  30,  5}, { 22,  42,  32,  5},
      { 35,  89,  63, 10}, { 35,  89,  63, 10}, {  5,  50,  20,  5}, {  1,   3,   2,  1},
      { 25,  80,  53, 10}, { 25,  80,  53,  7}, {  5,  50,  15,  7}, {  5,  50,  15,  7}, { 10, 100,  53,  7}, { 10, 100,  53,  7},
      { 40, 100,  70, 12}, { 15, 100,  45, 12}, { 15,  90,  33, 11}}},
    { 0,  // 1, catcher
     {{175, 230, 200, 15}, { 70,  76,  72,  2},
      { 30,  90,  65, 10}, { 20,  80,  55, 10}, { 10,  80,  40,  7}, { 10,  80,  35, 10}, {  5,  80,  40, 20},
      { 20,  40,  30,  4}, { 22,  42,  32,  5},
      { 55,  95,  70,  8}, { 55,  95,  70,  8}, {  5,  25,  15,  5}, {  1,   3,   2,  1},
      { 30,  90,  53,  7}, { 30,  90,  53,  7}, {  5,  50,  15,  7}, {  5,  50,  15,  7}, { 45, 100,  65,  7}, { 45, 100,  65,  7},
      { 30,  80,  60, 15}, { 15, 100,  50, 15}, { 10,  90,  30, 11}}},
    { 0,  // 2, catcher
     {{170, 220, 190, 15}, { 69,  76,  72,  2},
      { 40, 100,  70, 15}, { 40, 100,  70, 10}, { 25,  85,  50, 10}, { 20, 100,  50, 10}, {  5,  90,  40, 13},
      { 10,  40,  30, 10}, { 25,  45,  35,  5},
      { 45,  90,  65,  7}, { 45,  90,  65,  7}, {  5,  65,  15,  5}, {  1,   3,   2,  1},
      { 25,  80,  53,  7}, { 25,  80,  53,  7}, {  5,  35,  15,  7}, {  5,  35,  15,  7}, { 25,  80,  53,  7}, { 25,  80,  53,  7},
      { 30,  90,  65, 15}, { 15,  90,  50, 12}, { 10,  90,  30, 11}}},
    {33,  // 3, first base
     {{170, 235, 195, 15}, { 69,  76,  72,  2},
      { 35,  85,  55, 10}, { 35,  85,  55, 10}, { 30,  80,  50, 10}, { 20,  80,  50, 10}, {  5,  80,  40, 12},
      { 25,  55,  40, 10}, { 25,  45,  35,  5},
      { 40,  85,  65,  7}, { 40,  85,  65,  7}, {  5,  25,  15,  5}, {  1,  30,   2,  1},
      { 20,  90,  55,  7}, { 20,  90,  55,  7}, {  5,  70,  20,  7}, {  5,  70,  20,  7}, { 50, 100,  72,  7}, { 50, 100,  72,  7},
      {  1, 100,  60, 10}, {  1, 100,  55, 10}, { 10,  90,  30, 11}}},
    {33,  // 4, first base
     {{170, 220, 190, 15}, { 69,  76,  72,  2},
      { 60, 100,  80,  5}, { 50, 100,  75, 10}, { 55,  90,  70, 15}, { 45,  90,  70, 10}, { 20, 100,  50, 15},
      { 25,  45,  35,  5}, { 25,  45,  35,  5},
      { 50,  85,  70,  8}, { 50,  85,  70,  8}, {  5,  65,  25, 15}, {  1,   3,   2,  1},
      { 35,  75,  55,  7}, { 35,  75,  55,  7}, {  5,  55,  25,  7}, {  5,  55,  25,  7}, { 25,  85,  55,  7}, { 25,  85,  55,  7},
      { 50, 100,  75, 10}, { 35, 100,  55,  8}, { 25, 100,  45,  5}}},
    {33,  // 5, first base
     {{170, 220, 190, 15}, { 69,  76,  72,  2},
      { 40, 100,  70,  5}, { 40,  90,  65, 10}, { 25,  85,  50, 15}, { 20, 100,  60, 10}, {  5, 100,  40, 10},
      { 20,  55,  35, 10}, { 25,  45,  35,  5},
      { 45,  85,  63,  5}, { 45,  85,  63,  5}, {  5,  75,  15,  5}, {  1,  50,   2,  1},
      { 35,  75,  55,  7}, { 35,  75,  55,  7}, {  5,  55,  25,  7}, {  5,  55,  25,  7}, { 40,  80,  60,  7}, { 40,  80,  60,  7},
      { 50, 100,  70, 10}, { 30, 100,  55, 10}, { 10,  90,  30, 11}}},
    { 0,  // 6, second base
     {{170, 190, 180,  7}, { 68,  74,  70,  2},
      { 60,  95,  80,  5}, { 45, 100,  70,  7}, { 50,  95,  80, 10}, { 50, 100,  75,  7}, { 35, 100,  65, 10},
      { 15,  45,  30,  7}, { 25,  45,  35,  5},
      { 35,  85,  55,  7}, { 35,  85,  55,  7}, {  5,  90,  45, 15}, {  1,  90,   9,  7},
      { 25,  70,  40, 10}, { 25,  70,  40, 10}, { 15,  80,  35, 10}, { 15,  80,  35,  7}, { 15,  90,  35,  7}, { 15,  90,  35,  7},
      { 50, 100,  75, 10}, { 10,  90,  40, 15}, { 10,  90,  30, 11}}},
    { 0,  // 7, second base
     {{170, 212, 190, 10}, { 69,  76,  72,  2},
      { 40,  85,  60,  5}, { 35,  85,  60, 10}, { 55,  85,  70, 10}, { 60, 100,  80, 10}, {  5, 100,  50, 15},
      { 20,  55,  35, 10}, { 25,  45,  35,  5},
      { 50,  85,  65,  7}, { 50,  85,  65,  7}, { 10,  65,  25,  5}, {  1,  80,  10, 10},
      { 30,  80,  60,  7}, { 30,  80,  60,  7}, { 10,  70,  25,  7}, { 10,  70,  25,  7}, { 45,  80,  65,  7}, { 45,  80,  65,  7},
      { 30, 100,  55, 15}, { 10, 100,  50, 10}, { 10,  90,  30, 11}}},
    { 0,  // 8, second base
     {{170, 205, 185, 10}, { 68,  74,  71,  2},
      { 45,  90,  65,  5}, { 40,  90,  65, 10}, { 55,  95,  80, 15}, { 40, 100,  70, 10}, { 30, 100,  55, 10},
      { 20,  55,  35, 10}, { 25,  45,  35,  5},
      { 60,  90,  75,  7}, { 60,  90,  75,  7}, { 10,  65,  25,  5}, {  1,  90,  10, 10},
      { 30, 100,  50, 10}, { 30, 100,  50, 10}, {  5,  90,  30,  7}, {  5,  90,  30,  7}, { 15,  70,  44,  9}, { 15,  70,  44,  9},
      { 30, 100,  60, 10}, { 10,  90,  50, 10}, { 10,  90,  40, 10}}},
    { 0,  // 9, second base
     {{170, 210, 190, 10}, { 68,  74,  71,  2},
      { 45,  95,  75, 10}, { 40,  90,  65, 10}, { 40, 100,  70, 12}, { 40,  90,  65, 10}, { 30, 100,  60, 15},
      { 15,  45,  30,  7}, { 25,  45,  35,  5},
      { 55,  85,  70,  7}, { 55,  85,  70,  7}, { 10,  65,  25,  5}, {  1,  80,  10, 10},
      { 30,  80,  50,  9}, { 30,  80,  50,  9}, {  5, 100,  30,  7}, {  5, 100,  30,  7}, { 20,  75,  45,  9}, { 20,  75,  45,  9},
      { 35, 100,  60, 10}, { 15, 100,  50,  8}, { 10, 100,  35, 13}}},
    { 0,  // 10, third base
     {{170, 230, 190, 15}, { 69,  76,  72,  2},
      { 25, 100,  45, 10}, { 45, 100,  70,  7}, { 20, 100,  55, 11}, { 15,  90,  50, 10}, { 10, 100,  50, 12},
      { 20,  50,  35, 10}, { 25,  45,  35,  5},
      { 40,  95,  60,  8}, { 40,  95,  60,  8}, {  5,  25,  15,  5}, {  1,   3,   2,  1},
      { 30, 100,  50,  7}, { 30, 100,  50,  7}, {  5, 100,  25,  7}, {  5, 100,  25,  7}, { 50, 100,  65,  7}, { 50, 100,  65,  7},
      { 25, 100,  60, 15}, { 25, 100,  55, 16}, { 10,  80,  29,  8}}},
    { 0,  // 11, third base
     {{170, 220, 190, 10}, { 69,  76,  72,  2},
      { 70,  90,  80,  5}, { 75,  95,  85,  5}, { 55,  95,  80, 15}, { 60,  90,  75,  7}, { 35, 100,  55, 15},
      { 15,  40,  25,  7}, { 25,  45,  35,  5},
      { 45,  90,  65, 10}, { 45,  90,  65, 10}, {  5,  25,  15,  5}, {  1,   3,   2,  1},
      { 25, 100,  50,  9}, { 25, 100,  50,  9}, {  5, 100,  30,  7}, {  5, 100,  30,  7}, { 40,  85,  55,  7}, { 40,  85,  55,  7},
      { 35, 100,  65, 10}, { 30, 100,  55, 10}, { 20,  90,  40, 10}}},
    { 0,  // 12, third base
     {{170, 235, 190, 15}, { 69,  76,  72,  2},
      { 50,  90,  70,  5}, { 70,  95,  80,  5}, { 35,  95,  60, 12}, { 30,  90,  55,  7}, { 35, 100,  55, 15},
      { 15,  40,  25,  7}, { 25,  45,  35,  5},
      { 45,  90,  65, 10}, { 45,  90,  65, 10}, {  5,  25,  15,  5}, {  1,   3,   2,  1},
      { 25, 100,  50,  9}, { 25, 100,  50,  9}, {  5, 100,  30,  7}, {  5, 100,  30,  7}, { 40,  85,  55,  7}, { 40,  85,  55,  7},
      { 35, 100,  65, 10}, { 30, 100,  55, 10}, { 15,  90,  30, 10}}},
    { 0,  // 13, shortstop
     {{160, 210, 175,  9}, { 67,  74,  70,  2},
      { 70, 100,  80,  5}, { 65, 100,  85,  5}, { 55, 100,  80, 15}, { 60, 100,  75,  7}, { 35, 100,  65, 15},
      { 15,  40,  25,  7}, { 25,  45,  35,  5},
      { 40,  90,  60,  7}, { 40,  90,  60,  7}, {  5,  25,  15,  5}, {  1,   3,   2,  1},
      { 25,  70,  40,  5}, { 25,  70,  40,  5}, {  5, 100,  30,  7}, {  5, 100,  30,  7}, { 10,  85,  45,  9}, { 10,  85,  45,  9},
      { 35, 100,  65, 10}, { 30, 100,  45, 10}, { 15,  90,  35, 10}}},
    { 0,  // 14, shortstop
     {{170, 210, 190, 15}, { 67,  74,  70,  2},
      { 70,  90,  80,  5}, { 55,  95,  75,  6}, { 55,  95,  75,  6}, { 60,  90,  75,  7}, { 35, 100,  55, 15},
      { 15,  40,  25,  7}, { 25,  45,  35,  5},
      { 45,  90,  65, 10}, { 45,  90,  65, 10}, {  5,  25,  15,  5}, {  1,   3,   2,  1},
      { 25, 100,  50,  9}, { 25, 100,  50,  9}, {  5, 100,  30,  7}, {  5, 100,  30,  7}, { 40,  85,  55,  7}, { 40,  85,  55,  7},
      { 35, 100,  65, 10}, { 30, 100,  55, 10}, { 20,  90,  37, 10}}},
    { 0,  // 15, shortstop
     {{170, 235, 190, 15}, { 69,  76,  72,  2},
      { 70,  90,  80,  5}, { 75,  95,  85,  5}, { 55,  95,  80, 15}, { 60,  90,  75,  7}, { 35, 100,  55, 15},
      { 15,  40,  25,  7}, { 25,  45,  35,  5},
      { 45,  90,  65, 10}, { 45,  90,  65, 10}, {  5,  25,  15,  5}, {  1,   3,   2,  1},
      { 25, 100,  50,  9}, { 25, 100,  50,  9}, {  5, 100,  30,  7}, {  5, 100,  30,  7}, { 40,  85,  55,  7}, { 40,  85,  55,  7},
      { 35, 100,  65, 10}, { 30, 100,  55, 10}, { 15,  90,  25, 10}}},
    { 0,  // 16, shortstop
     {{170, 235, 190, 15}, { 69,  76,  72,  2},
      { 70,  90,  80,  5}, { 75,  95,  85,  5}, { 55,  95,  80, 15}, { 60,  90,  75,  7}, { 35, 100,  55, 15},
      { 15,  40,  25,  7}, { 25,  45,  35,  5},
      { 45,  90,  65, 10}, { 45,  90,  65, 10}, {  5,  25,  15,  5}, {  1,   3,   2,  1},
      { 25, 100,  50,  9}, { 25, 100,  50,  9}, {  5, 100,  30,  7}, {  5, 100,  30,  7}, { 40,  85,  55,  7}, { 40,  85,  55,  7},
      { 35, 100,  65, 10}, { 30, 100,  55, 10}, { 15,  90,  28, 10}}},
    {26,  // 17, left field
     {{170, 235, 190, 15}, { 69,  76,  72,  2},
      { 70,  90,  80,  5}, { 75,  95,  85,  5}, { 55,  95,  80, 15}, { 60,  90,  75,  7}, { 35, 100,  55, 15},
      { 15,  40,  25,  7}, { 25,  45,  35,  5},
      { 45,  90,  65, 10}, { 45,  90,  65, 10}, {  5,  25,  15,  5}, {  1,   3,   2,  1},
      { 25, 100,  50,  9}, { 25, 100,  50,  9}, {  5, 100,  30,  7}, {  5, 100,  30,  7}, { 40,  85,  55,  7}, { 40,  85,  55,  7},
      { 35, 100,  65, 10}, { 30, 100,  55, 10}, { 15,  90,  25, 10}}},
    {26,  // 18, left field
     {{170, 235, 190, 15}, { 69,  76,  72,  2},
      { 70,  90,  80,  5}, { 75,  95,  85,  5}, { 55,  95,  80, 15}, { 60,  90,  75,  7}, { 35, 100,  55, 15},
      { 15,  40,  25,  7}, { 25,  45,  35,  5},
      { 45,  90,  65, 10}, { 45,  90,  65, 10}, {  5,  25,  15,  5}, {  1,   3,   2,  1},
      { 25, 100,  50,  9}, { 25, 100,  50,  9}, {  5, 100,  30,  7}, {  5, 100,  30,  7}, { 40,  85,  55,  7}, { 40,  85,  55,  7},
      { 35, 100,  65, 10}, { 30, 100,  55, 10}, { 15,  90,  35, 10}}},
    {26,  // 19, left field
     {{170, 235, 190, 15}, { 69,  76,  72,  2},
      { 70,  90,  80,  5}, { 75,  95,  85,  5}, { 55,  95,  80, 15}, { 60,  90,  75,  7}, { 35, 100,  55, 15},
      { 15,  40,  25,  7}, { 25,  45,  35,  5},
      { 45,  90,  65, 10}, { 45,  90,  65, 10}, {  5,  25,  15,  5}, {  1,   3,   2,  1},
      { 25, 100,  50,  9}, { 25, 100,  50,  9}, {  5, 100,  30,  7}, {  5, 100,  30,  7}, { 40,  85,  55,  7}, { 40,  85,  55,  7},
      { 35, 100,  65, 10}, { 30, 100,  55, 10}, { 15,  90,  36, 10}}},
    {26,  // 20, left field
     {{170, 235, 190, 15}, { 69,  76,  72,  2},
      { 70,  90,  80,  5}, { 75,  95,  85,  5}, { 55,  95,  80, 15}, { 60,  90,  75,  7}, { 35, 100,  55, 15},
      { 15,  40,  25,  7}, { 25,  45,  35,  5},
      { 45,  90,  65, 10}, { 45,  90,  65, 10}, {  5,  25,  15,  5}, {  1,   3,   2,  1},
      { 25, 100,  50,  9}, { 25, 100,  50,  9}, {  5, 100,  30,  7}, {  5, 100,  30,  7}, { 40,  85,  55,  7}, { 40,  85,  55,  7},
      { 35, 100,  65, 10}, { 30, 100,  55, 10}, { 15,  90,  30, 10}}},
    {22,  // 21, center field
     {{170, 235, 190, 15}, { 69,  76,  72,  2},
      { 70,  90,  80,  5}, { 75,  95,  85,  5}, { 55,  95,  80, 15}, { 60,  90,  75,  7}, { 35, 100,  70, 15},
      { 15,  40,  25,  7}, { 25,  45,  35,  5},
      { 45,  90,  65, 10}, { 45,  90,  65, 10}, {  5,  25,  15,  5}, {  1,   3,   2,  1},
      { 25, 100,  50,  9}, { 25, 100,  50,  9}, {  5, 100,  30,  7}, {  5, 100,  30,  7}, { 40,  85,  55,  7}, { 40,  85,  55,  7},
      { 35, 100,  65, 10}, { 30, 100,  55, 10}, { 20,  90,  36, 10}}},
    {22,  // 22, center field
     {{170, 235, 190, 15}, { 69,  76,  72,  2},
      { 70,  90,  80,  5}, { 75,  95,  85,  5}, { 55,  95,  80, 15}, { 60,  90,  75,  7}, { 35, 100,  65, 15},
      { 15,  40,  25,  7}, { 25,  45,  35,  5},
      { 45,  90,  65, 10}, { 45,  90,  65, 10}, {  5,  25,  15,  5}, {  1,   3,   2,  1},
      { 25, 100,  50,  9}, { 25, 100,  50,  9}, {  5, 100,  30,  7}, {  5, 100,  30,  7}, { 40,  85,  55,  7}, { 40,  85,  55,  7},
      { 35, 100,  65, 10}, { 30, 100,  55, 10}, { 15,  90,  25, 10}}},
    {22,  // 23, center field
     {{170, 235, 190, 15}, { 69,  76,  72,  2},
      { 70,  90,  80,  5}, { 75,  95,  85,  5}, { 55,  95,  80, 15}, { 60,  90,  75,  7}, { 35, 100,  65, 15},
      { 15,  40,  25,  7}, { 25,  45,  35,  5},
      { 45,  90,  65, 10}, { 45,  90,  65, 10}, {  5,  25,  15,  5}, {  1,   3,   2,  1},
      { 25, 100,  50,  9}, { 25, 100,  50,  9}, {  5, 100,  30,  7}, {  5, 100,  30,  7}, { 40,  85,  55,  7}, { 40,  85,  55,  7},
      { 35, 100,  65, 10}, { 30, 100,  55, 10}, { 15,  90,  27, 10}}},
    {23,  // 24, right field
     {{170, 235, 190, 15}, { 69,  76,  72,  2},
      { 70,  90,  80,  5}, { 75,  95,  85,  5}, { 55,  95,  80, 15}, { 60,  90,  75,  7}, { 35, 100,  55, 15},
      { 15,  40,  25,  7}, { 25,  45,  35,  5},
      { 45,  90,  65, 10}, { 45,  90,  65, 10}, {  5,  25,  15,  5}, {  1,   3,   2,  1},
      { 25, 100,  50,  9}, { 25, 100,  50,  9}, {  5, 100,  30,  7}, {  5, 100,  30,  7}, { 40,  85,  55,  7}, { 40,  85,  55,  7},
      { 35, 100,  65, 10}, { 30, 100,  55, 10}, { 15,  90,  27, 10}}},
    {23,  // 25, right field
     {{170, 235, 190, 15}, { 69,  76,  72,  2},
      { 70,  90,  80,  5}, { 75,  95,  85,  5}, { 55,  95,  80, 15}, { 60,  90,  75,  7}, { 35, 100,  65, 15},
      { 15,  40,  25,  7}, { 25,  45,  35,  5},
      { 45,  90,  65, 10}, { 45,  90,  65, 10}, {  5,  25,  15,  5}, {  1,   3,   2,  1},
      { 25, 100,  50,  9}, { 25, 100,  50,  9}, {  5, 100,  30,  7}, {  5, 100,  30,  7}, { 40,  85,  55,  7}, { 40,  85,  55,  7},
      { 35, 100,  65, 10}, { 30, 100,  55, 10}, { 15,  90,  25, 10}}},
    {23,  // 26, right field
     {{170, 235, 190, 15}, { 69,  76,  72,  2},
      { 70,  90,  80,  5}, { 75,  95,  85,  5}, { 55,  95,  80, 15}, { 60,  90,  75,  7}, { 35, 100,  65, 15},
      { 15,  40,  25,  7}, { 25,  45,  35,  5},
      { 45,  90,  65, 10}, { 45,  90,  65, 10}, {  5,  25,  15,  5}, {  1,   3,   2,  1},
      { 25, 100,  50,  9}, { 25, 100,  50,  9}, {  5, 100,  30,  7}, {  5, 100,  30,  7}, { 40,  85,  55,  7}, { 40,  85,  55,  7},
      { 35, 100,  65, 10}, { 30, 100,  55, 10}, { 15,  90,  30, 10}}},
    {23,  // 27, right field
     {{170, 235, 190, 15}, { 69,  76,  72,  2},
      { 70,  90,  80,  5}, { 75,  95,  85,  5}, { 55,  95,  80, 15}, { 60,  90,  75,  7}, { 35, 100,  65, 15},
      { 15,  40,  25,  7}, { 25,  45,  35,  5},
      { 45,  90,  65, 10}, { 45,  90,  65, 10}, {  5,  25,  15,  5}, {  1,   3,   2,  1},
      { 25, 100,  50,  9}, { 25, 100,  50,  9}, {  5, 100,  30,  7}, {  5, 100,  30,  7}, { 40,  85,  55,  7}, { 40,  85,  55,  7},
      { 35, 100,  65, 10}, { 30, 100,  55, 10}, { 15,  90,  32, 10}}},
};
// clang-format on
static_assert(sizeof(PLAYERGEN_HITTER_BODIES) / sizeof(PLAYERGEN_HITTER_BODIES[0]) == PLAYERGEN_HITTER_ARCHETYPES);

// Every pitcher's body and hitting, whatever his archetype.
// clang-format off
inline constexpr BodyRow PLAYERGEN_PITCHER_BODY = {25,
     {{160, 235, 190, 15}, { 68,  76,  72,  2},
      { 10,  90,  50,  5}, { 45, 100,  70, 10}, { 25,  95,  55, 15}, { 20, 100,  50, 10}, {  5,  80,  40, 20},
      { 20,  55,  35, 10}, { 25,  45,  35,  5},
      { 25,  50,  35,  5}, { 25,  50,  35,  5}, { 10,  95,  50, 20}, {  1,   3,   2,  1},
      { 10,  60,  35,  7}, { 10,  60,  35,  7}, {  1,  50,  15,  7}, {  1,  50,  15,  7}, {  1,  50,  25,  7}, {  1,  50,  25,  7},
      { 25, 100,  50, 15}, {  0,  60,  25,  8}, {  0,  60,  25,  8}}};
// clang-format on

// ---- Pitches ----
// The pitch kinds generation uses (types 0-8 of the pitch-type table);
// -1 marks an empty slot.
enum PitchKind : i8 {
  PK_NONE = -1,
  PK_FASTBALL = 0, PK_SLIDER, PK_CURVEBALL, PK_CHANGEUP, PK_SCREWBALL, PK_KNUCKLE, PK_SINKER, PK_SPLITTER, PK_CUT_FB,
  PK_GENERATED_KINDS
};
// The pitch-type table's kinds (generation uses the first nine).
inline constexpr i32 PLAYERGEN_PITCH_TYPES = 17;
// The three groups besides the fastball, in the order of their held flags.
inline constexpr i8 PLAYERGEN_SOFT[3] = {PK_SLIDER, PK_CURVEBALL, PK_CHANGEUP};
inline constexpr i8 PLAYERGEN_HARD[3] = {PK_SINKER, PK_SPLITTER, PK_CUT_FB};
inline constexpr i8 PLAYERGEN_RARE[2] = {PK_SCREWBALL, PK_KNUCKLE};

// The five slots' fields within PLAYER_PITCH_SLOTS.
enum PitchSlotField : i32 { PSF_TYPE, PSF_CONTROL, PSF_USAGE, PSF_MOVEMENT, PSF_SPEED };

// A starting style: the pitches after the Fastball and the extra-pitch
// draws that follow (1 first, 2 second, 3 third; 0 none).
struct PitchStyle {
  i8 preset[2];
  u8 extra[3];
};
inline constexpr PitchStyle PLAYERGEN_STYLES[11] = {
    {{PK_NONE, PK_NONE}, {1, 1, 2}},            // 0
    {{PK_CHANGEUP, PK_NONE}, {1, 2, 3}},        // 1
    {{PK_SLIDER, PK_NONE}, {1, 2, 3}},          // 2
    {{PK_CURVEBALL, PK_NONE}, {1, 2, 3}},       // 3
    {{PK_CUT_FB, PK_NONE}, {1, 2, 3}},          // 4
    {{PK_SINKER, PK_NONE}, {1, 2, 3}},          // 5
    {{PK_SPLITTER, PK_NONE}, {1, 2, 3}},        // 6
    {{PK_CURVEBALL, PK_SINKER}, {2, 3, 0}},     // 7
    {{PK_KNUCKLE, PK_NONE}, {1, 2, 3}},         // 8
    {{PK_SINKER, PK_SLIDER}, {2, 3, 0}},        // 9
    {{PK_CHANGEUP, PK_SINKER}, {2, 3, 0}},      // 10
};
inline constexpr i32 PLAYERGEN_STYLE_COUNT = 11;
static_assert(sizeof(PLAYERGEN_STYLES) / sizeof(PLAYERGEN_STYLES[0]) == PLAYERGEN_STYLE_COUNT);

// The group an extra-pitch draw's p = 1..100 falls in: soft for p up to
// soft, hard up to hard, rare up to rare, else nothing.
enum PitchGroup : i8 { PG_NOTHING = -1, PG_SOFT, PG_HARD, PG_RARE };
struct ExtraPitchBands {
  u8 soft, hard, rare;
};
inline constexpr ExtraPitchBands PLAYERGEN_EXTRA_BANDS[3] = {
    {70, 98, 100},  // first: soft 70, hard 28, rare 2 %
    {65, 89, 90},   // second: soft 65, hard 24, rare 1 %, nothing 10 %
    {7, 10, 10},    // third: soft 7, hard 3 %, nothing 90 %
};
static_assert(sizeof(PLAYERGEN_EXTRA_BANDS) / sizeof(PLAYERGEN_EXTRA_BANDS[0]) == 3);

// A usage weight w = base + r % span.
struct UsageWeight {
  u8 base, span;
};
// A pitcher archetype's repertoire: the velocity (not stored; it sets
// every pitch's speed), movement and control draws, the sharpening factor,
// the five usage weights and bytes 329 and 328.
struct PitcherArchetypeRow {
  RatingDraw velocity, movement, control;
  f32 sharpen;
  UsageWeight weight[5];
  RatingDraw field329, field328;
};
// clang-format off
inline constexpr PitcherArchetypeRow PLAYERGEN_PITCHER_ARCHETYPES[3] = {
    {{30, 100, 70, 10}, { 0, 100, 50, 15}, { 0, 100, 45, 15}, 0.15f,
     {{50, 51}, {30, 61}, {20, 41}, {20, 21}, {1, 20}}, {40, 90, 60, 5}, {10, 65, 40, 5}},  // 28
    {{ 0,  60, 35, 12}, {10, 100, 65, 12}, {10, 100, 65, 10}, 0.07f,
     {{30, 51}, {30, 51}, {30, 41}, {20, 41}, {5, 21}}, {15, 70, 50, 5}, {20, 80, 56, 5}},  // 29
    {{20,  70, 55, 15}, {10,  90, 55, 20}, {10,  95, 55, 20}, 0.10f,
     {{40, 51}, {30, 51}, {20, 51}, {10, 51}, {1, 30}}, {10, 75, 65, 8}, { 0, 80, 44, 8}},  // 30
};
// clang-format on
static_assert(sizeof(PLAYERGEN_PITCHER_ARCHETYPES) / sizeof(PLAYERGEN_PITCHER_ARCHETYPES[0]) ==
              PLAYERGEN_ARCHETYPES - PLAYERGEN_FIRST_PITCHER_ARCHETYPE);

// A pitch's speed from the velocity v: base + perV x v / 100 mph.
struct PitchSpeedRule {
  f32 base, perV;
};
inline constexpr PitchSpeedRule PLAYERGEN_SPEED_RULES[PK_GENERATED_KINDS] = {
    {80, 21},  // PK_FASTBALL
    {68, 24},  // PK_SLIDER
    {69, 19},  // PK_CURVEBALL
    {70, 18},  // PK_CHANGEUP
    {80, 7},   // PK_SCREWBALL
    {54, 17},  // PK_KNUCKLE
    {76, 21},  // PK_SINKER
    {81, 13},  // PK_SPLITTER
    {82, 11},  // PK_CUT_FB
};
static_assert(sizeof(PLAYERGEN_SPEED_RULES) / sizeof(PLAYERGEN_SPEED_RULES[0]) == PK_GENERATED_KINDS);

// What a pitch of each kind is worth in the composite: weights of its
// speed, control and movement. Kinds generation never makes weigh nothing.
struct CompositeWeight {
  f32 speed, control, movement;
};
inline constexpr CompositeWeight PLAYERGEN_COMPOSITE[PLAYERGEN_PITCH_TYPES] = {
    {0.85f, 0.10f, 0.05f},  // 0 Fastball
    {0.40f, 0.20f, 0.40f},  // 1 Slider
    {0.0f, 0.40f, 0.60f},   // 2 Curveball
    {0.0f, 0.60f, 0.40f},   // 3 Changeup
    {0.0f, 0.40f, 0.60f},   // 4 Screwball
    {0.0f, 0.40f, 0.60f},   // 5 Knuckle
    {0.50f, 0.25f, 0.25f},  // 6 Sinker
    {0.40f, 0.20f, 0.40f},  // 7 Splitter
    {0.40f, 0.20f, 0.40f},  // 8 Cut FB
    {0.0f, 0.0f, 0.0f},     // 9
    {0.0f, 0.0f, 0.0f},     // 10
    {0.0f, 0.0f, 0.0f},     // 11
    {0.0f, 0.0f, 0.0f},     // 12
    {0.0f, 0.0f, 0.0f},     // 13
    {0.0f, 0.0f, 0.0f},     // 14
    {0.0f, 0.0f, 0.0f},     // 15
    {0.0f, 0.0f, 0.0f},     // 16
};
static_assert(sizeof(PLAYERGEN_COMPOSITE) / sizeof(PLAYERGEN_COMPOSITE[0]) == PLAYERGEN_PITCH_TYPES);
