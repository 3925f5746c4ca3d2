// The batted ball's first call, made once its flight has been predicted:
// the notes the later calls of the play read, then a foul-ball line, a
// home-run line, a broken-bat line or a line chosen from where the ball
// will come down.
#include <cmath>

#include "anim/bat.h"
#include "base/rand.h"
#include "camera/camera.h"
#include "commentary/ball_in_play.h"
#include "commentary/comment_state.h"
#include "commentary/lineup_lines.h"
#include "commentary/masks.h"
#include "commentary/runners.h"
#include "commentary/selectors.h"
#include "commentary/speech.h"
#include "game/ball.h"
#include "game/ball_launch.h"
#include "game/gameblock.h"
#include "sound/audio_listener.h"
#include "sound/comment_listeners.h"

// Turns a batted ball's predicted flight into at most one spoken line and leaves notes that other
// calls can read. CommentSel_OnBattedBall is the entry: it fills this shared struct first, then
// tests for a foul, a home run and a broken bat in that order, and after those looks the landing
// zone up in a table picked by the contact kind. The helpers take heading, distance, height and
// nearness to a line from the struct instead of parameters, so they give sound answers only after
// it has been filled. Comment_NoteContact must come earlier still, because the kind is copied from
// what it stored. A negative line id means silence throughout, and it lets the next fallback try.
BallInPlayNotes gBallInPlayNotes = {};

