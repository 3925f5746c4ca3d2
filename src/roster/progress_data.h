// The yearly aging tables: for every aged rating a pair of per-age bounds
// (ages 19..47, index age - 19; a drawn value lies between the pair's
// entries), the growth and decline points of a year, and the appearance
// marks' chances. Data only.
#pragma once

#include "platform/types.h"

// The two limits fix the width of each per-age table at 29 entries. Progress_AgeIndex clamps to
// them, so a change here means new columns in all of those tables.
inline constexpr i32 PROGRESS_FIRST_AGE = 19;
inline constexpr i32 PROGRESS_LAST_AGE = 47;
inline constexpr i32 PROGRESS_AGES = PROGRESS_LAST_AGE - PROGRESS_FIRST_AGE + 1;

// The aged ratings, in the order their values are drawn.
enum ProgressAgedRating : i32 {
  // Must stay 0 and be followed directly by the other nine physical ratings, because
  // Progress_AgePhysicalRatings counts on from it and uses the values as indices into its array of
  // ten.
  PROGRESS_AGE_SPEED,
  PROGRESS_AGE_261,
  // An addend, zero through age 24 and 0 to 2 from age 25. The sum is cut to a whole number, so a
  // draw below 1 changes nothing and one from 1 to below 2 adds one point.
  PROGRESS_AGE_96,
  PROGRESS_AGE_97,
  // The lower bound is 1.00 throughout, so this factor never takes weight off. It can add some
  // from age 23 to 37, at most 2 per cent a year: 200 becomes no more than 204.
  PROGRESS_AGE_WEIGHT,
  // May still rise through age 31. From age 35 both bounds are below 1, so a loss is certain for a
  // positive rating: 80 falls to between 68 and 76.
  PROGRESS_AGE_123,
  // Can rise through age 30, one year less than 123, and like it falls for certain from age 35.
  PROGRESS_AGE_122,
  // Byte 152 is worked out from this rating once it has aged, so a change to its row moves that
  // byte too.
  PROGRESS_AGE_307,
  // Feeds the share in byte 105, which grows as this rating falls: 900 / 60 = 15, but 900 / 45 =
  // 20.
  PROGRESS_AGE_306,
  // Last of the ten physical ratings; one added after it would not be drawn unless the loop and
  // array in Progress_AgePhysicalRatings grow as well.
  PROGRESS_AGE_117,
  // The three from here on are drawn by name for pitchers only. Stamina can gain through age 32
  // and is certain to get a factor below 1 from age 44.
  PROGRESS_AGE_STAMINA,
  // The upper bound is 1.00 at each age, so forward aging never makes a pitch faster. With the cut
  // to whole numbers, even a factor of 0.995 takes 90 down to 89.
  PROGRESS_AGE_PITCH_SPEED,
  // The mirror of pitch speed: the lower bound is 1.00, so control is never lost to age, and from
  // 31 it may gain up to 2 per cent. A control of 60 can reach 61, but one of 40 stays, since 40.8
  // is cut to 40.
  PROGRESS_AGE_PITCH_CONTROL,
  // Must stay last, as it gives the number of rows in PROGRESS_AGE_RANGES.
  PROGRESS_AGE_COUNT,
};

// Both arrays are read with the same age index, so entry 10 of each belongs to age 29.
struct ProgressAgeRange {
  f32 min[PROGRESS_AGES];
  f32 max[PROGRESS_AGES];
};

