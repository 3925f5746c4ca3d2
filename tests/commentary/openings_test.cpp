// The openings of a game: the introduction while it loads (the playoff
// series' situation, the matchup, the season's days, the starting
// pitchers' records, the wait for its last clip and the net when that clip
// is never heard) and the broadcast opening when play begins.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/rand.h"
#include "commentary/commentary.h"
#include "commentary/names.h"
#include "commentary/openings.h"
#include "commentary/selectors.h"
#include "core/gameinit.h"
#include "frontend/pregame.h"
#include "league/franchise_state.h"
#include "league/playerrecord.h"
#include "league/teamdb.h"
#include "season/series.h"
#include "playoff_series_support.h"
#include "selector_fixture.h"
#include "sound/audio_listener.h"
#include "sound/comment_listeners.h"
#include "sound/voice.h"

namespace {

using Strings = std::vector<std::string>;

constexpr const char* kOpeningsTexts =
    "clip 0 <pause 50>\n"
    "lines 2182 1 closing\n"
    "lines 6196 50 context {n}\n"
    "lines 6249 91 context {n}\n"
    "lines 6894 3 special {n}\n"
    "lines 9805 40 intro {n}\n"
    "lines 9846 64 intro {n}\n"
    "line 9845 one | two | three | four\n"
    "lines 9938 41 record {n}\n"
    "line 10019 first start\n"
    "clips 3354 120 park {n}\n"
    "clips 3507 47 occasion {n}\n"
    "clips 3571 43 home {n}\n"
    "clips 3614 1 same\n"
    "clips 3869 1 opening day\n"
    "clips 3873 44 day {n}\n"
    "clips 3918 44 night {n}\n"
    "clips 3962 5 welcome {n}\n"
    "clips 3970 44 home team {n}\n"
    "clips 11157 3 no context {n}\n"
    "clips 16727 44 situation {n}\n"
    "clips 16847 300 phrase {n}\n"
    "clips 17167 1 this ballpark\n";

constexpr i32 kVisitors = 21, kHome = 12, kBallpark = 5;

class Openings : public commenttest::SelectorTest {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    static const commenttest::CommentDisc disc = commenttest::DiscOf(kOpeningsTexts);
    MountOwnDisc(disc);
    pregame_.assign(PREGAME_SIZE, 0);
    Pregame_SetRecord(pregame_.data());
    Game(1, kVisitors, kHome, kBallpark);
    series_.reset();
    Comment_SetGameOccasion(0);
    Disarm();
    Quiet();
  }
  void TearDown() override {
    Disarm();
    series_.reset();
    Comment_SetGameOccasion(0);
    Pregame_SetRecord(nullptr);
    SelectorTest::TearDown();
  }
  void Game(u8 mode, i32 visitors, i32 home, i32 ballpark, i32 night = 0) {
    pregame_[PREGAME_OFFSET_GAME_MODE] = mode;
    WriteLE32(pregame_.data() + PREGAME_OFFSET_AWAY_TEAM, static_cast<u32>(visitors));
    WriteLE32(pregame_.data() + PREGAME_OFFSET_HOME_TEAM, static_cast<u32>(home));
    WriteLE32(pregame_.data() + PREGAME_OFFSET_BALLPARK, static_cast<u32>(ballpark));
    WriteLE32(pregame_.data() + PREGAME_OFFSET_CONDITIONS, static_cast<u32>(night));
    settings_.word[GAMESETTINGS_WORD_BALLPARK] = ballpark;
    settings_.word[GAMESETTINGS_WORD_CONDITIONS] = night;
  }
  // A playoff game: the series' length and kind, the home team as side 1;
  // the games played by their winners ('1' the home team).
  void Series(i32 bestOf, i32 kind, const std::string& games) {
    series_.emplace(kVisitors, kHome);
    series_->Set(kind, bestOf, games);
  }
  static void Disarm() {
    Audio_RemoveListener(Audio_GetListenerList(), EndOfIntroClipListener_Instance());
    GameInit_ClearAdvanceFlag();
  }
  // The introduction as spoken (the closing pause left out).
  Strings Introduction() {
    Quiet();
    Lib_RandSetState(1);
    Comment_StartIntroduction();
    Strings out = Said();
    if (!out.empty() && out.back() == "C0") out.pop_back();
    return out;
  }
  static std::string C(i32 clip) { return Tag('C', clip); }
  static std::string L(i32 line) { return Tag('L', line); }
  std::vector<u8> pregame_;
  std::optional<commenttest::SeriesRecord> series_;
};

