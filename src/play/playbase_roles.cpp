// Live-play fielder roles: the role table (one holder per positioning
// mode), the per-sample assignment of play-the-ball, back-up, cover,
// cut-off and rundown roles, and the tests other fielding code asks.
#include <cmath>
#include <initializer_list>
#include <utility>

#include "anim/anim.h"
#include "game/ball.h"
#include "game/ball_launch.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/ai.h"
#include "play/batter_neighbours.h"
#include "play/fielder_neighbours.h"
#include "play/fielder.h"
#include "play/fielder_position.h"
#include "play/play.h"
#include "play/playbase_live.h"
#include "play/roles.h"

namespace {
// The role table: the fielder holding each positioning mode, or null.
// Emptied by the game set-up and by every assignment; never saved.
Player* sModeHolders[PLAYBASE_MODE_COUNT];

constexpr i32 kFielders = 9;
constexpr u8 kThrowingState = 5;

// Back-up zone lists by slot (hit-location zones; 0 never matches).
constexpr u8 kZones0[] = {7, 8, 9, 13, 14, 17};
constexpr u8 kZones1[] = {2, 3, 4};
constexpr u8 kZones2[] = {21, 29, 37, 0};
constexpr u8 kZones3[] = {26, 19, 18, 27, 34, 35, 0, 0, 11};
constexpr u8 kZones4[] = {11, 12, 22, 23, 30, 0};
constexpr u8 kZones5[] = {15, 25, 23, 24, 16, 30, 31, 32, 33, 18, 34};
constexpr u8 kZones6[] = {30, 31, 32, 38, 39, 40, 46, 47, 48, 54, 55, 56, 62};
constexpr u8 kZones7[] = {33, 34, 40, 41, 42, 43, 48, 49, 50, 51, 56, 57, 58, 59, 62, 63, 64, 65};
constexpr u8 kZones8[] = {35, 36, 37, 43, 44, 45, 51, 52, 53, 59, 60, 61, 65};
struct ZoneList {
  const u8* zones;
  i32 count;
};
// The counts are typed by hand because the arrays decay to pointers here, so adding or removing a
// zone means changing its count too. The zero entries inside some lists are counted as well.
constexpr ZoneList kZoneLists[kFielders] = {
    {kZones0, 6}, {kZones1, 3}, {kZones2, 4}, {kZones3, 9}, {kZones4, 6},
    {kZones5, 11}, {kZones6, 13}, {kZones7, 18}, {kZones8, 13},
};

// Takes -1 from the searches and gives null, so a "nobody" result can be passed straight on to
// PlayBase_ForceMode, which ignores null.
Player* Slot(i32 slot) { return slot >= 0 && slot < kFielders ? FieldSlot_GetPlayer(slot) : nullptr; }
bool Valid(const Player* p) { return p && p->fielder && p->character; }
// A missing fielder reads as mode 0, the same as a fielder without a role. Code that must tell
// them apart checks Valid first.
u8 ModeOf(const Player* p) { return p && p->fielder ? p->fielder->mode : 0; }
Vec3 At(const Player* p) {
  const CharBody* c = p ? p->character : nullptr;
  return c ? Vec3{c->position[0], c->position[1], c->position[2]} : Vec3{0.0f, 0.0f, 0.0f};
}
// Height is left out, so a ball high above a base counts as being at that base.
f32 Ground(const Vec3& a, const Vec3& b) {
  const f32 dx = b.x - a.x, dy = b.y - a.y;
  return std::sqrt(dx * dx + dy * dy);
}
f32 FromHome(const Vec3& p) { return std::sqrt(p.x * p.x + p.y * p.y); }
bool InPlayStates(std::initializer_list<u8> states) {
  for (u8 s : states)
    if (gGame.playState == s) return true;
  return false;
}
bool IsOutfielder(i32 slot) { return slot >= FIELDSLOT_LEFT_FIELD && slot <= FIELDSLOT_RIGHT_FIELD; }
bool IsCoverMode(i32 m) { return m >= 5 && m <= 8; }
bool IsCutoffMode(i32 m) { return m >= 12 && m <= 15; }
bool IsChaseMode(i32 m) { return m >= 16 && m <= 19; }
// Stored distance to base 1-4 (home is kept first).
f32 BaseDistance(const Player* p, i32 base) { return p->baseDistance[base == 4 ? 0 : base]; }
i32 FramesToBase(const Player* p, i32 base) { return base >= 1 && base <= 4 ? p->framesToBase[base - 1] : AI_FAR_FRAMES; }
Vec3 BasePoint(i32 base) { return kAIBasePoints[base >= 1 && base <= 4 ? base : 4]; }
Player* BallFielder() { return Slot(gPlayState.ballFielder); }
// Gives the holder only while the ball is in the held state and only when he stands in a field
// slot 0-8.
Player* Holder() {
  Player* h = gBall.state == BALL_STATE_HELD ? gBall.holder : nullptr;
  return h && h->fieldSlot >= 0 && h->fieldSlot < kFielders ? h : nullptr;
}
bool Throwing(const Player* p) { return p && p->character && p->character->actionState == kThrowingState; }
// A throw is in flight, or the holder is about to throw to a base.
bool ThrowUnderWay() {
  if (gGame.playState == PLAYSTATE_THROW) return true;
  const Player* h = Holder();
  return h && Throwing(h) && gPlayState.throwTargetBase >= 1 && gPlayState.throwTargetBase <= 4;
}
// Before a landing event exists the ball's present position stands in for it, so the side and
// distance tests based on it can change while the ball moves.
Vec3 LandingPoint() {
  return gBallEvents[BALL_EVENT_LANDING].state != BALL_EVENT_EMPTY ? gBallEvents[BALL_EVENT_LANDING].point : gBall.position;
}
// Splits the field along the line x = y through home. A landing at (100, 200) gives true, (200,
// 100) gives false, and a point exactly on the line counts as the third-base side.
bool ThirdBaseSide() {
  const Vec3 l = LandingPoint();
  return !(l.x > l.y);
}
Vec3 CutoffSpot(const Player* p) { return Vec3{p->cutoffSpot[0], p->cutoffSpot[1], p->cutoffSpot[2]}; }
void StoreSpot(Player* p, const Vec3& s) {
  p->cutoffSpot[0] = s.x;
  p->cutoffSpot[1] = s.y;
  p->cutoffSpot[2] = s.z;
}
i32 FramesTo(Player* p, const Vec3& point) {
  return AI_EstimateFramesToReachPoint(p, AI_MOVE_RUN, At(p), point, 1.0f, 3.0f);
}
// The cut-off timing: the throw's frames to the spot, pro rata of its
// frames to the base.
i32 ThrowFramesToSpot(const Vec3& spot, i32 base) {
  const f32 toBase = Ground(gBall.position, BasePoint(base));
  // A ball lying on the base has no throw length left, and the division below would be by zero.
  if (toBase <= 0.0f) return 0;
  // With the base 200 ft from the ball, the spot 120 ft from it and a throw of 100 frames, the
  // ball passes the spot after 60 frames. The fraction is cut off.
  return static_cast<i32>(Ground(gBall.position, spot) * static_cast<f32>(AI_GetThrowFrames(base)) / toBase);
}
// Changes only the fielder's own mode, not the role table. Fielder_SetAlignment also keeps the
// previous nonzero mode, which the fallback in PlayBase_AssignMode and the last step of the
// assignment read back.
void SetMode(Player* p, i32 mode) { Fielder_SetAlignment(p, mode); }
// The batter's slot needs the extra test because a batter counts here only once he is live as a
// runner.
bool RunnerLive(const Player* r) {
  if (!r || !r->runner || !BaseRunner_IsActive(r) || BaseRunner_IsOut(r)) return false;
  return r->fieldSlot != FIELDSLOT_BATTER || BaseRunner_IsBatterRunnerLive();
}
}  // namespace