namespace {

constexpr CommentCategory kCategory = 10;
constexpr CommentCategory kCategoryHomeRun = 19;
// Goes with the zone, kind and broken-bat lines; SayFoul and the home-run lines pass 0 instead.
constexpr f32 kDelay = 0.35f;
constexpr f32 kDegrees = 57.295776f;
constexpr i32 kClipCentreFieldFly = 1661;

// ---- Zone tables: the zones of a row share its line ----
struct ZoneRow {
  // Slots left out of an initialiser are zero, which is what ends a short list. Zone 0 can
  // therefore never be matched, and a row that fills all sixteen slots is ended by the array
  // bound.
  u8 zones[16];  // 0 ends the list
  i16 id;
  u8 nearLineOnly;  // speaks only when the ball lands near a foul line
};

// Takes the first row that holds the zone, so a zone repeated further down a table would never be
// reached. The result is -1 both for a zone not listed and for a near-line row when the ball is
// not near a line. In kHighFly, zone 45 gives 3288 with nearLine set and -1 without it.
template <size_t N>
i32 FindZoneLine(const ZoneRow (&rows)[N], i32 zone) {
  for (const ZoneRow& row : rows)
    for (u8 z : row.zones) {
      if (z == 0) break;
      if (z == zone) return row.nearLineOnly && !gBallInPlayNotes.nearLine ? -1 : row.id;
    }
  return -1;
}

constexpr ZoneRow kHighFly[] = {
    {{1, 5, 6, 10, 11, 12, 13, 14, 15, 17, 19, 20, 25, 26}, 1016, 0},
    {{16, 23, 24}, 1008, 0},
    {{18}, 1010, 0},
    {{21}, 2268, 0},
    {{22}, 1006, 0},
    {{27, 28}, 3297, 0},
    {{29}, 1013, 0},
    {{30}, 3285, 0},
    {{31, 32, 39, 40}, 965, 0},
    {{33, 34}, 968, 0},
    {{35, 36, 43}, 971, 0},
    {{37}, 973, 0},
    {{38, 46}, 974, 0},
    {{41, 42, 49, 50, 57, 58}, 982, 0},
    {{44, 52}, 988, 0},
    {{45, 53}, 3288, 1},
    {{47}, 976, 0},
    {{48, 56}, 979, 0},
    {{51, 59}, 985, 0},
    {{54}, 991, 0},
    {{55, 105, 114, 123}, 994, 0},
    {{60, 101, 110, 119}, 3291, 0},
    {{61}, 3294, 0},
    {{62, 104, 113, 122}, 997, 0},
    {{63, 64, 103, 112, 121}, 1000, 0},
    {{65, 102, 111, 120}, 1003, 0},
    {{66}, 1052, 0},
    {{72}, 1035, 0},
    {{74}, 1044, 0},
    {{76, 80, 84}, 1038, 0},
    {{78, 82, 86}, 1047, 0},
    {{88}, 1041, 0},
    {{89}, 1050, 0},
    {{90, 91}, 1054, 0},
    {{92}, 1057, 0},
    {{93, 94}, 1060, 0},
    {{95, 96, 98, 99}, 1069, 0},
    {{106, 107, 115, 116, 124, 125, 126}, 1177, 1},
    {{108, 109, 117, 118}, 1192, 1},
};
// Pins the row count, so adding or dropping a row fails to compile until the number is changed as
// well.
static_assert(sizeof kHighFly / sizeof kHighFly[0] == 39);

constexpr ZoneRow kLowFly[] = {
    {{1, 5, 6, 10, 12, 13, 14, 15, 17, 19, 20, 25, 26}, 908, 0},
    {{16, 18}, 904, 0},
    {{22}, 899, 0},
    {{23, 24}, 901, 0},
    {{27, 28}, 3282, 0},
    {{29}, 906, 0},
    {{30}, 861, 0},
    {{31, 32, 39}, 863, 0},
    {{33, 34}, 865, 0},
    {{35, 36}, 868, 0},
    {{37}, 871, 0},
    {{38, 46}, 3270, 0},
    {{40, 48, 56}, 877, 0},
    {{41, 42, 49, 50, 57, 58}, 879, 0},
    {{43, 51, 59}, 881, 0},
    {{45, 53}, 3273, 0},
    {{47}, 874, 0},
    {{54}, 3276, 0},
    {{55, 105, 114, 123}, 887, 0},
    {{60, 101, 110, 119}, 898, 0},
    {{61}, 3279, 0},
    {{62, 104, 113, 122}, 890, 0},
    {{63, 64, 103, 112, 121}, 893, 0},
    {{65, 102, 111, 120}, 896, 0},
    {{74}, 938, 0},
    {{76}, 929, 0},
    {{78, 82, 86}, 941, 0},
    {{80, 84}, 932, 0},
    {{88}, 935, 0},
    {{89}, 944, 0},
    {{90, 91}, 947, 0},
    {{92}, 949, 0},
    {{93, 94, 97}, 951, 0},
    {{95, 96}, 953, 0},
    {{98, 99}, 959, 0},
};
static_assert(sizeof kLowFly / sizeof kLowFly[0] == 35);

// Hard-hit grounders and liners: the soft line, then the hard one (-1
// none); rows with the same line either way close the table.
struct SpeedZoneRow {
  u8 zones[8];
  // A -1 here makes the table lookup report nothing spoken, which lets the caller fall back to the
  // line by kind.
  i16 soft, hard;
};
constexpr SpeedZoneRow kHardGround[] = {
    {{12, 23}, 7441, 3321},
    {{14}, 7447, -1},
    {{15, 24}, 7442, 1104},
    {{16, 18, 25, 26}, 7443, 3324},
    {{19, 27}, 7444, 1106},
    {{20, 28}, 7445, 3321},
    {{22}, 7440, 1102},
    {{29}, 7446, 1109},
    {{30, 31}, 7430, 1076},
    {{32}, 7430, 2252},
    {{33, 34}, 7431, 1085},
    {{35}, 7432, 2252},
    {{36, 37}, 7432, 1096},
    {{39, 47}, 7434, 1076},
    {{40}, 7435, 1079},
    {{41, 42, 57, 58}, 7436, 1088},
    {{43}, 7437, 1092},
    {{44, 52}, 7438, 1096},
    {{45}, 7439, 3315},
    {{48, 56}, 7435, 1082},
    {{49, 50}, 7436, 1088},
    {{51}, 7437, 1094},
    {{53, 61}, 7439, 3318},
    {{70, 74}, 7446, 1131},
    {{72}, 7440, 1124},
    {{105, 114, 123}, 7430, 1076},
    {{38}, 1073, 1073},
    {{46, 54}, 3309, 3309},
    {{55}, 3312, 3312},
    {{59, 65, 102, 111, 120}, 1094, 1094},
    {{60}, 1099, 1099},
    {{62, 104, 113, 122}, 1082, 1082},
    {{63, 64, 103, 112, 121}, 1090, 1090},
    {{66}, 1136, 1136},
    {{76, 80, 84}, 1126, 1126},
    {{78, 82, 86}, 1132, 1132},
    {{88}, 1129, 1129},
    {{89}, 1134, 1134},
    {{90}, 1138, 1138},
    {{91, 92}, 1141, 1141},
    {{93, 94}, 1144, 1144},
    {{95}, 1147, 1147},
    {{96, 97, 98, 99}, 1153, 1153},
    {{100, 101, 108, 109, 110, 117, 118, 119}, 1099, 1099},
    {{106, 107, 124, 125, 126}, 1076, 1076},
};
static_assert(sizeof kHardGround / sizeof kHardGround[0] == 45);

// Grounders by the contact's speed value: a row's line, the line it
// takes instead with a double-play chance (-1 the same), and whether it
// speaks only near a foul line.
struct GroundRow {
  u8 zones[8];
  // With -1 the row keeps its ordinary id even when a double play is possible.
  i16 id, doublePlay;
  u8 nearLineOnly;
};
// A: 17 or more, launched 20 degrees down or steeper.
constexpr GroundRow kGroundA[] = {
    {{70, 74}, 1316, -1, 0},
    {{68, 72}, 1313, -1, 0},
    {{14}, 3364, -1, 0},
    {{3}, 2247, -1, 0},
    {{8}, 3370, -1, 0},
    {{4, 10}, 1310, -1, 1},
    {{2, 5}, 1307, -1, 0},
    {{21, 29, 37}, 1304, -1, 0},
    {{9, 17, 19, 27, 34, 35, 36}, 1301, -1, 0},
    {{7, 13, 15, 24, 31, 32, 33}, 1298, -1, 0},
    {{11, 22, 30}, 1295, -1, 0},
    {{16, 18, 25, 26}, 3370, -1, 0},
    {{12, 20, 23, 28}, 3367, -1, 0},
};
static_assert(sizeof kGroundA / sizeof kGroundA[0] == 13);
// E: 10 or less (zone 3 says nothing).
constexpr GroundRow kGroundE[] = {
    {{70}, 1233, -1, 0},
    {{68}, 1231, -1, 0},
    {{2, 5}, 1226, -1, 0},
    {{8, 13, 14, 17}, 1220, -1, 0},
    {{4, 21}, 1217, -1, 1},
    {{9, 18, 19}, 1214, -1, 0},
    {{7, 15, 25}, 1211, -1, 0},
    {{11, 23, 30}, 1208, -1, 0},
    {{20}, 3330, -1, 0},
    {{12}, 3327, -1, 0},
};
static_assert(sizeof kGroundE / sizeof kGroundE[0] == 10);
// B: above 10 up to 18.
constexpr GroundRow kGroundB[] = {
    {{70, 74}, 1254, -1, 0},
    {{68, 72}, 1252, -1, 0},
    {{14}, 7447, -1, 0},
    {{8}, 3336, -1, 0},
    {{3, 4, 10, 17}, 2247, -1, 0},
    {{2, 5}, 1247, -1, 0},
    {{21, 29}, 1244, -1, 0},
    {{9}, 1241, -1, 0},
    {{19, 27}, 2247, 3351, 0},
    {{7, 13}, 1238, -1, 0},
    {{15, 24}, 1238, 3345, 0},
    {{11, 22, 30}, 1235, -1, 0},
    {{16, 18, 25, 26}, 3336, -1, 0},
    {{12, 20, 23, 28}, 3333, -1, 0},
};
static_assert(sizeof kGroundB / sizeof kGroundB[0] == 14);
// C: above 18 up to 31.5.
constexpr GroundRow kGroundC[] = {
    {{70, 74}, 1276, -1, 0},
    {{68, 72}, 1273, -1, 0},
    {{14}, 3364, -1, 0},
    {{8}, 3336, -1, 0},
    {{2, 3, 4}, 2247, -1, 0},
    {{10}, 1265, -1, 0},
    {{5}, 1267, -1, 0},
    {{21, 29}, 1270, -1, 0},
    {{9, 17, 19, 27}, 1263, 3351, 0},
    {{7, 13, 15, 24}, 1260, 3345, 0},
    {{11, 22, 30}, 1257, -1, 0},
    {{16, 18, 25, 26}, 3348, -1, 0},
    {{12, 20, 23, 28}, 3342, -1, 0},
};
static_assert(sizeof kGroundC / sizeof kGroundC[0] == 13);
// D: above 31.5.
constexpr GroundRow kGroundD[] = {
    {{70, 74}, 1293, -1, 0},
    {{68, 72}, 1291, -1, 0},
    {{3, 8, 14}, 3364, -1, 0},
    {{4}, 1289, -1, 1},
    {{2}, 1288, -1, 1},
    {{21, 29}, 1287, -1, 0},
    {{9, 17, 19, 27}, 1285, 3362, 0},
    {{16, 18, 25, 26}, 3360, -1, 0},
    {{7, 13, 15, 24}, 1282, 3357, 0},
    {{11, 12, 22, 30}, 1279, -1, 0},
    {{5, 10}, 2247, -1, 0},
    {{20, 23, 28}, 3354, -1, 0},
};
static_assert(sizeof kGroundD / sizeof kGroundD[0] == 12);

// Same first-match search as FindZoneLine, with the double-play id swapped in where the row has
// one. In kGroundB, zone 15 gives 3345 with a double-play chance and 1238 without, while zone 7
// gives 1238 either way.
template <size_t N>
i32 FindGroundLine(const GroundRow (&rows)[N], i32 zone, bool doublePlay) {
  for (const GroundRow& row : rows)
    for (u8 z : row.zones) {
      if (z == 0) break;
      if (z != zone) continue;
      if (row.nearLineOnly && !gBallInPlayNotes.nearLine) return -1;
      return doublePlay && row.doublePlay >= 0 ? row.doublePlay : row.id;
    }
  return -1;
}

// ---- Foul flies by zone, under 60 ft high and from 60 ft up ----
constexpr ZoneRow kFoulLow[] = {
    {{74}, 938, 0},      {{76}, 929, 0},     {{78, 82, 86}, 941, 0}, {{80, 84}, 932, 0},
    {{88}, 935, 0},      {{89}, 944, 0},     {{90, 91}, 947, 0},     {{92}, 949, 0},
    {{93, 94}, 951, 0},  {{95, 96}, 953, 0}, {{98, 99}, 959, 0},
};
static_assert(sizeof kFoulLow / sizeof kFoulLow[0] == 11);
constexpr ZoneRow kFoulHigh[] = {
    {{66}, 1052, 0},     {{89}, 1050, 0},    {{78, 82, 86}, 1047, 0}, {{70}, 1044, 0},
    {{88}, 1041, 0},     {{76, 80, 84}, 1038, 0}, {{72}, 1035, 0},    {{95, 96}, 1069, 0},
    {{93, 94}, 1060, 0}, {{92}, 1057, 0},    {{90, 91}, 1054, 0},
};
static_assert(sizeof kFoulHigh / sizeof kFoulHigh[0] == 11);
// Behind the plate: 1052 unless the zone has its own.
constexpr ZoneRow kFoulBehind[] = {
    {{89}, 1050, 0}, {{78, 82, 86}, 1047, 0}, {{70, 74}, 1044, 0},
    {{88}, 1041, 0}, {{76, 80, 84}, 1038, 0}, {{68, 72}, 1035, 0},
};
static_assert(sizeof kFoulBehind / sizeof kFoulBehind[0] == 6);
constexpr ZoneRow kFoulZone[] = {
    {{89}, 944, 0}, {{78, 82, 86}, 941, 0}, {{70, 74}, 938, 0},
    {{88}, 935, 0}, {{76, 80, 84}, 932, 0}, {{68, 72}, 929, 0},
};
static_assert(sizeof kFoulZone / sizeof kFoulZone[0] == 6);

// Foul lines by heading and distance: behind the plate, then right / left
// beyond 300 ft, from 200 to 300 ft and up to 200 ft (-1 none).
struct FoulReach {
  // In each pair, index 0 is for headings above 90 degrees and index 1 for headings below 0.
  i16 behind;
  i16 far[2], middle[2], near[2];
};
struct FoulReachRow {
  FoulReach intoStands, inPlay;
};
constexpr FoulReachRow kFoulPopIntoStands = {{962, {956, 959}, {951, 953}, {947, 949}},
                                            {-1, {-1, -1}, {-1, -1}, {-1, -1}}};
constexpr FoulReachRow kFoulLiner = {{1156, {1150, 1153}, {1144, 1147}, {1138, 1141}},
                                     {2383, {2378, 2381}, {2372, 2375}, {2367, 2369}}};
constexpr FoulReachRow kFoulFly = {{1071, {1066, 1069}, {1060, 1063}, {1054, 1057}},
                                   {-1, {2361, 2364}, {2355, -1}, {-1, -1}}};

// The foul-swing rows: {batter swing-style mask, ball-side mask, line}.
struct FoulSwingRow {
  // Both masks must share a bit with the current values, and the first such row wins.
  u8 swing, side;
  i32 id;
};
constexpr FoulSwingRow kFoulSwing[] = {{8, 4, 3373}, {8, 2, 3376}};
static_assert(sizeof kFoulSwing / sizeof kFoulSwing[0] == 2);
constexpr i32 kFoulSwingNoMatch = 2384;

// Broken bats by kind.
i32 BrokenBatLine(u32 kind) {
  switch (kind) {
    case 6: return 8355;
    case 3: return 8354;
    case 4: return 8353;
    case 5: return 8352;
    default: return -1;
  }
}

BallInPlayNotes& N() { return gBallInPlayNotes; }

// Headings come from atan2 and run from -180 to 180, with fair ground between 0 and 90. The two
// tests together cover the arc from 160 up through 180 and round to -45.
bool Behind() { return N().landingHeading < -45.0f || N().landingHeading > 160.0f; }

// The line of a heading-and-distance row; -1 between the foul lines.
i32 FoulReachLine(const FoulReachRow& row) {
  // Behind the plate is settled first and ignores distance. Otherwise the heading picks the side
  // and the distance the band, with exactly 300 counting as middle and exactly 200 as near. A foul
  // fly into the stands at heading 120 and distance 250 gives side 0, middle, so 1060.
  const FoulReach& r = GameCam_IsFoulIntoStands() ? row.intoStands : row.inPlay;
  const f32 h = N().landingHeading, d = N().landingDistance;
  if (Behind()) return r.behind;
  i32 side;
  if (h > 90.0f) {
    side = 0;
  } else if (h < 0.0f) {
    side = 1;
  } else {
    return -1;
  }
  if (d > 300.0f) return r.far[side];
  if (d > 200.0f) return r.middle[side];
  return r.near[side];
}

// Returns 1 when a line was requested and 0 for a negative id; the callers use that to decide
// whether to try another list and whether to set foulCallNote.
i32 SayFoul(i32 id) {
  if (id < 0) return 0;
  PlayComment(id, kCategory, 0.0f);
  return 1;
}

i32 SayZoneLine(i32 id) {
  if (id < 0) return 0;
  Comment_PlayLine(id, kCategory, kDelay);
  return 1;
}

// Needs an entry in slot 0 of runnersAtStart and fewer than two out, since with two out the next
// out ends the half inning.
bool DoublePlayChance() { return gCommentPitchNotes.runnersAtStart[0] != nullptr && gGame.outs < 2; }

}  // namespace

