// The event-script reader and the game fixture (see event_script.h).
#include "event_script.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "base/standin_log.h"
#include "field_slots_support.h"
#include "frontend/shell.h"
#include "game/ball.h"
#include "game/game.h"
#include "hud/hud.h"
#include "league/gtdb.h"
#include "league/news.h"
#include "play/ai.h"
#include "roster/lineup.h"
#include "screens/profile.h"
#include "season/sim.h"
#include "user_block.h"

namespace {

struct Verb {
  const char* name;
  u8 code;
  int args;  // arguments read (missing ones are 0)
};
constexpr Verb VERBS[] = {
    {"half", EVT_HALF_INNING, 2},     {"batter", EVT_NEW_BATTER, 2},      {"sub", EVT_LINEUP_SET, 2},
    {"swapfrom", EVT_POSITION_SWAP_FROM, 2}, {"swapto", EVT_POSITION_SWAP_TO, 2}, {"error", EVT_FIELDING_ERROR, 2},
    {"halfover", EVT_HALF_INNING_OVER, 0}, {"playover", EVT_PLAY_OVER, 0}, {"gameover", EVT_GAME_OVER, 0},
    {"offer", EVT_BATTER_OFFERS, 1},  {"pitch", EVT_PITCH_RELEASED, 2},   {"strike", EVT_STRIKE, 1},
    {"ball", EVT_BALL, 0},            {"contact", EVT_BAT_CONTACT, 2},    {"call", EVT_BALL_CALL, 1},
    {"walk", EVT_WALK, 0},            {"hbp", EVT_HIT_BY_PITCH, 0},       {"runner", EVT_RUNNER_BASE, 2},
    {"fielded", EVT_BALL_FIELDED, 1}, {"caught", EVT_FLY_CAUGHT, 2},      {"throw", EVT_THROW_TO_BASE, 2},
    {"out", EVT_PLAYER_OUT, 2},
};

// Line counters an expectation may name.
struct LineField {
  const char* name;
  u32 at;
  // True for counters wider than a byte: "pitches" goes through GStats_GetLineI16, while "hits" is
  // a single byte of the line.
  bool i16;
};
constexpr LineField LINE_FIELDS[] = {
    {"pa", GPL_PLATE_APPEARANCES, false}, {"ab", GPL_AT_BATS, false},     {"hits", GPL_HITS, false},
    {"doubles", GPL_DOUBLES, false},      {"triples", GPL_TRIPLES, false}, {"hr", GPL_HOME_RUNS, false},
    {"runs", GPL_RUNS, false},            {"rbi", GPL_RBI, false},         {"walks", GPL_WALKS, false},
    {"k", GPL_STRIKEOUTS, false},         {"sb", GPL_STOLEN_BASES, false}, {"cs", GPL_CAUGHT_STEALING, false},
    {"sac", GPL_SACRIFICES, false},       {"hbp", GPL_HIT_BY_PITCH, false}, {"po", GPL_PUTOUTS, false},
    {"a", GPL_ASSISTS, false},            {"e", GPL_ERRORS, false},        {"ip", GPL_INNINGS, false},
    {"outs", GPL_OUTS, false},            {"ha", GPL_HITS_ALLOWED, false}, {"ra", GPL_RUNS_ALLOWED, false},
    {"er", GPL_EARNED_RUNS, false},       {"bb", GPL_WALKS_ALLOWED, false}, {"so", GPL_STRIKEOUTS_PITCHED, false},
    {"win", GPL_WIN, false},              {"loss", GPL_LOSS, false},       {"save", GPL_SAVE, false},
    {"cg", GPL_COMPLETE_GAME, false},     {"sho", GPL_SHUTOUT, false},     {"nohit", GPL_NO_HITTER, false},
    {"pitches", GPL_PITCHES, true},       {"strikes", GPL_STRIKES, true},  {"balls", GPL_BALLS, true},
};

// The game's outs as the harness keeps them for the game stand-in.
i32 sOuts = 0;

bool Expect(std::istringstream& in, std::string* why) {
  std::string what;
  in >> what;
  i32 side = 0, want = 0, got = 0;
  if (what == "runs" || what == "hits") {
    in >> side >> want;
    got = what == "runs" ? GStats_GetTeamRuns(side) : GStats_GetTeamHits(side);
  } else if (what == "finished") {
    in >> want;
    got = GStats_IsGameOver();
  } else if (what == "line") {
    i32 position = 0;
    std::string field;
    in >> side >> position >> field >> want;
    const GamePlayerLine* l = GStats_FindLineByPosition(side, position);
    if (!l) {
      *why = "no line";
      return false;
    }
    const LineField* f = nullptr;
    // Field names are unique in the table, so running on after a match does no harm.
    for (const LineField& c : LINE_FIELDS)
      if (field == c.name) f = &c;
    if (!f) {
      *why = "unknown field " + field;
      return false;
    }
    got = f->i16 ? GStats_GetLineI16(l, f->at) : l->b[f->at];
  } else {
    *why = "unknown expectation " + what;
    return false;
  }
  if (in.fail()) {
    *why = "bad expectation";
    return false;
  }
  if (got != want) {
    *why = "expected " + std::to_string(want) + ", got " + std::to_string(got);
    return false;
  }
  return true;
}

bool RunLine(const std::string& raw, std::string* why) {
  // Without a '#', find returns npos and substr keeps the whole line. A line that holds nothing
  // but a comment ends up empty and counts as success.
  std::string line = raw.substr(0, raw.find('#'));
  std::istringstream in(line);
  std::string word;
  if (!(in >> word)) return true;
  if (word == "expect") return Expect(in, why);
  if (word == "at") {
    f32 x = 0, y = 0;
    in >> x >> y;
    gBall.position.x = x;
    gBall.position.y = y;
    // The comma expression stores the reason and yields false; the position has already been
    // written by then.
    return !in.fail() || (*why = "bad at", false);
  }
  if (word == "zone") {
    i32 code = 0;
    f32 u = 0, v = 0;
    in >> code >> u >> v;
    gGame.zoneCode = static_cast<u8>(code);
    gBall.zoneU = u;
    gBall.zoneV = v;
    // A new zone belongs to a new pitch, so the hit-by-pitch mark of the previous one is cleared
    // with it.
    gBall.hitByPitch = 0;
    return !in.fail() || (*why = "bad zone", false);
  }
  if (word == "hitbatter") {
    i32 flag = 0;
    in >> flag;
    // Without a fielding team the flag is dropped and the line still succeeds.
    if (FieldingTeam) FieldingTeam->pitching.beanBall = flag;
    return true;
  }
  if (word == "pickoff") {
    i32 flag = 0;
    in >> flag;
    FieldSlots_Set(0, 1, flag ? 5 : 0);
    return true;
  }
  if (word == "sure") {
    i32 position = 0;
    in >> position;
    // The fielder the ball reaches first, with no landing in sight.
    gAIState.interceptingFielder = static_cast<i8>(position - 1);
    gAIState.quickestFielderFrames = 0;
    gBallEvents[BALL_EVENT_LANDING] = BallEvent{};
    return true;
  }
  for (const Verb& v : VERBS) {
    if (word != v.name) continue;
    i64 args[2] = {0, 0};
    // Once one read fails, the stream stays failed and the remaining arguments become 0 as well:
    // "error 6" posts (6, 0). Words beyond the verb's count are ignored.
    for (int i = 0; i < v.args; ++i)
      if (!(in >> args[i])) args[i] = 0;
    // The kind travels as the event's second value, so "strike 2" posts (0, 2).
    if (v.code == EVT_STRIKE) {
      args[1] = args[0];  // (pitch, kind)
      args[0] = 0;
    }
    // The outs are cleared before the post, so listeners already see a new half-inning with none
    // out.
    if (v.code == EVT_HALF_INNING) {
      sOuts = 0;
      gGame.outs = 0;
    }
    Event_Post(v.code, static_cast<u32>(args[0]), static_cast<u32>(args[1]));
    // Raised after the post, so listeners handle the third out while gGame.outs still reads 2.
    // Moving it up would change what they see.
    if (v.code == EVT_PLAYER_OUT) gGame.outs = ++sOuts;
    return true;
  }
  *why = "unknown word " + word;
  return false;
}

// Recorder of the codes the listener posts.
EventListener sRecorder;
std::vector<EventMessage> sPosted;
// The closing 0 ends the list.
constexpr u8 RECORDED_CODES[] = {EVT_HALF_INNING_BOOKED, EVT_BATTER_BOOKED, EVT_RUNS_SCORED, 0};
// Keeps a copy of the message, so Posted can read it long after the post has returned.
void Record(const EventMessage* m) { sPosted.push_back(*m); }

}  // namespace

