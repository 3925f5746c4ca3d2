// The "Game Stats" listener: turns the game's events into the counters of
// the box score, keeps the runners on base with the pitchers responsible
// for them, and decides at the end of each play what is credited.
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "base/event.h"
#include "core/gameevent.h"
#include "game/game.h"
#include "league/confidence.h"
#include "league/gstats_listener.h"
#include "league/milestones.h"
#include "league/statsdb_local.h"
#include "platform/sys.h"
#include "play/ai.h"
#include "play/pitcher.h"
#include "roster/lineup.h"
#include "season/sim.h"

// Line counter -> PlayerRecord season field (width 1 a signed byte, 2 an
// i16); every line counter is one byte. Ended by a negative row.
const GStatsTransferRow GSTATS_TRANSFER_MAP[GSTATS_TRANSFER_ROWS + 1] = {
    {38, 2, 32, 1},   {142, 2, 30, 1}, {144, 1, 31, 1},  {162, 1, 34, 1},  {160, 2, 35, 1},  {164, 2, 33, 1},
    {50, 2, 36, 1},   {145, 1, 37, 1}, {42, 2, 39, 1},   {158, 1, 40, 1},  {147, 1, 69, 1},  {176, 2, 97, 1},
    {46, 2, 41, 1},   {179, 1, 42, 1}, {178, 1, 43, 1},  {166, 1, 44, 1},  {40, 2, 45, 1},   {48, 2, 46, 1},
    {56, 1, 47, 1},   {54, 2, 48, 1},  {52, 2, 49, 1},   {72, 2, 68, 1},   {44, 1, 54, 1},   {184, 1, 95, 1},
    {45, 1, 55, 1},   {180, 2, 56, 1}, {80, 2, 58, 1},   {157, 1, 60, 1},  {76, 2, 61, 1},   {74, 2, 64, 1},
    {170, 1, 65, 1},  {78, 1, 66, 1},  {148, 2, 71, 1},  {82, 2, 75, 1},   {172, 2, 94, 1},  {-1, -1, -1, -1},
};