// ---- The role table ----

void PlayBase_ClearModeAssignees() {
  // The fielders' own mode bytes stay as they are. PlayBase_AssignRoles depends on this: it
  // empties the table first and then reads the modes to decide who gets his entry back.
  for (Player*& holder : sModeHolders) holder = nullptr;
}

// For a cover mode this can be the ball holder standing on that base, whose own mode is still
// PLAYBASE_MODE_BALL.
Player* PlayBase_GetModeHolder(i32 mode) {
  return mode >= 0 && mode < PLAYBASE_MODE_COUNT ? sModeHolders[mode] : nullptr;
}

void PlayBase_AssignMode(Player* player, i32 mode) {
  if (!player || !player->fielder || mode < 0 || mode >= PLAYBASE_MODE_COUNT) return;
  Player* holder = sModeHolders[mode];
  // The table entry alone does not prove that he still has the role. A fielder whose own mode has
  // moved on since is left alone.
  if (holder && holder != player && ModeOf(holder) == mode) {
    i32 back = holder->fielder->previousMode;
    // His earlier role is given back only if nobody holds it. For example, a displaced cover man
    // whose previous mode was back-up returns to back-up if that entry is empty, and otherwise
    // drops to 0.
    if (back < 0 || back >= PLAYBASE_MODE_COUNT || sModeHolders[back]) back = 0;
    // Playing the ball and the normal positioning are not handed back to a displaced fielder, so 1
    // and 3 both become 2.
    if (back == PLAYBASE_MODE_NORMAL || back == PLAYBASE_MODE_BALL) back = PLAYBASE_MODE_NO_ROLE;
    SetMode(holder, back);
  }
  const u8 now = ModeOf(player);
  // Releases the old entry only if it is his. Without this he would hold two modes in the table,
  // and the old one would look taken to the offers that want a free role.
  if (now < PLAYBASE_MODE_COUNT && sModeHolders[now] == player) sModeHolders[now] = nullptr;
  sModeHolders[mode] = player;
  SetMode(player, mode);
}

// The earlier holder loses his table entry but keeps his mode, so several fielders can be in
// back-up at once. The table then names the last one assigned. Null is accepted and does nothing.
void PlayBase_ForceMode(Player* player, i32 mode) {
  if (!player || !player->fielder || mode < 0 || mode >= PLAYBASE_MODE_COUNT) return;
  const u8 now = ModeOf(player);
  if (now < PLAYBASE_MODE_COUNT && sModeHolders[now] == player) sModeHolders[now] = nullptr;
  sModeHolders[mode] = player;
  SetMode(player, mode);
}

// After this a displaced fielder falls back to 0, and the last step of the assignment no longer
// returns anyone to back-up.
void PlayBase_ClearPreviousModes() {
  for (i32 slot = 0; slot < kFielders; ++slot)
    if (Player* p = Slot(slot); p && p->fielder) p->fielder->previousMode = 0;
}

// ---- Tests ----

int PlayBase_InResponsibleZone(const Vec3& point, i32 slot) {
  if (slot < 0 || slot >= kFielders) return 0;
  const u8 zone = Coll_ClassifyFieldZone(point);
  // This must come before the search: some lists contain zeros, and an unclassified point would
  // otherwise match them.
  if (zone == 0) return 0;
  const ZoneList& list = kZoneLists[slot];
  for (i32 i = 0; i < list.count; ++i)
    if (list.zones[i] == zone) return 1;
  return 0;
}

