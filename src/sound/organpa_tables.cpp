// The organ's, announcer's and umpire's fixed cue tables.
#include "sound/organpa.h"

// Holds constant cue numbers, one table per kind of tune or call. The asserts pin the lengths of
// the one-dimensional tables, because a size constant raised without new entries would leave zeros
// at the end.
const i32 kOrganPAInningChants[ORGANPA_INNING_CHANTS] = {
    9964,  9965,  9968,  9969,  9970,  9972,  9976,  9973,   //  0-7
    10069, 10070, 10073, 10074, 10075, 10077, 10081, 10078,  //  8-15
    10087, 10088, 10091, 10092, 10093, 10095, 10099, 10096,  // 16-23
    10105, 10106, 10109, 10110, 10111, 10113, 10117, 10114,  // 24-31
};
static_assert(sizeof(kOrganPAInningChants) / sizeof(i32) == 32);

const i32 kOrganPAHomeChants[ORGANPA_HOME_CHANTS] = {9971, 9977, 9967, 9974, 9975, 9966, 9978, 9979};
static_assert(sizeof(kOrganPAHomeChants) / sizeof(i32) == 8);

const i32 kOrganPAJingles[ORGANPA_JINGLES] = {
    9943, 9953, 9955, 9956, 9957, 9958, 9959, 9960, 9961, 9944,  // 0-9
    9945, 9946, 9947, 9948, 9949, 9950, 9951, 9952, 9954,        // 10-18
};
static_assert(sizeof(kOrganPAJingles) / sizeof(i32) == 19);

const i32 kOrganPADayGreetings[ORGANPA_DAY_GREETINGS] = {4295, 4298, 4299, 4300, 4301, 4302};
static_assert(sizeof(kOrganPADayGreetings) / sizeof(i32) == 6);

// The row is the strike count minus one, so strike three reads row 2.
const i32 kOrganPAStrikeCalls[3][2] = {
    {4636, 4635},  // strike one
    {4649, 4648},  // strike two
    {4678, 4677},  // strike three
};
// Rows start at ball two, so the row is the ball count minus two: ball four is row 2.
const i32 kOrganPABallCalls[3][3] = {
    {4695, 4696, 4697},  // ball two
    {4704, 4705, 4706},  // ball three
    {4730, 4731, 4732},  // ball four
};