namespace {

// One pending credit: a line offset (0: a free place) and the offset of
// the line counter it adds one to.
struct PendingCredit {
  u32 line;
  u32 offset;
};
// The ring: emptied by GStats_Init (GStats_ClearCredits) and after every
// play; never saved.
PendingCredit sRing[GSTATS_CREDIT_RING_SIZE];

GameStats& G() { return gGameStats; }

// The line counters the listener names.
constexpr u32 OFF_RUN = GPL_RUNS, OFF_RBI = GPL_RBI, OFF_RUN_ALLOWED = GPL_RUNS_ALLOWED,
              OFF_EARNED = GPL_EARNED_RUNS, OFF_STEAL = GPL_STOLEN_BASES, OFF_ASSIST = GPL_ASSISTS,
              OFF_ERROR = GPL_ERRORS, OFF_PUTOUT = GPL_PUTOUTS;
// A run batted in that waits on an error: the run scored on the advance the
// error allowed. No line counter has this offset; at the end of the play it
// is dropped when the error stands, else booked as a run batted in. Every
// drop of the runs batted in drops it too.
constexpr u32 OFF_RBI_ON_ERROR = 0x100 + GPL_RBI;
// The i16 at line byte 10: the inning of the pitcher's last third out.
constexpr u32 GPL_LAST_THIRD_OUT_INNING = 10;
// Out kinds of EVT_PLAYER_OUT.
constexpr u32 OUT_ON_BASES_1 = 1, OUT_ON_BASES_2 = 2, OUT_STRIKEOUT = 3;
// Swing kinds.
constexpr u8 SWING_SWING = 1, SWING_TAKE = 2, SWING_BUNT = 3;
// Field slot of the batter.
constexpr i32 SLOT_BATTER = 9;
// EVT_FLY_CAUGHT's second argument for the infield-fly rule's call.
constexpr u32 FLY_INFIELD_RULE = 4;
// What the pitch's play did, for the sacrifice rule (GameStats word
// runnerAdvanced; cleared at every pitch): the ball was put in play, a
// fly was caught, a runner other than the batter moved up on the ball in
// play, one of them scored.
constexpr i32 PLAY_BALL_IN_PLAY = 1, PLAY_FLY_CAUGHT = 2, PLAY_RUNNER_ADVANCED = 4, PLAY_RUNNER_SCORED = 8;
// Set when the infield-fly rule put the batter out: his putout goes to the
// fielder who then gets the ball (the play's next EVT_BALL_FIELDED).
// Cleared at every pitch and half-inning; never saved (it lasts one play).
bool sInfieldFlyPutout = false;
// Kinds of EVT_FIELDING_ERROR (its second word): a batted ball fumbled, a
// throw (or the catcher's tag) dropped, a pitch the catcher let by.
constexpr u32 ERROR_KIND_PASSED_BALL = 6;
// Set by an error made on the play (a fumble or a dropped throw): a fielder
// who then picks the ball up does not take it over. Set on a passed ball:
// the runners who move up on it neither steal nor advance on an error.
// Both cleared at every pitch and half-inning (and the first with the
// error fielder); never saved (they last one play).
bool sErrorMade = false;
bool sPassedBall = false;
// A ball this far from home plate along either axis (ft) has left the
// infield: the runs of a play can be booked at once.
constexpr f32 BOOK_RUNS_DISTANCE = 90.0f;
// Set by the fair call of a ball nearer than that in an active game: until
// a fielder touches it, it may still roll foul (the ballpark's rolling-foul
// call takes the play back to the pitch), so the runs scored meanwhile stay
// pending, where a foul call drops them. Cleared at every pitch, by the
// touch, by the foul call and at the half-inning; never saved.
bool sShortFairCall = false;
// The quick simulation (the box score not active) brings a batter up and
// may end the game before any pitch to him (an extra-inning walk-off): set
// when such a batter comes up, cleared by the first pitch. He then has no
// plate appearance. Never set in an active game; never saved.
bool sSimBatterWithoutPitch = false;

u8 Base(const GamePlayerLine* l) { return l->b[GPL_BASE]; }
u8 ResultOf(const GamePlayerLine* l) { return l->b[GPL_RESULT] & 31; }
u8 StatusOf(const GamePlayerLine* l) { return l->b[GPL_RESULT + 1] & 15; }
u32 Off(const GamePlayerLine* l) { return GStats_LineOffset(l); }
i32 I16(const GamePlayerLine* l, u32 at) { return GStats_GetLineI16(l, at); }
void SetI16(GamePlayerLine* l, u32 at, i32 v) { WriteLE16(l->b + at, static_cast<u16>(v)); }
i32 OtherSide(i32 side) { return side == 1 ? 0 : 1; }
i32 Cap(i32 v, i32 top) { return v > top ? top : v; }

void DropPlayCredits() {
  GStats_DropCredits(GSTATS_ANY, OFF_RUN);
  GStats_DropCredits(GSTATS_ANY, OFF_RBI);
  GStats_DropCredits(GSTATS_ANY, OFF_RUN_ALLOWED);
  GStats_DropCredits(GSTATS_ANY, OFF_EARNED);
}

void DropStolenBases() { GStats_DropCredits(GSTATS_ANY, OFF_STEAL); }

void BookRunsUnlessForced() {
  if (GStats_CountForcedRunners() < 3 - G().outs) GStats_CommitRuns();
}

// The fielding side's line at a position (none for position 0).
GamePlayerLine* FieldingLine(i32 position) {
  const GameStatsTeam* f = GStats_FieldingBlock();
  return f ? GStats_FindLineByPosition(GStats_SideOfBlock(f), position) : nullptr;
}
GamePlayerLine* BattingLine(i32 position) {
  const GameStatsTeam* b = GStats_BattingBlock();
  return b ? GStats_FindLineByPosition(GStats_SideOfBlock(b), position) : nullptr;
}

u8 PitchType() { return G().pitchType < GSTATS_PITCH_TYPES ? G().pitchType : 0; }

void Add16(i16* counter, i32 amount) { *counter = static_cast<i16>(*counter + amount); }

i32 ZoneCellOfPitch() {
  f32 u = 0.0f, v = 0.0f;
  Game_GetPitchZonePoint(&u, &v);
  return Pitcher_GetZoneCell(u, v);
}

// After a strike or contact: a swing at a pitch outside the play cells
// counts as an outside pitch chased.
void CountSwing() {
  GameStats& g = G();
  if (!g.swingCounted) return;
  g.swingCounted = 0;
  GameStatsTeam* batting = GStats_BattingBlock();
  if (!g.active || !batting) return;
  if (!GameEvent_IsPlayCode(static_cast<u32>(ZoneCellOfPitch()))) {
    Add16(&batting->outsidePitches[PitchType()], 1);
    Add16(&batting->chasedPitches[PitchType()], 1);
  }
}

// --- Events ---

void OnHalfInning(u32 side, u32 inning) {
  GameStats& g = G();
  if (GStats_IsRestoredFromSave()) {
    GameStatsTeam* f = GStats_FieldingBlock();
    if (f && f->currentPitcher == 0) GStats_UpdatePitchersOfRecord(nullptr, GStats_SideOfBlock(f));
    if ((g.outs != 0 || g.playersOnBase != 0) && g.outs != 3) {
      // Restored in the middle of a half-inning: the bases and outs stay.
      GStats_ClearHalfInningCounts();
      GStats_ClearRestoredFlag();
      g.batter = 0;
      return;
    }
  }
  GStats_EndPlateAppearance();
  DropStolenBases();
  GStats_CommitCredits();
  sInfieldFlyPutout = false;
  sShortFairCall = false;
  sPassedBall = false;
  const i32 bats = side == 1 ? 1 : 0;
  GameStatsTeam* batting = GStats_GetTeamBlock(bats);
  GameStatsTeam* fielding = GStats_GetTeamBlock(OtherSide(bats));
  const i32 n = static_cast<i32>(inning > 0x7FFF ? 0x7FFF : inning);
  g.battingBlock = GStats_BlockOffset(batting);
  g.fieldingBlock = GStats_BlockOffset(fielding);
  batting->inning = fielding->inning = n;
  batting->lastInningAtBat = n;
  g.inning = n;
  g.battingInning = GStats_InningLineOffset(GStats_GetInningLine(batting, n));
  g.fieldingInning = GStats_InningLineOffset(GStats_GetInningLine(fielding, n));
  g.noBaserunner = 1;
  g.outs = 0;
  g.errorsOnPlay = 0;
  g.playersOnBase = 0;
  g.twoOutError = 0;
  for (GStatsBaseSlot& s : g.bases) s = {GSTATS_BASE_EMPTY, {}, 3, 0};
  GStats_ClearHalfInningCounts();
  GStats_ClearRestoredFlag();
  g.batter = 0;
}

void OnNewBatter(u32 side, u32 position) {
  GameStats& g = G();
  GStats_EndPlateAppearance();
  GStats_CommitCredits();
  const i32 s = side == 1 ? 1 : 0;
  GamePlayerLine* b = GStats_FindLineByPosition(s, static_cast<i32>(position & 0xFF));
  g.batter = Off(b);
  g.runsOnPlay = 0;
  g.rbiOnPlay = 0;
  if (b) {
    b->b[GPL_TURN_CONCLUDED] = 0;
    b->b[GPL_BASE] = 0;
    b->b[GPL_RESULT] = b->b[GPL_RESULT + 1] = b->b[GPL_RESULT + 2] = 0;
    g.playersOnBase += 1;
    GStats_SetRunnerBase(b, 0);
  }
  g.hitBases = 0;
  g.phase = GSP_BETWEEN_PITCHES;
  if (!g.active) {
    // Between a simulated batter's arrival and his first pitch only steals
    // happen; the last play's error no longer stands in their way.
    sSimBatterWithoutPitch = true;
    g.errorsOnPlay = 0;
    g.errorFielder = 0;
    sErrorMade = sPassedBall = false;
  }
  if (GameStatsTeam* batting = GStats_BattingBlock())
    batting->nextBatter = Lineup_GetBattingOrderOfPosition(s, static_cast<i32>(position & 0xFF));
  Event_Post(EVT_BATTER_BOOKED, 0, 0);
}

void OnPlayOver() {
  GameStats& g = G();
  if (g.phase == GSP_RESULT) {
    GStats_EndPlateAppearance();
    g.phase = GSP_PLAY_OVER;
  } else {
    g.phase = GSP_BETWEEN_PITCHES;
  }
  GStats_CommitCredits();
  g.fielder = g.thrower = 0;
}

void OnPitchReleased(u32 a, u32 b) {
  GameStats& g = G();
  if (g.active && g.batter == 0)
    if (const GameStatsTeam* batting = GStats_BattingBlock())
      g.batter = Off(GStats_FindLineByPosition(GStats_SideOfBlock(batting), FieldSlot_GetLineupPosition(SLOT_BATTER)));
  GStats_CommitCredits();
  GameStatsTeam* f = GStats_FieldingBlock();
  if (f) GStats_UpdatePitchersOfRecord(GStats_ResolveLine(f->currentPitcher), GStats_SideOfBlock(f));
  g.phase = GSP_PITCH;
  sSimBatterWithoutPitch = false;
  g.turnWithoutHit = g.baseAwarded = g.runnerAdvanced = g.fieldedByOutfielder = 0;
  g.errorFielder = 0;
  g.swingKind = 0;
  // The kind of the last contact belongs to its pitch: a steal after a
  // later strike three is not a runner moving up on a batted ball.
  g.contactKind = 0;
  sInfieldFlyPutout = false;
  sShortFairCall = false;
  sErrorMade = sPassedBall = false;
  g.swingCounted = 0;
  g.outsOnPlay = g.errorsOnPlay = 0;
  g.errorBaseMask = 0;
  g.fielder = g.thrower = 0;
  g.basesAtStepIn = GStats_GetBasesMask();
  GStats_SaveBases();
  GamePlayerLine* p = GStats_CurrentPitcher();
  if (!p) return;
  if (I16(p, GPL_PITCHES) == 0) {
    p->b[GPL_APPEARED] = 1;
    if (f && f->starter == Off(p)) p->b[GPL_STARTED] = 1;
  }
  GamePlayerLine* batter = GStats_Batter();
  if (g.active) {
    SetI16(p, GPL_PITCHES, I16(p, GPL_PITCHES) + 1);
    g.pitchType = static_cast<u8>(a);
  } else {
    // The quick simulation: one message per turn at bat carries its
    // pitches and strikes.
    SetI16(p, GPL_PITCHES, I16(p, GPL_PITCHES) + static_cast<i32>(a & 0xFFFF));
    SetI16(p, GPL_STRIKES, I16(p, GPL_STRIKES) + static_cast<i32>(b & 0xFFFF));
    g.pitchType = 0;
  }
  if (batter) {
    WriteLE32(batter->b + GPL_RESPONSIBLE, ReadLE32(p->b + GPL_PLAYER));
    batter->b[GPL_REACHED_ON_ERROR] = 0;
  }
}

void OnStrike(u32 kind) {
  GameStats& g = G();
  if (GamePlayerLine* p = GStats_CurrentPitcher()) SetI16(p, GPL_STRIKES, I16(p, GPL_STRIKES) + 1);
  g.phase = GSP_BETWEEN_PITCHES;
  Confidence_OnStrike(kind);
  CountSwing();
}

void OnBall() {
  GameStats& g = G();
  if (GamePlayerLine* p = GStats_CurrentPitcher()) SetI16(p, GPL_BALLS, I16(p, GPL_BALLS) + 1);
  g.phase = GSP_BETWEEN_PITCHES;
  if (GameStatsTeam* batting = GStats_BattingBlock()) Add16(&batting->outsidePitches[PitchType()], 1);
  Confidence_OnBall();
}

void OnStrikeAdjustment() {
  if (GamePlayerLine* p = GStats_CurrentPitcher())
    if (I16(p, GPL_STRIKES) < I16(p, GPL_PITCHES)) SetI16(p, GPL_STRIKES, I16(p, GPL_STRIKES) + 1);
}

void OnContact(u32 kind, u32 quality) {
  GameStats& g = G();
  g.contactKind = static_cast<u8>(kind);
  g.contactQuality = static_cast<u8>(quality);
  g.runnerAdvanced |= PLAY_BALL_IN_PLAY;
  DropStolenBases();
  g.phase = GSP_BALL_HIT;
  if (GamePlayerLine* p = GStats_CurrentPitcher()) SetI16(p, GPL_STRIKES, I16(p, GPL_STRIKES) + 1);
  CountSwing();
}

// The runners back on the bases they held at the pitch (a foul ball, or a
// caught fly before the runners tag up).
void RunnersBackToPitchBases() {
  GameStats& g = G();
  GStats_RestoreBases();
  for (const GStatsBaseSlot& s : g.bases)
    if (GamePlayerLine* l = GStats_ResolveLine(s.line)) l->b[GPL_BASE] = s.base;
  if (GamePlayerLine* b = GStats_Batter()) b->b[GPL_BASE] = 0;
}

void OnBallCall(u32 call) {
  GameStats& g = G();
  sShortFairCall = false;
  if (call == 1) {
    // Foul: the play is taken back to the pitch.
    g.phase = GSP_FOUL;
    DropPlayCredits();
    RunnersBackToPitchBases();
    g.hitBases = 0;
  } else if (call == 0) {
    g.phase = GSP_RESULT;
    if (g.active) {
      f32 x = 0.0f, y = 0.0f;
      Ball_GetGroundPosition(&x, &y);
      if (std::fabs(x) > BOOK_RUNS_DISTANCE || std::fabs(y) > BOOK_RUNS_DISTANCE)
        BookRunsUnlessForced();
      else
        sShortFairCall = true;
      if (g.errorFielder == 0) g.errorBaseMask = GStats_GetBasesMask() * 2;
    }
  } else if (call == 2) {
    g.phase = GSP_RESULT;
  }
}

void ResetInRow(GamePlayerLine* p, bool walksToo) {
  p->b[GPL_RETIRED_IN_ROW] = 0;
  p->b[GPL_STRIKEOUTS_IN_ROW] = 0;
  if (walksToo) p->b[GPL_WALKS_IN_ROW] = 0;
}

void OnWalkOrHitByPitch(bool walk) {
  GameStats& g = G();
  g.phase = GSP_RESULT;
  g.turnWithoutHit = 1;
  g.baseAwarded = 1;
  GamePlayerLine* p = GStats_CurrentPitcher();
  GamePlayerLine* b = GStats_Batter();
  InningLine* inning = GStats_BattingInning();
  if (p) {
    ResetInRow(p, !walk);
    if (walk) GStats_Bump(&p->b[GPL_WALKS_IN_ROW], 1);
    GStats_Bump(&p->b[GPL_REACHED_IN_ROW], 1);
    GStats_AddToLine(p, walk ? GPL_WALKS_ALLOWED : GPL_BATTERS_HIT, 1);
  }
  if (b) {
    GStats_AddToLine(b, walk ? GPL_WALKS : GPL_HIT_BY_PITCH, 1);
    GStats_SetResult(b, walk ? GSR_WALK : GSR_HIT_BY_PITCH);
  }
  if (inning) {
    if (walk) {
      GStats_Bump(&inning->c[IL_WALKS], 1);
    } else {
      GStats_Bump(&inning->c[IL_HIT_BY_PITCH], 1);
      if (g.active && !Team_IsHitBatterPitch(FieldingTeam)) GStats_Bump(&inning->c[IL_HBP_CONFIDENCE], 1);
    }
  }
  if (!walk)
    if (GameStatsTeam* f = GStats_FieldingBlock()) Add16(&f->outsidePitches[PitchType()], 1);
  DropStolenBases();
  GStats_MarkTurnConcluded();
  if (walk) {
    GStats_CheckWalkRecords();
    Confidence_OnWalk();
  } else {
    if (b) GStats_CheckHitByPitchRecord(b);
    Confidence_OnHitByPitch();
  }
  g.noBaserunner = 0;
}

void OnBallFielded(u32 position) {
  GameStats& g = G();
  if (g.phase == GSP_BALL_HIT) {
    g.phase = GSP_RESULT;
    BookRunsUnlessForced();
  } else if (sShortFairCall && g.phase == GSP_RESULT) {
    // Touched, the ball is fair for good: the runs in meanwhile stand.
    sShortFairCall = false;
    BookRunsUnlessForced();
  }
  g.fieldedByOutfielder = position >= 7 && position <= 9 ? 1 : 0;
  g.fielder = Off(FieldingLine(static_cast<i32>(position & 0xFF)));
  if (sInfieldFlyPutout) {
    sInfieldFlyPutout = false;
    GStats_AddCredit(GStats_ResolveLine(g.fielder), OFF_PUTOUT);
  }
  // The catcher's clean catch of the pitch is no chance for an error: the
  // runners who then move up steal or take the bases a walk gives them (a
  // pitch that got by is fielded after the call, and still charged).
  // An error already made on the play stands: the fielder who fumbled or
  // dropped the ball is charged, not the one who then picks it up.
  if (g.active && !g.fieldedByOutfielder && g.phase != GSP_PITCH && !sErrorMade) {
    // The fielder with a sure play is charged should the runners get on.
    g.errorFielder = Off(FieldingLine(AI_GetPlayingFielderPosition(0)));
    g.errorBaseMask = 0;
  }
}

void OnFlyCaught(u32 slot, u32 kind) {
  GameStats& g = G();
  if (kind == FLY_INFIELD_RULE) {
    // The call names the batter's slot, not a fielder: nobody has the
    // ball yet. The putout waits for the fielder who gets it.
    g.fielder = 0;
    sInfieldFlyPutout = true;
    return;
  }
  g.fielder = Off(FieldingLine(FieldSlot_GetLineupPosition(static_cast<i32>(slot & 0xFF))));
  // The runners must touch their bases again before they may advance: what
  // they took while the ball was in the air does not stand (the game sends
  // them back; a base taken after the tag-up is reached anew).
  g.runnerAdvanced = (g.runnerAdvanced & ~(PLAY_RUNNER_ADVANCED | PLAY_RUNNER_SCORED)) | PLAY_FLY_CAUGHT;
  DropPlayCredits();
  RunnersBackToPitchBases();
}

void OnThrow(u32 motion) {
  GameStats& g = G();
  // A pick-off throw (no throw motion) after a foul ball: the game ends no
  // play after a foul that leaves the batter up, so the foul's play ends
  // here, as a play over without a result. What the pick-off brings (a
  // runner out, a base taken on its error) is made between pitches.
  if (g.phase == GSP_FOUL && motion == 0) OnPlayOver();
  g.thrower = g.fielder != 0 ? g.fielder : Off(GStats_CurrentPitcher());
}

void OnFieldingError(u32 position, u32 kind) {
  GameStats& g = G();
  const bool noOutYet = g.outsOnPlay == 0;
  if (noOutYet) Confidence_OnError();
  // A passed ball is no error: the runners advance on it, the catcher is
  // charged with nothing here.
  if (kind == ERROR_KIND_PASSED_BALL) {
    sPassedBall = true;
    return;
  }
  if (position < 7) g.errorBaseMask = 0;
  // A throw dropped after an out on the play (the return throw after a
  // caught fly, a double play's relay) is charged like any other when a
  // runner moves up on it.
  g.errorFielder = Off(FieldingLine(static_cast<i32>(position & 0xFF)));
  sErrorMade = g.errorFielder != 0;
}

// The runner's line holds a base slot at its recorded base.
bool HoldsRecordedBase(const GamePlayerLine* r) {
  for (const GStatsBaseSlot& s : G().bases)
    if (s.line == Off(r)) return s.base == Base(r);
  return false;
}

// A runner back on the base behind the one he reached (sent back off a
// base another runner holds): he holds it again and the base he gave up
// is not his; the steal credited for it is taken back, and a batter who
// gave up a base has hit for one base fewer.
void RunnerBack(GamePlayerLine* r, u32 base) {
  GameStats& g = G();
  if (GStats_GetRunnerOnBase(static_cast<i32>(base))) return;
  for (PendingCredit& c : sRing) {
    if (c.line == Off(r) && c.offset == OFF_STEAL) {
      c = {0, 0};
      break;
    }
  }
  if (r == GStats_Batter() && g.hitBases == Base(r)) g.hitBases = static_cast<u8>(base);
  GStats_SetRunnerBase(r, static_cast<i32>(base));
  r->b[GPL_BASE] = static_cast<u8>(base);
  r->b[GPL_RESULT + 1] = static_cast<u8>((r->b[GPL_RESULT + 1] & 0x8F) | (base << 4));
}

void OnRunnerBase(u32 position, u32 base) {
  GameStats& g = G();
  if (g.outs >= 3 || g.phase == GSP_FOUL) return;
  GamePlayerLine* r = BattingLine(static_cast<i32>(position & 0xFF));
  if (!r || base < 1 || base > 4) return;
  if (base + 1 == Base(r) && HoldsRecordedBase(r)) return RunnerBack(r, base);
  if (static_cast<u32>(Base(r)) + 1 != base) return;
  GamePlayerLine* batter = GStats_Batter();
  const bool isBatter = r == batter;
  const i32 bit = 1 << base;
  const bool dueToError = g.errorFielder != 0 && !(g.errorBaseMask & bit);
  if (dueToError) {
    // The advance is due to the error.
    if (isBatter && base == 1) {
      r->b[GPL_REACHED_ON_ERROR] = 1;
      g.turnWithoutHit = 1;
      GStats_SetResult(r, GSR_REACHED_ON_ERROR);
      if (GamePlayerLine* p = GStats_CurrentPitcher()) {
        ResetInRow(p, true);
        GStats_Bump(&p->b[GPL_REACHED_IN_ROW], 1);
      }
    }
    if (g.errorsOnPlay == 0) {
      GStats_AddCredit(GStats_ResolveLine(g.errorFielder), OFF_ERROR);
      g.errorsOnPlay += 1;
    }
  } else {
    g.errorBaseMask &= ~bit;
    if (isBatter) g.hitBases = static_cast<u8>(base);
  }
  if (!isBatter) {
    if ((g.phase == GSP_BETWEEN_PITCHES || g.phase == GSP_PITCH) && g.errorsOnPlay == 0) {
      if (!sPassedBall) GStats_AddCredit(r, OFF_STEAL);
      // A simulated steal is a play of its own: nothing can take it back,
      // and a half that ends before the next pitch must not drop it.
      if (!g.active) GStats_CommitCredits();
    } else if (g.runnerAdvanced & PLAY_BALL_IN_PLAY) {
      g.runnerAdvanced |= PLAY_RUNNER_ADVANCED | (base == 4 ? PLAY_RUNNER_SCORED : 0);
    }
  }
  if (base == 4) {
    GStats_AddCredit(r, OFF_RUN);
    // A run the error brings home is not batted in (should the error stand
    // at the end of the play); one that scored before the error, or would
    // have scored without it, is.
    if (g.phase >= GSP_BALL_HIT && batter) GStats_AddCredit(batter, dueToError ? OFF_RBI_ON_ERROR : OFF_RBI);
    const GameStatsTeam* f = GStats_FieldingBlock();
    const PlayerRecord* responsible = GStats_ResolvePlayer(ReadLE32(r->b + GPL_RESPONSIBLE));
    if (f && responsible) {
      const GamePlayerLine* rp = GStats_FindPlayerLine(GStats_SideOfBlock(f), responsible);
      GStats_AddCredit(rp, OFF_RUN_ALLOWED);
      if (!r->b[GPL_REACHED_ON_ERROR]) GStats_AddCredit(rp, OFF_EARNED);
    }
    if (isBatter) GStats_CommitRuns();
  }
  GStats_SetRunnerBase(r, static_cast<i32>(base));
  if (g.phase == GSP_RESULT) {
    if (!sShortFairCall) BookRunsUnlessForced();
  } else if (g.phase < GSP_BALL_HIT) {
    GStats_CommitRuns();
  }
  r->b[GPL_BASE] = static_cast<u8>(base);
  r->b[GPL_RESULT + 1] = static_cast<u8>((r->b[GPL_RESULT + 1] & 0x8F) | (base << 4));
}

void OnPlayerOut(u32 position, u32 kind) {
  GameStats& g = G();
  if (g.outs >= 3) return;
  GamePlayerLine* p = GStats_CurrentPitcher();
  g.outs += 1;
  if (p) GStats_AddToLine(p, GPL_OUTS, 1);
  g.outsOnPlay += 1;
  g.playersOnBase -= 1;
  if (p) {
    GStats_Bump(&p->b[GPL_RETIRED_IN_ROW], 1);
    p->b[GPL_REACHED_IN_ROW] = 0;
  }
  Confidence_OnOut();
  if (g.outs == 3) {
    if (p) SetI16(p, GPL_LAST_THIRD_OUT_INNING, g.inning);
    GStats_CheckInningsRecords();
    Confidence_OnThirdOut();
  }
  GamePlayerLine* thrower = GStats_ResolveLine(g.thrower);
  GStats_AddCredit(GStats_ResolveLine(g.fielder), OFF_PUTOUT);
  GStats_AddCredit(thrower, OFF_ASSIST);
  Confidence_OnThrowOut(thrower);
  g.fielder = g.thrower = 0;

  GamePlayerLine* out = BattingLine(static_cast<i32>(position & 0xFF));
  GamePlayerLine* batter = GStats_Batter();
  if (!out) return;
  const bool wasForced = GStats_IsRunnerForced(out) != 0;
  if (GStats_DropCredits(Off(out), OFF_RUN) > 0) {
    GStats_DropCredits(GSTATS_ANY, OFF_RBI);
    GStats_DropCredits(GSTATS_ANY, OFF_RUN_ALLOWED);
    GStats_DropCredits(GSTATS_ANY, OFF_EARNED);
  }
  GStats_SetRunnerBase(out, -1);
  if (p) {
    if (out == batter && kind == OUT_STRIKEOUT)
      GStats_Bump(&p->b[GPL_STRIKEOUTS_IN_ROW], 1);
    else
      p->b[GPL_STRIKEOUTS_IN_ROW] = 0;
    p->b[GPL_WALKS_IN_ROW] = 0;
  }

  if (out != batter) {
    if (wasForced || (batter && Base(batter) == 0)) {
      GStats_ClearErrorState();
      g.turnWithoutHit = 1;
    }
    if (g.outs == 3 && kind == OUT_ON_BASES_1) DropPlayCredits();
    // A foul ball is dead: an out before the next pitch (a pick-off) is
    // made between pitches, as one during the pitch.
    if (g.phase >= GSP_BALL_HIT && g.phase != GSP_FOUL) {
      GStats_SetStatus(out, kind == OUT_ON_BASES_2 ? GSS_OUT_ON_BASES_2 : GSS_OUT_ON_BASES);
    } else {
      // Caught stealing or picked off during the pitch.
      GStats_SetStatus(out, GSS_CAUGHT_STEALING);
      GStats_AddToLine(out, GPL_CAUGHT_STEALING, 1);
      Confidence_OnRunnerOutDuringPitch(out);
      // The half-inning ends during the turn: it counts as no plate
      // appearance.
      if (g.outs == 3 && batter) batter->b[GPL_TURN_CONCLUDED] = 1;
    }
    return;
  }

  Confidence_OnBatterOut();
  if (kind == OUT_STRIKEOUT) {
    g.turnWithoutHit = 1;
    g.phase = GSP_RESULT;
    GStats_SetResult(out, g.swingKind == SWING_BUNT    ? GSR_STRIKEOUT_BUNT
                          : g.swingKind == SWING_SWING ? GSR_STRIKEOUT_SWINGING
                                                       : GSR_STRIKEOUT_LOOKING);
    GStats_AddToLine(out, GPL_STRIKEOUTS, 1);
    if (p) GStats_AddToLine(p, GPL_STRIKEOUTS_PITCHED, 1);
    Confidence_OnStrikeout();
    GStats_CheckStrikeoutRecords();
    if (InningLine* inning = GStats_BattingInning()) GStats_Bump(&inning->c[IL_STRIKEOUTS], 1);
    if (p) GStats_Bump(&p->b[GPL_PITCHER_STRIKEOUTS], 1);
    GStats_Bump(&out->b[GPL_GAME_STRIKEOUTS], 1);
  } else if (kind == OUT_ON_BASES_2 || kind == OUT_ON_BASES_1) {
    if (kind == OUT_ON_BASES_2 && Base(out) > 0) {
      // Tagged out past the base he reached: how he got there (a hit, or
      // an error that stays charged) is already his turn's result.
      GStats_SetStatus(out, GSS_OUT_AS_BATTER);
    } else {
      GStats_ClearErrorState();
      g.turnWithoutHit = 1;
      GStats_SetResult(out, GSR_OUT_ON_BASES);
      if (g.outs == 3) DropPlayCredits();
    }
  } else {
    GStats_ClearErrorState();
    g.turnWithoutHit = 1;
    g.phase = GSP_RESULT;
    u8 result = GSR_OUT;
    if (g.contactQuality >= 66)
      result = g.contactKind == 4 ? GSR_OUT_HARD_4 : GSR_OUT;
    else if (!g.fieldedByOutfielder)
      result = g.contactKind == 4 ? GSR_OUT_INFIELD_4 : g.contactKind == 6 ? GSR_OUT_CONTACT_6 : GSR_OUT;
    GStats_SetResult(out, result);
    DropPlayCredits();
  }
}

void OnLineupSet(u32 side, u32 position) {
  const i32 s = side == 1 ? 1 : 0;
  GStats_AddLineForPosition(s, static_cast<i32>(position & 0xFF));
  if (position == 1) {
    GameStatsTeam* block = GStats_GetTeamBlock(s);
    GStats_UpdatePitchersOfRecord(GStats_ResolveLine(block->currentPitcher), s);
    GStats_UpdateSaveCandidate(GStats_ResolveLine(block->currentPitcher), s);
  }
}

void OnSwapFrom(u32 side, u32 position) {
  G().substituted = Off(GStats_FindLineByPosition(side == 1 ? 1 : 0, static_cast<i32>(position & 0xFF)));
}

void OnSwapTo(u32 side, u32 position) {
  GameStats& g = G();
  const i32 s = side == 1 ? 1 : 0;
  GamePlayerLine* first = GStats_ResolveLine(g.substituted);
  GamePlayerLine* second = GStats_FindLineByPosition(s, static_cast<i32>(position & 0xFF));
  g.substituted = 0;
  if (!first || !second) return;
  const u8 swap = first->b[GPL_POSITION];
  first->b[GPL_POSITION] = second->b[GPL_POSITION];
  second->b[GPL_POSITION] = swap;
  GamePlayerLine* pitcher = first->b[GPL_POSITION] == 1 ? first : second->b[GPL_POSITION] == 1 ? second : nullptr;
  if (!pitcher) return;
  GameStatsTeam* block = GStats_GetTeamBlock(s);
  block->currentPitcher = Off(pitcher);
  GStats_UpdatePitchersOfRecord(pitcher, s);
  GStats_UpdateSaveCandidate(pitcher, s);
}

}  // namespace

