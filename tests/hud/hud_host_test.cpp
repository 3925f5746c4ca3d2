// The overlay's host handler: the HUD's fields, the film-loop clips and
// the startup marker.
#include <cstring>
#include <string>

#include "core/appdir.h"
#include "frontend/movie_format.h"

#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "hud_fixture.h"
#include "screens/listview.h"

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
// An integer answer points to a pointer to the value, hence the double dereference. No answer
// reads as -999, which no test here expects as a value.
i32 Int(const void* answer) { return answer ? **static_cast<i32* const*>(answer) : -999; }

TEST_F(HudHostTest, TheWindPointerStaysWithinItsClip) {
  struct Case {
    f32 degrees;
    i32 frame;
  };
  // The clip has 72 frames of 5 degrees and begins at -180, so 0 gives 180 / 5 = 36. Other turns
  // wrap: 540 + 180 = 720 lands on frame 0, and -725 + 180 = -545 wraps to 175, which is frame 35.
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
  // No event is posted in this test, so the count line has to be rebuilt by hand before the
  // handler is asked for it.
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

TEST_F(HudHostTest, WhilePausedTheScoreboardKeepsItsTextsUnderThePauseMenus) {
  gGame.balls = 3;
  gGame.strikes = 1;
  gGame.outs = 2;
  HUD_RefreshCountLine();
  gGame.homeBatting = 0;
  const u16 menus[] = {SYM_Pause2_Menu, SYM_QuickKey_Menu, SYM_Lineups_Menu, SYM_HUD_Menu};
  for (const u16 menu : menus) {
    // Each menu is asked twice, first playing and then paused, so the pause alone accounts for the
    // change from no answer to a text.
    gGame.paused = 0;
    EXPECT_EQ(HUD_HostHandler(Message(SYM_stringDataRequest, SYM_TeamAName_Field, menu)), nullptr)
        << "playing, only the HUD menus answer: " << menu;
    gGame.paused = 1;
    EXPECT_EQ(Text(HUD_HostHandler(Message(SYM_stringDataRequest, SYM_TeamAName_Field, menu))), "T03") << menu;
    EXPECT_EQ(Text(HUD_HostHandler(Message(SYM_stringDataRequest, SYM_VisitorScore_Field, menu))), "0") << menu;
    EXPECT_EQ(Text(HUD_HostHandler(Message(SYM_stringDataRequest, SYM_GameLine_Field, menu))), "3 - 1   2 OUT")
        << menu;
    EXPECT_EQ(Int(HUD_HostHandler(Message(SYM_intDataRequest, SYM_HUD_Inning_Arrow, menu))), 0) << menu;
  }
  // Only the scoreboard's own fields: the pitcher's plate is not one.
  EXPECT_EQ(HUD_HostHandler(Message(SYM_stringDataRequest, SYM_PitchNames_Field, SYM_Pause2_Menu)), nullptr);
  gGame.paused = 0;
}

TEST_F(HudHostTest, TheBannerFieldFadesWithItsDisplay) {
  // With no banner the answer is truly empty: the two bytes that carry the fade are absent as
  // well.
  EXPECT_EQ(Text(HUD_HostHandler(Message(SYM_stringDataRequest, SYM_HUDCenterMessage_Field, SYM_HUD_Menu))), "");
  HUD_ShowBanner(1);
  // Puts the clock inside the fade-out directly: 0.3 s left gives alpha 191.
  HUD_GetDisplay(1)->timeLeft = 0.3f;
  const std::string text = Text(HUD_HostHandler(Message(SYM_stringDataRequest, SYM_HUDCenterMessage_Field, SYM_HUD_Menu)));
  // The text is two lead bytes, the code 4 and the alpha, and then the six letters of the banner.
  // The assertion stops the test before a shorter text is indexed below.
  ASSERT_EQ(text.size(), 8u);
  EXPECT_EQ(text[0], 4);
  // Plain char may be signed, in which case 191 would compare as -65 without the cast.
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
    // The mode is changed without a new Hud_Init, so the marker's answer must follow the setting
    // at the moment it is asked. Modes share menus: 2, 6 and 9 all give the exhibition one.
    SetMode(c.mode);
    EXPECT_EQ(Int(HUD_HostHandler(Message(SYM_markerDataRequest, SYM_startupMarker, 0))), c.menu) << int(c.mode);
  }
  HUD_SetReturnedFromGame(1);
  EXPECT_EQ(HUD_HostHandler(Message(SYM_markerDataRequest, SYM_startupMarker, 0)), nullptr);
}

