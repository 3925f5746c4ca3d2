// The overlay's statistic panels (leaders, team ranks, line score, intro
// banner, final line, dialogue), the box score's announcements and the
// injury notice.
#include <string>

#include "../league/league_support.h"
#include "base/event.h"
#include "frontend/flash_symbol_ids.h"
#include "game/onfield.h"
#include "hud/hud_panels.h"
#include "hud_fixture.h"
#include "league/gstats.h"
#include "league/gtdb.h"
#include "league/playerrecord.h"
#include "screens/listview.h"

namespace {

// The ids are part of the expected texts: player 1 shows as "First Last1" or "F. Last1" and player
// 3 as "First Last3", so renumbering them breaks the string checks.
constexpr i32 CATCHER_ID = 1, FREE_AGENT_ID = 2, PITCHER_ID = 3, SHORTSTOP_ID = 4;

class HudPanelsTest : public HudTest {
 protected:
  // Builds the same small league for each test: four players, thirty teams, team 3 visiting team
  // 7. The rows are written into plain byte buffers first and then loaded, so whatever a load
  // should see has to be in the buffer before it.
  void SetUp() override {
    HudTest::SetUp();
    StatsDB_ForgetForTests();
    StatsDB_ResetState();
    gGameStats = GameStats{};
    PlayerTable t;
    PlayerRecord& c = t.Add(CATCHER_ID, 2, 3);
    // 150 hits in 500 at-bats is the ".300" the leaders panel must show; the 31 and 97 below come
    // back as its second and third values.
    PR_SetI16(&c, PR_AT_BATS, 500);
    PR_SetI16(&c, PR_HITS, 150);
    PR_SetI16(&c, PR_HOME_RUNS, 31);
    PR_SetI16(&c, PR_RBI, 97);
    // Team -1 makes this player the free agent whose league field reads "FRE". No statistics are
    // set here, and the panel is expected to print "0" for his home runs.
    t.Add(FREE_AGENT_ID, 8, -1);
    PlayerRecord& p = t.Add(PITCHER_ID, 1, 20);
    p.bytes[PR_STAFF_ROLE] = 'C';
    t.Add(SHORTSTOP_ID, 6, 4);
    teams_ = MakeTeamTable(10);
    for (i32 i = 0; i < 30; ++i) {
      u8* team = Team(i);
      std::memcpy(team + TR_ABBREVIATION, "ABCD", 4);
      // The third letter becomes the last digit of the team index, so team 3 is "AB3D" and its
      // three-letter form is "AB3". Teams 3, 13 and 23 share a text, so it cannot tell those
      // apart.
      team[TR_ABBREVIATION + 2] = static_cast<u8>('0' + i % 10);
    }
    std::memcpy(Team(3) + TR_NAME, "Harbor Hawks", 12);
    std::memcpy(Team(3) + 92, "Port Bay", 8);  // the city
    // Exactly 16 letters are copied and no zero after them. The panels must still give back these
    // 16 alone, also when they append a word, as in "Mesa Miners Club Pitching".
    std::memcpy(Team(7) + TR_NAME, "Mesa Miners Club", 16);  // no terminator
    TeamDB_LoadFromMemory(teams_.data(), static_cast<u32>(teams_.size()));
    // The table is local to this method, so its bytes go into a member that lives as long as the
    // test.
    players_ = t.Bytes();
    StatsDB_LoadLeagueFromMemory(players_.data(), static_cast<u32>(players_.size()));
    WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_AWAY_TEAM, 3);
    WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_HOME_TEAM, 7);
    // Side 0 is the visiting team and side 1 the home team, so team 3 bats and team 7 fields until
    // a test swaps them.
    gHud.battingSide = 0;
    gHud.fieldingSide = 1;
  }
  void TearDown() override {
    gGameStats = GameStats{};
    StatsDB_ForgetForTests();
    HudTest::TearDown();
  }
  // Points into the raw buffer, past the header and i fixed-size records. The index is not
  // checked, and tests that change a record through this pointer load the buffer again before
  // asking a panel.
  u8* Team(i32 i) { return teams_.data() + STATS_FILE_HEADER_SIZE + static_cast<u32>(i) * TEAM_RECORD_SIZE; }
  static PlayerRecord* Record(i32 id) { return StatsDB_FindPlayerById(id); }

  using Answerer = void* (*)(const ScreenMessage&);
  static std::string Ask(Answerer answer, u16 object) {
    ScreenMessage m{SYM_stringDataRequest, object, 0, 0, 0.0f, 0, nullptr};
    void* reply = answer(m);
    if (!reply) return "<none>";
    return static_cast<const char*>(reply) + MOVIE_REPLY_TEXT_OFFSET;
  }
  // The returned pointer only tells whether the field was answered; the number is read from the
  // shared reply cell. Without an answer the cell is not read, so a value left by an earlier
  // request cannot pass for this one.
  static i32 AskNumber(Answerer answer, u16 object) {
    ScreenMessage m{SYM_intDataRequest, object, 0, 0, 0.0f, 0, nullptr};
    return answer(m) ? Screen_GetIntReplyCell()->value : -999;
  }

  std::vector<u8> players_;
};