// --- The box score's parts ---

GameStatsTeam* GStats_BattingBlock() { return GStats_ResolveBlock(G().battingBlock); }
GameStatsTeam* GStats_FieldingBlock() { return GStats_ResolveBlock(G().fieldingBlock); }
GamePlayerLine* GStats_Batter() { return GStats_ResolveLine(G().batter); }
GamePlayerLine* GStats_CurrentPitcher() {
  const GameStatsTeam* f = GStats_FieldingBlock();
  return f ? GStats_ResolveLine(f->currentPitcher) : nullptr;
}
InningLine* GStats_BattingInning() { return GStats_ResolveInningLine(G().battingInning); }
InningLine* GStats_FieldingInning() { return GStats_ResolveInningLine(G().fieldingInning); }
i32 GStats_SideOfBlock(const GameStatsTeam* block) { return block == &gGameStats.teamA ? 1 : 0; }
i32 GStats_SideOfLine(const GamePlayerLine* line) {
  if (!line) return -1;
  const u8* at = line->b;
  const u8* a = reinterpret_cast<const u8*>(&gGameStats.teamA);
  return at >= a && at < a + sizeof(GameStatsTeam) ? 1 : 0;
}
void GStats_Bump(u8* counter, i32 amount) {
  const i32 v = *counter + amount;
  *counter = static_cast<u8>(v > 255 ? 255 : v < 0 ? 0 : v);
}
void GStats_SetResult(GamePlayerLine* line, u8 code) {
  line->b[GPL_RESULT] = static_cast<u8>((line->b[GPL_RESULT] & ~31) | (code & 31));
  if (code < GSR_SACRIFICE_BUNT) GStats_SetStatus(line, GSS_RESULT);
}
void GStats_SetStatus(GamePlayerLine* line, u8 status) {
  line->b[GPL_RESULT + 1] = static_cast<u8>((line->b[GPL_RESULT + 1] & 0xF0) | (status & 15));
}