// Rows are found by enum value, so they must stand in the enum's order. In a factor row 1.00 means
// no change; in the addend rows 0.00 does. C++ fills entries left out with zeros, and a zero
// factor would wipe out the rating, so each row needs its full 29 values twice.
inline constexpr ProgressAgeRange PROGRESS_AGE_RANGES[PROGRESS_AGE_COUNT] = {
    // PROGRESS_AGE_SPEED: 58 speed, factor
    {{
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 0.98f,
         0.98f, 0.98f, 0.98f, 0.98f, 0.98f, 0.98f, 0.98f, 0.98f, 0.97f, 0.97f,
         0.96f, 0.96f, 0.96f, 0.96f, 0.96f, 0.96f, 0.96f, 0.96f, 0.96f},
     {
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f,
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f,
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f}},
    // PROGRESS_AGE_261: 261, factor
    {{
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 0.98f,
         0.97f, 0.96f, 0.95f, 0.92f, 0.90f, 0.87f, 0.85f, 0.80f, 0.80f, 0.80f,
         0.80f, 0.80f, 0.80f, 0.80f, 0.80f, 0.80f, 0.80f, 0.80f, 0.80f},
     {
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f,
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f,
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f}},
    // PROGRESS_AGE_96: 96, addend
    {{
         0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f,
         0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f,
         0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f},
     {
         0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 2.00f, 2.00f, 2.00f, 2.00f,
         2.00f, 2.00f, 2.00f, 2.00f, 2.00f, 2.00f, 2.00f, 2.00f, 2.00f, 2.00f,
         2.00f, 2.00f, 2.00f, 2.00f, 2.00f, 2.00f, 2.00f, 2.00f, 2.00f}},
    // PROGRESS_AGE_97: 97, addend
    {{
         0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f,
         0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f,
         0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f},
     {
         0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 0.00f, 1.00f, 1.00f, 1.00f, 1.00f,
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f,
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f}},
    // PROGRESS_AGE_WEIGHT: i16 64 weight, factor
    {{
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f,
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f,
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f},
     {
         1.00f, 1.00f, 1.00f, 1.00f, 1.01f, 1.01f, 1.01f, 1.01f, 1.02f, 1.02f,
         1.02f, 1.02f, 1.02f, 1.02f, 1.01f, 1.01f, 1.01f, 1.01f, 1.01f, 1.00f,
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f}},
    // PROGRESS_AGE_123: 123, factor
    {{
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f,
         0.98f, 0.98f, 0.98f, 0.95f, 0.95f, 0.95f, 0.85f, 0.85f, 0.85f, 0.85f,
         0.85f, 0.85f, 0.85f, 0.85f, 0.85f, 0.85f, 0.85f, 0.85f, 0.85f},
     {
         1.05f, 1.05f, 1.05f, 1.05f, 1.05f, 1.05f, 1.03f, 1.03f, 1.03f, 1.03f,
         1.02f, 1.02f, 1.02f, 1.00f, 1.00f, 1.00f, 0.95f, 0.95f, 0.95f, 0.95f,
         0.95f, 0.95f, 0.95f, 0.95f, 0.95f, 0.95f, 0.95f, 0.95f, 0.95f}},
    // PROGRESS_AGE_122: 122, factor
    {{
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f,
         0.96f, 0.96f, 0.95f, 0.95f, 0.95f, 0.95f, 0.85f, 0.85f, 0.85f, 0.85f,
         0.85f, 0.85f, 0.85f, 0.85f, 0.85f, 0.85f, 0.85f, 0.85f, 0.85f},
     {
         1.05f, 1.05f, 1.05f, 1.05f, 1.05f, 1.05f, 1.03f, 1.03f, 1.03f, 1.02f,
         1.01f, 1.01f, 1.00f, 1.00f, 1.00f, 1.00f, 0.95f, 0.95f, 0.95f, 0.95f,
         0.95f, 0.95f, 0.95f, 0.95f, 0.95f, 0.95f, 0.95f, 0.95f, 0.95f}},
    // PROGRESS_AGE_307: 307, factor (as 122)
    {{
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f,
         0.96f, 0.96f, 0.95f, 0.95f, 0.95f, 0.95f, 0.85f, 0.85f, 0.85f, 0.85f,
         0.85f, 0.85f, 0.85f, 0.85f, 0.85f, 0.85f, 0.85f, 0.85f, 0.85f},
     {
         1.05f, 1.05f, 1.05f, 1.05f, 1.05f, 1.05f, 1.03f, 1.03f, 1.03f, 1.02f,
         1.01f, 1.01f, 1.00f, 1.00f, 1.00f, 1.00f, 0.95f, 0.95f, 0.95f, 0.95f,
         0.95f, 0.95f, 0.95f, 0.95f, 0.95f, 0.95f, 0.95f, 0.95f, 0.95f}},
    // PROGRESS_AGE_306: 306, factor (as 122)
    {{
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f,
         0.96f, 0.96f, 0.95f, 0.95f, 0.95f, 0.95f, 0.85f, 0.85f, 0.85f, 0.85f,
         0.85f, 0.85f, 0.85f, 0.85f, 0.85f, 0.85f, 0.85f, 0.85f, 0.85f},
     {
         1.05f, 1.05f, 1.05f, 1.05f, 1.05f, 1.05f, 1.03f, 1.03f, 1.03f, 1.02f,
         1.01f, 1.01f, 1.00f, 1.00f, 1.00f, 1.00f, 0.95f, 0.95f, 0.95f, 0.95f,
         0.95f, 0.95f, 0.95f, 0.95f, 0.95f, 0.95f, 0.95f, 0.95f, 0.95f}},
    // PROGRESS_AGE_117: 117, factor (as 122)
    {{
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f,
         0.96f, 0.96f, 0.95f, 0.95f, 0.95f, 0.95f, 0.85f, 0.85f, 0.85f, 0.85f,
         0.85f, 0.85f, 0.85f, 0.85f, 0.85f, 0.85f, 0.85f, 0.85f, 0.85f},
     {
         1.05f, 1.05f, 1.05f, 1.05f, 1.05f, 1.05f, 1.03f, 1.03f, 1.03f, 1.02f,
         1.01f, 1.01f, 1.00f, 1.00f, 1.00f, 1.00f, 0.95f, 0.95f, 0.95f, 0.95f,
         0.95f, 0.95f, 0.95f, 0.95f, 0.95f, 0.95f, 0.95f, 0.95f, 0.95f}},
    // PROGRESS_AGE_STAMINA: pitcher stamina 85, factor
    {{
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f,
         0.98f, 0.98f, 0.98f, 0.98f, 0.96f, 0.96f, 0.96f, 0.96f, 0.96f, 0.96f,
         0.94f, 0.94f, 0.94f, 0.94f, 0.94f, 0.90f, 0.90f, 0.90f, 0.90f},
     {
         1.10f, 1.10f, 1.05f, 1.05f, 1.05f, 1.05f, 1.05f, 1.02f, 1.02f, 1.02f,
         1.02f, 1.02f, 1.02f, 1.02f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f,
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 0.95f, 0.95f, 0.95f, 0.95f}},
    // PROGRESS_AGE_PITCH_SPEED: pitch speeds, factor
    {{
         0.99f, 0.99f, 0.99f, 0.99f, 0.99f, 0.99f, 0.99f, 0.99f, 0.99f, 0.99f,
         0.99f, 0.99f, 0.99f, 0.99f, 0.98f, 0.98f, 0.98f, 0.98f, 0.98f, 0.97f,
         0.97f, 0.97f, 0.96f, 0.96f, 0.96f, 0.96f, 0.96f, 0.96f, 0.96f},
     {
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f,
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f,
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f}},
    // PROGRESS_AGE_PITCH_CONTROL: pitch controls, factor
    {{
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f,
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f,
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f},
     {
         1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f, 1.00f,
         1.00f, 1.00f, 1.02f, 1.02f, 1.02f, 1.02f, 1.02f, 1.02f, 1.02f, 1.02f,
         1.02f, 1.02f, 1.02f, 1.02f, 1.02f, 1.02f, 1.02f, 1.02f, 1.02f}},
};
static_assert(sizeof(PROGRESS_AGE_RANGES) / sizeof(PROGRESS_AGE_RANGES[0]) == PROGRESS_AGE_COUNT);