int PlayBase_BaseNeedsCover(i32 base) {
  if (base < 1 || base > 4) return 0;
  // With an outfielder on the ball, or the ball more than 140 ft from home, all four bases need a
  // cover whatever the runners do.
  if (IsOutfielder(gPlayState.ballFielder) || FromHome(gBall.position) > 140.0f) return 1;
  i32 low = 99;
  f32 most = -1.0f;
  bool any = false;
  for (i32 slot = FIELDSLOT_BATTER; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) {
    const Player* r = FieldSlot_GetPlayer(slot);
    if (!RunnerLive(r)) continue;
    any = true;
    const PlayerBaserunner* part = r->runner;
    i32 last = part->lastBase;
    // A runner on his way back counts with the base he is returning to, if that is lower than the
    // last one he touched.
    if (part->runningTo != 0 && part->runningTo < last) last = part->runningTo;
    if (last < low) low = last;
    if (part->progress > most) most = part->progress;
    // A runner heading for this base settles it at once, before the lowest base and the greatest
    // progress are complete.
    if (part->runningTo == base) return 1;
  }
  if (!any) return 0;
  // The lowest base and the greatest progress may come from different runners. A single runner
  // with last base 1 and progress 1.0 makes first (2.25 > 1) and second (2.25 > 2) need a cover,
  // but not third (2.25 > 3 fails) or home (2.5 > 4 fails).
  if (base == 1 && low < 2 && most + 1.25f > 1.0f) return 1;
  if (base == 2 && low < 3 && most + 1.25f > 2.0f) return 1;
  if (base == 3 && low < 4 && most + 1.25f > 3.0f) return 1;
  if (base == 4 && low < 5 && most + 1.5f > 4.0f) return 1;
  // Adds second base while the ball is held and the batter has not yet touched first, even if his
  // progress is too small for the test above.
  if (base == 2 && gGame.playState == PLAYSTATE_BALL_HELD && BaseRunner_CountRunners() == 0) {
    const Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
    if (batter && batter->runner && batter->runner->lastBase < 1) return 1;
  }
  return 0;
}

void PlayBase_OfferCover(Player* player, i32 base, int anyMode, int onlyIfFree) {
  if (!Valid(player) || base < 1 || base > 4) return;
  // The ball holder is already standing on this base, so nobody is sent there.
  // PlayBase_AssignRoles sets holderBase before it makes the offers.
  if (gPlayBaseLive.holderBase == base) return;
  const i32 m = PLAYBASE_MODE_COVER + base;
  const i32 chase = PLAYBASE_MODE_CHASE + base;
  // Third is left open while the bases are empty and the batter has not left home, if the third
  // baseman plays the ball or the ball fielder is under a pop fly.
  if (base == 3 && BaseRunner_CountRunners() == 0) {
    const Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
    const bool atHome = !batter || !batter->runner || batter->runner->progress <= 0.0f;
    const Player* bf = BallFielder();
    if (atHome && (gPlayState.ballFielder == FIELDSLOT_THIRD_BASE ||
                   (bf && bf->fielder && bf->fielder->catchKind == FIELDER_CATCH_POP_FLY)))
      return;
  }
  Player* holder = sModeHolders[m];
  if (onlyIfFree && holder) return;
  const u8 mode = ModeOf(player);
  // Without anyMode only a fielder with no role, or the chaser at this same base, accepts. With it
  // a back-up or cut-off man can be pulled away, but not the ball fielder or a man who already
  // covers a base.
  if (!anyMode) {
    if (mode != PLAYBASE_MODE_NONE && mode != chase) return;
  } else if (mode == PLAYBASE_MODE_BALL || IsCoverMode(mode)) {
    return;
  }
  // A newcomer must be more than 15 frames quicker than the holder. Against a holder who needs 60
  // frames, 44 takes the role and 45 does not, so two nearly equal fielders do not trade it back
  // and forth.
  if (holder && holder != player && !(FramesToBase(player, base) < FramesToBase(holder, base) - 15)) return;
  PlayBase_AssignMode(player, m);
}

int PlayBase_IsDoublePlayOn() {
  if (gGame.outs >= 2 || gBall.bunt) return 0;
  const Player* first = FieldSlot_GetPlayer(FIELDSLOT_RUNNER_FIRST);
  const Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  if (!BaseRunner_IsStillRunning(first) || !BaseRunner_IsStillRunning(batter)) return 0;
  if (!BaseRunner_IsBatterRunnerLive()) return 0;
  // Progress up to 2.0 means that the runner from first has not gone past second, so the force
  // there can still be played.
  return first->runner && first->runner->progress <= 2.0f ? 1 : 0;
}

// A throw only to a base its cover man will have reached before the ball:
// a throw there ahead of him goes by the empty bag.
int PlayBase_CanThrowTo(i32 base) {
  if (base < 1 || base > 4 || !Fielder_IsBaseCovered(base)) return 0;
  const f32 d = Ground(gBall.position, BasePoint(base));
  // Both limits are inclusive. Closer than 15 ft or farther than 415 ft the answer is 0 even when
  // the base is covered.
  return d >= 15.0f && d <= 415.0f ? 1 : 0;
}