// --- Pending credits ---

void GStats_ClearCredits() {
  std::memset(sRing, 0, sizeof sRing);
  G().ringLast = 0;
}

void GStats_AddCredit(const GamePlayerLine* line, u32 offset) {
  if (!line) return;
  u32 at = G().ringLast % GSTATS_CREDIT_RING_SIZE;
  for (i32 n = 0; n < GSTATS_CREDIT_RING_SIZE; ++n) {
    if (sRing[at].line == 0) {
      sRing[at] = {Off(line), offset};
      G().ringLast = at;
      return;
    }
    at = (at + 1) % GSTATS_CREDIT_RING_SIZE;
  }
  Sys_Printf("GStats: pending-credit ring full, credit %u of line %u dropped\n", offset, Off(line));
}

i32 GStats_DropCredits(u32 lineOffset, u32 offset) {
  i32 dropped = 0;
  for (PendingCredit& c : sRing) {
    if (c.line == 0) continue;
    const bool kind = offset == GSTATS_ANY || c.offset == offset || (offset == OFF_RBI && c.offset == OFF_RBI_ON_ERROR);
    if ((lineOffset == GSTATS_ANY || c.line == lineOffset) && kind) {
      c = {0, 0};
      ++dropped;
    }
  }
  G().ringLast = 0;
  return dropped;
}

