// The test game's log (host test hooks): every event posted during the
// game, one line each, from a listener registered first on the emptied
// bus; at the game's end the line score (also traced) and the batting and
// pitching lines of the box score, and the event stream's own counts of
// runs, outs, strikeouts, walks and hit batsmen beside the box score's.
#include <cstdio>

#include "base/event.h"
#include "core/testhooks.h"
#include "core/testhooks_local.h"
#include "game/ball_launch.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/duel.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "platform/inputscript.h"
#include "platform/sys.h"
#include "platform/testhooks.h"
#include "sound/voice.h"

namespace {

struct EventName {
  u8 code;
  const char* name;
};
// The named codes of the event table; others log as "EVT_UNNAMED".
constexpr EventName kEventNames[] = {
    {EVT_PLAY_STATE, "EVT_PLAY_STATE"},
    {EVT_HALF_INNING, "EVT_HALF_INNING"},
    {EVT_NEW_BATTER, "EVT_NEW_BATTER"},
    {EVT_LINEUP_SET, "EVT_LINEUP_SET"},
    {EVT_POSITION_SWAP_FROM, "EVT_POSITION_SWAP_FROM"},
    {EVT_POSITION_SWAP_TO, "EVT_POSITION_SWAP_TO"},
    {EVT_FIELDING_ERROR, "EVT_FIELDING_ERROR"},
    {EVT_PITCH_START, "EVT_PITCH_START"},
    {EVT_PAUSE_OPENED, "EVT_PAUSE_OPENED"},
    {EVT_PAUSE_CLOSED, "EVT_PAUSE_CLOSED"},
    {EVT_GAMEINIT_DONE, "EVT_GAMEINIT_DONE"},
    {EVT_HALF_INNING_INTRO, "EVT_HALF_INNING_INTRO"},
    {EVT_HALF_INNING_OVER, "EVT_HALF_INNING_OVER"},
    {EVT_HALF_INNING_BOOKED, "EVT_HALF_INNING_BOOKED"},
    {EVT_PLAY_OVER, "EVT_PLAY_OVER"},
    {EVT_GAME_OVER, "EVT_GAME_OVER"},
    {EVT_BATTER_BOOKED, "EVT_BATTER_BOOKED"},
    {EVT_BATTER_STEPS_OUT, "EVT_BATTER_STEPS_OUT"},
    {EVT_BATTER_OFFERS, "EVT_BATTER_OFFERS"},
    {EVT_PITCH_RELEASED, "EVT_PITCH_RELEASED"},
    {EVT_STRIKE, "EVT_STRIKE"},
    {EVT_BALL, "EVT_BALL"},
    {EVT_BAT_CONTACT, "EVT_BAT_CONTACT"},
    {EVT_BALL_PATH_COMPLETE, "EVT_BALL_PATH_COMPLETE"},
    {EVT_BALL_CALL, "EVT_BALL_CALL"},
    {EVT_BALL_ON_GROUND, "EVT_BALL_ON_GROUND"},
    {EVT_WALK, "EVT_WALK"},
    {EVT_HIT_BY_PITCH, "EVT_HIT_BY_PITCH"},
    {EVT_PITCH_HIT_BATTER, "EVT_PITCH_HIT_BATTER"},
    {EVT_STEAL_START, "EVT_STEAL_START"},
    {EVT_RUNNER_BASE, "EVT_RUNNER_BASE"},
    {EVT_RUNNER_BASE_DELAYED, "EVT_RUNNER_BASE_DELAYED"},
    {EVT_BALL_FIELDED, "EVT_BALL_FIELDED"},
    {EVT_THROW_TO_BASE, "EVT_THROW_TO_BASE"},
    {EVT_PLAYER_OUT, "EVT_PLAYER_OUT"},
    {EVT_BATTER_AVOIDS_PITCH, "EVT_BATTER_AVOIDS_PITCH"},
    {EVT_RUNNER_NO_SLIDE_HOME, "EVT_RUNNER_NO_SLIDE_HOME"},
    {EVT_PLATE_COLLISION, "EVT_PLATE_COLLISION"},
    {EVT_GROUND_RULE_DOUBLE, "EVT_GROUND_RULE_DOUBLE"},
    {EVT_CUTSCENE_END, "EVT_CUTSCENE_END"},
    {EVT_CUTSCENE_START, "EVT_CUTSCENE_START"},
    {EVT_CUTSCENE_CUE, "EVT_CUTSCENE_CUE"},
    {EVT_CUTSCENE_LATE_CUE, "EVT_CUTSCENE_LATE_CUE"},
    {EVT_REPLAY_START, "EVT_REPLAY_START"},
    {EVT_REPLAY_END, "EVT_REPLAY_END"},
    {EVT_CUTSCENE_SKIPPED, "EVT_CUTSCENE_SKIPPED"},
    {EVT_RUNS_SCORED, "EVT_RUNS_SCORED"},
    {EVT_PLAY_SETTLED, "EVT_PLAY_SETTLED"},
    {EVT_FLY_CAUGHT, "EVT_FLY_CAUGHT"},
    {EVT_OUT_AT_BASE, "EVT_OUT_AT_BASE"},
    {EVT_BALL_CAUGHT, "EVT_BALL_CAUGHT"},
    {EVT_SOUND_DONE, "EVT_SOUND_DONE"},
    {EVT_FIELDER_DIVE, "EVT_FIELDER_DIVE"},
    {EVT_FIELDER_JUMP, "EVT_FIELDER_JUMP"},
    {EVT_FIELDER_WALL_LEAP, "EVT_FIELDER_WALL_LEAP"},
    {EVT_COLLISION_INFO, "EVT_COLLISION_INFO"},
    {EVT_RUNNER_SLIDES, "EVT_RUNNER_SLIDES"},
    {EVT_BAT_HIT, "EVT_BAT_HIT"},
    {EVT_BALL_DEFLECTED, "EVT_BALL_DEFLECTED"},
    {EVT_BALL_HIT_OBJECT, "EVT_BALL_HIT_OBJECT"},
    {EVT_HOME_RUN_NEAR_FIELDER, "EVT_HOME_RUN_NEAR_FIELDER"},
    {EVT_BALL_AT_WALL, "EVT_BALL_AT_WALL"},
    {EVT_SLOMO_START, "EVT_SLOMO_START"},
    {EVT_SLOMO_END, "EVT_SLOMO_END"},
    {EVT_APPMODE_CHANGED, "EVT_APPMODE_CHANGED"},
};

const char* NameOf(u8 code) {
  for (const EventName& e : kEventNames)
    if (e.code == code) return e.name;
  return "EVT_UNNAMED";
}

constexpr u32 OUT_KIND_FLY_CAUGHT = 0;
constexpr u32 OUT_KIND_FORCED = 1;
constexpr u32 OUT_KIND_STRIKEOUT = 3;
constexpr u32 FLY_KIND_INFIELD_RULE = 4;
constexpr u32 BASE_HOME = 4;
constexpr u32 CALL_FOUL = 1;
constexpr u32 OFFER_SWING = 1;    // EVT_BATTER_OFFERS: a full swing (3: a bunt)
constexpr u8 SWING_KIND_POWER = 3;  // the batting side's swing-kind argument

// The event stream's tallies by batting side: cleared when the listener
// registers at each game's set-up. The runs follow the scoring rules on
// their own, from the events alone: a runner's touch of home is a run
// only once per play; a touch before a fly is caught does not stand (the
// runner must tag up after the catch), nor one before a foul call (the
// runners go back); when the half-inning's third out
// is the batter's before he reaches first, a force out or a caught fly, no
// run of that play stands; the rest stand at the play's end.
struct Tally {
  i32 runs, outs, strikeouts, walks, hitByPitch;
  i32 halves;          // half-innings batted
  i32 completedHalves; // of those, the ones ended by a third out
  // How the side swung and what its contacts did, for the averages (not
  // checked against the box score): full swings, those of them power
  // swings, bat contacts, contacts called foul, the rest (balls in play),
  // and of those the ones launched as fly balls.
  i32 swings, powerSwings, contacts, fouls, inPlay, flies;
};
Tally sTally[2];
// The last bat contact until the next pitch, half-inning or game end:
// whether it was called foul, else it counts as a ball in play.
struct Contact {
  bool open;
  bool foul;
  bool fly;
  int side;
};
Contact sContact;
i32 sHalfOuts = 0;       // outs of the half-inning under way
i32 sBatterPosition = -1;
bool sBatterOnBase = false;  // the batter has reached first on this turn
i32 sPlayRuns = 0;       // runs of the play under way, not yet standing
u32 sPlayScorers = 0;    // their lineup positions, as bits
// A foul call makes the ball dead until the next pitch: the runners still
// on their way touch bases that are not theirs (the box score ignores
// them), and are then put back.
bool sDeadBall = false;
i32 sLastPlayState = -1;
i32 sPlayStateStep = 0;  // game step at which the play state last changed
// Pitches at which the box score's runners on first, second and third
// were not the game's; the first one is traced.
i32 sRunnerMismatches = 0;
// Pitches set up since the game log was registered.
i32 sPitchesStarted = 0;
int sRunnerMismatchSide = 0;  // the batting side at the first
EventListener sLogListener;
int sLogging = 0;

void CloseContact() {
  if (!sContact.open) return;
  Tally& t = sTally[sContact.side];
  if (sContact.foul) {
    ++t.fouls;
  } else {
    ++t.inPlay;
    if (sContact.fly) ++t.flies;
  }
  sContact = Contact{};
}

void CommitPlayRuns(int side) {
  sTally[side].runs += sPlayRuns;
  sPlayRuns = 0;
  sPlayScorers = 0;
}

// The lineup position of the box score's runner on a base, and of the
// game's (0 none; the batting side's).
int BoxRunner(i32 base) {
  const GamePlayerLine* line = GStats_GetRunnerOnBase(base);
  return line ? line->b[GPL_POSITION] : 0;
}
int GameRunner(i32 base) {
  const Player* player = FieldSlot_GetPlayer(FIELDSLOT_BATTER + base);
  return player ? player->lineupPosition : 0;
}

// At each pitch the box score must have the game's runners on base.
void CompareRunners() {
  int box[4] = {}, game[4] = {};
  bool same = true;
  for (i32 base = 1; base <= 3; ++base) {
    box[base] = BoxRunner(base);
    game[base] = GameRunner(base);
    same = same && box[base] == game[base];
  }
  if (same || ++sRunnerMismatches > 1) return;
  sRunnerMismatchSide = gGame.homeBatting ? 1 : 0;
  Sys_Trace("test hook: box score's runners (positions on 1st 2nd 3rd) %d %d %d, the game's %d %d %d (inning %d, half %d, "
            "outs %d, step %d)",
            box[1], box[2], box[3], game[1], game[2], game[3], static_cast<int>(gGame.inning), static_cast<int>(gGame.half),
            static_cast<int>(gGame.outs), static_cast<int>(gGame.stepCounter));
}

void TallyEvent(const EventMessage* m) {
  const int side = gGame.homeBatting ? 1 : 0;
  switch (m->code) {
    case EVT_HALF_INNING:
      CloseContact();
      sHalfOuts = 0;
      sPlayRuns = 0;
      sPlayScorers = 0;
      sDeadBall = false;
      ++sTally[m->a == 1 ? 1 : 0].halves;
      break;
    case EVT_NEW_BATTER:
      sBatterPosition = static_cast<i32>(m->b);
      sBatterOnBase = false;
      CommitPlayRuns(side);
      break;
    case EVT_PLAY_STATE:
      if (static_cast<i32>(m->a) != sLastPlayState) {
        sLastPlayState = static_cast<i32>(m->a);
        sPlayStateStep = gGame.stepCounter;
      }
      break;
    case EVT_RUNNER_BASE: {
      if (sDeadBall) break;
      const u32 bit = 1u << (m->a & 31);
      if (static_cast<i32>(m->a) == sBatterPosition && m->b >= 1) sBatterOnBase = true;
      if (m->b == BASE_HOME && sHalfOuts < 3 && !(sPlayScorers & bit)) {
        sPlayScorers |= bit;
        ++sPlayRuns;
      }
      break;
    }
    case EVT_FLY_CAUGHT:
      if (m->b != FLY_KIND_INFIELD_RULE) {
        sPlayRuns = 0;
        sPlayScorers = 0;
      }
      break;
    case EVT_BATTER_OFFERS:
      if (m->a == OFFER_SWING) {
        ++sTally[side].swings;
        if (BattingTeam && BattingTeam->commandArgument2 == SWING_KIND_POWER) ++sTally[side].powerSwings;
      }
      break;
    case EVT_BAT_HIT: {
      // The launch has classified the ball before this event.
      CloseContact();
      ++sTally[side].contacts;
      const u8 type = gGame.contact[GAME_CONTACT_HIT_TYPE];
      sContact = Contact{true, false, type == HIT_TYPE_FLY_DEEP || type == HIT_TYPE_FLY_SHALLOW, side};
      break;
    }
    case EVT_BALL_CALL:
      if (m->a == CALL_FOUL) {
        if (sContact.open) sContact.foul = true;
        sPlayRuns = 0;
        sPlayScorers = 0;
        sBatterOnBase = false;
        sDeadBall = true;
      }
      break;
    case EVT_PITCH_RELEASED:
      CompareRunners();
      break;
    case EVT_PLAYER_OUT:
      ++sTally[side].outs;
      if (m->b == OUT_KIND_STRIKEOUT) ++sTally[side].strikeouts;
      if (++sHalfOuts == 3) {
        ++sTally[side].completedHalves;
        const bool batter = static_cast<i32>(m->a) == sBatterPosition && !sBatterOnBase;
        if (batter || m->b == OUT_KIND_FORCED || m->b == OUT_KIND_FLY_CAUGHT || m->b == OUT_KIND_STRIKEOUT) {
          sPlayRuns = 0;
          sPlayScorers = 0;
        }
        CommitPlayRuns(side);
      }
      break;
    case EVT_WALK:
      ++sTally[side].walks;
      break;
    case EVT_HIT_BY_PITCH:
      ++sTally[side].hitByPitch;
      break;
    case EVT_PITCH_START:
      ++sPitchesStarted;
      sDeadBall = false;
      CloseContact();
      CommitPlayRuns(side);
      break;
    case EVT_HALF_INNING_OVER:
    case EVT_GAME_OVER:
      CloseContact();
      CommitPlayRuns(side);
      break;
    case EVT_PLAY_OVER:
      CommitPlayRuns(side);
      break;
    default:
      break;
  }
}

// The situation for the log's readers (tools/runner_stats.py): before
// each pitch, the game's runners on first, second and third (lineup
// positions, 0 none), the batter, the outs, and both sides' running box
// score totals; also at each half-inning's start and the game's end, so
// a play's outcome is the difference to the next such line.
void LogState(const char* when) {
  int totals[2][6];
  for (int side = 0; side < 2; ++side) {
    InningLine line;
    GStats_SumInningLines(&line, GStats_GetTeamBlock(side), 0);
    totals[side][0] = GStats_GetTeamRuns(side);
    totals[side][1] = line.c[IL_HITS];
    totals[side][2] = line.c[IL_DOUBLES];
    totals[side][3] = line.c[IL_TRIPLES];
    totals[side][4] = line.c[IL_HOME_RUNS];
    totals[side][5] = line.c[IL_ERRORS];
  }
  char text[256];
  std::snprintf(text, sizeof text,
                "state step=%d when=%s inning=%d half=%d outs=%d r1=%d r2=%d r3=%d batter=%d box0=%d,%d,%d,%d,%d,%d "
                "box1=%d,%d,%d,%d,%d,%d",
                static_cast<int>(gGame.stepCounter), when, static_cast<int>(gGame.inning), static_cast<int>(gGame.half),
                static_cast<int>(Game_GetOuts()), GameRunner(1), GameRunner(2), GameRunner(3), GameRunner(0), totals[0][0],
                totals[0][1], totals[0][2], totals[0][3], totals[0][4], totals[0][5], totals[1][0], totals[1][1],
                totals[1][2], totals[1][3], totals[1][4], totals[1][5]);
  Host_TestGameLogLine(text);
}

// A game of Ziv Azuz (game kind 3).
bool IsDuel() { return gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == 3; }

void OnEvent(const EventMessage* m) {
  TallyEvent(m);
  if (!Host_TestGameLogPath()) return;
  if (m->code == EVT_PITCH_RELEASED) LogState("pitch");
  if (m->code == EVT_HALF_INNING) LogState("half");
  if (m->code == EVT_GAME_OVER) LogState("end");
  char line[128];
  const int at = std::snprintf(line, sizeof line, "event step=%d code=%d name=%s a=%u b=%u",
                               static_cast<int>(gGame.stepCounter), static_cast<int>(m->code), NameOf(m->code),
                               static_cast<unsigned>(m->a), static_cast<unsigned>(m->b));
  // Ziv Azuz scores a ball call by its distance: a scorer reading the log
  // needs it, and the play state a fielded ball came in.
  if (IsDuel() && m->code == EVT_BALL_CALL)
    std::snprintf(line + at, sizeof line - static_cast<size_t>(at), " feet=%d", static_cast<int>(Duel_GetHitDistance()));
  if (IsDuel() && m->code == EVT_BALL_FIELDED)
    std::snprintf(line + at, sizeof line - static_cast<size_t>(at), " state=%d", static_cast<int>(gGame.playState));
  Host_TestGameLogLine(line);
  // The end of a commentary clip with the main loop's update step, by
  // which a reader places it in the sound dump as the commentary's own
  // start lines are placed. The id is the voice's: the comment id of a
  // line's clip, the clip number of a raw clip.
  if (m->code == EVT_SOUND_DONE && m->b == VOICE_DONE_COMMENT) {
    std::snprintf(line, sizeof line, "comment-end step=%d update=%u id=%u", static_cast<int>(gGame.stepCounter),
                  static_cast<unsigned>(Input_GetStep()), static_cast<unsigned>(m->a));
    Host_TestGameLogLine(line);
  }
}

// To the log, and to the trace as well when asked.
void Out(const char* text, bool trace) {
  Host_TestGameLogLine(text);
  if (trace) Sys_Trace("%s", text);
}

int LineCount(const GameStatsTeam* block) {
  return block->lineCount < 0 ? 0 : block->lineCount > GSTATS_MAX_LINES ? GSTATS_MAX_LINES : block->lineCount;
}

int PlayerId(const GamePlayerLine* line) {
  const PlayerRecord* r = GStats_GetLinePlayer(line);
  return r ? static_cast<int>(PR_GetI16(r, PR_PLAYER_ID)) : -1;
}

// The outs a side's pitchers got: whole innings and the outs beyond.
int PitchedOuts(const GameStatsTeam* block) {
  int outs = 0;
  for (int i = 0; i < LineCount(block); ++i) outs += 3 * block->lines[i].b[GPL_INNINGS] + block->lines[i].b[GPL_OUTS];
  return outs;
}

int Word16(const GamePlayerLine* line, u32 at) { return static_cast<int>(ReadLE16(line->b + at)); }

}  // namespace