TEST_F(Openings, PlayoffIntroductionNamesTheSeriesSituation) {
  // Game 5 of a best-of-7: the home team won games 1, 2 and 4.
  Game(4, kVisitors, kHome, kBallpark);
  Comment_SetGameOccasion(5);
  Series(7, 7, "1101");
  const Strings expected = {L(9875), C(16847 + kVisitors), C(16959 + kHome), C(16727 + kHome), L(9829),
                            C(17129 + kBallpark)};
  EXPECT_EQ(Introduction(), expected);
  EXPECT_EQ(GameInit_GetAdvanceFlag(), 0) << "the loading waits for the last clip";
  EXPECT_TRUE(Audio_HasListener(Audio_GetListenerList(), EndOfIntroClipListener_Instance()));
  EXPECT_EQ(EndOfIntroClipListener_Instance()->clip, 17129 + kBallpark);
}

TEST_F(Openings, PlayoffIntroductionWithoutASituationRow) {
  // Game 1 of a best-of-7 of series kind 3 (no series group).
  Game(4, kVisitors, kHome, kBallpark);
  Comment_SetGameOccasion(6);
  Series(7, 3, "");
  const Strings expected = {L(9869), C(16847 + kVisitors), C(16959 + kHome), C(17129 + kBallpark)};
  EXPECT_EQ(Introduction(), expected);
}

TEST_F(Openings, AMissingPlayoffOpeningCancelsTheIntroduction) {
  Game(4, kVisitors, kHome, kBallpark);
  Comment_SetGameOccasion(1);
  Series(7, 7, "10");  // the final has no round opening for occasions 1-4
  EXPECT_TRUE(Introduction().empty());
  EXPECT_EQ(GameInit_GetAdvanceFlag(), 1) << "the game starts without waiting";
}

TEST_F(Openings, ExhibitionIntroduction) {
  struct Case {
    i32 visitors, home, night;
    Strings teams;
  };
  const Case cases[] = {
      {2, 3, 0, {L(9887)}},                         // a rivalry, either order
      {21, 12, 1, {C(16929 + 21), C(17002 + 12)}},  // the leagues differ
      {6, 8, 0, {C(16890 + 6), C(17002 + 8)}},      // the same division
      {34, 37, 0, {C(16890 + 34), C(17002 + 37)}},  // two select sides
      {6, 12, 0, {C(16847 + 6), C(16959 + 12)}},    // the same league
  };
  for (const Case& c : cases) {
    Disarm();
    Game(1, c.visitors, c.home, 41, c.night);
    Strings expected = {L(9845)};
    expected.insert(expected.end(), c.teams.begin(), c.teams.end());
    expected.push_back(L(c.night ? 9909 : 9908));
    expected.push_back(C(17167));  // ballparks 40-43 share a clip
    EXPECT_EQ(Introduction(), expected) << c.visitors << " at " << c.home;
  }
}

TEST_F(Openings, SeasonOpeningLinesByOccasionAndDate) {
  SeasonFixture season;
  struct Case {
    i32 occasion, weekday, month, day, night, line;
  };
  const Case cases[] = {
      {7, 3, 3, 1, 0, 9846},  {11, 3, 3, 1, 0, 9850}, {8, 1, 4, 25, 0, -1},  {8, 1, 4, 24, 0, 9851},
      {9, 2, 6, 4, 0, 9847},  {9, 1, 8, 6, 0, 9848},  {9, 1, 8, 7, 1, 9858}, {9, 5, 6, 13, 0, 9849},
      {9, 0, 5, 2, 0, 9857},  {9, 6, 5, 2, 1, 9863},  {9, 9, 5, 2, 1, 9864},
  };
  season.Attach();
  for (const Case& c : cases) {
    season.bytes[SEASON_TODAY] = static_cast<u8>(c.weekday);
    season.bytes[SEASON_TODAY + 1] = static_cast<u8>(c.month);
    season.bytes[SEASON_TODAY + 2] = static_cast<u8>(c.day);
    pregame_[PREGAME_OFFSET_CONDITIONS] = static_cast<u8>(c.night);
    EXPECT_EQ(Comment_SeasonOpeningLine(c.occasion), c.line) << c.occasion << " " << c.month << "/" << c.day;
  }
  Season_Detach();
}

TEST_F(Openings, GameModesWithoutAnIntroductionStartAtOnce) {
  for (const u8 mode : {u8{6}, u8{7}, u8{8}}) {
    Disarm();
    Game(mode, kVisitors, kHome, kBallpark);
    EXPECT_TRUE(Introduction().empty()) << int{mode};
    EXPECT_EQ(GameInit_GetAdvanceFlag(), 1) << int{mode};
    EXPECT_FALSE(Audio_HasListener(Audio_GetListenerList(), EndOfIntroClipListener_Instance()));
  }
}

