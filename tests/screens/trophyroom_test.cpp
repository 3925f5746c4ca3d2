// User achievements and the trophy room: what the box score, the season
// end and the general manager's assessment record into a profile, and the
// room's page as the player works it (cursor, a trophy brought out and
// sent home, the plate's texts).
#include "screens/trophy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/mem.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/movie_format.h"
#include "frontend/pregame.h"
#include "hud/hud_local.h"
#include "league/playerrecord.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "platform/clock.h"
#include "screens/profile.h"
#include "season/season_local.h"
#include "season/season_record.h"
#include "season/season_users.h"
#include "user_block.h"

namespace {

constexpr u32 kToday = 260604;  // the virtual clock's 6 April 2026: yy, day, month
constexpr i32 kHitsPlayer = 25, kHomeRunsPlayer = 26, kHitsTeam = 34, kBattingTitle = 0, kWorldSeries = 16;

class AchievementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Mem_GetCurrentPool();
    heap_.assign(1 << 20, 0);
    Mem_InitPool(&pool_, "DRAM", heap_.data(), static_cast<u32>(heap_.size()), 128, 0);
    Mem_SetCurrentPool(&pool_);
    Clock_SetVirtual(true);
    ResetProfiles();
    Season_SetCurrentRecord(nullptr);
    std::memset(pregame_, 0, sizeof pregame_);
    Pregame_SetRecord(pregame_);
    pregame_[PREGAME_OFFSET_GAME_MODE] = PREGAME_GAME_MODE_EXHIBITION;
    SetSideUsers(1, 2);
    gHud.trophyPending = 0;
    teams_.assign(STATS_FILE_HEADER_SIZE + 30 * TEAM_RECORD_SIZE, 0);
    WriteLE32(teams_.data() + STATS_FILE_COUNT_OFFSET, 30);
    for (i32 t = 0; t < 30; ++t) {
      char name[17];
      std::snprintf(name, sizeof name, "Club%02d", static_cast<int>(t));
      std::memcpy(teams_.data() + STATS_FILE_HEADER_SIZE + t * TEAM_RECORD_SIZE + TR_NAME, name, 16);
    }
    TeamDB_LoadFromMemory(teams_.data(), static_cast<u32>(teams_.size()));
    player_ = Player("Wade Winner", 7, 1);
  }
  void TearDown() override {
    Pregame_SetRecord(nullptr);
    Season_SetCurrentRecord(nullptr);
    UserBlockFixture_Load();
    gHud.trophyPending = 0;
    Clock_SetVirtual(false);
    TeamDB_Forget();
    Mem_SetCurrentPool(saved_);
  }
  // A fresh block with three profiles, 1-3, and the built-in records clear.
  static void ResetProfiles() {
    UserBlockFixture_Load();
    for (const char* name : {"ANN", "BOB", "CAL"}) ASSERT_NE(UserBlockFixture_Create(name), nullptr);
    for (i32 builtIn : {0, -1}) {
      u8* r = Profile_GetUser(builtIn);
      for (i32 k = 0; k < ACHIEVEMENT_KIND_COUNT; ++k) WriteLE16(r + gAchievementKinds[k].levelOffset, 0);
    }
  }
  void SetSideUsers(i32 away, i32 home) {
    WriteLE32(pregame_ + PREGAME_OFFSET_AWAY_USER, static_cast<u32>(away));
    WriteLE32(pregame_ + PREGAME_OFFSET_HOME_USER, static_cast<u32>(home));
  }
  static PlayerRecord Player(const char* name, i32 team, i32 side) {
    PlayerRecord p{};
    PR_SetText(&p, PR_NAME, 24, name);
    PR_SetI8(&p, PR_TEAM, team);
    PR_SetI8(&p, PR_GAME_SIDE, side);
    return p;
  }
  static i32 Level(i32 user, i32 kind) { return UserRec_GetAchievementLevel(Profile_GetUser(user), kind); }
  static u32 Date(i32 user, i32 kind) { return UserRec_GetAchievementDate(Profile_GetUser(user), kind); }
  static i32 Team(i32 user, i32 kind) {
    return static_cast<i16>(ReadLE16(Profile_GetUser(user) + gAchievementKinds[kind].teamOffset));
  }

  std::vector<u8> heap_;
  MemPool pool_{};
  MemPool* saved_ = nullptr;
  u8 pregame_[PREGAME_SIZE];
  std::vector<u8> teams_;
  PlayerRecord player_;
};