// Categories 2 and 61 are the lowest and highest rows with a title, and 1 and 62 lie just outside
// them. In the rows with a position suffix, the record passed in plays that position: 2 for C, 6
// for SS.
TEST_F(HudPanelsTest, LeaderTitles) {
  const struct {
    i32 category;
    i32 leaderA;
    const char* title;
  } rows[] = {
      {2, CATCHER_ID, "AL HITTING LEADERS "},  // the trailing blank is kept
      {3, CATCHER_ID, "AL HR LEADERS"},
      {34, CATCHER_ID, "NL RBI LEADERS"},
      {35, CATCHER_ID, "NL HITTING LEADERS - C "},  // the two-letter position text
      {7, CATCHER_ID, "AL RBI LEADERS - C "},
      {18, SHORTSTOP_ID, "AL HR LEADERS - SS"},
      {29, PITCHER_ID, "AL ERA LEADERS"},
      {60, PITCHER_ID, "NL WIN LEADERS"},
      {61, PITCHER_ID, "NL STRIKEOUT LEADERS"},
      {1, CATCHER_ID, ""},
      {62, CATCHER_ID, ""},
  };
  for (const auto& row : rows) {
    // The buffer is deliberately usable as a check because it starts uninitialised: an empty title
    // passes only if the formatter writes the terminator for an untitled category too.
    char title[64];
    HUD_FormatLeaderTitle(title, sizeof title, row.category, Record(row.leaderA));
    EXPECT_STREQ(title, row.title) << row.category;
  }
}

TEST_F(HudPanelsTest, LeadersPanelAnswersItsThreeLeaders) {
  gHud.tip = 35;  // NL batting average among catchers
  // The three slots feed the A, B and C fields in order. An empty slot must leave its fields
  // unanswered rather than blank.
  gHud.contenders[0] = Record(CATCHER_ID);
  gHud.contenders[1] = Record(FREE_AGENT_ID);
  gHud.contenders[2] = nullptr;
  EXPECT_EQ(Ask(HUD_AnswerLeaders, SYM_Title_Field), "NL HITTING LEADERS - C ");
  EXPECT_EQ(Ask(HUD_AnswerLeaders, SYM_PlayerAName_Field), "F. Last1");
  EXPECT_EQ(Ask(HUD_AnswerLeaders, SYM_PlayerALeague_Field), "AB3") << "three letters of the short name";
  EXPECT_EQ(Ask(HUD_AnswerLeaders, SYM_PlayerBLeague_Field), "FRE") << "a free agent";
  EXPECT_EQ(Ask(HUD_AnswerLeaders, SYM_StatsValue1A_Field), ".300");
  EXPECT_EQ(Ask(HUD_AnswerLeaders, SYM_StatsValue2A_Field), "31");
  EXPECT_EQ(Ask(HUD_AnswerLeaders, SYM_StatsValue3A_Field), "97");
  EXPECT_EQ(Ask(HUD_AnswerLeaders, SYM_StatsValue2B_Field), "0");
  EXPECT_EQ(Ask(HUD_AnswerLeaders, SYM_StatsValue1C_Field), "<none>") << "no third leader";
  EXPECT_EQ(Ask(HUD_AnswerLeaders, SYM_PlayerCName_Field), "<none>");
  // The expected heading is taken from the list view itself, so the panel has to agree with that
  // column's label whatever its wording; a null label counts as an empty text.
  const char* label = ListView_GetColumnShortLabel(230);
  EXPECT_EQ(Ask(HUD_AnswerLeaders, SYM_StatTitle2_Field), label ? label : "");
  // For category 1 the title formatter writes an empty text, but the panel must go further and
  // give no reply at all.
  gHud.tip = 1;
  EXPECT_EQ(Ask(HUD_AnswerLeaders, SYM_Title_Field), "<none>") << "a team-ranks tip";
}