i32 PlayBase_GetThrowBase() {
  // A base already chosen wins. Otherwise the target of the most advanced runner still running is
  // used, and second base when there is none.
  if (gAIState.chosenBase >= 1 && gAIState.chosenBase <= 4) return gAIState.chosenBase;
  const Player* lead = nullptr;
  for (i32 slot = FIELDSLOT_RUNNER_THIRD; slot >= FIELDSLOT_BATTER; --slot) {
    const Player* r = FieldSlot_GetPlayer(slot);
    if (!BaseRunner_IsStillRunning(r) || !r->runner || r->runner->runningTo == 0) continue;
    // The scan goes from the runner on third down and needs strictly greater progress, so on a tie
    // the runner in the higher slot stays the lead.
    if (!lead || r->runner->progress > lead->runner->progress) lead = r;
  }
  return lead ? lead->runner->runningTo : 2;
}

// The ball goes to a base only when its cover man will be there before it
// (else it would roll away past the bag): the base, else the next one,
// else none, and the holder keeps it until the ball goes back to the
// pitcher for the next pitch.
void PlayBase_ChooseReturnThrow() {
  Player* holder = Holder();
  if (!holder) return;
  if (FromHome(gBall.position) > 150.0f) {
    // From far out the choice is second base or nothing; 0 leaves the ball with the holder.
    gAIState.chosenBase = Fielder_IsBaseCovered(2) ? 2 : 0;
    return;
  }
  const Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  const bool batterRunning = batter && batter->runner && !BaseRunner_IsOut(batter) && BaseRunner_IsBatterRunnerLive();
  // With runners about or the batter still running, the chosen base is left as it was.
  if (BaseRunner_CountRunners() != 0 || batterRunning) return;
  const i32 nearest = Player_NearestBase(holder);
  // A holder nearest first or third throws to second; one nearest second or home throws to third.
  i32 base = nearest == 1 || nearest == 3 ? 2 : 3;
  // Nobody covers the base yet, so a man is sent now. He may still not arrive in time, which is
  // why the covered test is repeated below.
  if (!Cover_FindCoverer(base)) {
    if (base == 2) {
      Player* second = Slot(FIELDSLOT_SECOND_BASE);
      Player* shortstop = Slot(FIELDSLOT_SHORTSTOP);
      Player* nearer = second;
      // The shortstop goes when he is nearer to second or when there is no valid second baseman.
      // If the nearer man is the holder himself, nobody is sent.
      if (!Valid(second) || (Valid(shortstop) && BaseDistance(shortstop, 2) < BaseDistance(second, 2))) nearer = shortstop;
      if (Valid(nearer) && nearer != holder) PlayBase_AssignMode(nearer, PLAYBASE_MODE_COVER + 2);
    } else if (Player* third = Slot(FIELDSLOT_THIRD_BASE); Valid(third) && third != holder) {
      PlayBase_AssignMode(third, PLAYBASE_MODE_COVER + 3);
    }
  }
  // The base is 2 or 3 at this point, so the next one is 3 or 4. If that one is not covered
  // either, 0 is stored and the holder keeps the ball.
  if (!Fielder_IsBaseCovered(base)) base = base == 4 ? 1 : base + 1;
  gAIState.chosenBase = static_cast<u8>(Fielder_IsBaseCovered(base) ? base : 0);
}

// ---- Cut-offs ----

f32 PlayBase_GetCutoffFraction(f32 distance) { return 0.7f * distance < 200.0f ? 0.3f : 0.5f; }

// Only x is compared, on the side of the base where the spot lies. With the base at x 60 and the
// spot at x 150, a ball at x 120 has passed the spot and one at x 180 has not. Outside a throw the
// answer is 0.
int PlayBase_IsSpotPastBall(const Vec3& spot, i32 base) {
  if (gGame.playState != PLAYSTATE_THROW) return 0;
  if (!(spot.x > BasePoint(base).x)) return spot.x < gBall.position.x ? 1 : 0;
  return spot.x > gBall.position.x ? 1 : 0;
}

Vec3 PlayBase_AdjustCutoffSpot(Player* player, const Vec3& spot, const Vec3& ballPoint, const Vec3& basePoint, i32) {
  // Until the ball is thrown the planned spot stands. During the throw it is replaced by the point
  // of the line nearest to the fielder, so that he steps into the line by the short way.
  if (!Valid(player) || gGame.playState != PLAYSTATE_THROW) return spot;
  const Vec3 me = At(player);
  const f32 ex = ballPoint.x - basePoint.x, ey = ballPoint.y - basePoint.y;
  const f32 len = std::sqrt(ex * ex + ey * ey);
  if (len <= 0.0f) return spot;
  f32 t = ((me.x - basePoint.x) * ex + (me.y - basePoint.y) * ey) / len;  // ft from the base along the line
  const Vec3 foot{basePoint.x + ex * t / len, basePoint.y + ey * t / len, 0.0f};
  const Vec3 target{gPlayState.throwTarget[0], gPlayState.throwTarget[1], gPlayState.throwTarget[2]};
  // He is already within 1 ft of the line, between its ends, and far enough from both the base and
  // the throw's target, so he stays where he is.
  if (t >= 0.0f && t <= len && Ground(me, foot) <= 1.0f && Ground(me, basePoint) > 25.0f && Ground(me, target) > 60.0f)
    return me;
  // Keeps the spot at least 60 ft from the far end and 25 ft from the base. On a 200 ft line that
  // allows 25 to 140 ft. The 25 ft limit is applied last, so it wins on lines shorter than 85 ft.
  if (t > len - 60.0f) t = len - 60.0f;
  if (t < 25.0f) t = 25.0f;
  const Vec3 projected{basePoint.x + ex * t / len, basePoint.y + ey * t / len, 0.0f};
  if (Ground(me, projected) <= 0.5f) return CutoffSpot(player);
  return projected;
}