TEST_F(AchievementTest, AGameMarkIsKeptOnceAtLevelOneAndAnnouncedOnce) {
  // Four hits, then seven and eight in the same game: the box score reports
  // levels 1, 2 and 3 of the kind.
  UserRec_RecordPlayerAward(kHitsPlayer, 1, &player_, 1);
  EXPECT_EQ(gHud.trophyPending, 1);
  gHud.trophyPending = 0;
  UserRec_RecordPlayerAward(kHitsPlayer, 2, &player_, 1);
  UserRec_RecordPlayerAward(kHitsPlayer, 3, &player_, 1);
  EXPECT_EQ(gHud.trophyPending, 0) << "higher levels record nothing";
  EXPECT_EQ(Level(2, kHitsPlayer), 1);
  EXPECT_STREQ(UserRec_GetAchievementName(Profile_GetUser(2), kHitsPlayer), "W. Winner");
  EXPECT_EQ(Team(2, kHitsPlayer), 7);
  EXPECT_EQ(Date(2, kHitsPlayer), kToday);

  // A second player's four hits another day: the trophy held stays as it
  // was, and no prompt for a trophy already on the shelf.
  WriteLE32(Profile_GetUser(2) + gAchievementKinds[kHitsPlayer].dateOffset, 250915);
  const PlayerRecord other = Player("Lou Loser", 8, 1);
  UserRec_RecordPlayerAward(kHitsPlayer, 1, &other, 1);
  EXPECT_EQ(gHud.trophyPending, 0);
  EXPECT_STREQ(UserRec_GetAchievementName(Profile_GetUser(2), kHitsPlayer), "W. Winner");
  EXPECT_EQ(Date(2, kHitsPlayer), 250915u);

  // A team mark keeps the side's team and no name.
  UserRec_RecordPlayerMark(kHitsTeam, 1, &player_, 1);
  EXPECT_EQ(gHud.trophyPending, 1);
  EXPECT_EQ(Level(2, kHitsTeam), 1);
  EXPECT_EQ(Team(2, kHitsTeam), 7);
  EXPECT_EQ(UserRec_GetAchievementName(Profile_GetUser(2), kHitsTeam), nullptr);
}

TEST_F(AchievementTest, WhoseSideEarnsAGameMark) {
  struct Case {
    const char* what;
    i32 homeUser;
    u8 gameMode;
    i32 counting;
    i32 kind;         // given by the caller
    i32 keptBy;       // the profile whose record gets level 1, -9 none
  };
  const Case cases[] = {
      {"a profile's side", 2, PREGAME_GAME_MODE_EXHIBITION, 1, kHitsPlayer, 2},
      {"NO USER keeps it in the built-in record", 0, PREGAME_GAME_MODE_EXHIBITION, 1, kHitsPlayer, 0},
      {"CPU earns nothing", -1, PREGAME_GAME_MODE_EXHIBITION, 1, kHitsPlayer, -9},
      {"an online game earns nothing", 2, GAME_MODE_ONLINE, 1, kHitsPlayer, -9},
      {"a game that does not count", 2, PREGAME_GAME_MODE_EXHIBITION, 0, kHitsPlayer, -9},
      {"a team's kind through the player's call", 2, PREGAME_GAME_MODE_EXHIBITION, 1, kHitsTeam, -9},
      {"an index without a record", 11, PREGAME_GAME_MODE_EXHIBITION, 1, kHitsPlayer, -9},
  };
  for (const Case& c : cases) {
    ResetProfiles();
    gHud.trophyPending = 0;
    SetSideUsers(1, c.homeUser);
    pregame_[PREGAME_OFFSET_GAME_MODE] = c.gameMode;
    UserRec_RecordPlayerAward(c.kind, 1, &player_, c.counting);
    for (i32 user : {-1, 0, 1, 2}) EXPECT_EQ(Level(user, c.kind), user == c.keptBy ? 1 : 0) << c.what << ", user " << user;
    EXPECT_EQ(gHud.trophyPending, c.keptBy != -9 ? 1 : 0) << c.what;
  }
  // The visitors' player goes to side 0's profile.
  ResetProfiles();
  pregame_[PREGAME_OFFSET_GAME_MODE] = PREGAME_GAME_MODE_EXHIBITION;
  const PlayerRecord visitor = Player("Al Away", 3, 0);
  UserRec_RecordPlayerAward(kHomeRunsPlayer, 1, &visitor, 1);
  EXPECT_EQ(Level(1, kHomeRunsPlayer), 1);
  EXPECT_EQ(Level(2, kHomeRunsPlayer), 0);
}