// Tip 1 selects the fielding side's pitching, here team 7, and tip 0 the batting side's hitting,
// here team 3. Name, logo, league and ranking all have to follow that choice.
TEST_F(HudPanelsTest, TeamRanksShowTheBattingOrThePitchingTeam) {
  // The fielding team (7) allows fewer home runs than team 1 of its league.
  WriteLE16(Team(7) + TR_HOME_RUNS_ALLOWED, 12);
  WriteLE16(Team(1) + TR_HOME_RUNS_ALLOWED, 30);
  WriteLE16(Team(7) + TR_STRIKEOUTS_PITCHED, 80);
  TeamDB_LoadFromMemory(teams_.data(), static_cast<u32>(teams_.size()));
  gHud.tip = 1;
  EXPECT_EQ(Ask(HUD_AnswerTeamRanks, SYM_TeamName_Field), "Mesa Miners Club Pitching");
  EXPECT_EQ(Ask(HUD_AnswerTeamRanks, SYM_League_Field), "NL Rank");
  EXPECT_EQ(Ask(HUD_AnswerTeamRanks, SYM_Record_Field), " ");
  EXPECT_EQ(AskNumber(HUD_AnswerTeamRanks, SYM_Team_Logo), 7);
  // The ranking is searched for fragments, not compared whole, so its layout and its other lines
  // may change without failing the test.
  const std::string pitching = Ask(HUD_AnswerTeamRanks, SYM_TeamRanking_Field);
  EXPECT_NE(pitching.find("HR allowed"), std::string::npos) << pitching;
  EXPECT_NE(pitching.find("80"), std::string::npos) << pitching;
  EXPECT_NE(pitching.find("1st"), std::string::npos) << pitching;
  gHud.tip = 0;
  EXPECT_EQ(Ask(HUD_AnswerTeamRanks, SYM_TeamName_Field), "Harbor Hawks Batting");
  EXPECT_EQ(AskNumber(HUD_AnswerTeamRanks, SYM_Team_Logo), 3);
  EXPECT_NE(Ask(HUD_AnswerTeamRanks, SYM_TeamRanking_Field).find("Runs/game"), std::string::npos);
  // The tip is still 0, so the league is read from the batting team. Changing team 3 alone is
  // enough to turn the rank from NL to AL.
  Team(3)[TR_LEAGUE] = 'A';
  TeamDB_LoadFromMemory(teams_.data(), static_cast<u32>(teams_.size()));
  EXPECT_EQ(Ask(HUD_AnswerTeamRanks, SYM_League_Field), "AL Rank");
}

TEST_F(HudPanelsTest, LineScoreAndIntroBanner) {
  GameStatsTeam* visitors = GStats_GetTeamBlock(0);
  GameStatsTeam* home = GStats_GetTeamBlock(1);
  visitors->inning = 2;
  // Totals are summed over the innings: 2 + 1 gives the visitors' 3 runs. Hits and errors are
  // counted in the same per-inning cells.
  visitors->innings[0].c[IL_RUNS] = 2;
  visitors->innings[1].c[IL_RUNS] = 1;
  visitors->innings[0].c[IL_HITS] = 4;
  home->inning = 1;
  home->innings[0].c[IL_ERRORS] = 1;
  // The inning in the due-up text comes from the game state, not from the two teams' own inning
  // counters, which stand at 2 and 1. The batting side picks the half: 0 is "TOP", 1 is "BTM".
  gGame.inning = 3;
  EXPECT_EQ(Ask(HUD_AnswerLineScore, SYM_TeamARuns_Field), "3");
  EXPECT_EQ(Ask(HUD_AnswerLineScore, SYM_TeamAHits_Field), "4");
  EXPECT_EQ(Ask(HUD_AnswerLineScore, SYM_TeamBErrors_Field), "1");
  EXPECT_EQ(Ask(HUD_AnswerLineScore, SYM_TeamBRuns_Field), "0");
  EXPECT_EQ(Ask(HUD_AnswerLineScore, SYM_DueUpInning_Field), "TOP 3rd");
  gHud.battingSide = 1;
  EXPECT_EQ(Ask(HUD_AnswerLineScore, SYM_DueUpInning_Field), "BTM 3rd");
  // The home side is batting by now, yet team A is still the visitors: the columns follow the
  // sides, not who is at bat.
  EXPECT_EQ(Ask(HUD_AnswerLineScore, SYM_TeamAName_Field), "Harbor Hawks");
  EXPECT_EQ(Ask(HUD_AnswerLineScore, SYM_TeamBName_Field), "Mesa Miners Club");
  EXPECT_EQ(AskNumber(HUD_AnswerLineScore, SYM_AwayTeamLogo), 3);
  EXPECT_EQ(AskNumber(HUD_AnswerLineScore, SYM_HomeTeamLogo), 7);
  EXPECT_EQ(Ask(HUD_AnswerLineScore, SYM_Park_Field), "<none>") << "not a line-score field";

  EXPECT_EQ(Ask(HUD_AnswerIntroBanner, SYM_TeamACity_Field), "Port Bay");
  EXPECT_EQ(Ask(HUD_AnswerIntroBanner, SYM_TeamBName_Field), "Mesa Miners Club");
  EXPECT_EQ(AskNumber(HUD_AnswerIntroBanner, SYM_HomeTeamLogo), 7);
  EXPECT_EQ(Ask(HUD_AnswerIntroBanner, SYM_TeamARuns_Field), "<none>");
}

