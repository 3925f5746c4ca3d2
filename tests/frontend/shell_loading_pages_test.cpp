// The loading pages through the shell's loading handler: the exhibition's
// match-up and the two starting pitchers' season lines, and the trophy
// room's "Loading..." box, which loads the room's set over the sample disc
// while it is up and then leads to the room.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../league/league_support.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/movie.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "moviebuild/moviebuild.h"
#include "resource/resource.h"
#include "roster/lineup.h"
#include "skyfs_disc.h"

namespace {

// Calls the match-up handler directly with a frame time of a sixtieth of a second, so no running
// screen is needed. The handler's reply is passed back untouched.
void* Send(u16 kind, u16 menu, u16 object = 0) {
  ScreenMessage m{kind, object, menu, 0, 1.0f / 60.0f, 0, nullptr};
  return Shell_MatchupScreenHandler(m);
}

// Asks for a field as the screen would. No reply, or one that can't be read as text, becomes
// "(none)", which keeps null out of the comparisons and stays distinct from an empty text.
std::string Text(u16 field) {
  const void* answer = Send(SYM_stringDataRequest, SYM_Loading_Exhibition_Menu, field);
  const char* text = answer ? Screen_ReadTextReply(answer, nullptr) : nullptr;
  return text ? text : "(none)";
}

// Sets up an exhibition between team 6, away, and team 21, home, from tables built in memory.
// SetUp prepares the teams and the pregame settings; a test calls LoadPitchers before it starts
// the screen.
class ExhibitionLoadingPage : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    teams_ = MakeTeamTable(0);
    const auto name = [&](i32 t, const char* text) {
      // Writes over the name inside the team's record, found at header + t * record size + name
      // offset. The terminating zero isn't copied, so the bytes after the name stay as the table
      // had them.
      std::memcpy(teams_.data() + STATS_FILE_HEADER_SIZE + static_cast<size_t>(t) * TEAM_RECORD_SIZE + TR_NAME, text,
                  std::strlen(text));
    };
    name(6, "Foghorns");
    name(21, "Sealions");
    TeamDB_LoadFromMemory(teams_.data(), static_cast<u32>(teams_.size()));
    u8* pregame = Pregame_GetSettings();
    WriteLE32(pregame + PREGAME_OFFSET_AWAY_TEAM, 6);
    WriteLE32(pregame + PREGAME_OFFSET_HOME_TEAM, 21);
    pregame[PREGAME_OFFSET_GAME_MODE] = PREGAME_GAME_MODE_EXHIBITION;
  }
  void TearDown() override {
    // The lineup outlives the test, so its pitchers are cleared before the base class takes the
    // league down. Otherwise it would keep pointers to players of this test.
    for (i32 side = 0; side < 2; ++side) Lineup_SetPlayerAtPosition(side, LINEUP_POSITION_PITCHER, nullptr);
    Send(SYM_endOfScreen, SYM_Loading_Exhibition_Menu);
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = 0;
    LeagueTest::TearDown();
  }
  // A pitcher's season: won-lost, innings and outs, earned runs, starts,
  // hits, walks and strikeouts.
  static void Season(PlayerRecord& r, i32 wins, i32 losses, i32 innings, i32 outs, i32 earnedRuns, i32 starts,
                     i32 hits, i32 walks, i32 strikeouts) {
    // Wins, losses, extra outs and starts are 8-bit signed fields, so values above 127 don't fit;
    // the other figures have 16 bits. Innings are split into whole ones and 0 to 2 outs.
    PR_SetI8(&r, PR_WINS, wins);
    PR_SetI8(&r, PR_LOSSES, losses);
    PR_SetI16(&r, PR_INNINGS, innings);
    PR_SetI8(&r, PR_EXTRA_OUTS, outs);
    PR_SetI16(&r, PR_EARNED_RUNS, earnedRuns);
    PR_SetI8(&r, PR_GAMES_STARTED, starts);
    PR_SetI16(&r, PR_HITS_ALLOWED, hits);
    PR_SetI16(&r, PR_WALKS_ALLOWED, walks);
    PR_SetI16(&r, PR_STRIKEOUTS_PITCHED, strikeouts);
  }
  // With both false, the home side has no starter while the away side keeps his. Both players are
  // in the league table in either case.
  void LoadPitchers(bool both) {
    PlayerTable t;
    PR_SetText(&t.Add(1, 1, 6), PR_NAME, 24, "Corbin Albrecht-Vane");
    PR_SetText(&t.Add(2, 1, 21), PR_NAME, 24, "Desmond Kettlewell");
    Season(t.records[0], 4, 6, 91, 2, 47, 17, 101, 34, 92);
    Season(t.records[1], 10, 2, 105, 0, 0, 17, 94, 30, 110);
    // Kept in the fixture, not in a local, so the bytes given to the database are still there
    // after this function returns.
    players_ = t.Bytes();
    StatsDB_LoadLeagueFromMemory(players_.data(), static_cast<u32>(players_.size()));
    Lineup_SetPlayerAtPosition(0, LINEUP_POSITION_PITCHER, StatsDB_FindPlayerById(1));
    Lineup_SetPlayerAtPosition(1, LINEUP_POSITION_PITCHER, both ? StatsDB_FindPlayerById(2) : nullptr);
  }

  std::vector<u8> teams_, players_;
};