int PlayBase_KeepCutoff(Player* player) {
  if (!Valid(player)) return 0;
  const i32 mode = ModeOf(player);
  if (!IsCutoffMode(mode)) return 0;
  // While no throw is under way there is no ball to be late for, so he keeps the role.
  if (!ThrowUnderWay()) return 1;
  const Vec3 spot = CutoffSpot(player);
  // Allows 45 frames, three quarters of a second, beyond the ball's arrival. If the throw reaches
  // the spot in 40 frames, a fielder who needs 85 stays and one who needs 86 loses the role.
  return ThrowFramesToSpot(spot, mode - PLAYBASE_MODE_CUTOFF) + 45 >= FramesTo(player, spot) ? 1 : 0;
}

void PlayBase_OfferCutoff(Player* player, i32 mode, const Vec3& spot, const Vec3& ballPoint, const Vec3& basePoint,
                          i32 base) {
  if (!Valid(player)) return;
  const u8 now = ModeOf(player);
  // A cut-off never pulls a man from another role, so it matters which roles were handed out
  // before this offer.
  if (now != PLAYBASE_MODE_NONE && now != mode) return;
  const Vec3 at = PlayBase_AdjustCutoffSpot(player, spot, ballPoint, basePoint, base);
  if (PlayBase_IsSpotPastBall(at, base)) return;
  // The man who already has this role only gets the new spot; the timing and the comparison with a
  // rival are skipped.
  if (now == mode) {
    StoreSpot(player, at);
    return;
  }
  const i32 mine = FramesTo(player, at);
  if (ThrowUnderWay() && ThrowFramesToSpot(at, base) + 45 < mine) return;
  Player* holder = sModeHolders[mode];
  // Both are timed to the new spot. For a newcomer who needs 50 frames, a holder who needs 70
  // stays and one who needs 71 is replaced.
  if (holder && holder != player && FramesTo(holder, at) <= mine + 20) return;
  PlayBase_AssignMode(player, mode);
  StoreSpot(player, at);
}

void PlayBase_SetupCutoff(i32 base, const Vec3& ballPoint) {
  if (base < 1 || base > 4) return;
  const Vec3 basePoint = BasePoint(base);
  const f32 d = Ground(ballPoint, basePoint);
  // A ball less than 150 ft from the base or less than 120 ft from home gets no cut-off man.
  if (d < 150.0f || FromHome(ballPoint) < 120.0f) return;
  Vec3 from = basePoint;
  if (gGame.playState == PLAYSTATE_THROW)
    from = Vec3{gPlayState.throwPoint[0], gPlayState.throwPoint[1], gPlayState.throwPoint[2]};
  const f32 along = Ground(from, ballPoint);
  if (along <= 0.0f) return;
  // Before the throw the line starts at the base, so along equals d and k is simply the fraction.
  // At 250 ft, 0.7 * 250 = 175 is under 200, giving 0.3 and a spot 75 ft from the base; at 300 ft,
  // 210 gives 0.5 and 150 ft. The change comes near 286 ft.
  const f32 k = d * PlayBase_GetCutoffFraction(d) / along;
  const Vec3 spot{from.x + (ballPoint.x - from.x) * k, from.y + (ballPoint.y - from.y) * k, 0.0f};
  const i32 mode = PLAYBASE_MODE_CUTOFF + base;
  const bool thirdSide = ThirdBaseSide();
  // The order is the preference: the first man takes the role if he can, and the second must be
  // more than 20 frames quicker to take it from him. For bases 1-3 the middle infielder on the
  // ball's side comes first, for home the pitcher.
  i32 order[2];
  if (base <= 3) {
    order[0] = thirdSide ? FIELDSLOT_SHORTSTOP : FIELDSLOT_SECOND_BASE;
    order[1] = thirdSide ? FIELDSLOT_SECOND_BASE : FIELDSLOT_SHORTSTOP;
  } else {
    order[0] = FIELDSLOT_PITCHER;
    order[1] = thirdSide ? FIELDSLOT_THIRD_BASE : FIELDSLOT_FIRST_BASE;
  }
  for (i32 slot : order) PlayBase_OfferCutoff(Slot(slot), mode, spot, ballPoint, basePoint, base);
}

void PlayBase_AssignCutoffs() {
  PlayBaseLive& live = gPlayBaseLive;
  if (live.relayBase == 1) live.relayBase = 2;
  // The relay base is only raised here, so a later choice of a lower base does not pull the
  // cut-offs back. It returns to 0 at the start of a play, in PlayBase_AssignRoles.
  if (gAIState.chosenBase <= 4 && live.relayBase < gAIState.chosenBase) live.relayBase = gAIState.chosenBase;
  if (gGame.playState == PLAYSTATE_THROW) {
    PlayBase_SetupCutoff(gPlayState.throwTargetBase,
                         Vec3{gPlayState.throwTarget[0], gPlayState.throwTarget[1], gPlayState.throwTarget[2]});
    return;
  }
  Player* holder = Holder();
  // The holder has begun his throw, so the real target base replaces the relay base and the line
  // starts at the thrower.
  if (holder && Throwing(holder) && gPlayState.throwTargetBase >= 1 && gPlayState.throwTargetBase <= 4) {
    PlayBase_SetupCutoff(gPlayState.throwTargetBase, At(holder));
    return;
  }
  Vec3 ball = gBall.position;
  // While the ball is still out, the cut-off lines up with the point where the primary fielder
  // should get it, not with where the ball is now.
  if (InPlayStates({PLAYSTATE_BALL_IN_FLIGHT, PLAYSTATE_LANDED_FAIR})) {
    ball = live.primaryPoint;
  } else if (holder) {
    ball = At(holder);
  }
  if (live.relayBase >= 1 && live.relayBase <= 3) {
    PlayBase_SetupCutoff(live.relayBase, ball);
  } else if (live.relayBase == 4) {
    // A relay to home sets up two men, one toward third and one toward home. The keep test in
    // PlayBase_AssignRoles allows for the pair by accepting base 3 when the relay base is 4.
    PlayBase_SetupCutoff(3, ball);
    PlayBase_SetupCutoff(4, ball);
  }
}