TEST_F(AchievementTest, ASeasonAwardWonAgainKeepsItsLevelAndFirstDate) {
  UserRec_RecordSeasonAward(kBattingTitle, 3, &player_);
  EXPECT_EQ(Level(3, kBattingTitle), 0) << "no user runs the team";
  // A season in which profile 3 runs team 7.
  std::vector<u8> season(SEASON_RECORD_SIZE, 0);
  season[SEASON_SETTINGS] = 1;
  WriteLE32(season.data() + SEASON_USER_SLOTS + USER_SLOT_TEAM, 7);
  WriteLE32(season.data() + SEASON_USER_SLOTS + USER_SLOT_PROFILE, 3);
  Season_SetCurrentRecord(season.data());
  UserRec_RecordSeasonAward(kBattingTitle, 3, &player_);
  EXPECT_EQ(Level(3, kBattingTitle), 3);
  EXPECT_EQ(Date(3, kBattingTitle), kToday);
  EXPECT_STREQ(UserRec_GetAchievementName(Profile_GetUser(3), kBattingTitle), "W. Winner");
  EXPECT_EQ(gHud.trophyPending, 0) << "season awards raise no in-game prompt";

  // Won again a season later by another player: the new level is not
  // higher, so the first winner and date stay.
  WriteLE32(Profile_GetUser(3) + gAchievementKinds[kBattingTitle].dateOffset, 250915);
  const PlayerRecord again = Player("Stu Star", 7, 0);
  UserRec_RecordSeasonAward(kBattingTitle, 3, &again);
  EXPECT_EQ(Level(3, kBattingTitle), 3);
  EXPECT_EQ(Date(3, kBattingTitle), 250915u);
  EXPECT_STREQ(UserRec_GetAchievementName(Profile_GetUser(3), kBattingTitle), "W. Winner");

  // A team mark of the club, and a player's award for a kind of the other
  // group records nothing.
  UserRec_RecordTeamMark(kWorldSeries, 3, 7);
  EXPECT_EQ(Level(3, kWorldSeries), 3);
  EXPECT_EQ(Team(3, kWorldSeries), 7);
  UserRec_RecordSeasonAward(kWorldSeries + 1, 3, &player_);
  EXPECT_EQ(Level(3, kWorldSeries + 1), 0);
}

TEST(AchievementReadTest, StoredEntriesAreReadWithinTheirFields) {
  u8 record[USER_RECORD_SIZE] = {};
  const AchievementKind& row = gAchievementKinds[kHitsPlayer];
  WriteLE16(record + row.levelOffset, 0x0301);  // the level's low byte counts
  std::memset(record + row.nameOffset, 'x', 12);  // no terminator in the field
  WriteLE16(record + row.teamOffset, 43);
  EXPECT_EQ(UserRec_GetAchievementLevel(record, kHitsPlayer), 1);
  EXPECT_EQ(std::string(UserRec_GetAchievementName(record, kHitsPlayer)), std::string(11, 'x'));
  EXPECT_EQ(UserRec_GetAchievementTeam(record, kHitsPlayer), nullptr) << "team 43 is none";
  for (i32 kind : {-1, ACHIEVEMENT_NONE}) {
    EXPECT_EQ(UserRec_GetAchievementLevel(record, kind), 0);
    EXPECT_EQ(UserRec_GetAchievementName(record, kind), nullptr);
    EXPECT_EQ(Achievement_GetShelfPlace(kind), nullptr);
  }
  EXPECT_EQ(UserRec_GetAchievementLevel(nullptr, kHitsPlayer), 0);
}