void TestHooks_RegisterGameLog() {
  sTally[0] = sTally[1] = Tally{};
  sContact = Contact{};
  sHalfOuts = 0;
  sBatterPosition = -1;
  sBatterOnBase = false;
  sPlayRuns = 0;
  sPlayScorers = 0;
  sDeadBall = false;
  sLastPlayState = -1;
  sPlayStateStep = gGame.stepCounter;
  sRunnerMismatches = 0;
  sPitchesStarted = 0;
  static u8 codes[128];
  for (int c = 1; c < 128; ++c) codes[c - 1] = static_cast<u8>(c);
  codes[127] = 0;
  Event_RegisterListener(&sLogListener, "Test Game Log", OnEvent, codes);
  sLogging = 1;
}

void TestHooks_LogSetup(const char* when, const GameSettings* g) {
  if (!g || !Host_TestGameLogPath()) return;
  char text[220];
  std::snprintf(text, sizeof text,
                "setup %s mode=%d innings=%d home=%d team0=%d uniform0=%d control0=%d pad0=%d team1=%d uniform1=%d "
                "control1=%d pad1=%d",
                when, static_cast<int>(g->word[GAMESETTINGS_WORD_GAME_MODE]), static_cast<int>(g->word[GAMESETTINGS_WORD_INNINGS]),
                static_cast<int>(g->word[GAMESETTINGS_WORD_HOME_INDEX]), static_cast<int>(GameSettings_GetTeamId(g, 0)),
                static_cast<int>(GameSettings_GetUniform(g, 0)), static_cast<int>(g->word[GAMESETTINGS_WORD_TEAM0_CONTROL]),
                static_cast<int>(g->word[GAMESETTINGS_WORD_TEAM0_PAD]), static_cast<int>(GameSettings_GetTeamId(g, 1)),
                static_cast<int>(GameSettings_GetUniform(g, 1)), static_cast<int>(g->word[GAMESETTINGS_WORD_TEAM1_CONTROL]),
                static_cast<int>(g->word[GAMESETTINGS_WORD_TEAM1_PAD]));
  Host_TestGameLogLine(text);
}