void GStats_CommitRuns() {
  GameStats& g = G();
  i32 booked = 0;
  for (PendingCredit& c : sRing) {
    if (c.line == 0 || c.offset != OFF_RUN) continue;
    GamePlayerLine* l = GStats_ResolveLine(c.line);
    if (!l) continue;
    GStats_AddToLine(l, OFF_RUN, 1);
    if (InningLine* inning = GStats_BattingInning()) GStats_Bump(&inning->c[IL_RUNS], 1);
    g.runsOnPlay = static_cast<i8>(Cap(g.runsOnPlay + 1, 127));
    GStats_SetStatus(l, GSS_SCORED);
    GStats_Bump(&l->b[GPL_HALF_RUNS], 1);
    GStats_CheckRunRecords(l);
    Confidence_OnRunBooked(l);
    g.playersOnBase -= 1;
    if (!g.active && Sim_IsPlayByPlayActive()) SimLog_AddRunner(GStats_GetLinePlayer(l));
    ++booked;
  }
  for (const PendingCredit& c : sRing)
    if (c.line != 0 && c.offset == OFF_RUN_ALLOWED)
      if (GamePlayerLine* l = GStats_ResolveLine(c.line)) GStats_AddToLine(l, OFF_RUN_ALLOWED, 1);
  GStats_DropCredits(GSTATS_ANY, OFF_RUN);
  GStats_DropCredits(GSTATS_ANY, OFF_RUN_ALLOWED);
  if (booked > 0) Event_Post(EVT_RUNS_SCORED, static_cast<u32>(booked), 0);
}