// ---------------------------------------------------------------------------
// The room's page
// ---------------------------------------------------------------------------

class TrophyRoomPageTest : public AchievementTest {
 protected:
  void SetUp() override {
    AchievementTest::SetUp();
    Profile_SetSelectedIndex(2);
    Send(SYM_startOfScreen);
  }
  void TearDown() override {
    Send(SYM_endOfScreen);
    AchievementTest::TearDown();
  }
  // -> the integer answer, or 0 when the page let the menu act.
  static i32 Send(u16 kind, f32 frameTime = 0.0f, u16 object = 0) {
    ScreenMessage m{};
    m.kind = kind;
    m.object = object;
    m.menu = SYM_UR_TrophyRoom_Menu;
    m.frameTime = frameTime;
    void* answer = TrophyRoom_MenuHandler(m);
    return answer ? Screen_GetIntReplyCell()->value : 0;
  }
  static std::string Text(u16 field) {
    ScreenMessage m{};
    m.kind = SYM_stringDataRequest;
    m.object = field;
    m.menu = SYM_UR_TrophyRoom_Menu;
    void* answer = TrophyRoom_MenuHandler(m);
    return answer ? reinterpret_cast<const char*>(static_cast<u8*>(answer) + MOVIE_REPLY_TEXT_OFFSET) : "(none)";
  }
  void Earn(i32 kind) { UserRec_RecordPlayerAward(kind, 1, &player_, 1); }
  static std::vector<i32> Cursor() { return {TrophyRoom_GetShelf(), TrophyRoom_GetRow(), TrophyRoom_GetColumn()}; }
  // Moves the cursor to a shelf, row and column with the pad's steps; the
  // overview's row and column are set on shelf 0 (the overview takes no
  // cursor steps).
  static void GoTo(i32 shelf, i32 row, i32 column) {
    const i32 onShelf = shelf == TROPHYROOM_OVERVIEW ? 0 : shelf;
    for (int n = 0; n < TROPHYROOM_SHELVES && TrophyRoom_GetShelf() != onShelf; ++n) Send(SYM_rightTrigger);
    for (int n = 0; n < TROPHYROOM_ROWS && TrophyRoom_GetRow() != row; ++n) Send(SYM_downButton);
    for (int n = 0; n < TROPHYROOM_COLUMNS && TrophyRoom_GetColumn() != column; ++n) Send(SYM_rightButton);
    if (shelf == TROPHYROOM_OVERVIEW) Send(SYM_leftTrigger);
  }
};

TEST_F(TrophyRoomPageTest, TheRoomOpensOnShelfZeroAtTheHomeRunsMark) {
  EXPECT_EQ(Cursor(), (std::vector<i32>{0, 0, 1}));
  EXPECT_EQ(TrophyRoom_GetSelectedKind(), kHomeRunsPlayer);
  EXPECT_EQ(Text(SYM_Trophy_field), "Home Runs in a game - Player");
  EXPECT_EQ(TrophyRoom_IsActive(), 1);
  EXPECT_EQ(TrophyRoom_IsTrophyOut(kHomeRunsPlayer), 0);
  Send(SYM_endOfScreen);
  EXPECT_EQ(TrophyRoom_IsActive(), 0);
  Send(SYM_startOfScreen);
}

