// Ziv Azuz on the overlay: the fields of its HUD menus, the screens that
// cut-scenes bring up between turns, and the player names.
#include <cstdio>
#include <string>

#include "duel_fixture.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "hud/hud.h"
#include "hud/hud_local.h"

namespace {

ScreenMessage Message(u16 kind, u16 object, u16 menu) {
  ScreenMessage m{};
  m.kind = kind;
  m.object = object;
  m.menu = menu;
  return m;
}
std::string Text(u16 object, u16 menu = SYM_HUD_DuelR) {
  const void* answer = Duel_InGameHandler(Message(SYM_stringDataRequest, object, menu));
  const char* text = answer ? Screen_ReadTextReply(answer, nullptr) : nullptr;
  return text ? text : "<none>";
}
i32 Int(u16 object, u16 menu = SYM_HUD_DuelR) {
  const void* answer = Duel_InGameHandler(Message(SYM_intDataRequest, object, menu));
  return answer ? **static_cast<i32* const*>(answer) : -999;
}

class DuelHudTest : public DuelTest {
 protected:
  void SetUp() override {
    DuelTest::SetUp();
    LoadDefaultLeague();
  }
};

TEST_F(DuelHudTest, TheHudFieldsShowTheTurnsPlayersAndResults) {
  InitTurns(2, 1, 3);
  Duel_SetUser(1, 0);
  Post(EVT_PITCH_RELEASED, 0, 93);
  BallAt(212);
  Post(EVT_BAT_CONTACT);
  Post(EVT_BALL_CALL, 0, 0);
  EXPECT_EQ(Text(SYM_BatterScore_Field), " 20");
  EXPECT_EQ(Text(SYM_PitcherScore_Field), "  0");
  EXPECT_EQ(Text(SYM_BatterUser_Field), "Player 2");
  EXPECT_EQ(Text(SYM_PitcherUser_Field), "Player 1");
  EXPECT_EQ(Text(SYM_DuelBatterInfo_Field, SYM_HUD_DuelL), "212 ft hit\n20 points");
  EXPECT_EQ(Text(SYM_DuelPitcherInfo_Field), " ");
  EXPECT_EQ(Text(SYM_DuelPitchInfo_Field), "93 MPH\nFastball");
  EXPECT_EQ(Text(SYM_Dual_Distance), "212 ft.");
  for (u8 state : {PLAYSTATE_DELIVERY, PLAYSTATE_RELEASED}) {
    gGame.playState = state;
    EXPECT_EQ(Text(SYM_Dual_Distance), "0 ft.") << static_cast<int>(state);
  }
  Post(EVT_STRIKE, 0, 1);
  EXPECT_EQ(Int(SYM_Duel_Outs_Floop), 1);
  EXPECT_EQ(Int(SYM_DuelHUD_Floop), 2);
  // The hitter's name with the first name cut to an initial.
  const std::string name = Text(SYM_BatterPlayer_Field);
  EXPECT_NE(name.find("Last1"), std::string::npos) << name;
  EXPECT_EQ(name.find("First"), std::string::npos) << name;
  // Other menus are not the HUD's.
  EXPECT_EQ(Text(SYM_BatterScore_Field, SYM_HUD_MenuR), "<none>");
  // The portraits are drawn into the runtime's object, and the reply is 0:
  // any other reply would be taken for the object to draw.
  FlashRtcObject object{};
  ScreenMessage portrait = Message(SYM_spriteInfoRequest, SYM_PlayerPicture2_Rect, SYM_HUD_DuelR);
  portrait.reply = &object;
  EXPECT_EQ(Duel_InGameHandler(portrait), nullptr);
}

TEST_F(DuelHudTest, PlayerNamesByUser) {
  Init(3);
  EXPECT_STREQ(Duel_GetPlayerName(0), "Player 1");
  EXPECT_STREQ(Duel_GetPlayerName(2), "CPU 3");
}

TEST_F(DuelHudTest, TheRoundScreenNamesTheRoundJustCompleted) {
  InitTurns(2, 3);
  SetU32(DUEL_OFF_SCORE, 55);
  SetU32(DUEL_OFF_SCORE + 4, -10);
  SetU32(DUEL_OFF_HOME_RUNS + 4, 2);
  struct Case {
    i32 turn;
    const char* round;
  };
  for (const Case& k : {Case{2, "1st"}, Case{4, "2nd"}, Case{6, "3rd"}}) {
    SetU32(DUEL_OFF_CURRENT_TURN, k.turn);
    EXPECT_EQ(Text(SYM_Round_Field, SYM_Duel_RoundInfo_Menu), k.round) << k.turn;
  }
  EXPECT_EQ(Text(SYM_UserName_Field, SYM_Duel_RoundInfo_Menu), "Player 1\nCPU 2");
  EXPECT_EQ(Text(SYM_Score_Field, SYM_Duel_RoundInfo_Menu), "55\n-10");
  EXPECT_EQ(Text(SYM_HR_Field, SYM_Duel_RoundInfo_Menu), "0\n2");
  EXPECT_EQ(Int(SYM_DuelRound_Floop, SYM_Duel_RoundInfo_Menu), 0);
}

TEST_F(DuelHudTest, TheWinnerScreenShowsTheLeader) {
  InitTurns(2, 1);
  SetU32(DUEL_OFF_SCORE, 30);
  SetU32(DUEL_OFF_SCORE + 4, 55);
  EXPECT_EQ(Text(SYM_UserName1_Field, SYM_Duel_Winner_Menu), "CPU 2");
  SetU32(DUEL_OFF_SCORE + 4, -5);
  EXPECT_EQ(Text(SYM_UserName1_Field, SYM_Duel_Winner_Menu), "Player 1");
  // His hitter and pitcher, first names cut to an initial.
  const std::string hitter = Text(SYM_User1_Batter_Field, SYM_Duel_Winner_Menu);
  const std::string pitcher = Text(SYM_User1_Pitcher_Field, SYM_Duel_Winner_Menu);
  EXPECT_NE(hitter.find("Last"), std::string::npos) << hitter;
  EXPECT_NE(pitcher.find("Last"), std::string::npos) << pitcher;
  EXPECT_NE(hitter, pitcher);
  EXPECT_EQ((hitter + pitcher).find("First"), std::string::npos) << hitter << " / " << pitcher;
}

TEST_F(DuelHudTest, CutScenesBringUpTheScreensBetweenTurns) {
  InitTurns(2, 2, 1);
  // The screen switches themselves are the movie's; here the HUD's part and
  // the state's flags.
  Post(EVT_STRIKE, 0, 1);  // turn 0 over: a new turn
  ASSERT_EQ(Duel_IsNewTurn(), 1);
  ASSERT_EQ(Duel_HadPitchingResult(), 1);
  HUD_LoopTable()[10].state = 1;
  Post(EVT_CUTSCENE_START, 0, 2);  // the overlay's loops are cleared
  EXPECT_EQ(HUD_LoopTable()[10].state, 0);
  std::snprintf(gHudText.pitcherName, sizeof gHudText.pitcherName, "%s", "stale");
  Post(EVT_CUTSCENE_END, 0, 2);  // the turn passes: the pitcher plate again
  EXPECT_STRNE(gHudText.pitcherName, "stale");
  EXPECT_EQ(Duel_IsNewTurn(), 1);
  Post(EVT_CUTSCENE_END, 0, 48);  // the next turn starts: results cleared
  EXPECT_EQ(Duel_IsNewTurn(), 0);
  EXPECT_EQ(Duel_HadPitchingResult(), 0);
}

}  // namespace