Player* PlayBase_GetCutoffMan(i32 base) {
  if (base < 1 || base > 4) return nullptr;
  Player* p = sModeHolders[PLAYBASE_MODE_CUTOFF + base];
  // A man whose spot the ball has already passed can no longer cut it off, so he counts as none
  // although he is still in the table.
  if (!p || PlayBase_IsSpotPastBall(CutoffSpot(p), base)) return nullptr;
  return p;
}
int PlayBase_HasCutoffMan(i32 base) { return PlayBase_GetCutoffMan(base) ? 1 : 0; }

int PlayBase_IsOnThrowLine(Player* player, i32 base) {
  if (!Valid(player) || gGame.playState != PLAYSTATE_THROW || gPlayState.throwTargetBase != base) return 0;
  const Vec3 a{gPlayState.throwPoint[0], gPlayState.throwPoint[1], 0.0f};
  const Vec3 b{gPlayState.throwTarget[0], gPlayState.throwTarget[1], 0.0f};
  const Vec3 me = At(player);
  const f32 ex = b.x - a.x, ey = b.y - a.y;
  const f32 len2 = ex * ex + ey * ey;
  f32 t = len2 > 0.0f ? ((me.x - a.x) * ex + (me.y - a.y) * ey) / len2 : 0.0f;
  // Limits the nearest point to the stretch between throw point and target, so a fielder on the
  // line but beyond either end is measured to that end.
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  return Ground(me, Vec3{a.x + ex * t, a.y + ey * t, 0.0f}) <= 1.0f ? 1 : 0;
}

void PlayBase_AimAtCutoff(Player* thrower, Vec3* target) {
  if (!Valid(thrower) || !target) return;
  const i32 base = gPlayState.throwTargetBase;
  const Vec3 from = At(thrower);
  const f32 d = Ground(from, *target);
  // Short throws go all the way. Since d is at least 100 from here on, the division below is safe
  // from zero.
  if (d < 100.0f) return;
  const Player* cutoff = PlayBase_GetCutoffMan(base);
  if (!cutoff) return;
  f32 keep = Ground(from, At(cutoff));
  // The throw keeps its direction and is only shortened to the cut-off man's distance, ending at
  // least 25 ft before the old target. With the target 200 ft away, a man at 120 ft gives 120, and
  // one at 190 ft gives 175.
  if (keep > d - 25.0f) keep = d - 25.0f;
  const f32 k = keep / d;
  *target = Vec3{from.x + (target->x - from.x) * k, from.y + (target->y - from.y) * k, 5.0f};
}

// ---- The assignment ----