TEST_F(HudHostTest, StartOfFrameTicksTheDisplays) {
  HUD_StartDisplay(0);
  ScreenMessage m = Message(SYM_startOfFrame, 0, SYM_HUD_Menu);
  // The frame's own time drives the clocks: display 0 starts at 4.0 s, and one 0.5 s frame leaves
  // 3.5.
  m.frameTime = 0.5f;
  HUD_HostHandler(m);
  EXPECT_FLOAT_EQ(HUD_GetDisplay(0)->timeLeft, 3.5f);
}

TEST_F(HudHostTest, ThePauseChainHasItsTwelveEntriesWithThePausePagesEleventh) {
  const ScreenHostHandler* chain = HUD_GetPauseChain();
  for (int i = 0; i < HUD_PAUSE_CHAIN_COUNT; ++i) EXPECT_NE(chain[i], nullptr) << i;
  // The table ends with a null entry after the counted ones, so it can be walked without knowing
  // the count.
  EXPECT_EQ(chain[HUD_PAUSE_CHAIN_COUNT], nullptr);
  EXPECT_EQ(chain[10], &HUD_PauseMenuHandler);
}

TEST_F(HudHostTest, ThePauseChainIsAskedOnlyWhenPausedOrOutsideTheGameMode) {
  struct Case {
    i32 paused;
    u8 mode;
    bool asked;
  };
  const Case cases[] = {{0, APPDIR_MODE_GAME, false}, {1, APPDIR_MODE_GAME, true}, {0, APPDIR_MODE_PAUSE, true}};
  // The fixture does not touch the director's mode, so this test has to save it and put it back
  // itself.
  const u8 savedMode = gAppDirector.current;
  for (const Case& c : cases) {
    gGame.paused = c.paused;
    gAppDirector.current = c.mode;
    EXPECT_EQ(HUD_HostHandler(Message(SYM_stringDataRequest, SYM_Null, 0)), nullptr);
    // The pause pages answer the pause clock's field (empty offline).
    EXPECT_EQ(HUD_HostHandler(Message(SYM_stringDataRequest, SYM_Timer_Field, 0)) != nullptr, c.asked)
        << c.paused << " " << int(c.mode);
  }
  gGame.paused = 0;
  gAppDirector.current = savedMode;
}

// A list text callback that fills the room it is given (so the caller's
// room is tested) and notes which slot and edit text it was asked for.
namespace {
// The value -1 means that the callback was not asked. The tests reset both before each request, or
// an earlier call would be read as the current one.
i32 sCellSlot = -1, sCellId = -1;
void FillCell(char* out, i32 capacity, ListSlot* slot, u16 symbol) {
  sCellSlot = slot->slotNumber;
  sCellId = symbol;
  // Writes every byte it was promised, the last being the terminator. A capacity larger than the
  // real room would therefore run past the reply buffer instead of going unnoticed.
  std::memset(out, '.', static_cast<size_t>(capacity - 1));
  out[capacity - 1] = 0;
}
}  // namespace