// ============================================================================
// Notes
// ============================================================================

void Comment_ResetBallInPlayNotes() { gBallInPlayNotes = BallInPlayNotes{}; }

// The first argument is kept twice. CommentSel_OnBattedBall copies contactA over kind again, so
// contactA is the value that decides the line.
void Comment_NoteContact(u32 a, u32 b) {
  N().contactA = a;
  N().kind = a;
  N().contactB = b;
}

i32 Comment_GetContactKind() { return static_cast<i32>(N().kind); }

i32 Comment_DrawBattedBallVariant() {
  const i32 r = Lib_Rand();
  // Remainders 0 to 7 select the zone tables and 8 or 9 the line by kind, about eight draws in ten
  // against two. The raw draw is returned, not the variant.
  N().lineVariant = r % 10 < 8 ? 0 : 1;
  return r;
}

// gBall.landingZone is a float array and not the zone number held in the notes: element 1 is the
// speed value and element 0 the launch angle in radians.
i32 Comment_IsHardHit() { return gBall.landingZone[1] > 23.0f ? 1 : 0; }

// Zone 0 counts as not foul. Zones 66 to 99 are foul unless the ball leaves the park, whatever the
// heading; other zones go by heading, with 0 and 90 exactly still fair.
i32 Comment_IsFoulLanding() {
  const i32 zone = N().landingZone;
  if (zone == 0) return 0;
  // Uses the same 40.0 as the home-run test in CommentSel_OnBattedBall. With different values, a
  // ball in these zones could be passed as not foul here and then be refused as a home run there.
  if (zone >= 66 && zone <= 99) return Coll_IsFlyBallOutOfPark(40.0f) ? 0 : 1;
  return N().landingHeading > 90.0f || N().landingHeading < 0.0f ? 1 : 0;
}

