// The line selectors' fixture: the routing's small game (two sides, field
// slots, count) with a tone-voiced commentary disc holding one recording
// for every line and raw clip these selectors choose, a box score set by
// direct writes, and what was said read back as "L<line>" and "C<clip>" in
// speaking order (started clips first, then the queue).
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../league/league_support.h"
#include "../sound/route_fixture.h"
#include "comment_fixture.h"
#include "no_intro_pregame.h"
#include "commentary/comment_files.h"
#include "commentary/comment_state.h"
#include "commentary/selectors.h"
#include "commentary/speech.h"
#include "league/gstats.h"
#include "sound/sound.h"
#include "sound/voice.h"

namespace commenttest {

inline constexpr const char* kSelectorTexts =
    "clip 0 <pause 50>\n"
    "clips 7799 100 number {n}\n"
    "lines 4 1 His name\n"
    "lines 784 75 line {n+784}\n"
    "lines 1851 79 line {n+1851}\n"
    "lines 2324 1 line 2324\n"
    "lines 3129 77 line {n+3129}\n"
    "lines 3388 7 line {n+3388}\n"
    "lines 4204 25 line {n+4204}\n"
    "lines 6058 76 line {n+6058}\n"
    "lines 6746 61 line {n+6746}\n"
    "lines 7244 81 line {n+7244}\n"
    "lines 8391 18 line {n+8391}\n"
    "clips 4261 4 opener {n}\n"
    "clips 7075 42 game {n}\n"
    "clips 13943 2 injury {n}\n"
    "clips 14081 43 visitors {n}\n"
    "clips 14140 86 team {n}\n";

class SelectorTest : public soundtest::RouteTest {
 protected:
  void SetUp() override {
    RouteTest::SetUp();
    savedStats_ = gGameStats;
    Comment_ForgetData();
    Comment_ForgetSpeech();
    static const CommentDisc disc = DiscOf(kSelectorTexts);
    disc_ = &disc;
    for (i32 line = 0; line < static_cast<i32>(disc.plan.lines.size()); ++line)
      for (i32 k = 0; k < disc.plan.lines[static_cast<size_t>(line)].count; ++k)
        names_[disc.plan.lines[static_cast<size_t>(line)].first + k] = Tag('L', line);
    ASSERT_TRUE(MountCommentDisc(disc));
    SetNoIntroductionGame();
    Audio_InitGameAudio();
    ASSERT_TRUE(Comment_IsDataLoaded());
    Comment_ForgetState();
    Bases(0);
    for (i32 side = 0; side < 2; ++side) {
      GameStatsTeam* block = GStats_GetTeamBlock(side);
      std::memset(block->innings, 0, sizeof block->innings);
      block->inning = 9;
      block->lineCount = 0;
    }
    Quiet();
  }
  // Mounts a test's own disc in place of the shared one, its lines named
  // by their plan line as the shared disc's are.
  void MountOwnDisc(const CommentDisc& disc) {
    Comment_ForgetData();
    ASSERT_TRUE(MountCommentDisc(disc));
    Audio_LeaveGame();
    Audio_InitGameAudio();
    ASSERT_TRUE(Comment_IsDataLoaded());
    names_.clear();
    for (const CommentLinePlan& line : disc.plan.lines)
      for (i32 k = 0; k < line.count; ++k)
        names_[line.first + k] = Tag('L', static_cast<i32>(&line - disc.plan.lines.data()));
  }
  void TearDown() override {
    if (leagueLoaded_) StatsDB_ForgetForTests();
    Audio_LeaveGame();
    Comment_ForgetData();
    Comment_ForgetSpeech();
    Comment_ForgetState();
    TestDisc_Unmount();
    gGameStats = savedStats_;
    RouteTest::TearDown();
  }
  // A league of the given players (positions 5, team 3, records in the
  // league view so box-score lines and lineups can refer to them).
  void League(const std::vector<i32>& ids) {
    StatsDB_ForgetForTests();
    StatsDB_ResetState();
    PlayerTable t;
    for (i32 id : ids) t.Add(id, 5, 3);
    const std::vector<u8> teams = MakeTeamTable(150);
    TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()));
    const std::vector<u8> bytes = t.Bytes();
    StatsDB_LoadLeagueFromMemory(bytes.data(), static_cast<u32>(bytes.size()));
    leagueLoaded_ = true;
  }
  static PlayerRecord* Record(i32 id) { return StatsDB_FindPlayerById(id); }
  // A fresh box-score line of a side for a league player.
  static GamePlayerLine* AddLine(i32 side, const PlayerRecord* record) {
    GameStatsTeam* block = GStats_GetTeamBlock(side);
    GamePlayerLine* l = &block->lines[block->lineCount++];
    *l = GamePlayerLine{};
    WriteLE32(l->b + GPL_PLAYER, GStats_PlayerRef(record));
    return l;
  }
  // Bit n - 1 of mask: base n occupied in the box score.
  static void Bases(u32 mask) {
    for (GStatsBaseSlot& s : gGameStats.bases) s = GStatsBaseSlot{GSTATS_BASE_EMPTY, {}, 0, 0};
    i32 used = 0;
    for (u8 base = 1; base <= 3; ++base)
      if (mask & (1u << (base - 1))) gGameStats.bases[used++].base = base;
  }
  // Runs of a side in an inning (1-based).
  static void Runs(i32 side, i32 inning, u8 runs) { GStats_GetTeamBlock(side)->innings[inning - 1].c[IL_RUNS] = runs; }
  static void PlateAppearances(i32 side, i32 inning, u8 n) {
    GStats_GetTeamBlock(side)->innings[inning - 1].c[IL_PLATE_APPEARANCES] = n;
  }
  // The voice free, the queue empty, the history forgotten.
  // The play's kind as the play-over line notes it from the hit's bases and
  // the runs on the play (1-4 a single, 5-8 a double, 9-12 a triple, 13-16
  // a home run, 0 none); the counters are put back and anything the
  // play-over line said is dropped.
  static void NotePlayOverKind(i32 kind) {
    const i32 bases = kind == 0 ? 0 : kind <= 4 ? 1 : kind <= 8 ? 2 : kind <= 12 ? 3 : 4;
    constexpr i32 kFirst[5] = {0, 1, 5, 9, 12};
    const u8 hitBases = gGameStats.hitBases;
    const i8 runsOnPlay = gGameStats.runsOnPlay;
    const u8 balls = gGame.balls;
    gGameStats.hitBases = static_cast<u8>(bases);
    gGameStats.runsOnPlay = static_cast<i8>(kind - kFirst[bases]);
    gGame.balls = 0;
    CommentSel_OnPlayOver();
    gGameStats.hitBases = hitBases;
    gGameStats.runsOnPlay = runsOnPlay;
    gGame.balls = balls;
    Voice_StopIfAny(Comment_GetSpeechVoice());
    Comment_ClearQueue();
    ASSERT_EQ(Comment_GetPlayOverKind(), kind);
  }
  static void Quiet() {
    Voice_StopIfAny(Comment_GetSpeechVoice());
    Comment_ClearQueue();
    Comment_ForgetPlayedRings();
  }
  static std::string Tag(char kind, i32 id) {
    std::string s(1, kind);
    s += std::to_string(id);
    return s;
  }
  std::string Name(i32 clip) const {
    const auto it = names_.find(clip);
    return it != names_.end() ? it->second : Tag('C', clip);
  }
  // What was said since the last Quiet (the queue is emptied).
  std::vector<std::string> Said() const {
    std::vector<std::string> out;
    for (i32 i = 0; i < Comment_GetPlayedHistoryCount(); ++i) out.push_back(Name(Comment_GetPlayedHistory(i)));
    while (Comment_GetQueueCount() > 0) {
      const SpeechQueueEntry e = Comment_TakeQueueEntry(0);
      if (e.second >= 0) out.push_back(Name(e.second));
      out.push_back(e.raw ? Name(e.id) : Tag('L', e.id));
    }
    return out;
  }
  // The lines alone.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const std::string& s : Said())
      if (s[0] == 'L') out.push_back(s);
    return out;
  }
  const CommentDisc* disc_ = nullptr;
  std::map<i32, std::string> names_;
  GameStats savedStats_{};
  bool leagueLoaded_ = false;
};

}  // namespace commenttest
