// The overlay's host handler: the HUD's fields, the film-loop clips and
// the startup marker.
#include <string>

#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "hud_fixture.h"

namespace {

using HudHostTest = HudTest;

ScreenMessage Message(u16 kind, u16 object, u16 menu = SYM_HUD_MenuR) {
  ScreenMessage m{};
  m.kind = kind;
  m.object = object;
  m.menu = menu;
  return m;
}

std::string Text(const void* answer) {
  const char* text = answer ? Screen_ReadTextReply(answer, nullptr) : nullptr;
  return text ? text : "<none>";
}
i32 Int(const void* answer) { return answer ? **static_cast<i32* const*>(answer) : -999; }

TEST_F(HudHostTest, TheWindPointerStaysWithinItsClip) {
  struct Case {
    f32 degrees;
    i32 frame;
  };
  const Case cases[] = {{0.0f, 36}, {-180.0f, 0}, {179.9f, 71}, {359.5f, 35}, {540.0f, 0}, {-725.0f, 35}};
  for (const Case& c : cases) {
    const i32 frame = HUD_WindPointerFrame(c.degrees);
    EXPECT_EQ(frame, c.frame) << c.degrees;
    EXPECT_GE(frame, 0);
    EXPECT_LT(frame, 72);
  }
}

TEST_F(HudHostTest, TheScoreboardFieldsOnTheHudMenus) {
  gGame.balls = 1;
  gGame.strikes = 2;
  gGame.outs = 1;
  HUD_RefreshCountLine();
  gGame.homeBatting = 1;
  EXPECT_EQ(Text(HUD_HostHandler(Message(SYM_stringDataRequest, SYM_TeamAName_Field))), "T03");
  EXPECT_EQ(Text(HUD_HostHandler(Message(SYM_stringDataRequest, SYM_TeamBName_Field))), "T07");
  EXPECT_EQ(Text(HUD_HostHandler(Message(SYM_stringDataRequest, SYM_HomeScore_Field))), "0");
  EXPECT_EQ(Text(HUD_HostHandler(Message(SYM_stringDataRequest, SYM_GameLine_Field))), "1 - 2   1 OUT");
  EXPECT_EQ(Int(HUD_HostHandler(Message(SYM_intDataRequest, SYM_HUD_Inning_Arrow))), 1);
  // Not on other menus.
  EXPECT_EQ(HUD_HostHandler(Message(SYM_stringDataRequest, SYM_TeamAName_Field, SYM_HUD_Menu)), nullptr);
}

TEST_F(HudHostTest, TheBannerFieldFadesWithItsDisplay) {
  EXPECT_EQ(Text(HUD_HostHandler(Message(SYM_stringDataRequest, SYM_HUDCenterMessage_Field, SYM_HUD_Menu))), "");
  HUD_ShowBanner(1);
  HUD_GetDisplay(1)->timeLeft = 0.3f;
  const std::string text = Text(HUD_HostHandler(Message(SYM_stringDataRequest, SYM_HUDCenterMessage_Field, SYM_HUD_Menu)));
  ASSERT_EQ(text.size(), 8u);
  EXPECT_EQ(text[0], 4);
  EXPECT_EQ(static_cast<u8>(text[1]), 191);
  EXPECT_EQ(text.substr(2), "STRIKE");
}

TEST_F(HudHostTest, TheStartupMarkerNamesTheLoadingMenuUntilTheGameIsLeft) {
  struct Case {
    u8 mode;
    u16 menu;
  };
  const Case cases[] = {{2, SYM_Loading_Exhibition_Menu}, {6, SYM_Loading_Exhibition_Menu},
                        {9, SYM_Loading_Exhibition_Menu}, {3, SYM_Loading_Playoffs_Menu},
                        {4, SYM_Loading_Season_Menu},     {5, SYM_Loading_Season_Menu},
                        {8, SYM_Loading_Duel_Menu},       {0, SYM_Loading_Menu}};
  for (const Case& c : cases) {
    SetMode(c.mode);
    EXPECT_EQ(Int(HUD_HostHandler(Message(SYM_markerDataRequest, SYM_startupMarker, 0))), c.menu) << int(c.mode);
  }
  HUD_SetReturnedFromGame(1);
  EXPECT_EQ(HUD_HostHandler(Message(SYM_markerDataRequest, SYM_startupMarker, 0)), nullptr);
}

TEST_F(HudHostTest, StartOfFrameTicksTheDisplays) {
  HUD_StartDisplay(0);
  ScreenMessage m = Message(SYM_startOfFrame, 0, SYM_HUD_Menu);
  m.frameTime = 0.5f;
  HUD_HostHandler(m);
  EXPECT_FLOAT_EQ(HUD_GetDisplay(0)->timeLeft, 3.5f);
}

}  // namespace