// ============================================================================
// Lines by zone
// ============================================================================

i32 Comment_HighFlyLine(i32 zone) {
  // Zone 70 has no row in kHighFly because it plays a single clip straight away instead of a line.
  if (zone == 70) {
    Comment_PlayClipNow(kClipCentreFieldFly, kCategory);
    return 1;
  }
  return SayZoneLine(FindZoneLine(kHighFly, zone));
}

i32 Comment_LowFlyLine(i32 zone) { return SayZoneLine(FindZoneLine(kLowFly, zone)); }

i32 Comment_HardGroundBallLine(i32 zone) {
  // A low ball into these four zones gets 3300 at any speed. Above a height of 10 they go through
  // the table like the rest, giving 7443 or 3324.
  if ((zone == 16 || zone == 18 || zone == 25 || zone == 26) && N().heightMark <= 10)
    return SayZoneLine(3300);
  const bool hard = Comment_IsHardHit();
  // Called for kind 6. A hard hit to zone 14 finds -1 and returns 0, so CommentSel_OnBattedBall
  // then falls back to 2252.
  for (const SpeedZoneRow& row : kHardGround)
    for (u8 z : row.zones) {
      if (z == 0) break;
      if (z == zone) return SayZoneLine(hard ? row.hard : row.soft);
    }
  return 0;
}

