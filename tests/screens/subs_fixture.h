// The computer substitution tests' world: two small clubs in the game view
// with their lineups, a box score written by hand, and the game's and the
// play generator's next draws injected.
#pragma once

#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "../roster/roster_support.h"
#include "base/rand.h"
#include "game/gameblock.h"
#include "hud/hud.h"
#include "hud/hud_local.h"
#include "league/ratings.h"
#include "screens/subscreen_ai.h"

// Sets a generator so that its next outputs are exactly these words.
inline u32 SubsTest_Untemper(u32 y) {
  y ^= y >> 17;
  u32 x = y;
  for (int i = 0; i < 3; ++i) x = y ^ ((x << 15) & 0xFFD58000u);
  y = x;
  for (int i = 0; i < 6; ++i) x = y ^ ((x << 7) & 0x655E5280u);
  y = x;
  for (int i = 0; i < 4; ++i) x = y ^ (x >> 11);
  return x;
}
inline void SubsTest_SetNextOutputs(RandGen* g, std::initializer_list<u32> outputs) {
  g->index = 0;
  i32 i = 0;
  for (u32 u : outputs) g->state[i++] = SubsTest_Untemper(u);
  RandGen peek = *g;
  for (u32 u : outputs) ASSERT_EQ(Rand_Next(&peek), u) << "the injected draws do not come out";
}
// An output whose Rand_Float x 100 truncates to percent (0-99).
inline u32 SubsTest_PercentOutput(i32 percent) {
  return static_cast<u32>((static_cast<f64>(percent) + 0.5) / 100.0 * 4294967296.0);
}
// An output whose Rand_Int (0-131072) is exactly value.
inline u32 SubsTest_IntOutput(i32 value) {
  return static_cast<u32>((static_cast<f64>(value) + 0.5) / 131073.0 * 4294967296.0);
}

class SubsTest : public RosterTest {
 protected:
  void SetUp() override {
    RosterTest::SetUp();
    ClearHudPair();
    PlayerTable t;
    visitor_ = AddClub(t, 3, 100, 'R', BenchPlayers());
    home_ = AddClub(t, 4, 200, 'R', BenchPlayers());
    for (PlayerRecord& r : t.records) {
      for (u32 p = 0; p < 8; ++p) PR_SetI8(&r, PR_PROFICIENCY + p, 100);
      PR_SetI8(&r, PR_ENERGY, 80);
    }
    LoadClubs(t);
    StartGame(3, 4);
    Lineup_SetTeams(3, 4);
    for (i32 side = 0; side < 2; ++side) {
      const ClubIds& c = Club(side);
      Put(side, 1, c.Starter(1), 9);
      for (i32 p = 2; p <= 9; ++p) Put(side, p, c.Fielder(p), static_cast<u32>(p - 1));
      // Relievers: long, middle, set-up, closer.
      const char roles[4] = {'L', 'M', 'U', 'C'};
      for (i32 k = 0; k < 4; ++k) PR_SetI8(Rec(side, c.first + 5 + k), PR_STAFF_ROLE, roles[k]);
    }
    std::memset(pregame_, 0, sizeof pregame_);
    WriteLE32(pregame_ + PREGAME_OFFSET_INNINGS, 9);
    Pregame_SetRecord(pregame_);
    savedSettings_ = gGame.settings;
    settings_ = GameSettings{};
    settings_.word[GAMESETTINGS_WORD_INNINGS] = 9;
    gGame.settings = &settings_;
    gGame.inning = 1;
    gGame.outs = 0;
    gGame.presentationRequests = 0;
    gGame.stepInProgress = 1;  // the logged draws are made inside a step
    gGame.drawCount = 0;
    ClearBoxScore();
    Game_SeedRandom(7);
    StandIn_ClearLog();
  }
  void TearDown() override {
    gGame.stepInProgress = 0;
    gGame.settings = savedSettings_;
    Pregame_SetRecord(nullptr);
    std::memset(&gGameStats, 0, sizeof gGameStats);
    RosterTest::TearDown();
  }

  // The healthy non-pitchers each club has beside its starting nine.
  virtual i32 BenchPlayers() const { return 6; }

