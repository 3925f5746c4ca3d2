// The umpire's call on a batted ball and the ball at the wall: how many
// bases the hit looks worth at the fair-ball call, the plain home-run line
// when the flight had none of its own, and the line for a ball that
// reaches a wall, chosen from the wall rules.
#include <initializer_list>

#include "commentary/ball_in_play.h"
#include "commentary/comment_state.h"
#include "commentary/masks.h"
#include "commentary/names.h"
#include "commentary/selectors.h"
#include "commentary/speech.h"
#include "game/ball.h"
#include "game/ball_launch.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/ai.h"
#include "play/baserunner.h"
#include "play/roles.h"
#include "sound/audio_listener.h"
#include "sound/audio_route.h"
#include "sound/comment_listeners.h"

namespace {

// Picks one spoken line for a ball in play at three moments: the fair-ball call, a home run, and a
// ball reaching the wall. The fair-ball call first estimates how many bases the hit is worth,
// stores that estimate, then narrows the line by contact zone and by the runners on second and
// third. The wall line scans an ordered rule table and speaks the first row that fits. Both put
// the shared PlayCmts listener on the audio list with its flag raised. The wall line gives way to
// anything already queued, so a call still waiting there silences it.
constexpr CommentCategory kCategoryFairBall = 21;
constexpr CommentCategory kCategoryHomeRun = 19;
constexpr CommentCategory kCategoryWall = 10;
constexpr f32 kTooShortToCall = 130.0f;  // ft from home at the call
constexpr u32 kFoulCallMark = 7;

// A row fits when each of its three masks shares at least one bit with the play and its ballpark
// agrees. A play mask of zero therefore fails every row, even the widest one.
struct WallRule {
  u16 wallSectors;  // Comment_WallSectorMask
  u16 features;     // Comment_ParkSectorMask
  i8 ballpark;      // -1 any
  u16 bounce;       // 16 on the fly, else Comment_BounceKindMask
  u16 id;
};
// Order decides, because the first fitting row is spoken. With sectors 0x08, features 0x02 and
// bounce 16, the scan stops at 7939; placing the wider 7935 row above it would make 7939
// unreachable. Any of the low four bounce bits is taken by 7948, 7949 or 7946 at the latest, so
// the rows below those serve bounce 16.
constexpr WallRule kWallRules[] = {
    {0x60, 0x04, 4, 0x10, 7941},   {0xFF, 0x10, 5, 0x10, 7942},   {0xFF, 0x04, 12, 0x10, 7943},
    {0xFF, 0x08, 24, 0x10, 7944},  {0x03, 0x04, 26, 0x10, 7945},  {0xFF, 0x1F, -1, 0x04, 7948},
    {0xFF, 0x1F, -1, 0x02, 7949},  {0xFF, 0x1F, -1, 0x0F, 7946},  {0x03, 0x02, -1, 0x1F, 7938},
    {0x08, 0x02, -1, 0x1F, 7939},  {0x03, 0x1F, -1, 0x1F, 7933},  {0x04, 0x1F, -1, 0x1F, 7934},
    {0x08, 0x1F, -1, 0x1F, 7935},  {0x10, 0x1F, -1, 0x1F, 7936},  {0x60, 0x1F, -1, 0x1F, 7937},
    {0xFF, 0x1F, -1, 0x1F, 7932},
};
static_assert(sizeof kWallRules / sizeof kWallRules[0] == 16);

u32 ContactZone() { return Audio_GetRoutingState()->contactB; }

bool ZoneIn(u32 zone, std::initializer_list<u32> zones) {
  for (u32 z : zones)
    if (z == zone) return true;
  return false;
}

void AttachCallFlag() {
  PlayCmts* cmts = PlayCmts_Instance();
  Audio_AddListener(Audio_GetListenerList(), cmts);
  cmts->state[1] = 1;
}

// Lines by the runners on second and third: both, third, second, neither.
i32 ByRunners(bool second, bool third, const i32 (&ids)[4]) {
  // The test for both runners has to come first, since each single test is also true then.
  if (second && third) return ids[0];
  if (third) return ids[1];
  if (second) return ids[2];
  return ids[3];
}

}  // namespace

i32 Comment_LandedInZoneSetK() { return ZoneIn(ContactZone(), {48, 51, 56, 59, 62, 65}) ? 1 : 0; }

i32 Comment_IsDownTheLine() {
  // Both conditions must hold: a heading within 5 of either edge of the 0 to 90 range, and a
  // contact zone from the list.
  const f32 h = gBallInPlayNotes.landingHeading;
  return (h <= 5.0f || h >= 85.0f) && ZoneIn(ContactZone(), {11, 21, 22, 29, 30, 37, 38, 45, 46, 53, 54, 61}) ? 1
                                                                                                               : 0;
}