i32 Comment_GroundBallLine(i32 zone) {
  // The speed value and the launch angle are compared as doubles.
  const double v = gBall.landingZone[1];
  // Converts radians to degrees, so a launch angle of -0.35 becomes about -20.05 and passes the
  // steepness test below.
  const double a = static_cast<double>(gBall.landingZone[0]) * static_cast<double>(kDegrees);
  const bool dp = DoublePlayChance();
  i32 id;
  // The steep test has to come first because its speeds overlap the later bands. At speed 17.5, an
  // angle of -25 reads table A but -10 reads table B. A speed of exactly 10 belongs to E, 18 to B
  // and 31.5 to C.
  if (v >= 17.0 && a <= -20.0) {
    id = FindGroundLine(kGroundA, zone, dp);
  } else if (v <= 10.0) {
    id = FindGroundLine(kGroundE, zone, dp);
  } else if (v <= 18.0) {
    id = FindGroundLine(kGroundB, zone, dp);
  } else if (v <= 31.5) {
    id = FindGroundLine(kGroundC, zone, dp);
  } else {
    id = FindGroundLine(kGroundD, zone, dp);
  }
  return SayZoneLine(id);
}

// The last resort on a fair ball, used when the draw skipped the zone tables or they had nothing
// to say. Zones 68 and 70 and kinds not listed stay silent.
i32 Comment_BattedBallKindLine(u32 kind, i32 zone) {
  if (zone == 68 || zone == 70) return 0;
  i32 id = -1;
  switch (kind) {
    case 5: id = 2247; break;
    case 6: id = 2252; break;
    case 4: id = 2268; break;
    case 3: id = 2255; break;
    case 0: id = 1319; break;
    default: break;
  }
  return SayZoneLine(id);
}