// Stops at the first bad line, but events already posted keep their effect. Line numbers start at
// 1 and include blank and comment lines. error is written on failure alone and must not be null.
bool EventScript_Run(const std::string& text, std::string* error) {
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    std::string why;
    if (!RunLine(line, &why)) {
      *error = "line " + std::to_string(n) + " '" + line + "': " + why;
      return false;
    }
  }
  return true;
}

bool EventScript_RunFile(const std::string& path, std::string* error) {
  std::ifstream f(path);
  if (!f) {
    *error = "cannot open " + path;
    return false;
  }
  std::stringstream text;
  // An empty file puts text into a failed state, yet str() still returns an empty string, which
  // runs as a script without lines.
  text << f.rdbuf();
  return EventScript_Run(text.str(), error);
}

namespace {
// The HUD's announcements as logged calls (player id, stat, value), so the
// tests can count every post, not only the one left showing.
void LogPost(const char* poster, const PlayerRecord* player, i32 stat, i32 value) {
  // A post without a player is logged with -1 as its id.
  StandIn_Log(poster, player ? PR_GetI16(player, PR_PLAYER_ID) : -1, stat, value);
}
}  // namespace

// The base fixture goes first, and the log is cleared near the end so that calls made by the
// resets above do not enter a test's counts. Zeroing the news buffer also zeroes its write index,
// which lets News read from slot 0. The pregame record points into pregame_, so it must be filled
// by assign before Pregame_SetRecord.
void GameFixture::SetUp() {
  StatsTest::SetUp();
  HUD_SetPostObserver(LogPost);
  Event_Init();
  std::memset(&gGameStats, 0, sizeof gGameStats);
  pregame_.assign(PREGAME_SIZE, 0);
  WriteLE32(pregame_.data() + PREGAME_OFFSET_CONFIDENCE, 1);
  WriteLE32(pregame_.data() + PREGAME_OFFSET_INNINGS, 9);
  Pregame_SetRecord(pregame_.data());
  Shell_GetGameSettings()->word[GAMESETTINGS_WORD_GAME_MODE] = 0;
  gBall = Ball{};
  FieldSlots_Reset();
  gGame.outs = 0;
  gGame.zoneCode = 12;
  if (FieldingTeam) FieldingTeam->pitching.beanBall = 0;
  if (BattingTeam) BattingTeam->pitching.beanBall = 0;
  AI_ClearState();
  Lineup_Clear();
  Sim_StopPlayByPlay();
  UserBlockFixture_Load();
  StandIn_ClearLog();
  std::memset(Season_GetNewsBuffer(), 0, NEWS_BUFFER_SIZE);
  sOuts = 0;
  sPosted.clear();
}