void PlayBase_AssignRoles() {
  PlayBaseLive& live = gPlayBaseLive;
  // 1.
  if (gAIState.playStepCount < 9) live.relayBase = 0;
  // From here on the table holds only what this call puts in, so a kept role has to be entered
  // again below.
  PlayBase_ClearModeAssignees();
  const u8 state = gGame.playState;
  const bool settled = BaseRunner_IsPlaySettled() != 0;
  // As an unsigned number a negative count becomes very large and fails both the == 0 and the < 2
  // tests below.
  const u32 catches = static_cast<u32>(gPlayState.holdCount);
  // 2. Keep or lose.
  i32 liveRunners = 0;
  for (i32 slot = FIELDSLOT_BATTER; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) liveRunners += RunnerLive(FieldSlot_GetPlayer(slot));
  Player* holder = Holder();
  for (i32 slot = 0; slot < kFielders; ++slot) {
    Player* p = Slot(slot);
    if (!Valid(p)) continue;
    const i32 m = ModeOf(p);
    bool keep = false;
    if (IsCoverMode(m)) {
      const i32 base = m - PLAYBASE_MODE_COVER;
      // A cover man stays while a runner is live, while he is within 15 ft of his base, if his
      // base is second (mode 6), or if he holds the ball. On a bunt all covers are handed out
      // afresh.
      keep = !gBall.bunt && (liveRunners > 0 || BaseDistance(p, base) <= 15.0f || m == 6 || p == holder);
    } else if (IsCutoffMode(m)) {
      const i32 k = m - PLAYBASE_MODE_CUTOFF;
      // From the second hold on no cut-off is kept, and none is assigned further down.
      if (catches < 2) {
        if (state == PLAYSTATE_THROW || (holder && Throwing(holder))) {
          keep = gPlayState.throwTargetBase == k && !PlayBase_IsSpotPastBall(CutoffSpot(p), k);
        } else {
          // Before a throw the role must match a base that PlayBase_AssignCutoffs can still set
          // up: the relay base, the chosen base, or third as part of a relay to home.
          keep = k == live.relayBase || k == gAIState.chosenBase || (live.relayBase == 4 && k == 3);
        }
        if (keep) keep = PlayBase_KeepCutoff(p) != 0;
      }
    } else if (IsChaseMode(m)) {
      keep = !gBall.bunt && !settled;
    }
    if (keep) {
      // Enters the keeper in the emptied table again. Ball, back-up and the other modes are never
      // kept; they drop to 0 and are decided anew in the steps below.
      PlayBase_AssignMode(p, m);
    } else {
      SetMode(p, PLAYBASE_MODE_NONE);
    }
  }
  // 3. Some camera views keep the roles as they are.
  const i32 camera = GameCam_GetMode();
  if (camera == 3 || camera == 4) return;
  // 4. The ball fielder.
  live.holderBase = 0;
  Player* bf = BallFielder();
  if (Valid(bf)) {
    PlayBase_AssignMode(bf, PLAYBASE_MODE_BALL);
    if (bf == holder && !Throwing(bf)) {
      for (i32 base = 1; base <= 4; ++base) {
        if (BaseDistance(bf, base) <= 10.0f) {
          // Only the table entry changes. His mode stays PLAYBASE_MODE_BALL, yet anyone asking the
          // table for this base's cover man finds him.
          sModeHolders[PLAYBASE_MODE_COVER + base] = bf;
          live.holderBase = static_cast<u8>(base);
          break;
        }
      }
    }
  }
  // 5. Back-ups.
  const i32 bfSlot = Valid(bf) ? bf->fieldSlot : -1;
  if (state == PLAYSTATE_BALL_LOOSE || (state == PLAYSTATE_LANDED_FAIR && gPlayState.bobble)) {
    PlayBase_ForceMode(Slot(PlayBase_FindBestFielder(1, 0, 0, 0)), PLAYBASE_MODE_BACKUP);
  } else if (catches == 0 && (bfSlot < 0 || live.fielders[bfSlot].secondUsable || IsOutfielder(bfSlot))) {
    for (i32 slot = 0; slot < kFielders; ++slot) {
      Player* p = Slot(slot);
      if (!Valid(p) || slot == bfSlot) continue;
      const PlayBaseIntercept& r = live.fielders[slot];
      // Forced, not assigned, so that each fielder whose usable cut-in lies in his own zones backs
      // up, not just one of them.
      if (r.secondUsable && PlayBase_InResponsibleZone(r.second.point, slot)) PlayBase_ForceMode(p, PLAYBASE_MODE_BACKUP);
    }
  }
  // 6. Covers.
  if (PlayBase_BaseNeedsCover(4)) {
    // The catcher comes first. The pitcher may be pulled from another role for home, but takes it
    // from the catcher only if he is more than 15 frames quicker.
    PlayBase_OfferCover(Slot(FIELDSLOT_CATCHER), 4, 0, 0);
    PlayBase_OfferCover(Slot(FIELDSLOT_PITCHER), 4, 1, 0);
  }
  // Placed before the covers of first, second and third, because a cut-off accepts only fielders
  // who are still free. The later offers with anyMode set can still take a cut-off man away.
  if (catches < 2) PlayBase_AssignCutoffs();
  if (PlayBase_BaseNeedsCover(1)) {
    // The first baseman and then the pitcher are asked only if they are free. The second baseman
    // may leave another role, but only if the base is still open.
    PlayBase_OfferCover(Slot(FIELDSLOT_FIRST_BASE), 1, 0, 0);
    PlayBase_OfferCover(Slot(FIELDSLOT_PITCHER), 1, 0, 1);
    PlayBase_OfferCover(Slot(FIELDSLOT_SECOND_BASE), 1, 1, 1);
  }
  if (PlayBase_BaseNeedsCover(3)) {
    Player* third = Slot(FIELDSLOT_THIRD_BASE);
    bool skip = false;
    // While the ball is closer to home than the third baseman, he may still have a play on it. He
    // is then not sent to the bag first if he could cut in ahead of the shortstop or is the
    // primary or secondary fielder.
    if (Valid(third) && InPlayStates({PLAYSTATE_BALL_IN_FLIGHT, PLAYSTATE_LANDED_FAIR, PLAYSTATE_BALL_LOOSE}) &&
        BaseDistance(third, 4) > FromHome(gBall.position)) {
      const bool cutIn = live.fielders[FIELDSLOT_THIRD_BASE].secondUsable && bfSlot == FIELDSLOT_SHORTSTOP;
      const bool chosen = live.primary == FIELDSLOT_THIRD_BASE || live.secondary == FIELDSLOT_THIRD_BASE;
      skip = cutIn || chosen;
    }
    if (!skip) PlayBase_OfferCover(third, 3, 0, 0);
    PlayBase_OfferCover(Slot(FIELDSLOT_PITCHER), 3, 0, 1);
    PlayBase_OfferCover(Slot(FIELDSLOT_SHORTSTOP), 3, 1, 1);
  }
  if (PlayBase_BaseNeedsCover(2)) {
    Player* first = Slot(FIELDSLOT_SECOND_BASE);
    Player* second = Slot(FIELDSLOT_SHORTSTOP);
    if (InPlayStates({PLAYSTATE_BALL_IN_FLIGHT, PLAYSTATE_LANDED_FAIR})) {
      // A ball landing on the third-base side leaves the second baseman as first choice for the
      // bag; on the other side it is the shortstop. Once the ball is no longer on its way, the
      // nearer of the two is asked first.
      if (!ThirdBaseSide()) std::swap(first, second);
    } else if (Valid(first) && Valid(second) && BaseDistance(second, 2) < BaseDistance(first, 2)) {
      std::swap(first, second);
    }
    PlayBase_OfferCover(first, 2, 0, 0);
    PlayBase_OfferCover(second, 2, 1, 1);
  }
  // Fills the bases still open, in slot order, even with men from other roles. A fielder who takes
  // one is a cover man from then on and refuses the next offer.
  for (i32 slot = 0; slot < kFielders; ++slot)
    for (i32 base = 1; base <= 4; ++base)
      if (PlayBase_BaseNeedsCover(base)) PlayBase_OfferCover(Slot(slot), base, 1, 1);
  // 7. More back-ups while nobody has caught the ball.
  if (catches == 0 && InPlayStates({PLAYSTATE_BALL_IN_FLIGHT, PLAYSTATE_LANDED_FAIR, PLAYSTATE_BALL_LOOSE})) {
    PlayBase_ForceMode(Slot(PlayBase_FindBestFielder(1, 0, 1, 0)), PLAYBASE_MODE_BACKUP);
    bool infieldBacks = false, outfieldBacks = false, anyBacks = false;
    for (i32 slot = 0; slot < kFielders; ++slot) {
      if (ModeOf(Slot(slot)) != PLAYBASE_MODE_BACKUP) continue;
      anyBacks = true;
      (IsOutfielder(slot) ? outfieldBacks : infieldBacks) = true;
    }
    const f32 heading = gBall.launchHeading;
    // The angles from 0 to a quarter turn lie between the foul lines.
    const bool fair = heading >= 0.0f && heading <= 1.5707964f;
    if (fair && FromHome(gBall.position) < 150.0f && FromHome(LandingPoint()) < 140.0f && !infieldBacks) {
      Player* p = Slot(PlayBase_FindBestFielder(1, 0, 1, 1));
      if (Valid(p) && FromHome(gBall.position) < 160.0f) {
        const Vec3 me = At(p);
        // An infielder far from the play is not sent: his own second intercept point or the
        // primary's point must be within 150 ft.
        if (Ground(me, live.fielders[p->fieldSlot].second.point) <= 150.0f || Ground(me, live.primaryPoint) <= 150.0f) {
          PlayBase_ForceMode(p, PLAYBASE_MODE_BACKUP);
          // Also affects the search for an outfielder below, which becomes stricter once somebody
          // backs up.
          anyBacks = true;
        }
      }
    }
    if (!outfieldBacks) {
      Player* nearest = nullptr;
      f32 nearestDistance = 0.0f;
      for (i32 slot = FIELDSLOT_LEFT_FIELD; slot <= FIELDSLOT_RIGHT_FIELD; ++slot) {
        Player* p = Slot(slot);
        if (!Valid(p)) continue;
        const u8 m = ModeOf(p);
        if (m != PLAYBASE_MODE_NONE && m != PLAYBASE_MODE_BACKUP) continue;
        // If somebody already backs up, an outfielder joins only when his intercept point lies in
        // his own zones. If nobody does, the nearest available outfielder goes regardless.
        if (anyBacks && !PlayBase_InResponsibleZone(live.fielders[slot].second.point, slot)) continue;
        const f32 d = Ground(At(p), live.primaryPoint);
        if (!nearest || d < nearestDistance) {
          nearest = p;
          nearestDistance = d;
        }
      }
      PlayBase_ForceMode(nearest, PLAYBASE_MODE_BACKUP);
    }
  }
  // 8. A rundown.
  if (gAIState.chosenBase == 0) {
    const Player* runner = nullptr;
    // Looks from the runner on third down, so with two runners caught the one in the higher slot
    // is played.
    for (i32 slot = FIELDSLOT_RUNNER_THIRD; slot >= FIELDSLOT_BATTER && !runner; --slot) {
      const Player* r = FieldSlot_GetPlayer(slot);
      if (r && r->runner && BaseRunner_IsCaughtBetween(r)) runner = r;
    }
    i32 base = 0;
    f32 holderDistance = 0.0f;
    if (runner && holder) {
      for (i32 b = 1; b <= 4 && !base; ++b) {
        if (BaseDistance(holder, b) <= 10.0f) {
          base = b;
          holderDistance = BaseDistance(holder, b);
        }
      }
    } else if (runner && state == PLAYSTATE_THROW) {
      // No holder distance is known during a throw. It stays 0, so the chase then depends on the
      // number of throws alone.
      base = gPlayState.throwTargetBase;
    }
    if (runner && base >= 1 && base <= 4) {
      const i32 last = runner->runner->lastBase;
      // The ball must be at one of the two bases the runner is between. With last base 1 that is
      // first or second; a ball at third starts no chase.
      if (base == last || base == last + 1) {
        const i32 chase = PLAYBASE_MODE_CHASE + base;
        Player* best = nullptr;
        i32 bestDistance = 0;
        for (i32 slot = 0; slot < kFielders; ++slot) {
          Player* p = Slot(slot);
          if (!Valid(p)) continue;
          const u8 m = ModeOf(p);
          // The present chaser stays a candidate beside the free fielders, so he keeps the role
          // while he is nearest.
          if (m != PLAYBASE_MODE_NONE && m != chase) continue;
          const i32 d = Fielder_GetDistanceToBase(p, base);
          if (!best || d < bestDistance) {
            best = p;
            bestDistance = d;
          }
        }
        // With a holder 6 ft from the bag the chase starts at once; at 2 ft it waits until there
        // have been two throws on this pitch.
        if (best && (gPlayState.throwsThisPitch >= 2 || holderDistance > 3.5f) && !settled)
          PlayBase_AssignMode(best, chase);
      }
    }
  }
  // 9. Nobody is left without a role.
  for (i32 slot = 0; slot < kFielders; ++slot) {
    Player* p = Slot(slot);
    if (!Valid(p) || ModeOf(p) != PLAYBASE_MODE_NONE) continue;
    // Set without a table entry, since any number of fielders may share these modes. A man who was
    // backing up before this call goes on doing so until the ball is first held.
    SetMode(p, catches == 0 && p->fielder->previousMode == PLAYBASE_MODE_BACKUP ? PLAYBASE_MODE_BACKUP
                                                                                 : PLAYBASE_MODE_NO_ROLE);
  }
}