// ============================================================================
// Home runs
// ============================================================================

void CommentSel_HomeRunFlight() {
  // Cleared before the line is requested and set again after it; keep the assignments on either
  // side of PlayComment.
  gBatterBattedFlag = 0;
  const f32 d = N().landingDistance, h = N().landingHeading;
  const i32 lead = Comment_BattingTeamLead();
  i32 id;
  // True when this home run would win the game: the batting side is level or behind by no more
  // than the runners on base. Two behind with two on passes, as 2 < 3, but three behind does not.
  // It also takes the bottom of the ninth and a distance of at least 450.
  if (lead <= 0 && -lead < Comment_CountRunners() + 1 && gGame.inning == 9 && gGame.half == 1 && d >= 450.0f) {
    id = h > 80.0f ? 2270 : h > 55.0f ? 2272 : h > 35.0f ? 2273 : h > 10.0f ? 2276 : 2279;
  } else if (d >= 430.0f) {
    // The ladder runs from heading 90 down to 0 and the first limit exceeded wins, so the limits
    // must stay in falling order. Distance 440 at heading 60 fails 85 and 68, passes 55 and gives
    // 1163.
    id = h > 85.0f ? 1161 : h > 68.0f ? 3382 : h > 55.0f ? 1163 : h > 35.0f ? 1166 : h > 23.0f ? 1169 : h > 5.0f ? 1172 : 3385;
  } else {
    id = h > 85.0f ? 1177 : h > 68.0f ? 1178 : h > 55.0f ? 1180 : h > 35.0f ? 1183 : h > 23.0f ? 1186 : h > 5.0f ? 1189 : 1192;
  }
  PlayComment(id, kCategoryHomeRun, 0.0f);
  gBatterBattedFlag = 1;
}

// ============================================================================
// Foul balls
// ============================================================================

i32 Comment_FoulSwingLine() {
  const u8 swing = Comment_BatterSwingStyleMask(), side = Comment_BallSideMask();
  for (const FoulSwingRow& row : kFoulSwing)
    if ((row.swing & swing) && (row.side & side)) return row.id;
  return kFoulSwingNoMatch;
}

i32 Comment_FoulPopIntoStandsLine() { return SayFoul(FoulReachLine(kFoulPopIntoStands)); }
i32 Comment_FoulLinerLine() { return SayFoul(FoulReachLine(kFoulLiner)); }
i32 Comment_FoulFlyLine() { return SayFoul(FoulReachLine(kFoulFly)); }

// Returns 0 for a ball not behind the plate, leaving it to the next list. Behind the plate it does
// speak, using 1052 when the zone has no row.
i32 Comment_FoulBehindZoneLine(i32 zone) {
  if (!Behind()) return 0;
  const i32 id = FindZoneLine(kFoulBehind, zone);
  return SayFoul(id >= 0 ? id : 1052);
}