void TestHooks_WriteBoxScore() {
  char text[256];
  if (IsDuel()) {
    for (int p = 0; p < Duel_GetPlayerCount(); ++p) {
      std::snprintf(text, sizeof text, "duel player=%d score=%d home_runs=%d longest=%d", p,
                    static_cast<int>(Duel_GetScore(p)), static_cast<int>(Duel_GetHomeRuns(p)),
                    static_cast<int>(Duel_GetLongestHit(p)));
      Out(text, true);
    }
    std::snprintf(text, sizeof text, "duel turns=%d of %d winner=%d", static_cast<int>(Duel_GetCurrentTurn()),
                  static_cast<int>(Duel_GetTurnCount()), static_cast<int>(Duel_GetLeader()));
    Out(text, true);
  }
  const int innings = static_cast<int>(gGame.inning);
  std::snprintf(text, sizeof text, "innings: %d", innings);
  Out(text, true);
  // The line score: inning numbers, then runs by inning and R H E for the
  // visitors and the home side ("x" where the home side did not bat).
  int at = std::snprintf(text, sizeof text, "team");
  for (int i = 1; i <= innings && at < 200; ++i) at += std::snprintf(text + at, sizeof text - static_cast<size_t>(at), " %2d", i);
  std::snprintf(text + at, sizeof text - static_cast<size_t>(at), "   R  H  E");
  Out(text, true);
  const bool homeSkippedLast = gGame.half == 0;
  for (int side = 0; side < 2; ++side) {
    GameStatsTeam* block = GStats_GetTeamBlock(side);
    at = std::snprintf(text, sizeof text, "%s", side == 0 ? "away" : "home");
    for (int i = 1; i <= innings && at < 200; ++i) {
      if (side == 1 && i == innings && homeSkippedLast)
        at += std::snprintf(text + at, sizeof text - static_cast<size_t>(at), "  x");
      else
        at += std::snprintf(text + at, sizeof text - static_cast<size_t>(at), " %2d",
                            static_cast<int>(GStats_GetInningLine(block, i)->c[IL_RUNS]));
    }
    InningLine total;
    GStats_SumInningLines(&total, block, 0);
    std::snprintf(text + at, sizeof text - static_cast<size_t>(at), " %3d %2d %2d", static_cast<int>(GStats_GetTeamRuns(side)),
                  static_cast<int>(GStats_GetTeamHits(side)), static_cast<int>(total.c[IL_ERRORS]));
    Out(text, true);
  }
  if (!Host_TestGameLogPath()) return;
  for (int side = 0; side < 2; ++side) {
    const GameStatsTeam* block = GStats_GetTeamBlock(side);
    for (int i = 0; i < LineCount(block); ++i) {
      const GamePlayerLine* l = &block->lines[i];
      // Those who neither batted nor made a play in the field (a pitcher
      // who does not bat has his fielding line).
      const bool fielded = l->b[GPL_PUTOUTS] != 0 || l->b[GPL_ASSISTS] != 0 || l->b[GPL_ERRORS] != 0;
      if (static_cast<i8>(l->b[GPL_BATTING_ORDER]) < 0 && l->b[GPL_PLATE_APPEARANCES] == 0 && !fielded) continue;
      std::snprintf(text, sizeof text,
                    "bat side=%d order=%d pos=%d id=%d pa=%d ab=%d r=%d h=%d 2b=%d 3b=%d hr=%d rbi=%d bb=%d hbp=%d so=%d "
                    "sb=%d cs=%d sac=%d po=%d a=%d e=%d",
                    side, static_cast<int>(static_cast<i8>(l->b[GPL_BATTING_ORDER])), l->b[GPL_POSITION], PlayerId(l),
                    l->b[GPL_PLATE_APPEARANCES], l->b[GPL_AT_BATS], l->b[GPL_RUNS], l->b[GPL_HITS], l->b[GPL_DOUBLES],
                    l->b[GPL_TRIPLES], l->b[GPL_HOME_RUNS], l->b[GPL_RBI], l->b[GPL_WALKS], l->b[GPL_HIT_BY_PITCH],
                    l->b[GPL_STRIKEOUTS], l->b[GPL_STOLEN_BASES], l->b[GPL_CAUGHT_STEALING], l->b[GPL_SACRIFICES],
                    l->b[GPL_PUTOUTS], l->b[GPL_ASSISTS], l->b[GPL_ERRORS]);
      Host_TestGameLogLine(text);
    }
    for (int i = 0; i < LineCount(block); ++i) {
      const GamePlayerLine* l = &block->lines[i];
      if (!l->b[GPL_APPEARED] && Word16(l, GPL_PITCHES) == 0) continue;
      std::snprintf(text, sizeof text,
                    "pitch side=%d id=%d ip=%d.%d bf=%d h=%d r=%d er=%d bb=%d so=%d hr=%d hbp=%d pitches=%d strikes=%d "
                    "balls=%d w=%d l=%d sv=%d",
                    side, PlayerId(l), l->b[GPL_INNINGS], l->b[GPL_OUTS], l->b[GPL_BATTERS_FACED], l->b[GPL_HITS_ALLOWED],
                    l->b[GPL_RUNS_ALLOWED], l->b[GPL_EARNED_RUNS], l->b[GPL_WALKS_ALLOWED], l->b[GPL_STRIKEOUTS_PITCHED],
                    l->b[GPL_HOME_RUNS_ALLOWED], l->b[GPL_BATTERS_HIT], Word16(l, GPL_PITCHES), Word16(l, GPL_STRIKES),
                    Word16(l, GPL_BALLS), l->b[GPL_WIN], l->b[GPL_LOSS], l->b[GPL_SAVE]);
      Host_TestGameLogLine(text);
    }
  }
  // The event stream's counts beside the box score's, by batting side.
  for (int side = 0; side < 2; ++side) {
    const Tally& t = sTally[side];
    std::snprintf(text, sizeof text, "events side=%d runs=%d outs=%d so=%d bb=%d hbp=%d", side, t.runs, t.outs,
                  t.strikeouts, t.walks, t.hitByPitch);
    Host_TestGameLogLine(text);
    const GameStatsTeam* fielding = GStats_GetTeamBlock(1 - side);
    const int outs = PitchedOuts(fielding);
    InningLine batting;
    GStats_SumInningLines(&batting, GStats_GetTeamBlock(side), 0);
    std::snprintf(text, sizeof text, "box side=%d runs=%d outs=%d so=%d bb=%d hbp=%d lob=%d", side,
                  static_cast<int>(GStats_GetTeamRuns(side)), outs, static_cast<int>(GStats_GetTeamStrikeouts(side)),
                  static_cast<int>(GStats_GetTeamWalks(side)), static_cast<int>(GStats_GetTeamHitByPitch(side)),
                  static_cast<int>(batting.c[IL_LEFT_ON_BASE]));
    Host_TestGameLogLine(text);
  }
}