// Takes the observer and the pregame pointer away before the base fixture closes down; pregame_
// dies with this object, and the pointer must not outlive it.
void GameFixture::TearDown() {
  HUD_SetPostObserver(nullptr);
  Pregame_SetRecord(nullptr);
  Lineup_Clear();
  Event_Init();
  StatsTest::TearDown();
}

// The order matters: the league table is loaded, the game copies are built from it, and the
// lineups then refer to those copies. GStats_Init comes before the lineup events because they give
// each player his box-score line.
void GameFixture::StartGame(i32 countToSeason, i32 active, bool dh, i32 innings) {
  PlayerTable t;
  for (i32 side = 0; side < 2; ++side) {
    const i32 team = side == 1 ? 4 : 3;
    for (i32 position = 1; position <= 15; ++position) {
      // 10 is the designated hitter (an outfielder), 11 and 12 pitchers.
      const i32 primary = position == 1 || position == 11 || position == 12 ? 1 : position >= 10 ? 7 : position;
      PlayerRecord& r = t.Add(FixtureId(side, position), primary, team);
      PR_SetI8(&r, PR_THROWS, 'R');
    }
  }
  Load(t);
  // A second game of one test starts from the league view again.
  StatsDB_SetCurrentView(StatsDB_GetLeagueView());
  // Empties the game copies first, so a second StartGame in one test does not add the same thirty
  // players twice.
  StatsDB_ClearGTDB();
  for (i32 side = 0; side < 2; ++side)
    for (i32 position = 1; position <= 15; ++position) StatsDB_AddToGTDB(side, ById(FixtureId(side, position)));
  StatsDB_BuildGTDB(-1, -1);
  Lineup_SetTeams(3, 4);
  GStats_Init(countToSeason, active, innings);
  Event_RegisterListener(&sRecorder, nullptr, nullptr, nullptr);  // never linked twice
  Event_RegisterListener(&sRecorder, "Recorder", Record, RECORDED_CODES);
  for (i32 side = 0; side < 2; ++side)
    for (i32 position = 1; position <= (dh ? 10 : 9); ++position) {
      // The event carries just side and position, so the player must already stand in the lineup
      // when it is posted.
      SetLineup(side, position, FixtureId(side, position));
      Event_Post(EVT_LINEUP_SET, static_cast<u32>(side), static_cast<u32>(position));
    }
  // Drops whatever the setup caused, so Posted begins with the test's own events.
  sPosted.clear();
}