// Returns 0 for no hit, or 1, 5, 9 or 13 for one to four bases, the first number of each play-kind
// group. It compares the frames the batter needs for each base with the frames the ball needs to
// get there.
i32 Comment_EstimateHitBases() {
  Player* batter = gFieldSlots.slot[FIELDSLOT_BATTER];
  if (!batter || !batter->runner) return 0;
  // One leg is timed from a point beside first to second, and the result is reused for every later
  // leg.
  const i32 d = AI_EstimateFramesToReach(batter, AI_MOVE_RUN, Vec3{89.375f, 0.625f, 0.0f}, Vec3{90.0f, 90.0f, 0.0f},
                                         0, 0, 1.0f, 0.0f, 0.0f);
  const f32 p = batter->runner->progress;
  const i32* own = batter->framesToBase;
  i32 t1 = 0, t2 = 0, t3 = 0, t4 = 0;
  // The base being run to uses the batter's own estimate and each later base adds d. With own[0] =
  // 250 and d = 220 the times are 250, 470, 690 and 910. Bases already passed keep time 0.
  if (p <= 1.0f) {
    t1 = own[0];
    t2 = t1 + d;
    t3 = t1 + 2 * d;
    t4 = t1 + 3 * d;
  } else if (p <= 2.0f) {
    t2 = own[1];
    t3 = t2 + d;
    t4 = t2 + 2 * d;
  } else if (p <= 3.0f) {
    t3 = own[2];
    t4 = t3 + d;
  } else {
    t4 = own[3];
  }
  // Tested from home downward so the furthest base the batter can make wins. With those times and
  // ball frames 300, 480, 600 and 800, 910 misses 805 and 690 misses 605, but 470 is within 500,
  // so the answer is 5.
  const i32* ball = gAIState.ballAtBaseFrames;
  if (t4 <= ball[3] + 5) return 13;
  if (t3 <= ball[2] + 5) return 9;
  if (t2 <= ball[1] + 20) return 5;
  if (t1 <= ball[0]) return 1;
  return 0;
}

void CommentSel_FairBallCall() {
  const i32 note = Comment_EstimateHitBases();
  // Stored before the early return, so the estimate is kept even when no call is spoken.
  gCommentPitchNotes.predictedHitNote = static_cast<u8>(note);
  if (note == 0 || Coll_IsBounceOutOfPark() || gBall.distanceFromHome < kTooShortToCall) return;
  const u32 zone = ContactZone();
  const bool first = BaseRunner_IsRunnerOnFirst(), second = BaseRunner_IsRunnerOnSecond(),
             third = BaseRunner_IsRunnerOnThird();
  i32 id = -1;
  if (note == 1) id = 3397;
  if (note == 5) {
    // Two runner situations get their own line in these four zones. Other situations leave id at
    // -1 and fall to the zone lists below, where the same zones give 3403.
    if (ZoneIn(zone, {56, 59, 62, 65})) {
      if (first && second && third) {
        id = 3415;
      } else if (second && third) {
        id = 3418;
      }
    }
    if (id < 0) {
      if (ZoneIn(zone, {30, 37, 38, 45, 46, 53, 54, 61})) id = 3400;
      else if (ZoneIn(zone, {48, 51, 56, 59, 62, 65})) id = 3403;
      else if (ZoneIn(zone, {55, 60, 63, 64})) id = 3406;
      else if (ZoneIn(zone, {39, 40, 41, 42, 47, 49, 52, 57, 58})) id = 3409;
    }
  }
  if (note == 9) id = 3424;
  // Reached by a 13, or by a 5 whose zone is in none of the lists above.
  if (id < 0) {
    if (Comment_IsDownTheLine() && note > 4) {
      id = ByRunners(second, third, {1354, 1357, 1360, 1362});
    } else if (Comment_LandedInZoneSetK() && note > 4) {
      id = ByRunners(Comment_RunnerOnSecond(), Comment_RunnerOnThird(), {1364, 1367, 1370, 1372});
    } else {
      id = ByRunners(Comment_RunnerOnSecond(), Comment_RunnerOnThird(), {1374, 1377, 1380, 1383});
    }
  }
  AttachCallFlag();
  PlayComment(id, kCategoryFairBall, 0.0f);
  gCommentPitchNotes.ballCallNote = 1;
}

void CommentSel_HomeRunCall() {
  if (gBatterBattedFlag) return;
  PlayComment(ZoneIn(ContactZone(), {106, 115, 125}) ? 1481 : 1483, kCategoryHomeRun, 0.0f);
}

void CommentSel_WallBallLine() {
  const BallEvent& landing = gBallEvents[BALL_EVENT_LANDING];
  const BallEvent& wall = gBallEvents[BALL_EVENT_WALL];
  if (Audio_GetRoutingState()->ballCallMark == kFoulCallMark || Comment_GetQueueCount() != 0 ||
      gBall.position.x < 0.0f || gBall.position.y < 0.0f || wall.state == BALL_EVENT_EMPTY)
    return;
  const u16 sectors = Comment_WallSectorMask(), features = Comment_ParkSectorMask();
  const i32 ballpark = gGame.settings ? static_cast<i32>(gGame.settings->word[GAMESETTINGS_WORD_BALLPARK]) : -1;
  // Stays 0 when no landing is predicted, and then no row can match and nothing is said.
  u16 bounce = 0;
  if (landing.state != BALL_EVENT_EMPTY) {
    // The bounce window opens 10 samples before the landing and runs to the wall: landing 40 and
    // wall 75 give a start of 30 and a length of 45.
    const i32 from = landing.sample - 10;
    bounce = wall.sample < landing.sample ? 16 : Comment_BounceKindMask(from, wall.sample - from);
  }
  for (const WallRule& rule : kWallRules) {
    if (!(rule.wallSectors & sectors) || !(rule.features & features) || !(rule.bounce & bounce)) continue;
    // An unknown ballpark (-1) passes this test for every row, as does a row marked -1.
    if (rule.ballpark != -1 && ballpark != -1 && rule.ballpark != ballpark) continue;
    PlayComment(rule.id, kCategoryWall, 0.0f);
    AttachCallFlag();
    return;
  }
}

void Comment_ListFairBallIds(std::vector<i32>* lines) {
  for (const WallRule& rule : kWallRules) lines->push_back(rule.id);
  // These ids repeat the literals in the selectors above, so a line added there must be added here
  // by hand.
  for (i32 id : {3397, 3415, 3418, 3400, 3403, 3406, 3409, 3424, 1354, 1357, 1360, 1362, 1364, 1367, 1370, 1372, 1374,
                 1377, 1380, 1383, 1481, 1483})
    lines->push_back(id);
}