// Development points of a year by years before the peak-start age (1-15)
// and past the decline age (1-14); index 0 is 0.
inline constexpr i16 PROGRESS_GROWTH_POINTS[16] = {0, 500, 600, 700, 800, 800, 800, 800, 800, 800, 800, 800, 900, 900, 1000, 1000};
// The length goes with the clamp to 15 in Progress_YearPoints; change both together. A player of
// 19 with peak start 27 reads entry 8, 800 points.
static_assert(sizeof(PROGRESS_GROWTH_POINTS) / sizeof(PROGRESS_GROWTH_POINTS[0]) == 16);
// Negative, since the year's points are added to the total. From seven years past the decline age,
// a year costs at least 1000 before the coach factor, the size of a full development step.
inline constexpr i16 PROGRESS_DECLINE_POINTS[15] = {0, -500, -500, -600, -600, -800, -900, -1000, -1000, -1000, -1200, -1200, -1500, -1500, -1500};
// Goes with the clamp to 14, so later years keep costing -1500.
static_assert(sizeof(PROGRESS_DECLINE_POINTS) / sizeof(PROGRESS_DECLINE_POINTS[0]) == 15);

// The appearance marks' chances in per cent by age: 'Y' (byte 93) and 'B'
// (byte 189).
inline constexpr u8 PROGRESS_MARK_Y_CHANCE[PROGRESS_AGES] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25};
// The entries are single bytes, so the size in bytes is also the number of ages.
static_assert(sizeof(PROGRESS_MARK_Y_CHANCE) == PROGRESS_AGES);
// First possible at age 24, against 27 for 'Y'. The chance is tried again at each yearly aging
// until the mark appears, so it builds up: after 1 and 2 per cent at 24 and 25, about 97 in 100
// are still without it.
inline constexpr u8 PROGRESS_MARK_B_CHANCE[PROGRESS_AGES] = {0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 8, 10, 12, 14, 16, 18, 20, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
static_assert(sizeof(PROGRESS_MARK_B_CHANCE) == PROGRESS_AGES);
