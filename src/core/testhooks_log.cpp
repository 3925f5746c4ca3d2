// The test game's log (host test hooks): every event posted during the
// game, one line each, from a listener registered first on the emptied
// bus; at the game's end the line score (also traced) and the batting and
// pitching lines of the box score, and the event stream's own counts of
// runs, outs, strikeouts, walks and hit batsmen beside the box score's.
#include <cstdio>

#include "base/event.h"
#include "core/testhooks_local.h"
#include "game/gameblock.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "platform/sys.h"
#include "platform/testhooks.h"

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
    {EVT_REPLAY_START, "EVT_REPLAY_START"},
    {EVT_REPLAY_END, "EVT_REPLAY_END"},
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

constexpr u32 OUT_KIND_STRIKEOUT = 3;
constexpr u32 BASE_HOME = 4;

// The event stream's tallies by batting side: cleared when the listener
// registers at each game's set-up.
struct Tally {
  i32 runs, outs, strikeouts, walks, hitByPitch;
};
Tally sTally[2];
EventListener sLogListener;
int sLogging = 0;

void OnEvent(const EventMessage* m) {
  const int side = gGame.homeBatting ? 1 : 0;
  switch (m->code) {
    case EVT_RUNNER_BASE:
      if (m->b == BASE_HOME) ++sTally[side].runs;
      break;
    case EVT_PLAYER_OUT:
      ++sTally[side].outs;
      if (m->b == OUT_KIND_STRIKEOUT) ++sTally[side].strikeouts;
      break;
    case EVT_WALK:
      ++sTally[side].walks;
      break;
    case EVT_HIT_BY_PITCH:
      ++sTally[side].hitByPitch;
      break;
    default:
      break;
  }
  if (!Host_TestGameLogPath()) return;
  char line[128];
  std::snprintf(line, sizeof line, "event step=%d code=%d name=%s a=%u b=%u", static_cast<int>(gGame.stepCounter),
                static_cast<int>(m->code), NameOf(m->code), static_cast<unsigned>(m->a), static_cast<unsigned>(m->b));
  Host_TestGameLogLine(line);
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

int Word16(const GamePlayerLine* line, u32 at) { return static_cast<int>(ReadLE16(line->b + at)); }

}  // namespace

void TestHooks_RegisterGameLog() {
  sTally[0] = sTally[1] = Tally{};
  static u8 codes[128];
  for (int c = 1; c < 128; ++c) codes[c - 1] = static_cast<u8>(c);
  codes[127] = 0;
  Event_RegisterListener(&sLogListener, "Test Game Log", OnEvent, codes);
  sLogging = 1;
}

void TestHooks_WriteBoxScore() {
  char text[256];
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
      if (static_cast<i8>(l->b[GPL_BATTING_ORDER]) < 0 && l->b[GPL_PLATE_APPEARANCES] == 0) continue;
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
                    "pitch side=%d id=%d outs=%d bf=%d h=%d r=%d er=%d bb=%d so=%d hr=%d hbp=%d pitches=%d strikes=%d "
                    "balls=%d w=%d l=%d sv=%d",
                    side, PlayerId(l), l->b[GPL_OUTS], l->b[GPL_BATTERS_FACED], l->b[GPL_HITS_ALLOWED],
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
    int outs = 0;
    for (int i = 0; i < LineCount(fielding); ++i) outs += fielding->lines[i].b[GPL_OUTS];
    std::snprintf(text, sizeof text, "box side=%d runs=%d outs=%d so=%d bb=%d hbp=%d", side,
                  static_cast<int>(GStats_GetTeamRuns(side)), outs, static_cast<int>(GStats_GetTeamStrikeouts(side)),
                  static_cast<int>(GStats_GetTeamWalks(side)), static_cast<int>(GStats_GetTeamHitByPitch(side)));
    Host_TestGameLogLine(text);
  }
}

void TestHooks_EndGameLog() {
  if (sLogging) Event_RegisterListener(&sLogListener, nullptr, nullptr, nullptr);
  sLogging = 0;
  Host_TestGameLogClose();
}
