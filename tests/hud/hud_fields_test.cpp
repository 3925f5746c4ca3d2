// The overlay's fields beyond the scoreboard: meters, hot zones, the
// confidence meters, alignment names, the marker sprites and the quick-key
// page's frames.
#include <string>

#include "save/card.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "hud_fixture.h"
#include "game/onfield.h"
#include "league/statsdb.h"
#include "play/batting_ai.h"

namespace {

using HudFieldsTest = HudTest;

ScreenMessage Message(u16 kind, u16 object, u16 menu = SYM_HUD_MenuR, void* reply = nullptr) {
  ScreenMessage m{};
  m.kind = kind;
  m.object = object;
  m.menu = menu;
  m.reply = reply;
  return m;
}
i32 Int(const void* answer) { return answer ? **static_cast<i32* const*>(answer) : -999; }
std::string Text(const void* answer) {
  const char* text = answer ? Screen_ReadTextReply(answer, nullptr) : nullptr;
  return text ? text : "<none>";
}

TEST_F(HudFieldsTest, ConfidenceMetersFollowTheirDelayAndSpanWithinZeroTo200) {
  struct Case {
    u16 meter;
    i32 oldValue, newValue, steps, answer;
  };
  const Case cases[] = {
      // Stm: only a rise, after 60 steps over 25.
      {SYM_ConMeter_Stm, 0, 50, 60, 100},  {SYM_ConMeter_Stm, 0, 50, 70, 120},
      {SYM_ConMeter_Stm, 0, 50, 85, 150},  {SYM_ConMeter_Stm, 50, 0, 200, 0},
      // Top: only a fall, after 85 steps over 55.
      {SYM_ConMeter_Top, 50, 0, 85, 150},  {SYM_ConMeter_Top, 50, 0, 112, 126},
      {SYM_ConMeter_Top, 0, 50, 200, 0},
      // Eff: a rise as Top's timing, a fall as Stm's.
      {SYM_ConMeter_Eff, 0, 50, 112, 124}, {SYM_ConMeter_Eff, 50, 0, 70, 130},
      // Clamped.
      {SYM_ConMeter_Eff, 100, 150, 500, 200}, {SYM_ConMeter_Eff, -100, -150, 500, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HUD_ConfidenceMeter(c.meter, c.oldValue, c.newValue, c.steps), c.answer)
        << c.meter << " " << c.oldValue << "->" << c.newValue << " @" << c.steps;
}

TEST_F(HudFieldsTest, HotZonesAreNoneWithoutABatterAndFoldOneAndThree) {
  EXPECT_EQ(Int(HUD_HostHandler(Message(SYM_intDataRequest, SYM_HZ_Q1))), -1);
  PlayerRecord batter{};
  gHud.batter = &batter;
  // No set-up block says to show them: every zone neutral.
  for (u16 id = SYM_HZ_Q1; id <= SYM_HZ_Q9; ++id)
    EXPECT_EQ(Int(HUD_HostHandler(Message(SYM_intDataRequest, id))), 2) << id;
  // A batting side whose control value shows them: classes 1 and 3 are
  // answered as 0 and 4.
  TeamControl control{};
  control.bytes[TEAMCONTROL_CONTROL] = 6;
  GameTeam batting{};
  batting.control = &control;
  GameTeam* const saved = BattingTeam;
  BattingTeam = &batting;
  const i32 factor = BattingProfile_GetLocationFactor(BattingAI_GetProfile(0), 4);
  struct Case {
    i32 value, answer;
  };
  for (const Case& c : {Case{90, 0}, Case{100, 2}, Case{110, 4}, Case{120, 4}, Case{80, 0}}) {
    batter.bytes[PR_CONTACT_VS_R] = static_cast<u8>(50 + 2 * (c.value - factor));
    EXPECT_EQ(Int(HUD_HostHandler(Message(SYM_intDataRequest, SYM_HZ_Q5))), c.answer) << c.value;
  }
  BattingTeam = saved;
  gHud.batter = nullptr;
}

TEST_F(HudFieldsTest, HotZoneClassesBandTheProfileAndTheRating) {
  PlayerRecord batter{};
  EXPECT_EQ(StatsDB_GetHotZoneClass(0, &batter, 4, 0), 2) << "flag 0: neutral";
  EXPECT_EQ(StatsDB_GetHotZoneClass(0, nullptr, 4, 1), 2);
  EXPECT_EQ(StatsDB_GetHotZoneClass(0, &batter, 9, 1), 2);
  // Contact rating 50 adds nothing; the built-in profile's factors decide.
  batter.bytes[PR_CONTACT_VS_R] = 50;
  const i32 base = StatsDB_GetHotZoneClass(0, &batter, 4, 1);
  EXPECT_GE(base, 0);
  EXPECT_LE(base, 4);
  // A top rating adds 24 points: never a colder class; a bottom one never warmer.
  batter.bytes[PR_CONTACT_VS_R] = 99;
  EXPECT_GE(StatsDB_GetHotZoneClass(0, &batter, 4, 1), base);
  batter.bytes[PR_CONTACT_VS_R] = 0;
  EXPECT_LE(StatsDB_GetHotZoneClass(0, &batter, 4, 1), base);
}

TEST_F(HudFieldsTest, AlignmentNamesAndBytesOutsideTheirTables) {
  EXPECT_STREQ(HUD_GetAlignmentName(1, 7), "Guard Bunt");
  EXPECT_STREQ(HUD_GetAlignmentName(0, 8), "Shallow Right");
  EXPECT_STREQ(HUD_GetAlignmentName(1, 8), "");
  EXPECT_STREQ(HUD_GetAlignmentName(0, 9), "");
  gPlayState.alignment = 5;
  gPlayState.secondAlignment = 200;
  gHud.infieldSelected = 1;
  EXPECT_EQ(Text(HUD_HostHandler(Message(SYM_stringDataRequest, SYM_HUDDefAlignment_Field))), "Double Play");
  gHud.infieldSelected = 0;
  EXPECT_EQ(Text(HUD_HostHandler(Message(SYM_stringDataRequest, SYM_HUDDefAlignment_Field))), "");
  gPlayState.alignment = gPlayState.secondAlignment = 0;
}

TEST_F(HudFieldsTest, MarkerSpritesAreKeptAndAnsweredZero) {
  FlashDrawState state{};
  state.matrix.m[6] = 7.0f;
  FlashRtcObject object{};
  object.state = &state;
  const u16 sprites[3] = {SYM_hz_1, SYM_BigDot1_Pict, SYM_HUD_OutfieldDot1};
  for (i32 g = 0; g < 3; ++g) {
    EXPECT_EQ(HUD_HostHandler(Message(SYM_spriteInfoRequest, sprites[g], SYM_HUD_MenuL, &object)), nullptr);
    EXPECT_EQ(gHud.markers[g].answered, 1) << g;
    EXPECT_FLOAT_EQ(gHud.markers[g].anchor.matrix.m[6], 7.0f) << g;
  }
  // Their loops rest at 0: the frame start forgets them.
  HUD_ResetSpriteAnswers();
  for (i32 g = 0; g < 3; ++g) EXPECT_EQ(gHud.markers[g].answered, 0) << g;
}

TEST_F(HudFieldsTest, QuickKeyFramesForTheEightFlagSets) {
  struct Case {
    i32 a, b, c, frame;
  };
  const Case cases[] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {1, 0, 1, 2}, {1, 1, 0, 3},
                        {1, 1, 1, 4}, {0, 0, 1, 5}, {0, 1, 1, 6}, {0, 1, 0, 7}};
  for (const Case& c : cases) EXPECT_EQ(HUD_QuickKeyFrame(c.a, c.b, c.c), c.frame) << c.a << c.b << c.c;
}

TEST_F(HudFieldsTest, OneQuickKeyActionPerShowingAndTheCloseAtTheEnd) {
  const u16 page = SYM_QuickKey_Menu;
  HUD_HostHandler(Message(SYM_startOfScreen, page, page));
  StandIn_ClearLog();
  SaveGame_ClearDirty();
  EXPECT_EQ(Int(HUD_HostHandler(Message(SYM_AButton, 0, page))), -1);
  EXPECT_EQ(Int(HUD_HostHandler(Message(SYM_actionButton, 0, page))), -1) << "answered, latched";
  // Advance is passed on once the latch is set, and the page's end after
  // the A button does not close the pause.
  HUD_HostHandler(Message(SYM_advanceButton, 0, page));
  HUD_HostHandler(Message(SYM_endOfScreen, page, page));
  EXPECT_EQ(SaveGame_IsDirty(), 0) << "the pause stays";
  // A new showing: Back acts once and closes the pause at the end.
  HUD_HostHandler(Message(SYM_startOfScreen, page, page));
  HUD_HostHandler(Message(SYM_BackButton, 0, page));
  HUD_HostHandler(Message(SYM_endOfScreen, page, page));
  EXPECT_EQ(SaveGame_IsDirty(), 1) << "the pause closed";
}

TEST_F(HudFieldsTest, TheMeterPulsePlaysOnlyAtFullPowerOnTheMeterFace) {
  // Without a fielding team the power is 0: the pulse stops.
  FlashObjectRef ref{};
  EXPECT_EQ(HUD_HostHandler(Message(SYM_filmLoopInfoRequest, SYM_PitchMeter_Pulse, SYM_HUD_MenuR, &ref)), &ref);
  EXPECT_EQ(Int(HUD_HostHandler(Message(SYM_intDataRequest, SYM_PitchMeter_Top))), 0);
  EXPECT_EQ(Int(HUD_HostHandler(Message(SYM_intDataRequest, SYM_Pitcher_meter01))), 0);
}

}  // namespace