void GameFixture::Run(const std::string& text) {
  std::string error;
  // ASSERT_TRUE leaves this method but not the test that called it, so the checks after a failed
  // script still run.
  ASSERT_TRUE(EventScript_Run(text, &error)) << error;
}

// The side follows from the id: 205 is looked up on side 1 and 105 on side 0. The copies exist
// once StartGame has built them.
PlayerRecord* GameFixture::Copy(i32 id) { return StatsDB_FindGamePlayerById(id, id >= 200 ? 1 : 0); }

void GameFixture::SetLineup(i32 side, i32 position, i32 id) {
  Lineup_GetState()->sides[side & 1].slots[position].player = Lineup_RefOf(Copy(id));
}

std::vector<u32> GameFixture::Posted(u8 code) const {
  std::vector<u32> values;
  // Returns the first value of the messages and leaves out the second.
  for (const EventMessage& m : sPosted)
    if (m.code == code) values.push_back(m.a);
  return values;
}

void GameFixture::ClearPosted() { sPosted.clear(); }

// A negative argument matches anything, so posts logged with player -1 cannot be singled out here.
i32 GameFixture::CountLoggedWith(const char* name, i32 a0, i32 a1, i32 a2) {
  i32 n = 0;
  // Searching again from at + 1 steps past the call just counted; without it the loop would find
  // the same call forever.
  for (int at = StandIn_FindCall(name); at >= 0; at = StandIn_FindCall(name, at + 1)) {
    const StandInCall* c = StandIn_GetCall(at);
    if ((a0 < 0 || c->args[0] == a0) && (a1 < 0 || c->args[1] == a1) && (a2 < 0 || c->args[2] == a2)) ++n;
  }
  return n;
}

std::vector<std::pair<i32, i32>> GameFixture::News() {
  std::vector<std::pair<i32, i32>> out;
  const u8* ring = Season_GetNewsBuffer();
  if (!ring) return out;
  // Reading starts at slot 0, so the list is complete and in order while fewer than NEWS_SLOTS
  // entries have been written. A full turn brings the index back to 0 and gives an empty list.
  const u32 end = ReadLE32(ring + NEWS_WRITE_INDEX) % NEWS_SLOTS;
  for (u32 i = 0; i < end; ++i) {
    const NewsEntry* e = News_GetSlot(i);
    // The kind is stored in 16 bits, and the signed cast keeps a negative kind negative when it
    // widens to i32.
    out.emplace_back(static_cast<i16>(ReadLE16(e->kind)), static_cast<i32>(ReadLE32(e->value)));
  }
  return out;
}

i32 GameFixture::CountLogged(const char* name) {
  i32 n = 0;
  for (int at = StandIn_FindCall(name); at >= 0; at = StandIn_FindCall(name, at + 1)) ++n;
  return n;
}