void TestHooks_EndGameLog() {
  if (sLogging) Event_RegisterListener(&sLogListener, nullptr, nullptr, nullptr);
  sLogging = 0;
  Host_TestGameLogClose();
}

i32 TestHooks_GetPitchesStarted() { return sPitchesStarted; }

i32 TestHooks_GetPlayStateAge(i32* state) {
  *state = sLastPlayState;
  return gGame.stepCounter - sPlayStateStep;
}

int TestHooks_CheckGame(int game, u32 seed) {
  int faults = 0;
  char text[256];
  auto fault = [&](const char* what, int side, int value) {
    std::snprintf(text, sizeof text, "season fault: game %d seed %u side %d: %s (%d)", game, static_cast<unsigned>(seed),
                  side, what, value);
    Sys_Trace("%s", text);
    ++faults;
  };
  i32 runs[2], hits[2], so[2], bb[2], hbp[2], hr[2], errors[2], lineRuns[2], outs[2];
  for (int side = 0; side < 2; ++side) {
    GameStatsTeam* block = GStats_GetTeamBlock(side);
    InningLine total;
    GStats_SumInningLines(&total, block, 0);
    runs[side] = GStats_GetTeamRuns(side);
    hits[side] = GStats_GetTeamHits(side);
    so[side] = GStats_GetTeamStrikeouts(side);
    bb[side] = GStats_GetTeamWalks(side);
    hbp[side] = GStats_GetTeamHitByPitch(side);
    hr[side] = total.c[IL_HOME_RUNS];
    errors[side] = total.c[IL_ERRORS];
    lineRuns[side] = 0;
    // Innings past the box score's last line are kept in that line: each
    // stored line is summed once.
    const i32 lines = gGame.inning < GSTATS_MAX_INNINGS ? gGame.inning : GSTATS_MAX_INNINGS;
    for (int i = 1; i <= lines; ++i) lineRuns[side] += GStats_GetInningLine(block, i)->c[IL_RUNS];
    outs[side] = PitchedOuts(GStats_GetTeamBlock(1 - side));  // the outs made against the side
  }
  // The plausible most of a nine-inning game, in proportion for extra
  // innings (a 19-inning game can strike out 29).
  const i32 innings = gGame.inning > 9 ? gGame.inning : 9;
  auto most = [innings](i32 nine) { return nine * innings / 9; };
  for (int side = 0; side < 2; ++side) {
    const Tally& t = sTally[side];
    char what[64];
    auto check = [&](const char* name, i32 value, i32 nine) {
      if (value >= 0 && value <= most(nine)) return;
      std::snprintf(what, sizeof what, "%s outside 0-%d", name, static_cast<int>(most(nine)));
      fault(what, side, value);
    };
    check("runs", runs[side], 25);
    check("hits", hits[side], 30);
    check("strikeouts", so[side], 25);
    check("walks", bb[side], 20);
    if (runs[side] > hits[side] + bb[side] + hbp[side] + errors[1 - side])
      fault("more runs than hits, walks, hit batsmen and errors against", side, runs[side]);
    if (lineRuns[side] != runs[side]) fault("the line score does not sum to the runs", side, lineRuns[side]);
    // Every completed half-inning is three outs; an unfinished last one
    // (a walk-off) its own outs.
    const bool unfinished = t.halves > t.completedHalves;
    const i32 expected = 3 * t.completedHalves + (unfinished ? sHalfOuts : 0);
    if (outs[side] != expected) fault("the pitchers' outs are not 3 per completed half-inning", side, outs[side]);
    if (t.runs != runs[side]) fault("runs of the events and of the box score differ", side, t.runs);
    if (t.outs != outs[side]) fault("outs of the events and of the box score differ", side, t.outs);
    if (t.strikeouts != so[side]) fault("strikeouts of the events and of the box score differ", side, t.strikeouts);
    if (t.walks != bb[side]) fault("walks of the events and of the box score differ", side, t.walks);
    if (t.hitByPitch != hbp[side]) fault("hit batsmen of the events and of the box score differ", side, t.hitByPitch);
  }
  if (sRunnerMismatches > 0) fault("pitches with the box score's runners not the game's", sRunnerMismatchSide, sRunnerMismatches);
  // The summary: the checked counts first (older readers parse only
  // these), then what the averages read beside them, each per side
  // (visitors, home): the batters' doubles, triples, at-bats, plate
  // appearances, hit batsmen and sacrifices from the box score; the
  // pitches the side saw (its opponents' pitching lines); and from the
  // event stream its full swings, power swings, bat contacts, contacts
  // called foul, balls in play and fly balls among them.
  CloseContact();
  i32 doubles[2], triples[2], atBats[2], plateAppearances[2], sacrifices[2], pitchesSeen[2];
  for (int side = 0; side < 2; ++side) {
    const GameStatsTeam* block = GStats_GetTeamBlock(side);
    doubles[side] = triples[side] = atBats[side] = plateAppearances[side] = sacrifices[side] = 0;
    for (int i = 0; i < LineCount(block); ++i) {
      const GamePlayerLine* l = &block->lines[i];
      doubles[side] += l->b[GPL_DOUBLES];
      triples[side] += l->b[GPL_TRIPLES];
      atBats[side] += l->b[GPL_AT_BATS];
      plateAppearances[side] += l->b[GPL_PLATE_APPEARANCES];
      sacrifices[side] += l->b[GPL_SACRIFICES];
    }
    const GameStatsTeam* fielding = GStats_GetTeamBlock(1 - side);
    pitchesSeen[side] = 0;
    for (int i = 0; i < LineCount(fielding); ++i) pitchesSeen[side] += Word16(&fielding->lines[i], GPL_PITCHES);
  }
  const Tally& a = sTally[0];
  const Tally& h = sTally[1];
  char line[640];
  std::snprintf(line, sizeof line,
                "season game %d seed %u steps %d innings %d runs %d %d hits %d %d so %d %d bb %d %d hr %d %d e %d %d "
                "2b %d %d 3b %d %d ab %d %d pa %d %d hbp %d %d sac %d %d pitches %d %d swings %d %d power %d %d "
                "contacts %d %d fouls %d %d inplay %d %d flies %d %d",
                game, static_cast<unsigned>(seed), static_cast<int>(gGame.stepCounter), static_cast<int>(gGame.inning),
                runs[0], runs[1], hits[0], hits[1], so[0], so[1], bb[0], bb[1], hr[0], hr[1], errors[0], errors[1],
                doubles[0], doubles[1], triples[0], triples[1], atBats[0], atBats[1], plateAppearances[0],
                plateAppearances[1], hbp[0], hbp[1], sacrifices[0], sacrifices[1], pitchesSeen[0], pitchesSeen[1],
                a.swings, h.swings, a.powerSwings, h.powerSwings, a.contacts, h.contacts, a.fouls, h.fouls, a.inPlay,
                h.inPlay, a.flies, h.flies);
  Sys_Trace("%s", line);
  return faults;
}