TEST_F(TrophyRoomPageTest, CursorStepsSkipEmptyPlaces) {
  struct Case {
    std::vector<i32> from;  // shelf, row, column
    u16 button;
    std::vector<i32> to;
  };
  const Case cases[] = {
      {{2, 1, 0}, SYM_rightButton, {2, 1, 2}},  // column 1 of that row is empty
      {{2, 1, 2}, SYM_rightButton, {2, 1, 0}},  // wraps past the empty column 3
      {{0, 0, 0}, SYM_leftButton, {0, 0, 2}},
      {{2, 2, 3}, SYM_upButton, {2, 1, 2}},     // the column moves left to a filled place
      {{3, 1, 2}, SYM_upButton, {3, 0, 1}},
      {{3, 1, 1}, SYM_downButton, {3, 2, 1}},   // the column stays where it is filled
      {{0, 0, 1}, SYM_upButton, {0, 2, 1}},     // rows wrap
      {{2, 2, 3}, SYM_rightTrigger, {3, 2, 2}}, // the row stays, the column is checked
      {{4, 1, 2}, SYM_rightTrigger, {5, 1, 2}}, // the overview: no cursor
      {{5, 1, 2}, SYM_downButton, {5, 1, 2}},
      {{5, 1, 2}, SYM_rightButton, {5, 1, 2}},
      {{5, 1, 2}, SYM_rightTrigger, {0, 1, 2}},
      {{0, 1, 0}, SYM_leftTrigger, {5, 1, 0}},
  };
  for (const Case& c : cases) {
    Send(SYM_startOfScreen);
    GoTo(c.from[0], c.from[1], c.from[2]);
    ASSERT_EQ(Cursor(), c.from);
    EXPECT_EQ(Send(c.button), -1) << "consumed";
    EXPECT_EQ(Cursor(), c.to) << "from " << c.from[0] << c.from[1] << c.from[2] << " by " << c.button;
  }
  GoTo(5, 0, 0);
  EXPECT_EQ(TrophyRoom_GetSelectedKind(), ACHIEVEMENT_NONE);
  EXPECT_EQ(Text(SYM_Trophy_field), " ");
  EXPECT_EQ(Text(SYM_Trophystats_field), " ");
}

TEST_F(TrophyRoomPageTest, AdvanceOnAnUnearnedTrophyDoesNothing) {
  EXPECT_EQ(Send(SYM_advanceButton), -1);
  EXPECT_EQ(TrophyRoom_IsTrophyOut(kHomeRunsPlayer), 0);
  Send(SYM_rightButton);
  EXPECT_EQ(TrophyRoom_GetSelectedKind(), 27) << "the cursor still moves";
  EXPECT_EQ(Text(SYM_Trophystats_field), " ");
  // Back leaves the menu.
  EXPECT_EQ(Send(SYM_BackButton), 0);
}