  const ClubIds& Club(i32 side) const { return side == 0 ? visitor_ : home_; }
  static PlayerRecord* Rec(i32 side, i32 id) { return GameCopy(id, side); }
  static void Put(i32 side, i32 position, i32 id, u32 order) {
    LineupSlot& s = Lineup_GetState()->sides[side].slots[position];
    s.player = Lineup_RefOf(GameCopy(id, side));
    s.battingOrder = order;
  }
  static void ClearBoxScore() {
    std::memset(&gGameStats, 0, sizeof gGameStats);
    for (GStatsBaseSlot& s : gGameStats.bases) s = {GSTATS_BASE_EMPTY, {}, 3, 0};
    gGameStats.teamA.side = 1;
    gGameStats.teamB.side = 0;
  }
  // The side's inning lines: runs of each half-inning it has batted.
  static void SetInnings(i32 side, std::initializer_list<i32> runs) {
    GameStatsTeam* b = GStats_GetTeamBlock(side);
    b->inning = static_cast<i32>(runs.size());
    i32 i = 0;
    for (i32 r : runs) b->innings[i++].c[IL_RUNS] = static_cast<u8>(r);
  }
  // A box-score line for the player (the side's next line).
  static GamePlayerLine* Line(i32 side, i32 id) {
    GameStatsTeam* b = GStats_GetTeamBlock(side);
    GamePlayerLine* l = &b->lines[b->lineCount++];
    WriteLE32(l->b + GPL_PLAYER, GStats_PlayerRef(Rec(side, id)));
    return l;
  }
  // A pitcher's line: pitches, earned runs, hits, home runs, whole innings,
  // walks.
  static GamePlayerLine* PitcherLine(i32 side, i32 id, i32 pitches, i32 er, i32 h, i32 hr, i32 ip, i32 bb) {
    GamePlayerLine* l = Line(side, id);
    WriteLE16(l->b + GPL_PITCHES, static_cast<u16>(pitches));
    l->b[GPL_EARNED_RUNS] = static_cast<u8>(er);
    l->b[GPL_HITS_ALLOWED] = static_cast<u8>(h);
    l->b[GPL_HOME_RUNS_ALLOWED] = static_cast<u8>(hr);
    l->b[GPL_INNINGS] = static_cast<u8>(ip);
    l->b[GPL_WALKS_ALLOWED] = static_cast<u8>(bb);
    return l;
  }
  // Runners of the batting side on bases (1-3), by player id.
  static void Runners(i32 side, const std::vector<std::pair<i32, i32>>& baseAndId) {
    i32 k = 0;
    for (auto [base, id] : baseAndId) {
      gGameStats.bases[k++] = {static_cast<u8>(base), {}, 0, GStats_LineOffset(Line(side, id))};
    }
    gGameStats.playersOnBase = k;
  }
  static void SetEnergy(i32 side, i32 id, i32 percent) { PR_SetI8(Rec(side, id), PR_ENERGY, percent); }
  static i32 IdAtPosition(i32 side, i32 position) { return IdAt(side, position); }
  static i32 Id(const PlayerRecord* r) { return r ? PR_GetI16(r, PR_PLAYER_ID) : -1; }
  // The play generator's next percent draws (Rand_Float x 100, truncated).
  static void NextPlayPercents(std::initializer_list<i32> percents) {
    if (percents.size() == 1) {
      SubsTest_SetNextOutputs(&gRandPlay, {SubsTest_PercentOutput(*percents.begin())});
    } else {
      SubsTest_SetNextOutputs(&gRandPlay, {SubsTest_PercentOutput(percents.begin()[0]),
                                           SubsTest_PercentOutput(percents.begin()[1])});
    }
  }
  static void NextGameDraw(i32 value) { SubsTest_SetNextOutputs(&gRandGame, {SubsTest_IntOutput(value)}); }
  static i32 PinchRunDraws() {
    i32 n = 0;
    for (i32 i = 0; i < gGame.drawCount; ++i)
      n += std::strcmp(gGame.drawFile[i], "Substitution") == 0 && gGame.drawLine[i] == 2676;
    return n;
  }
  // The pair the HUD's substitution panel announces, by player id (-1 none).
  static void ClearHudPair() { HUD_SetSubstitutionPlayers(nullptr, nullptr); }
  static i32 HudOut() { return Id(gHud.substitutionOut); }
  static i32 HudIn() { return Id(gHud.substitutionIn); }

  ClubIds visitor_{}, home_{};
  u8 pregame_[PREGAME_SIZE];
  GameSettings settings_{};
  GameSettings* savedSettings_ = nullptr;
};