TEST_F(HudHostTest, ListCellsAreFormattedWithinTheReplyBuffer) {
  struct Case {
    u16 id;
    i32 slot;  // -1: not a cell
  };
  // The ids that count as cells have gaps: 1104 belongs to slot 0 and 1107 to slot 1, but 1105
  // between them is no cell and must reach no callback.
  const Case cases[] = {{973, 0}, {1104, 0}, {1105, -1}, {1107, 1}, {1143, 2}, {1146, 3}, {1152, 3}, {1153, -1}};
  for (i32 slot = 0; slot < 4; ++slot) {
    // Each slot carries its own index, so the number noted by FillCell tells which slot the
    // handler chose.
    ListView_GetSlot(slot)->slotNumber = static_cast<i8>(slot);
    ListView_GetSlot(slot)->text = FillCell;
  }
  u8* buffer = Screen_GetReplyBuffer(nullptr);
  for (const Case& c : cases) {
    // The buffer is filled with a non-zero byte, so the 0 expected in its last place has to be
    // written by this request.
    std::memset(buffer, 0x7e, MOVIE_REPLY_BUFFER_SIZE);
    sCellSlot = sCellId = -1;
    // Menu 0: the quick-key page answers its own cells first.
    const void* answer = HUD_HostHandler(Message(SYM_stringDataRequest, c.id, 0));
    if (c.slot < 0) {
      EXPECT_EQ(answer, nullptr) << c.id;
      EXPECT_EQ(sCellSlot, -1) << c.id;
      continue;
    }
    EXPECT_EQ(sCellSlot, c.slot) << c.id;
    EXPECT_EQ(sCellId, c.id);
    // The cell fills the room it is given: the text ends on the buffer's
    // last byte, never past it.
    EXPECT_EQ(Text(answer).size(), MOVIE_REPLY_BUFFER_SIZE - MOVIE_REPLY_TEXT_OFFSET - 1) << c.id;
    EXPECT_EQ(buffer[MOVIE_REPLY_BUFFER_SIZE - 1], 0) << c.id;
  }
  // The slots are not part of the fixture, so the callback is taken out again before other tests
  // use them.
  for (i32 slot = 0; slot < 4; ++slot) ListView_GetSlot(slot)->text = nullptr;
}

TEST_F(HudHostTest, ThePositionPageAnswersEmptyForAnEmptyPosition) {
  EXPECT_EQ(Text(HUD_HostHandler(Message(SYM_stringDataRequest, SYM_Right_Field, SYM_Position_Menu))), "");
  EXPECT_EQ(Text(HUD_HostHandler(Message(SYM_stringDataRequest, SYM_Pitcher_Field, SYM_Position_Menu))), "");
  // The same field under a HUD menu gets no answer at all, so the empty text above comes from the
  // position page and not from a general rule.
  EXPECT_EQ(HUD_HostHandler(Message(SYM_stringDataRequest, SYM_Pitcher_Field, SYM_HUD_Menu)), nullptr);
}

TEST_F(HudHostTest, TheDemoIsLeftWhenItsTimeRunsOut) {
  SetMode(HUD_MODE_DEMO);
  ASSERT_EQ(Hud_Init(0, nullptr), 1);
  // Written after Hud_Init, so that whatever time the start leaves there does not matter. Two
  // frames of 0.25 s then use up exactly 0.5 s: the first must not leave the game, the second
  // must.
  gHud.demoTimeLeft = 0.5f;
  ScreenMessage frame = Message(SYM_startOfFrame, 0, SYM_Demo_Menu);
  frame.frameTime = 0.25f;
  EXPECT_EQ(HUD_HostHandler(frame), nullptr);
  EXPECT_EQ(HUD_GetReturnedFromGame(), 0);
  EXPECT_EQ(HUD_HostHandler(frame), nullptr);
  EXPECT_EQ(HUD_GetReturnedFromGame(), 1) << "left for the front end at 0 s";
}

}  // namespace

namespace {

TEST_F(HudHostTest, TheQuickKeyPageAsksSlotZeroForItsFourCells) {
  for (i32 slot = 0; slot < 4; ++slot) {
    ListView_GetSlot(slot)->slotNumber = static_cast<i8>(slot);
    ListView_GetSlot(slot)->text = FillCell;
  }
  // The menu decides the slot, not the id alone: 1107 is asked of slot 0 on this page, but of slot
  // 1 when the menu is 0, as in the list cell test above.
  for (u16 id : {973, 987, 988, 1107}) {
    sCellSlot = sCellId = -1;
    ScreenMessage m{};
    m.kind = SYM_stringDataRequest;
    m.object = id;
    m.menu = SYM_QuickKey_Menu;
    EXPECT_NE(HUD_HostHandler(m), nullptr);
    EXPECT_EQ(sCellSlot, 0) << id;
    EXPECT_EQ(sCellId, id);
  }
  for (i32 slot = 0; slot < 4; ++slot) ListView_GetSlot(slot)->text = nullptr;
}

}  // namespace