void GStats_CommitCredits() {
  GameStats& g = G();
  if (g.errorsOnPlay > 0) {
    if (InningLine* inning = GStats_FieldingInning()) GStats_Bump(&inning->c[IL_ERRORS], g.errorsOnPlay);
    GStats_DropCredits(GSTATS_ANY, OFF_RBI_ON_ERROR);
    if (g.outs == 2) g.twoOutError = 1;
  }
  // No error stands (a later out cleared it): those runs are batted in.
  for (PendingCredit& c : sRing)
    if (c.line != 0 && c.offset == OFF_RBI_ON_ERROR) c.offset = OFF_RBI;
  if (g.twoOutError || g.errorsOnPlay > 0) GStats_DropCredits(GSTATS_ANY, OFF_EARNED);
  g.errorsOnPlay = 0;
  g.errorFielder = 0;
  sErrorMade = false;
  if (g.outsOnPlay >= 2) GStats_DropCredits(GSTATS_ANY, OFF_RBI);
  GStats_CommitRuns();
  for (PendingCredit& c : sRing) {
    GamePlayerLine* l = c.line ? GStats_ResolveLine(c.line) : nullptr;
    if (!l) continue;
    GStats_AddToLine(l, c.offset, 1);
    InningLine* inning = GStats_BattingInning();
    if (c.offset == OFF_RBI) {
      const u8 rbi = static_cast<u8>((l->b[GPL_CONCLUDED_RESULT + 2] >> 2) & 7);
      if (rbi < 7) l->b[GPL_CONCLUDED_RESULT + 2] = static_cast<u8>((l->b[GPL_CONCLUDED_RESULT + 2] & ~0x1C) | ((rbi + 1) << 2));
      if (inning) GStats_Bump(&inning->c[IL_RBI], 1);
      GStats_Bump(&l->b[GPL_HALF_RBI], 1);
      g.rbiOnPlay = static_cast<i8>(Cap(g.rbiOnPlay + 1, 127));
      GStats_CheckRbiRecords(l);
      Confidence_OnRbiCredited(l);
    } else if (c.offset == OFF_STEAL) {
      const u8 steals = l->b[GPL_CONCLUDED_RESULT + 2] & 3;
      if (steals < 3) l->b[GPL_CONCLUDED_RESULT + 2] = static_cast<u8>((l->b[GPL_CONCLUDED_RESULT + 2] & ~3) | (steals + 1));
      GStats_CheckStealRecords(l);
      if (inning) GStats_Bump(&inning->c[IL_STOLEN_BASES], 1);
      Confidence_OnStolenBaseCredited(l);
    }
  }
  GStats_ClearCredits();
}

// --- Counters ---

void GStats_AddToLine(GamePlayerLine* line, u32 lineOffset, i32 amount) {
  if (!line) return;
  const GStatsTransferRow* row = nullptr;
  for (const GStatsTransferRow& r : GSTATS_TRANSFER_MAP) {
    if (r.lineOffset < 0) break;
    if (static_cast<u32>(r.lineOffset) == lineOffset) {
      row = &r;
      break;
    }
  }
  if (!row) return;
  GStats_Bump(&line->b[lineOffset], amount);
  if (lineOffset == GPL_OUTS && line->b[GPL_OUTS] >= 3) {
    GStats_Bump(&line->b[GPL_INNINGS], 1);
    line->b[GPL_OUTS] = 0;
  }
  if (!G().countToSeason) return;
  PlayerRecord* r = GStats_GetLinePlayer(line);
  if (!r) return;
  // A line of a league record (not a game copy) writes the league table.
  if (ReadLE32(line->b + GPL_PLAYER) <= GSTATS_REF_GAME) StatsDB_NoteLeagueChanged();
  const u32 at = static_cast<u32>(row->recordOffset);
  if (row->recordWidth == 1) {
    // A byte field stops at 127 rather than wrapping.
    PR_SetI8(r, at, Cap(PR_GetI8(r, at) + amount, 127));
  } else {
    PR_SetI16(r, at, PR_GetI16(r, at) + amount);
  }
  if (at == PR_EXTRA_OUTS && PR_GetI8(r, PR_EXTRA_OUTS) >= 3) {
    PR_SetI16(r, PR_INNINGS, PR_GetI16(r, PR_INNINGS) + 1);
    PR_SetI8(r, PR_EXTRA_OUTS, 0);
  }
}

// --- Base slots ---

i32 GStats_SetRunnerBase(GamePlayerLine* line, i32 base) {
  GameStats& g = G();
  if (!line) return 4;
  const u32 off = Off(line);
  i32 old = 4;
  i32 oldOuts = 3;
  for (i32 i = 0; i < 5; ++i) {
    if (g.bases[i].line != off) continue;
    old = g.bases[i].base;
    oldOuts = g.bases[i].outs;
    for (i32 j = i; j < 4; ++j) g.bases[j] = g.bases[j + 1];
    g.bases[4] = {GSTATS_BASE_EMPTY, {}, 3, 0};
    break;
  }
  // Bases past home only take the player off, as home itself does.
  if (base < 0 || base >= 4) return old;
  const GStatsBaseSlot slot = {static_cast<u8>(base), {}, base == old ? oldOuts : Game_GetOuts(), off};
  i32 at = 0;
  while (at < 5 && g.bases[at].base != GSTATS_BASE_EMPTY && g.bases[at].base <= base) ++at;
  if (at == 5) return old;
  for (i32 j = 4; j > at; --j) g.bases[j] = g.bases[j - 1];
  g.bases[at] = slot;
  return old;
}

i32 GStats_CountForcedRunners() {
  i32 n = 0;
  while (n < 4 && G().bases[n].base == n && G().bases[n].line != 0) ++n;
  return n;
}

int GStats_IsRunnerForced(const GamePlayerLine* line) {
  const u32 off = Off(line);
  const i32 n = GStats_CountForcedRunners();
  for (i32 i = 0; i < n; ++i)
    if (G().bases[i].line == off) return 1;
  return 0;
}

void GStats_SaveBases() { std::memcpy(G().savedBases, G().bases, sizeof G().bases); }
void GStats_RestoreBases() { std::memcpy(G().bases, G().savedBases, sizeof G().bases); }

void GStats_ClearErrorState() {
  GameStats& g = G();
  GamePlayerLine* b = GStats_Batter();
  if (b && b->b[GPL_REACHED_ON_ERROR]) {
    b->b[GPL_REACHED_ON_ERROR] = 0;
    g.turnWithoutHit = 0;
    g.baseAwarded = 0;
  }
  GStats_DropCredits(GSTATS_ANY, OFF_ERROR);
  // Never below none: a negative count would take errors off the inning.
  if (g.errorsOnPlay > 0) g.errorsOnPlay -= 1;
  g.errorFielder = 0;
  sErrorMade = false;
}