// The panel needs two things before it answers: a pitcher in the fielding side's lineup and a game
// line that refers to him. Each is added in turn, with a check that one without the other gives no
// reply.
TEST_F(HudPanelsTest, FinalLineOfTheFieldingSidesPitcher) {
  EXPECT_EQ(Ask(HUD_AnswerFinalLine, SYM_IP_Field), "<none>") << "no pitcher";
  StatsDB_ClearGTDB();
  // The record returned here, not the league's own, is used for both the lineup and the game
  // line's reference, so the two match.
  PlayerRecord* pitcher = StatsDB_AddToGTDB(1, Record(PITCHER_ID));
  ASSERT_TRUE(pitcher);
  Lineup_SetPlayerAtPosition(1, 1, pitcher);
  EXPECT_EQ(Ask(HUD_AnswerFinalLine, SYM_IP_Field), "<none>") << "no game line";
  GameStatsTeam* block = GStats_GetTeamBlock(1);
  GamePlayerLine* line = &block->lines[0];
  WriteLE32(line->b + GPL_PLAYER, GStats_PlayerRef(pitcher));
  block->lineCount = 1;
  line->b[GPL_INNINGS] = 6;
  // The digit after the point is outs, not tenths: 6 innings and 2 outs read "6.2". With 0 outs
  // the point is dropped and the text is just "6".
  line->b[GPL_OUTS] = 2;
  line->b[GPL_HITS_ALLOWED] = 5;
  line->b[GPL_STRIKEOUTS_PITCHED] = 9;
  WriteLE16(line->b + GPL_PITCHES, 104);
  EXPECT_EQ(Ask(HUD_AnswerFinalLine, SYM_IP_Field), "6.2");
  EXPECT_EQ(Ask(HUD_AnswerFinalLine, SYM_Pitches_Field), "104 PITCHES");
  EXPECT_EQ(Ask(HUD_AnswerFinalLine, SYM_K_Field), "9");
  EXPECT_EQ(Ask(HUD_AnswerFinalLine, SYM_HR_Field), "5") << "the panel's hits column";
  EXPECT_EQ(Ask(HUD_AnswerFinalLine, SYM_PitcherName_Field), "First Last3");
  line->b[GPL_OUTS] = 0;
  EXPECT_EQ(Ask(HUD_AnswerFinalLine, SYM_IP_Field), "6");
  StatsDB_ClearGTDB();
}

// ---- Announcements and the injury notice ----

std::string Shown() {
  const char* text = nullptr;
  // The text pointer must be set even when nothing is pending, because building a string from null
  // is undefined. The tests rely on this to read the old text after a refused post.
  HUD_GetAnnouncement(&text);
  return text;
}

TEST_F(HudPanelsTest, TheLastAnnouncementBeforeThePitchIsShown) {
  const PlayerRecord* r = Record(CATCHER_ID);
  EXPECT_EQ(HUD_GetAnnouncement(nullptr), 0);
  HUD_PostCareerMilestone(r, 0, 2000);
  // Posted without a read in between, this replaces the milestone above; nothing is queued.
  HUD_PostSingleGameRecordTie(r, 8, 3);
  EXPECT_EQ(HUD_GetAnnouncement(nullptr), 1);
  EXPECT_EQ(Shown(), "First Last1: 3 HR in an Inning - Ties Record!");
  // Only the stat's low 8 bits count.
  EXPECT_EQ(HUD_PostPitchingCareerRecord(r, 0x100 + 4, 401), 44);
  // 0x104 has 4 as its low byte, so it selects the same entry as stat 4, the saves record.
  EXPECT_EQ(Shown(), "First Last1 - New Career Saves Record - 401!");
}