// Behind the plate the zone is ignored and 1071 is used; elsewhere a zone without a row stays
// silent.
i32 Comment_FoulZoneLine(i32 zone) { return SayFoul(Behind() ? 1071 : FindZoneLine(kFoulZone, zone)); }

i32 Comment_FoulLineByZone(u32 kind, i32 zone, i32 heightMark) {
  i32 spoke = 0;
  if (kind == 6) {
    spoke = Comment_FoulLinerLine();
  } else if (kind == 3 || kind == 4) {
    spoke = heightMark < 61 ? Comment_FoulZoneLine(zone) : Comment_FoulBehindZoneLine(zone);
  }
  // Set only when a line was requested, so a silent foul leaves the note as it was.
  if (spoke) N().foulCallNote = 2;
  return spoke;
}

i32 Comment_FoulLineByKind(u32 kind, i32 zone, i32 heightMark) {
  // Beyond 350 this fallback says nothing, although a foul that far can still get a line from the
  // lists tried before it.
  if (N().landingDistance > 350.0f) return 0;
  i32 spoke = 0;
  if (kind == 5) {
    spoke = Comment_GroundBallLine(zone);
  } else if (kind == 6) {
    spoke = Comment_FoulLinerLine();
  } else if (kind == 3 || kind == 4) {
    spoke = heightMark < 61 ? Comment_FoulPopIntoStandsLine() : Comment_FoulFlyLine();
  }
  if (spoke) N().foulCallNote = 2;
  return spoke;
}

void CommentSel_FoulBallFlight(u32 kind, i32 zone, i32 heightMark) {
  i32 id = -1;
  const BallEvent& landing = gBallEvents[BALL_EVENT_LANDING];
  if (kind == 5) {
    // 0.7853982 radians is 45 degrees, halfway between the foul lines at 0 and 90, so it splits
    // the grounders by side.
    id = gBall.launchHeading < 0.7853982f ? 1562 : 1565;
  } else if ((landing.state != BALL_EVENT_EMPTY && landing.sample < 60) || GameCam_IsFoulIntoStands()) {
    // Never yields a negative id, since the swing search ends in a default. Only the zone lists
    // below can lead to the fallbacks.
    id = Comment_FoulSwingLine();
  } else {
    // Not into the stands: 60 ft divides these two lists.
    id = FindZoneLine(heightMark < 60 ? kFoulLow : kFoulHigh, zone);
  }
  if (id < 0) {
    // The zone fallback goes first and the kind one runs only if it was silent. Take kind 4, zone
    // 66, height 40, not behind the plate: kFoulLow and kFoulZone both lack the zone, the in-play
    // pop row is all -1, and nothing is said.
    if (!Comment_FoulLineByZone(kind, zone, heightMark)) Comment_FoulLineByKind(kind, zone, heightMark);
    return;
  }
  PlayComment(id, kCategory, 0.0f);
  N().foulCallNote = 2;
}

// ============================================================================
// Test hook
// ============================================================================

namespace {
template <typename Row, size_t N>
void AddRows(std::vector<i32>* out, const Row (&rows)[N]) {
  for (const Row& row : rows) out->push_back(row.id);
}
template <size_t N>
void AddGround(std::vector<i32>* out, const GroundRow (&rows)[N]) {
  for (const GroundRow& row : rows) {
    out->push_back(row.id);
    if (row.doublePlay >= 0) out->push_back(row.doublePlay);
  }
}
void AddReach(std::vector<i32>* out, const FoulReach& r) {
  for (i32 id : {r.behind, r.far[0], r.far[1], r.middle[0], r.middle[1], r.near[0], r.near[1]})
    if (id >= 0) out->push_back(id);
}
}  // namespace

// Appends to both vectors without clearing them, and an id shared by several tables appears more
// than once. Table edits are picked up automatically, but ids written directly in the code must
// also be added to the literal lists below.
void Comment_ListBattedBallIds(std::vector<i32>* lines, std::vector<i32>* clips) {
  AddRows(lines, kHighFly);
  AddRows(lines, kLowFly);
  AddRows(lines, kFoulLow);
  AddRows(lines, kFoulHigh);
  AddRows(lines, kFoulBehind);
  AddRows(lines, kFoulZone);
  AddRows(lines, kFoulSwing);
  for (const SpeedZoneRow& row : kHardGround)
    for (i32 id : {row.soft, row.hard})
      if (id >= 0) lines->push_back(id);
  AddGround(lines, kGroundA);
  AddGround(lines, kGroundB);
  AddGround(lines, kGroundC);
  AddGround(lines, kGroundD);
  AddGround(lines, kGroundE);
  for (const FoulReachRow* r : {&kFoulPopIntoStands, &kFoulLiner, &kFoulFly}) {
    AddReach(lines, r->intoStands);
    AddReach(lines, r->inPlay);
  }
  // The lines chosen in code: the foul-swing default, the low liner, the
  // behind-the-plate lines, foul grounders, the lines by kind, broken bats
  // and home-run flights.
  for (i32 id : {kFoulSwingNoMatch, 3300, 1052, 1071, 1562, 1565, 2247, 2252, 2268, 2255, 1319})
    lines->push_back(id);
  for (u32 kind : {3u, 4u, 5u, 6u}) lines->push_back(BrokenBatLine(kind));
  for (i32 id : {2270, 2272, 2273, 2276, 2279, 1161, 3382, 1163, 1166, 1169, 1172, 3385, 1177, 1178, 1180, 1183, 1186,
                 1189, 1192})
    lines->push_back(id);
  clips->push_back(kClipCentreFieldFly);
}