void GStats_ClearHalfInningCounts() {
  for (GameStatsTeam* t : {&gGameStats.teamA, &gGameStats.teamB})
    for (GamePlayerLine& l : t->lines) l.b[GPL_HALF_HOME_RUNS] = l.b[GPL_HALF_RBI] = l.b[GPL_HALF_RUNS] = 0;
}

// --- Pitchers ---

void GStats_UpdatePitchersOfRecord(GamePlayerLine* line, i32 side) {
  GameStats& g = G();
  GameStatsTeam* block = GStats_GetTeamBlock(side);
  side = GStats_SideOfBlock(block);
  if (!line) line = GStats_FindLineByPosition(side, 1);
  if (block->currentPitcher != 0) {
    const i32 lead = GStats_GetRunDifference(side);
    const i32 s = lead > 0 ? 1 : lead < 0 ? -1 : 0;
    const bool late = s != block->leadSign && (g.inning > g.middleInning || g.inning == g.scheduledInnings);
    const bool early = g.inning < g.middleInning && block->pitcherOfRecord == 0 && lead < 0;
    if (late || early) {
      block->leadSign = s;
      GamePlayerLine* record = line;
      if (s == -1) {
        // Behind: the pitcher who gave up the run that put the side behind
        // for good.
        i32 left = GStats_GetTeamRuns(side);
        GamePlayerLine* looked = nullptr;
        for (i32 i = 0; i < block->lineCount && i < GSTATS_MAX_LINES; ++i) {
          GamePlayerLine* l = &block->lines[i];
          if (I16(l, GPL_PITCHES) <= 0 || l->b[GPL_BATTERS_FACED] == 0) continue;
          looked = l;
          left -= l->b[GPL_RUNS_ALLOWED];
          if (left < 0) break;
        }
        if (looked) record = looked;
      }
      block->pitcherOfRecord = Off(record);
      if (block->saveCandidate != 0 && block->saveCandidate == block->pitcherOfRecord) {
        if (s == 0) GStats_Bump(&record->b[GPL_BLOWN_SAVE], 1);
        block->saveCandidate = 0;
      }
    }
  }
  if (block == GStats_FieldingBlock()) {
    block->currentPitcher = Off(GStats_FindLineByPosition(side, 1));
    if (block->starter == 0) block->starter = block->currentPitcher;
  }
}

void GStats_UpdateSaveCandidate(GamePlayerLine* line, i32 side) {
  const GameStats& g = G();
  GameStatsTeam* block = GStats_GetTeamBlock(side);
  const i32 lead = GStats_GetRunDifference(GStats_SideOfBlock(block));
  const bool close = (lead >= 1 && lead <= 3) || (lead >= 1 && lead - g.playersOnBase - 2 < 1);
  block->saveCandidate = g.inning > g.middleInning && close ? Off(line) : 0;
}

void GStats_AddLineForPosition(i32 side, i32 position) {
  GameStats& g = G();
  PlayerRecord* player = Lineup_GetPlayerFromPosition(side, position);
  if (!player) return;
  GameStatsTeam* block = GStats_GetTeamBlock(side);
  side = GStats_SideOfBlock(block);
  if (block->lineCount < 0 || block->lineCount >= GSTATS_MAX_LINES) return;
  GamePlayerLine* old = GStats_FindLineByPosition(side, position);
  GamePlayerLine* line = &block->lines[block->lineCount++];
  std::memset(line, 0, sizeof *line);
  WriteLE32(line->b + GPL_PLAYER, GStats_PlayerRef(player));
  line->b[GPL_BATTING_ORDER] = static_cast<u8>(Lineup_GetBattingOrderOfPosition(side, position));
  line->b[GPL_POSITION] = static_cast<u8>(position);
  WriteLE16(line->b + GPL_INNING_ENTERED, static_cast<u16>(block->inning));
  line->b[GPL_CONFIDENCE] = static_cast<u8>(PR_GetI8(player, PR_CONFIDENCE));
  if (!old || block != GStats_BattingBlock()) return;
  // A substitute on the batting side takes over the player he replaces:
  // his base, the pitcher responsible for him, how he got on.
  std::memcpy(line->b + GPL_RESPONSIBLE, old->b + GPL_RESPONSIBLE, 4);
  line->b[GPL_REACHED_ON_ERROR] = old->b[GPL_REACHED_ON_ERROR];
  const i32 base = GStats_SetRunnerBase(old, -1);
  if (base < 4) {
    GStats_SetRunnerBase(line, base);
    line->b[GPL_BASE] = static_cast<u8>(base);
    line->b[GPL_ENTERED_AS_RUNNER] = base > 0 ? 1 : 0;
  }
  if (g.batter == Off(old)) g.batter = g.active && !Team_HasBatterSet(BattingTeam) ? 0 : Off(line);
}

// --- Turns at bat ---

void GStats_CreditAtBat() {
  const GameStats& g = G();
  GamePlayerLine* b = GStats_Batter();
  GamePlayerLine* p = GStats_CurrentPitcher();
  if (!b) return;
  GStats_AddToLine(b, GPL_AT_BATS, 1);
  if (p) GStats_AddToLine(p, GPL_AB_AGAINST, 1);
  if (g.basesAtStepIn & 12) GStats_AddToLine(b, GPL_AB_RISP, 1);
  if ((g.basesAtStepIn & 14) == 14) GStats_AddToLine(b, GPL_AB_BASES_LOADED, 1);
  const PlayerRecord* pr = GStats_GetLinePlayer(p);
  if (pr && PR_GetChar(pr, PR_THROWS) != 'R') GStats_AddToLine(b, GPL_AB_VS_L, 1);
  GStats_CheckAtBatRecords();
}

void GStats_MarkTurnConcluded() {
  const GameStats& g = G();
  GamePlayerLine* b = GStats_Batter();
  if (!b || b->b[GPL_TURN_CONCLUDED]) return;
  b->b[GPL_TURN_CONCLUDED] = 1;
  GStats_Bump(&b->b[GPL_PLATE_APPEARANCES], 1);
  if (GameStatsTeam* batting = GStats_BattingBlock()) batting->nextBatter = ((batting->nextBatter + 1) % 9 + 9) % 9;
  if (GameStatsTeam* f = GStats_FieldingBlock()) {
    const i32 side = GStats_SideOfBlock(f);
    for (i32 position = 1; position <= 9; ++position)
      if (GamePlayerLine* l = GStats_FindLineByPosition(side, position)) GStats_Bump(&l->b[GPL_BATTERS_FACED], 1);
    if (g.active && f->pitchLogCount >= 0 && f->pitchLogCount < GSTATS_PITCH_LOG_SIZE) {
      const u32 entry = static_cast<u32>(side & 1) | (static_cast<u32>(g.pitchType & 15) << 1) |
                        (static_cast<u32>(ZoneCellOfPitch() & 31) << 5) | (static_cast<u32>(ResultOf(b)) << 10);
      f->pitchLog[f->pitchLogCount++] = static_cast<u16>(entry);
    }
  }
  if (InningLine* inning = GStats_BattingInning()) GStats_Bump(&inning->c[IL_PLATE_APPEARANCES], 1);
  std::memcpy(b->b + GPL_CONCLUDED_RESULT, b->b + GPL_RESULT, 3);
}