// Separates two cases that look alike on screen. An empty entry inside a table still posts,
// replacing the old text with "" and setting the flag; an index past the table returns -1 and
// changes neither.
TEST_F(HudPanelsTest, EmptyEntriesPostAndIndicesPastATablePostNothing) {
  const PlayerRecord* r = Record(CATCHER_ID);
  const struct {
    i32 (*post)(const PlayerRecord*, i32, i32);
    i32 stat;
    const char* text;  // null: nothing posted
  } rows[] = {
      {HUD_PostBattingRecord, 5, ""},
      {HUD_PostBattingCareerRecord, 8, ""},
      {HUD_PostPitchingRecord, 3, ""},
      {HUD_PostBattingRecord, 13, "First Last1 - New Strikeouts Record - 7!"},
      {HUD_PostCareerMilestone, 10, nullptr},
      {HUD_PostPitchingRecord, 9, nullptr},
      {HUD_PostBattingCareerRecord, 14, nullptr},
      {HUD_PostSingleGameRecord, 18, nullptr},
      {HUD_PostSingleGameRecord, 0xff, nullptr},
      {HUD_PostSingleGameRecord, 17, "First Last1: 7 K - New Single Game Record!"},
  };
  for (const auto& row : rows) {
    // Clearing the flag and planting a known text gives each row the same start, so a refused post
    // can be told from one that blanked the text.
    gHud.announcementPending = 0;
    std::snprintf(gHud.announcement, sizeof gHud.announcement, "before");
    const i32 result = row.post(r, row.stat, 7);
    if (!row.text) {
      EXPECT_EQ(result, -1) << row.stat;
      EXPECT_EQ(HUD_GetAnnouncement(nullptr), 0) << row.stat;
      EXPECT_EQ(Shown(), "before") << row.stat;
    } else {
      EXPECT_EQ(HUD_GetAnnouncement(nullptr), 1) << row.stat;
      EXPECT_EQ(Shown(), row.text) << row.stat;
    }
  }
}

TEST_F(HudPanelsTest, InjuryNoticeIsPendingWithAPlayerUntilServed) {
  // Only the address of this player is compared, so his fields can stay zero.
  Player hurt{};
  EXPECT_EQ(HUD_IsInjuryNoticePending(), 0);
  HUD_PostInjuryNotice("Injured", "First Last1 is out of the game with a sprain.", nullptr, 1, 2);
  EXPECT_EQ(HUD_IsInjuryNoticePending(), 0) << "no player";
  HUD_PostInjuryNotice("Injured", "First Last1 is out of the game with a sprain.", &hurt, 1, 2);
  EXPECT_EQ(HUD_IsInjuryNoticePending(), 1);
  EXPECT_EQ(HUD_GetInjuryNoticePlayer(), &hurt);
  EXPECT_EQ(HUD_GetInjuryNoticeClass(), 2);
  // The title is checked by its first seven letters only, while the message must match in full.
  EXPECT_EQ(Ask(HUD_AnswerDialogue, SYM_Dialogue_Title_Field).substr(0, 7), "Injured");
  EXPECT_EQ(Ask(HUD_AnswerDialogue, SYM_Dialogue_Disp_Field), "First Last1 is out of the game with a sprain.");
  // The injury cut-scene's end serves it.
  EventMessage end{};
  end.b = 52;
  HUD_OnCutsceneEnd(&end);
  EXPECT_EQ(HUD_IsInjuryNoticePending(), 0);
  // Serving the notice drops the player pointer as well as the flag, so no reference to the player
  // remains in the notice.
  EXPECT_EQ(HUD_GetInjuryNoticePlayer(), nullptr);
  // A new notice is pending again.
  HUD_PostInjuryNotice("Injured", "", &hurt, 0, 4);
  // An empty message does not stop a notice from being pending; the player does the deciding, and
  // having served one notice does not block the next.
  EXPECT_EQ(HUD_IsInjuryNoticePending(), 1);
}

}  // namespace