// ============================================================================
// The call
// ============================================================================

void CommentSel_OnBattedBall(u32 a, u32 b, i32 landingZone, i32 peakHeight) {
  (void)a;
  (void)b;
  BallInPlayNotes& n = N();
  // From here to the foul test the notes are written on every call, before any early return, so
  // they are in place for fouls and home runs as well.
  gCommentPitchNotes.playNote = 0;
  n.baseSceneNote = 0;
  n.bounceToWall = static_cast<u32>(Coll_IsBounceToWall());
  n.flyOffWall = static_cast<u32>(Coll_IsFlyBallOffWall());
  n.bounceOutOfPark = static_cast<u32>(Coll_IsBounceOutOfPark());
  gDeepFly.said = 0;
  gDeepFly.contactKind = static_cast<i32>(n.contactA);
  Comment_ClearCallState();
  // Narrowed to a byte and read back below, so the notes and the table lookups use the same
  // number. Comment_IsFoulLanding also reads it from here.
  n.landingZone = static_cast<u8>(landingZone);
  gCommentPitchNotes.ballInPlayNote = 1;
  gCommentPitchNotes.stealCallState = 0;
  const Vec3 p = gBallEvents[BALL_EVENT_LANDING].point;
  n.landingDistance = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  // The x axis is heading 0 and the y axis 90, so a landing at x 100, y 100 has heading 45.
  n.landingHeading = std::atan2(p.y, p.x) * kDegrees;
  // Within 5 of either foul line, allowing 0.1 on the foul side. A landing at x 3, y 180 counts; x
  // 40, y 60 does not.
  n.nearLine = p.x > -0.1f && p.y > -0.1f && (p.x < 5.0f || p.y < 5.0f) ? 1 : 0;
  n.kind = n.contactA;
  n.heightMark = peakHeight;
  gBattedBallLine = -1;
  Comment_ResetBatterRunMark();

  const i32 zone = n.landingZone;
  if (Comment_IsFoulLanding()) {
    CommentSel_FoulBallFlight(n.kind, zone, peakHeight);
    return;
  }
  if (Coll_IsFlyBallOutOfPark(40.0f)) {
    CommentSel_HomeRunFlight();
    return;
  }
  if (Bat_IsBroken(&gGameBats[0])) {
    const i32 id = BrokenBatLine(n.kind);
    // A kind without a broken-bat line, such as 0, goes on to the ordinary choice.
    if (id >= 0) {
      Comment_PlayLine(id, kCategory, kDelay);
      return;
    }
  }
  PlayCmts* cmts = PlayCmts_Instance();
  // Set once a zone or kind line has been requested, so while it stays set no second line is
  // chosen and the listener is not added again.
  if (cmts->state[1]) return;
  // Drawn only here, so fouls, home runs and spoken broken-bat lines use no random number and
  // leave lineVariant unchanged.
  Comment_DrawBattedBallVariant();
  i32 spoke = 0;
  if (n.lineVariant == 0) {
    switch (n.kind) {
      case 5: spoke = Comment_GroundBallLine(zone); break;
      case 6: spoke = Comment_HardGroundBallLine(zone); break;
      case 3:
      case 4: spoke = peakHeight < 61 ? Comment_LowFlyLine(zone) : Comment_HighFlyLine(zone); break;
      case 0: spoke = SayZoneLine(1319); break;
      default: break;
    }
  }
  // Reached with the other variant or after a table miss. Setting lineVariant to 1 records that
  // the zone tables did not supply the line, even if the kind has none either.
  if (!spoke) {
    spoke = Comment_BattedBallKindLine(n.kind, zone);
    n.lineVariant = 1;
  }
  if (spoke) {
    Audio_AddListener(Audio_GetListenerList(), cmts);
    cmts->state[1] = 1;
  }
}