TEST_F(TrophyRoomPageTest, ATrophyGoesOutTurnsAndComesBackByTheFrameTimes) {
  Earn(kHomeRunsPlayer);
  const f32* shelf = Achievement_GetShelfPlace(kHomeRunsPlayer);
  const Vec3 view = TrophyRoom_GetShelfView();
  ASSERT_EQ(Send(SYM_actionButton), -1);
  EXPECT_EQ(TrophyRoom_IsTrophyOut(kHomeRunsPlayer), 1);
  EXPECT_EQ(TrophyRoom_IsTrophyOut(kHomeRunsPlayer + 1), 0);
  f32 from[3], to[3];
  TrophyRoom_GetMoveFrom(kHomeRunsPlayer, from);
  TrophyRoom_GetMoveTo(kHomeRunsPlayer, to);
  EXPECT_EQ(std::vector<f32>(from, from + 3), std::vector<f32>(shelf, shelf + 3));
  EXPECT_EQ(std::vector<f32>(to, to + 3), (std::vector<f32>{view.x, view.y, view.z}));
  // The cursor and the shelves stay while the trophy is out.
  for (u16 button : {SYM_rightButton, SYM_downButton, SYM_rightTrigger}) EXPECT_EQ(Send(button), -1);
  EXPECT_EQ(Cursor(), (std::vector<i32>{0, 0, 1}));

  struct Step {
    f32 t;          // the frame's time
    f32 fraction;   // of the move after it
    f32 spin;       // degrees after it
    int out;
  };
  const Step out[] = {{0.1f, 0.2f, 9.0f, 1}, {0.3f, 0.8f, 36.0f, 1}, {0.2f, 1.0f, 54.0f, 1}, {4.0f, 1.0f, 54.0f, 1}};
  for (const Step& s : out) {
    Send(SYM_startOfFrame, s.t);
    EXPECT_NEAR(TrophyRoom_GetMoveFraction(), s.fraction, 1e-5f) << "out, t " << s.t;
    EXPECT_NEAR(TrophyRoom_GetSpinAngle(), s.spin, 1e-3f) << "out, t " << s.t;
  }
  // Back sends it home first (the menu stays); then it is on its shelf.
  EXPECT_EQ(Send(SYM_BackButton), -1);
  TrophyRoom_GetMoveFrom(kHomeRunsPlayer, from);
  EXPECT_EQ(std::vector<f32>(from, from + 3), (std::vector<f32>{view.x, view.y, view.z}));
  EXPECT_EQ(Send(SYM_BackButton), 0) << "while it moves the menu is left";
  Send(SYM_startOfFrame, 0.25f);
  EXPECT_NEAR(TrophyRoom_GetMoveFraction(), 0.5f, 1e-5f);
  EXPECT_NEAR(TrophyRoom_GetSpinAngle(), 76.5f, 1e-3f);
  Send(SYM_startOfFrame, 0.25f);
  EXPECT_EQ(TrophyRoom_IsTrophyOut(kHomeRunsPlayer), 1) << "arrived this frame";
  Send(SYM_startOfFrame, 0.0167f);
  EXPECT_EQ(TrophyRoom_IsTrophyOut(kHomeRunsPlayer), 0);
  EXPECT_EQ(TrophyRoom_GetSpinAngle(), 0.0f);
  EXPECT_EQ(Send(SYM_rightButton), -1);
  EXPECT_EQ(TrophyRoom_GetSelectedKind(), 27) << "the cursor moves again";
}

TEST_F(TrophyRoomPageTest, TheSpinWrapsAfterAWholeTurn) {
  Earn(kHomeRunsPlayer);
  Send(SYM_advanceButton);
  for (int i = 0; i < 9; ++i) Send(SYM_startOfFrame, 0.5f);  // 405 degrees
  EXPECT_NEAR(TrophyRoom_GetSpinAngle(), 45.0f, 1e-3f);
}

TEST_F(TrophyRoomPageTest, ThePlateNamesTheTrophyItsPlayerTeamAndDate) {
  UserRec_RecordPlayerAward(kHomeRunsPlayer, 1, &player_, 1);
  UserRec_RecordPlayerMark(kHitsTeam + 1, 1, &player_, 1);
  EXPECT_EQ(Text(SYM_Trophystats_field), "W. Winner (Club07) - 04/06/26");
  GoTo(4, 0, 1);
  EXPECT_EQ(Text(SYM_Trophy_field), "Home Runs in a game - Team");
  EXPECT_EQ(Text(SYM_Trophystats_field), "Club07 - 04/06/26");
  // A team index outside the league's clubs shows nothing.
  WriteLE16(Profile_GetUser(2) + gAchievementKinds[kHitsTeam + 1].teamOffset, 0xFFFF);
  EXPECT_EQ(Text(SYM_Trophystats_field), " ");
}

TEST_F(TrophyRoomPageTest, ShelfViewsStandBeforeTheCameraPoints) {
  // 3.5 ft from the eye toward each point, as seen from 3 ft above it.
  for (i32 shelf = 0; shelf < TROPHYROOM_SHELVES; ++shelf) {
    const Vec3 v = TrophyRoom_GetShelfView();
    const Vec3 eye{0.0f, 0.0f, 5.5f};
    EXPECT_NEAR(Vec3_Distance(v, eye), 3.5f, 1e-4f) << shelf;
    EXPECT_LT(v.z, 5.5f) << shelf << ": below the eye";
    Send(SYM_rightTrigger);
  }
}

}  // namespace