void GStats_EndPlateAppearance() {
  GameStats& g = G();
  GamePlayerLine* b = GStats_Batter();
  GamePlayerLine* p = GStats_CurrentPitcher();
  if (!b || !p || b->b[GPL_TURN_CONCLUDED]) return;
  if (sSimBatterWithoutPitch && !g.active) {
    sSimBatterWithoutPitch = false;
    g.batter = 0;
    return;
  }
  GameStatsTeam* batting = GStats_BattingBlock();
  InningLine* inning = GStats_BattingInning();
  if (g.turnWithoutHit) {
    p->b[GPL_HITS_IN_ROW] = 0;
    if (batting) batting->hitsInRow = 0;
    // A sacrifice: the batter put out on a bunt that moved a runner up, or
    // on a caught fly on which a runner scored.
    const i32 play = g.runnerAdvanced;
    const u8 result = ResultOf(b);
    const bool batterOutOnTheBall = result == GSR_OUT || result == GSR_OUT_CONTACT_6 ||
                                    result == GSR_OUT_INFIELD_4 || result == GSR_OUT_HARD_4;
    const bool bunt = g.swingKind == SWING_BUNT && (play & PLAY_BALL_IN_PLAY) && (play & PLAY_RUNNER_ADVANCED);
    const bool fly = (play & PLAY_FLY_CAUGHT) && (play & PLAY_RUNNER_SCORED);
    if ((bunt || fly) && batterOutOnTheBall && !b->b[GPL_REACHED_ON_ERROR] && StatusOf(b) == GSS_RESULT &&
        g.outsOnPlay < 2 && g.outs < 3) {
      if (bunt) {
        GStats_SetResult(b, GSR_SACRIFICE_BUNT);
        Confidence_OnSacrificeBunt();
      } else {
        GStats_SetResult(b, GSR_SACRIFICE);
      }
      GStats_AddToLine(b, GPL_SACRIFICES, 1);
      GStats_MarkTurnConcluded();
      g.batter = 0;
      return;
    }
    Confidence_OnOutWithRunnersInScoringPosition();
    if (g.outsOnPlay >= 2) {
      GStats_SetResult(b, GSR_DOUBLE_PLAY);
      Confidence_OnDoublePlay();
    } else if (g.outsOnPlay == 1 && ResultOf(b) == 0) {
      GStats_SetResult(b, GSR_OUT_ON_PLAY);
    }
    if (!g.baseAwarded) GStats_CreditAtBat();
  } else {
    GStats_CreditAtBat();
    GStats_AddToLine(b, GPL_HITS, 1);
    ResetInRow(p, true);
    GStats_Bump(&p->b[GPL_HITS_IN_ROW], 1);
    GStats_Bump(&p->b[GPL_REACHED_IN_ROW], 1);
    if (batting) batting->hitsInRow += 1;
    const PlayerRecord* pr = GStats_GetLinePlayer(p);
    if (pr && PR_GetChar(pr, PR_THROWS) != 'R') GStats_AddToLine(b, GPL_HITS_VS_L, 1);
    GStats_AddToLine(p, GPL_HITS_ALLOWED, 1);
    if (inning) GStats_Bump(&inning->c[IL_HITS], 1);
    if (g.basesAtStepIn & 12) GStats_AddToLine(b, GPL_HITS_RISP, 1);
    if ((g.basesAtStepIn & 14) == 14) GStats_AddToLine(b, GPL_HITS_BASES_LOADED, 1);
    switch (g.hitBases) {
      case 4:
        GStats_AddToLine(b, GPL_HOME_RUNS, 1);
        GStats_AddToLine(p, GPL_HOME_RUNS_ALLOWED, 1);
        GStats_SetResult(b, GSR_HOME_RUN);
        GStats_Bump(&b->b[GPL_HALF_HOME_RUNS], 1);
        if (inning) GStats_Bump(&inning->c[IL_HOME_RUNS], 1);
        break;
      case 3:
        GStats_AddToLine(b, GPL_TRIPLES, 1);
        GStats_AddToLine(p, GPL_TRIPLES_ALLOWED, 1);
        GStats_SetResult(b, GSR_TRIPLE);
        if (inning) GStats_Bump(&inning->c[IL_TRIPLES], 1);
        break;
      case 2:
        GStats_AddToLine(b, GPL_DOUBLES, 1);
        GStats_AddToLine(p, GPL_DOUBLES_ALLOWED, 1);
        GStats_SetResult(b, GSR_DOUBLE);
        if (inning) GStats_Bump(&inning->c[IL_DOUBLES], 1);
        break;
      case 1:
        GStats_SetResult(b, GSR_SINGLE);
        break;
      default:
        break;
    }
    GStats_CheckHitRecords();
    Confidence_OnHit();
    g.noBaserunner = 0;
  }
  GStats_MarkTurnConcluded();
  g.batter = 0;
}

void GStats_EndHalfInning() {
  GameStats& g = G();
  if (InningLine* inning = GStats_BattingInning()) {
    const i32 left = GStats_CountRunnersOnBase();
    if (left > 0) GStats_Bump(&inning->c[IL_LEFT_ON_BASE], left);
  }
  // Only the first slot and the head of the second are cleared here; the
  // next half-inning empties them all.
  std::memset(g.bases, 0, 20);
  DropStolenBases();
  GStats_EndPlateAppearance();
  GStats_CommitCredits();
}

// --- The listener ---

int GStats_OnGameEvent(const EventMessage* message) {
  if (!message) return 0;
  const u32 a = message->a, b = message->b;
  const int answer = message->code == EVT_FLY_CAUGHT ? 1 : 0;
  if (gGameStats.finished) return answer;
  switch (message->code) {
    case EVT_GAME_OVER: GStats_EndGame(); break;
    case EVT_HALF_INNING_OVER:
      GStats_EndHalfInning();
      Event_Post(EVT_HALF_INNING_BOOKED, 0, 0);
      break;
    case EVT_HALF_INNING: OnHalfInning(a, b); break;
    case EVT_NEW_BATTER: OnNewBatter(a, b); break;
    case EVT_PLAY_OVER: OnPlayOver(); break;
    case EVT_PITCH_RELEASED: OnPitchReleased(a, b); break;
    case EVT_BATTER_OFFERS:
      gGameStats.swingKind = static_cast<u8>(a);
      if (a != SWING_TAKE) gGameStats.swingCounted = 1;
      break;
    case EVT_STRIKE: OnStrike(b); break;
    case EVT_BALL: OnBall(); break;
    case 25: OnStrikeAdjustment(); break;
    case EVT_BAT_CONTACT: OnContact(a, b); break;
    case EVT_BALL_CALL: OnBallCall(a); break;
    case EVT_WALK: OnWalkOrHitByPitch(true); break;
    case EVT_HIT_BY_PITCH: OnWalkOrHitByPitch(false); break;
    case EVT_BALL_FIELDED: OnBallFielded(a); break;
    case EVT_FLY_CAUGHT: OnFlyCaught(a, b); break;
    case EVT_THROW_TO_BASE: OnThrow(b); break;
    case EVT_FIELDING_ERROR: OnFieldingError(a, b); break;
    case EVT_RUNNER_BASE: OnRunnerBase(a, b); break;
    case EVT_PLAYER_OUT: OnPlayerOut(a, b); break;
    case EVT_LINEUP_SET: OnLineupSet(a, b); break;
    case EVT_POSITION_SWAP_FROM: OnSwapFrom(a, b); break;
    case EVT_POSITION_SWAP_TO: OnSwapTo(a, b); break;
    default: break;
  }
  return answer;
}

// --- Called by the quick simulation and the teams on the field ---

void GStats_StartSimulation() {
  GStats_RegisterListener();
  gGameStats.active = 0;
  GameStatsTeam* f = GStats_FieldingBlock();
  if (f && f->currentPitcher == 0) GStats_UpdatePitchersOfRecord(nullptr, GStats_SideOfBlock(f));
}

void GStats_SetSwingKind(i32 kind) { gGameStats.swingKind = static_cast<u8>(kind); }

void GStats_PlaceRunner(GamePlayerLine* line, i32 base) {
  if (!line) return;
  gGameStats.playersOnBase += 1;
  GStats_SetRunnerBase(line, base);
  const GamePlayerLine* pitcher = GStats_CurrentPitcher();
  const PlayerRecord* responsible = GStats_GetLinePlayer(pitcher);
  if (!pitcher) responsible = Lineup_GetPlayerFromPosition(OtherSide(GStats_SideOfLine(line)), 1);
  WriteLE32(line->b + GPL_RESPONSIBLE, GStats_PlayerRef(responsible));
  line->b[GPL_BASE] = static_cast<u8>(base);
}