TEST_F(ExhibitionLoadingPage, ShowsTheMatchupAndBothStartersLines) {
  LoadPitchers(true);
  // The page must be started before its fields are asked for, and the lineup must be set by then.
  Send(SYM_startOfScreen, SYM_Loading_Exhibition_Menu);
  EXPECT_EQ(Shell_IsMatchupShowing(), 1);
  EXPECT_EQ(Text(SYM_Matchup_Field), "Foghorns vs. Sealions");
  // 47 earned runs in 91 2/3 innings: 4.61; none in 105 whole innings.
  const struct {
    // The digit after the point in "91.2" counts outs, so it means 91 2/3 innings. The earned run
    // average is 9 * 47 / 91.667 = 4.614, shown as 4.61. A whole number of innings is shown
    // without a point, and zero runs give "0.00".
    u16 away, home;
    const char* awayText;
    const char* homeText;
  } fields[] = {
      {SYM_AwayPitcherName_Field, SYM_HomePitcherName_Field, "Corbin Albrecht-Vane", "Desmond Kettlewell"},
      {SYM_AwayTeam_WL_Field, SYM_HomeTeam_WL_Field, "4 - 6", "10 - 2"},
      {SYM_AwayTeam_ERA_Field, SYM_HomeTeam_ERA_Field, "4.61", "0.00"},
      {SYM_AwayTeam_Innings_Field, SYM_HomeTeam_Innings_Field, "91.2", "105"},
      {SYM_AwayTeam_Starts_Field, SYM_HomeTeam_Starts_Field, "17", "17"},
      {SYM_AwayTeam_Hits_Field, SYM_HomeTeam_Hits_Field, "101", "94"},
      {SYM_AwayTeam_Walks_Field, SYM_HomeTeam_Walks_Field, "34", "30"},
      {SYM_AwayTeam_SO_Field, SYM_HomeTeam_SO_Field, "92", "110"},
  };
  for (const auto& f : fields) {
    EXPECT_EQ(Text(f.away), f.awayText);
    EXPECT_EQ(Text(f.home), f.homeText);
  }
}

TEST_F(ExhibitionLoadingPage, WithoutBothStartersOnlyTheMatchupShows) {
  LoadPitchers(false);
  Send(SYM_startOfScreen, SYM_Loading_Exhibition_Menu);
  EXPECT_EQ(Text(SYM_Matchup_Field), "Foghorns vs. Sealions");
  // The away starter's fields are empty too, although he is in the lineup: one missing starter
  // blanks both. The reply is an empty text, not "(none)", so the handler does answer for these
  // fields.
  for (u16 field : {SYM_AwayPitcherName_Field, SYM_AwayTeam_WL_Field, SYM_AwayTeam_ERA_Field, SYM_HomeTeam_SO_Field})
    EXPECT_EQ(Text(field), "") << field;
}