TEST(PitcherRecord, RowsInOrder) {
  struct Case {
    i32 wins, losses, completeGames, innings, line;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 10019},  // no start yet
      {30, 2, 4, 200, 9938}, {24, 5, 3, 200, 9939}, {12, 9, 3, 150, 9951}, {10, 3, 1, 90, 9953},
      {9, 12, 2, 90, 9954},  {9, 9, 2, 90, 9954},   {9, 3, 2, 90, 9955},   {1, 0, 1, 9, 9976},
      {0, 4, 8, 40, 9977},  // the earlier of the two overlapping rows
      {0, 4, 3, 40, 9978},   {0, 4, 0, 40, -1},     {1, 2, 0, 300, 9975},  // innings clamp to 127
  };
  for (const Case& c : cases) {
    PlayerRecord r{};
    r.bytes[PR_WINS] = static_cast<u8>(c.wins);
    r.bytes[PR_LOSSES] = static_cast<u8>(c.losses);
    r.bytes[PR_COMPLETE_GAMES] = static_cast<u8>(c.completeGames);
    WriteLE16(r.bytes + PR_INNINGS, static_cast<u16>(c.innings));
    EXPECT_EQ(Comment_PitcherRecordLine(&r), c.line) << c.wins << "-" << c.losses;
  }
}

TEST_F(Openings, SeriesGroupsAndRoundOpenings) {
  EXPECT_EQ(Comment_GetSeriesGroup(1), 1);
  EXPECT_EQ(Comment_GetSeriesGroup(2), 1);
  EXPECT_EQ(Comment_GetSeriesGroup(3), 0);
  EXPECT_EQ(Comment_GetSeriesGroup(5), 2);
  EXPECT_EQ(Comment_GetSeriesGroup(7), 4);
  League({1});  // the clubs' table: their leagues make the series kinds
  commenttest::SeriesRecord series(kVisitors, kHome);
  series.Set(7, 7, "");
  struct Case {
    i32 bestOf, played, line;
  };
  const Case cases[] = {{7, 0, 9869}, {1, 0, 9870}, {3, 1, 9871}, {5, 2, 9872}, {3, 2, 9873},
                        {7, 3, 9874}, {5, 4, 9876}, {7, 5, 9877}, {7, 6, 9878}, {9, 0, -1}, {7, 7, -1}};
  for (const Case& c : cases) {
    series.Words(c.bestOf, c.played);
    EXPECT_EQ(Comment_PlayoffOpeningLine(5), c.line) << c.played + 1 << " of " << c.bestOf;
  }
  const i32 byKind[8] = {-1, 9865, 9866, 9866, 9867, 9868, 9868, -1};
  for (i32 kind = 0; kind < 8; ++kind) {
    series.Set(kind, 7, "");
    EXPECT_EQ(Comment_PlayoffOpeningLine(2), byKind[kind]) << kind;
  }
}

// The loading waits for the introduction's last clip; when that clip is
// never heard, a second of idle speech lets the game start.
TEST_F(Openings, TheGateOpensOnTheLastClipOrAfterASecondOfSilence) {
  Game(1, kVisitors, kHome, kBallpark);
  Introduction();
  EndOfIntroClipListener* listener = EndOfIntroClipListener_Instance();
  ASSERT_EQ(listener->clip, 17129 + kBallpark);
  const EventMessage done = {EVT_SOUND_DONE, static_cast<u32>(listener->clip), VOICE_DONE_COMMENT};
  Audio_DispatchToListeners(Audio_GetListenerList(), &done, AudioEventResult{});
  EXPECT_EQ(GameInit_GetAdvanceFlag(), 1);
  EXPECT_FALSE(Audio_HasListener(Audio_GetListenerList(), listener));

  Disarm();
  Introduction();
  ASSERT_TRUE(Audio_HasListener(Audio_GetListenerList(), listener));
  Quiet();  // the voice stopped without posting the clip's end
  for (i32 frame = 0; frame < 58; ++frame) UpdateCommentary();
  EXPECT_EQ(GameInit_GetAdvanceFlag(), 0) << "still within the second";
  for (i32 frame = 0; frame < 4; ++frame) UpdateCommentary();
  EXPECT_EQ(GameInit_GetAdvanceFlag(), 1);
  EXPECT_FALSE(Audio_HasListener(Audio_GetListenerList(), listener));
}

TEST_F(Openings, SpecialTeamsOpening) {
  Game(1, 31, 30, kBallpark);
  Lib_RandSetState(3);
  CommentSel_GameOpening();
  const Strings said = Said();
  ASSERT_GE(said.size(), 3u);
  EXPECT_EQ(said[said.size() - 2], L(6894));
  EXPECT_EQ(said.back(), L(2182));
  for (const std::string& s : said) EXPECT_TRUE(s == L(6894) || s == L(2182) || s[0] == 'C') << s;
  EXPECT_EQ(said[0].substr(0, 1), "C");
}