// The trophy room's box: each shown frame (event 2) pumps the room's set;
// once it is in, the box asks to close, and its answer (event 3) goes to
// the room.
TEST(TrophyRoomLoadingBox, LoadsTheRoomWhileShownThenGoesToTheRoom) {
  const std::string iso = std::string(VARDLE_BINARY_DIR) + "/disc/vardle.iso";
  // Without the disc image the test is skipped, not failed. This comes before anything global is
  // changed, so there is nothing to undo.
  if (!Cdvd_OpenImage(iso.c_str())) GTEST_SKIP() << "no sample disc at " << iso;
  IsoCache_Build("cdrom0:\\");
  SkyFS_Init();
  // 8 << 20 is 8,388,608 bytes. The pool made on it is the current one while the room loads, and
  // the pool in use before is kept to be put back at the end.
  std::vector<u8> arena(8u << 20);
  MemPool pool{};
  MemPool* previous = Mem_GetCurrentPool();
  Mem_InitPool(&pool, "TrophyLoading", arena.data(), static_cast<u32>(arena.size()), 128, 0);
  Mem_SetCurrentPool(&pool);

  std::vector<u8> bytes;
  std::string error;
  // The smallest record the box can open with: a single filled item, whose text comes from the
  // callback.
  ASSERT_TRUE(MovieBuild_Dialogs("loading.dlg.txt", "dialog Loading_Dialog dialog_vmu\n  F\nend\n", &bytes, &error))
      << error;
  DialogFile dialogs{};
  ASSERT_EQ(DialogFile_Bind(&dialogs, bytes.data(), static_cast<u32>(bytes.size()), 509), nullptr);
  Dialog_InstallFiles(&dialogs, nullptr);
  *Dialog_GetBox() = DialogBox{};
  FlashScreen screen{};
  screen.transitionBusy = 1;  // the room is queued where the test reads it
  FlashScreen* savedScreen = Screen_GetCurrent();
  Screen_SetCurrent(&screen);

  // The shell's own loading answer is the callback, so the box opens just as the test then drives
  // it.
  ASSERT_EQ(DMV_ShowDialog(SYM_Loading_Dialog, SYM_dialog_vmu, Shell_LoadingDialogAnswer), 1);
  int frames = 0;
  // Event 2 is sent by hand, one call per shown frame, until the callback asks the box to close.
  // The limit of 400 turns a load that never finishes into a failure instead of a hang.
  while (Dialog_GetBox()->state != DIALOG_CLOSE_REQUESTED && frames < 400) {
    Shell_LoadingDialogAnswer(2, 0, nullptr);
    ++frames;
  }
  EXPECT_EQ(Dialog_GetBox()->state, DIALOG_CLOSE_REQUESTED) << "the box asks to close once the set is in";
  // More than one call shows that the load is spread over frames and doesn't block in the first.
  EXPECT_GT(frames, 1) << "the set takes more than one frame";
  EXPECT_LT(frames, 400);
  ResourceManager* r = Main_GetResources();
  EXPECT_NE(r->texDicts[RESOURCE_TXD_TROPHIES], nullptr);
  // The finished load alone must not change the menu; the move to the room waits for event 3
  // below.
  EXPECT_EQ(screen.queuedMenu, 0) << "not before the box's answer";
  Shell_LoadingDialogAnswer(3, 0, nullptr);
  EXPECT_EQ(screen.queuedMenu, SYM_UR_TrophyRoom_Menu);

  // The screen, the dialog file and the arena are locals, so whatever points to them is reset
  // before the test returns. The trophy set is released while its own pool is still current, and
  // the previous pool comes back last.
  Screen_SetCurrent(savedScreen);
  *Dialog_GetBox() = DialogBox{};
  Dialog_InstallFiles(nullptr, nullptr);
  Resource_UnloadTrophySet(r);
  Resource_ReleaseTexDict(r, RESOURCE_TXD_TROPHIES);
  TestDisc_Unmount();
  Mem_SetCurrentPool(previous);
}

}  // namespace