TEST_F(Openings, OpeningWithoutATopicEndsWithANoContextClip) {
  // Ballpark 40 is in none of the ballpark lists; no season, no rivals.
  Game(1, 21, 12, 40);
  for (u64 state = 1; state <= 6; ++state) {
    Quiet();
    Lib_RandSetState(state);
    CommentSel_GameOpening();
    const Strings said = Said();
    ASSERT_GE(said.size(), 2u);
    EXPECT_EQ(said.back(), L(2182));
    const std::string& context = said[said.size() - 2];
    EXPECT_TRUE(context == C(11157) || context == C(11158) || context == C(11159)) << context;
    EXPECT_EQ(said[0], C(3873 + 21)) << "no ballpark clip for 40, a day game";
  }
}

TEST(SeriesGameLine, TheMap) {
  struct Case {
    i32 n, g, w, line;
  };
  const Case cases[] = {
      {2, 1, 0, 6226}, {2, 2, 1, 6227}, {2, 2, 0, 6228}, {3, 1, 0, 6229}, {3, 2, 1, 6234}, {3, 2, 0, 6235},
      {3, 3, 2, 6236}, {3, 3, 1, 6238}, {3, 3, 0, 6240}, {4, 1, 0, 6230}, {4, 2, 0, 6235}, {4, 3, 0, 6241},
      {4, 3, 1, 6239}, {4, 3, 2, 6237}, {4, 4, 2, 6242}, {4, 4, 0, 6245}, {5, 1, 0, 6231}, {5, 3, 1, 6232},
      {5, 5, 4, 6233}, {3, 3, 3, -1},   {6, 1, 0, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(Comment_SeriesGameLine(c.n, c.g, c.w), c.line) << c.n << c.g << c.w;
}

TEST_F(Openings, TheThirdGameOfASweepingSeriesIsTheOnlyTopic) {
  // A playoff occasion leaves out the division, league and date topics;
  // ballpark 40 is in no list and the teams are no rival pair: the series
  // of three (today's game its third), the home team 2-0, is the one topic.
  SeasonFixture season;
  season.LastDay(9, 30).Today(5, 3);
  for (i32 day = 1; day <= 3; ++day) season.Game(5, day, 1905, kVisitors, kHome, day < 3 ? 2 : 0, day < 3 ? 4 : 0);
  season.Game(5, 4, 1905, kHome, kVisitors);  // the return series starts a new one
  season.Attach();
  Game(1, 21, 12, 40);
  League({1});
  WriteLE32(TeamDB_GetTeam(kHome) + TR_RECENT_RESULTS, 0x3u);  // won the last two
  for (u64 state = 1; state <= 4; ++state) {
    Lib_RandSetState(state);
    EXPECT_EQ(CommentSel_GameContextLine(1), 6236);
  }
  Season_Detach();
}

TEST_F(Openings, AnEarlierMeetingThisSeasonIsATopicOutsideThePlayoffs) {
  // Both clubs of league 'N' in different divisions, no streak, no series,
  // an ordinary date and ballpark 40: the earlier meeting is the only topic
  // a regular-season game can have.
  SeasonFixture met, notMet;
  for (SeasonFixture* s : {&met, &notMet}) s->LastDay(9, 30).Today(5, 3);
  met.Game(4, 20, 1905, kHome, kVisitors, 3, 5);  // played in April, either club at home
  notMet.Game(4, 20, 1905, kHome, kVisitors);     // not played yet
  Game(1, 21, 12, 40);
  League({1});
  for (const auto& [team, division] : {std::pair{kVisitors, 'W'}, std::pair{kHome, 'E'}}) {
    TeamDB_GetTeam(team)[TR_LEAGUE] = 'N';
    TeamDB_GetTeam(team)[TR_LEAGUE + 1] = static_cast<u8>(division);
  }
  struct Case {
    bool season, met;
    u8 occasion;
    i32 line;  // every draw
  };
  const Case cases[] = {
      {true, true, 0, 6272},    // met in April, a regular-season game
      {true, false, 0, -1},     // not met yet: no topic
      {true, true, 3, -1},      // a playoff game leaves it out
      {false, true, 0, -1},     // no season: the schedule is not asked
  };
  for (const Case& c : cases) {
    if (c.season)
      (c.met ? met : notMet).Attach();
    else
      Season_Detach();
    for (u64 state = 1; state <= 4; ++state) {
      Lib_RandSetState(state);
      EXPECT_EQ(CommentSel_GameContextLine(c.occasion), c.line) << c.season << c.met << int{c.occasion};
    }
  }
  Season_Detach();
}

}  // namespace
