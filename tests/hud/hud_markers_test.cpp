// The overlay's drawn markers: where the pitch dots, runners and fielders
// go and in which sprite and colour, the atlas quads, the missing atlas,
// and the off-screen arrow.
#include <cmath>
#include <vector>

#include "anim/character.h"
#include "frontend/drawlist.h"
#include "frontend/flash_symbol_ids.h"
#include "game/onfield.h"
#include "hud/hud_markers.h"
#include "hud/hud_panels.h"
#include "hud_fixture.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_objects.h"
#include "play/batter.h"
#include "resource/resource.h"

namespace {

ScreenMessage Message(u16 kind, u16 object, u16 menu, void* reply) {
  ScreenMessage m{};
  m.kind = kind;
  m.object = object;
  m.menu = menu;
  m.reply = reply;
  return m;
}

constexpr u32 kRed = Draw_PackColor(200, 0, 0, 255);
constexpr u32 kGreen = Draw_PackColor(0, 200, 0, 255);
constexpr u32 kWhite = Draw_PackColor(255, 255, 255, 255);

std::vector<HudMarker> Markers() {
  std::vector<HudMarker> out;
  HUD_ForEachFieldMarker([](const HudMarker& m, void* data) { static_cast<std::vector<HudMarker>*>(data)->push_back(m); },
                         &out);
  return out;
}

class HudMarkersTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    batting_.control = &battingControl_;
    fielding_.control = &fieldingControl_;
    battingControl_.bytes[TEAMCONTROL_CONTROL] = 1;
    fieldingControl_.bytes[TEAMCONTROL_CONTROL] = 1;
    savedBatting_ = BattingTeam;
    savedFielding_ = FieldingTeam;
    BattingTeam = &batting_;
    FieldingTeam = &fielding_;
    gGame.options = &options_;
    FieldSlot_ClearAll();
  }
  void TearDown() override {
    FieldSlot_ClearAll();
    BattingTeam = savedBatting_;
    FieldingTeam = savedFielding_;
    gGame.options = nullptr;
    HUD_SetPitchHistory(0, nullptr);
    HudTest::TearDown();
  }
  // A layer's anchor at (x, y), as the movie's sprite request hands it.
  static void Anchor(i32 group, f32 x, f32 y) {
    FlashDrawState state;
    Flash_RootDrawState(&state);
    state.matrix.m[6] = x;
    state.matrix.m[7] = y;
    FlashRtcObject object{};
    object.state = &state;
    const u16 sprites[3] = {SYM_hz_1, SYM_BigDot1_Pict, SYM_HUD_OutfieldDot1};
    HUD_HostHandler(Message(SYM_spriteInfoRequest, sprites[group], SYM_HUD_MenuL, &object));
  }
  // A figure of a field slot in an action state at a ground position.
  void Place(i32 slot, u8 state, f32 x, f32 y) {
    bodies_[slot] = CharBody{};
    bodies_[slot].actionState = state;
    bodies_[slot].position[0] = x;
    bodies_[slot].position[1] = y;
    players_[slot] = Player{};
    players_[slot].character = &bodies_[slot];
    FieldSlot_SetPlayer(slot, &players_[slot]);
  }

  TeamControl battingControl_{}, fieldingControl_{};
  GameTeam batting_{}, fielding_{};
  GameTeam* savedBatting_ = nullptr;
  GameTeam* savedFielding_ = nullptr;
  GameOptions options_{};
  CharBody bodies_[FIELDSLOT_COUNT]{};
  Player players_[FIELDSLOT_COUNT]{};
};

TEST_F(HudMarkersTest, PitchDotsMoveOutOfTheInnerBoxAndHighPitchesAreCompressed) {
  struct Case {
    f32 u, v;
    u32 kind;
    f32 x, y;
    const char* what;
  };
  const f32 out = 0.5f * (1.0f + 0.8f / 1.3f);
  const Case cases[] = {
      {0.5f, 0.5f, PITCH_KIND_BALL, out, out, "a ball inside the box moves out"},
      {0.5f, 0.5f, PITCH_KIND_CALLED_STRIKE, 0.5f, 0.5f, "a strike keeps its place"},
      {0.5f, 0.5f, PITCH_KIND_SWUNG, 0.5f, 0.5f, "a swung strike too"},
      {0.0f, 2.4f, PITCH_KIND_CALLED_STRIKE, 0.0f, 1.47f, "2.4 high is drawn at 1.47"},
      {0.0f, -2.4f, PITCH_KIND_BALL, 0.0f, -1.47f, "and 2.4 low at -1.47"},
      {-1.2f, 0.0f, PITCH_KIND_BALL, -1.2f * (1.0f + 0.1f / 1.3f), 0.0f, "the smaller margin moves it"},
      {1.5f, 0.2f, PITCH_KIND_BALL, 1.5f, 0.2f, "a ball outside the box stays"},
  };
  for (const Case& c : cases) {
    f32 x = 0.0f, y = 0.0f;
    HUD_PlacePitchDot(BatterPitchEntry{c.u, c.v, c.kind}, &x, &y);
    EXPECT_NEAR(x, c.x, 1e-5f) << c.what;
    EXPECT_NEAR(y, c.y, 1e-5f) << c.what;
  }
}

TEST_F(HudMarkersTest, PitchDotsTakeTheirNumberTheirColourAndTheBattersView) {
  // A ball, then ten strikes: the tenth and eleventh dots share entry 9.
  BatterPitchEntry history[11];
  history[0] = BatterPitchEntry{2.0f, 0.0f, PITCH_KIND_BALL};
  for (int k = 1; k < 11; ++k) history[k] = BatterPitchEntry{0.5f, 0.0f, PITCH_KIND_SWUNG};
  HUD_SetPitchHistory(11, history);
  Anchor(HUD_MARKER_PITCH_DOTS, 100.0f, 200.0f);
  std::vector<HudMarker> m = Markers();
  ASSERT_EQ(m.size(), 11u);
  for (int k = 0; k < 11; ++k) {
    EXPECT_EQ(m[k].entry, k < 9 ? k : 9) << k;
    EXPECT_EQ(m[k].colour, k == 0 ? kGreen : kRed) << k;
    EXPECT_FLOAT_EQ(m[k].y, 200.0f) << k;
  }
  EXPECT_FLOAT_EQ(m[0].x, 160.0f);
  EXPECT_FLOAT_EQ(m[1].x, 115.0f);
  // Mirrored: with the pitcher's batting view, and in first person when a
  // person fields; not in first person against a computer's fielding.
  struct Case {
    u8 camera;
    i32 firstPerson;
    u8 fieldingControl;
    f32 x;
  };
  for (const Case& c : {Case{6, 0, 1, 85.0f}, Case{0, 1, 0, 85.0f}, Case{0, 1, 1, 115.0f}, Case{5, 0, 0, 115.0f}}) {
    battingControl_.bytes[TEAMCONTROL_BATTING_CAMERA] = c.camera;
    GameOptions_SetWord(&options_, GAMEOPTIONS_FIRST_PERSON, c.firstPerson);
    fieldingControl_.bytes[TEAMCONTROL_CONTROL] = c.fieldingControl;
    EXPECT_FLOAT_EQ(Markers()[1].x, c.x) << int(c.camera) << c.firstPerson << int(c.fieldingControl);
  }
  // The frame's first HUD menu frame forgets the anchors.
  HUD_ClearMarkerFlags();
  EXPECT_TRUE(Markers().empty());
}

TEST_F(HudMarkersTest, RunnersAndFieldersByTheirActionStates) {
  Anchor(HUD_MARKER_RUNNER_DOTS, 50.0f, 60.0f);
  Anchor(HUD_MARKER_FIELDER_DOTS, 300.0f, 400.0f);
  // Ground (100, 0) turns to (70.7, 70.7) ft on the map.
  const f32 d = 100.0f * std::cos(0.7853982f);
  Place(FIELDSLOT_BATTER, 5, 0.0f, 0.0f);
  Place(FIELDSLOT_RUNNER_FIRST, 7, 100.0f, 0.0f);
  Place(FIELDSLOT_RUNNER_SECOND, 29, 0.0f, 0.0f);  // gone
  Place(FIELDSLOT_RUNNER_THIRD, 31, 0.0f, 0.0f);   // gone
  Place(FIELDSLOT_FIRST_BASE, 3, 100.0f, 0.0f);
  Place(FIELDSLOT_CENTER_FIELD, 0, 0.0f, 300.0f);  // off the field
  gGame.playState = PLAYSTATE_PITCH_SETUP;         // the batter is not running
  std::vector<HudMarker> m = Markers();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].group, HUD_MARKER_RUNNER_DOTS);
  EXPECT_NEAR(m[0].x, 50.0f + 0.59f * d + 1.0f, 1e-3f);
  EXPECT_NEAR(m[0].y, 60.0f - 0.59f * d + 2.0f, 1e-3f);
  EXPECT_EQ(m[1].group, HUD_MARKER_FIELDER_DOTS);
  EXPECT_NEAR(m[1].x, 300.0f + 0.27f * d, 1e-3f);
  EXPECT_NEAR(m[1].y, 400.0f - 0.27f * d, 1e-3f);
  for (const HudMarker& dot : m) {
    EXPECT_EQ(dot.entry, HUD_MARKER_SMALL_DOT);
    EXPECT_EQ(dot.colour, kWhite);
  }
  // With the ball in play the batter-runner shows too, before the runners.
  gGame.playState = PLAYSTATE_BALL_IN_FLIGHT;
  m = Markers();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_FLOAT_EQ(m[0].x, 51.0f);
  EXPECT_FLOAT_EQ(m[0].y, 62.0f);
  gGame.playState = PLAYSTATE_NONE;
}

TEST_F(HudMarkersTest, AnchorsAreCopiedNotTheWalksState) {
  Anchor(HUD_MARKER_PITCH_DOTS, 12.0f, 34.0f);  // its state is gone on return
  EXPECT_EQ(gHud.markers[HUD_MARKER_PITCH_DOTS].answered, 1);
  EXPECT_FLOAT_EQ(gHud.markers[HUD_MARKER_PITCH_DOTS].anchor.matrix.m[6], 12.0f);
  EXPECT_FLOAT_EQ(gHud.markers[HUD_MARKER_PITCH_DOTS].anchor.matrix.m[7], 34.0f);
  // A request without a state keeps nothing.
  HUD_ClearMarkerFlags();
  FlashRtcObject bare{};
  HUD_HostHandler(Message(SYM_spriteInfoRequest, SYM_hz_1, SYM_HUD_MenuL, &bare));
  EXPECT_EQ(gHud.markers[HUD_MARKER_PITCH_DOTS].answered, 0);
}

TEST_F(HudMarkersTest, QuadsTakeTheirAtlasRectangleCentredOnTheOrigin) {
  DrawPools_Init();
  KitTexture* texture = Kit_TextureCreate(Kit_RasterCreate(64, 64, 32, KIT_RASTER_TEXTURE | KIT_RASTER_FORMAT_8888));
  struct Case {
    i32 entry;
    f32 u0, v0, u1, v1;
    f32 x0, y0, x1, y1;
  };
  const Case cases[] = {
      {0, 0.0f, 0.0f, 0.2656f, 0.2656f, -8, -8, 9, 9},
      {5, 0.5312f, 0.2656f, 0.7968f, 0.5312f, -8, -8, 9, 9},
      {9, 0.0f, 0.797f, 0.2656f, 1.0f, -8, -6, 9, 7},
      {HUD_MARKER_SMALL_DOT, 0.797f, 0.0f, 0.922f, 0.125f, -4, -4, 4, 4},
  };
  for (const Case& c : cases) {
    FlashDrawList list{};
    DrawList_Clear(&list);
    HUD_DrawMarkerQuadWith(texture, c.entry, &list, kRed);
    u16 stream[16];
    const i32 n = DrawList_ReadStream(list, stream, 16);
    ASSERT_EQ(n, 7) << c.entry;  // the texture, two triangles
    f32 minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f, minU = 2, minV = 2, maxU = -1, maxV = -1;
    for (i32 i = 1; i < n; ++i) {
      const DrawVertex* v = DrawPools_Vertex(stream[i]);
      EXPECT_EQ(v->color, kRed);
      minX = std::fmin(minX, v->x / 32.0f), maxX = std::fmax(maxX, v->x / 32.0f);
      minY = std::fmin(minY, v->y / 32.0f), maxY = std::fmax(maxY, v->y / 32.0f);
      minU = std::fmin(minU, v->u / 32768.0f), maxU = std::fmax(maxU, v->u / 32768.0f);
      minV = std::fmin(minV, v->v / 32768.0f), maxV = std::fmax(maxV, v->v / 32768.0f);
    }
    EXPECT_FLOAT_EQ(minX, c.x0) << c.entry;
    EXPECT_FLOAT_EQ(minY, c.y0) << c.entry;
    EXPECT_FLOAT_EQ(maxX, c.x1) << c.entry;
    EXPECT_FLOAT_EQ(maxY, c.y1) << c.entry;
    EXPECT_NEAR(minU, c.u0, 1e-3f) << c.entry;
    EXPECT_NEAR(minV, c.v0, 1e-3f) << c.entry;
    EXPECT_NEAR(maxU, c.u1, 1e-3f) << c.entry;
    EXPECT_NEAR(maxV, c.v1, 1e-3f) << c.entry;
    DrawList_Free(&list);
  }
  // Without the atlas nothing goes into the list.
  FlashDrawList list{};
  DrawList_Clear(&list);
  HUD_DrawMarkerQuadWith(nullptr, 0, &list, kRed);
  EXPECT_EQ(list.first, kDrawEntryNone);
  Kit_TextureDestroy(texture);
}

TEST_F(HudMarkersTest, AMissingAtlasDrawsNothingWithOneWarning) {
  ResourceMovieSlot* slot = Resource_GetMovieSlot(Main_GetResources(), RESOURCE_MOVIE_INGAME);
  KitTexDictionary* const saved = slot->texDict;
  KitTexDictionary* dict = Kit_TexDictCreate();
  slot->texDict = dict;  // a dictionary without the atlas
  HUD_ForgetMarkerTextureWarning();
  Anchor(HUD_MARKER_PITCH_DOTS, 100.0f, 200.0f);
  BatterPitchEntry pitch{0.0f, 0.0f, PITCH_KIND_BALL};
  HUD_SetPitchHistory(1, &pitch);
  ::testing::internal::CaptureStderr();
  for (int frame = 0; frame < 3; ++frame) HUD_DrawFieldMarkers();
  const std::string err = ::testing::internal::GetCapturedStderr();
  std::size_t count = 0;
  for (std::size_t at = err.find("marker texture"); at != std::string::npos; at = err.find("marker texture", at + 1))
    ++count;
  EXPECT_EQ(count, 1u) << err;
  EXPECT_EQ(DrawRecord_Count(), 0);
  slot->texDict = saved;
  Kit_TexDictDestroy(dict);
}

TEST_F(HudMarkersTest, TheArrowStandsOnItsRingClampedToItsBoxAndFadesWithDisplayNine) {
  FlashDrawState state;
  Flash_RootDrawState(&state);
  FlashRtcObject arrow{};
  arrow.state = &state;
  // On the screen (y 470): no arrow. Below it (y 500): the arrow, straight
  // down, clamped to the box's bottom.
  // Display 9 restarts with each placed arrow, so it fades only once the
  // target is back on the screen.
  EXPECT_EQ(HUD_PlaceArrowAt(&arrow, 320.0f, 470.0f, 1.5707964f), nullptr);
  EXPECT_EQ(HUD_GetDisplayFadeOutAlpha(9), 0);
  EXPECT_EQ(HUD_PlaceArrowAt(&arrow, 320.0f, 500.0f, 1.5707964f), &arrow);
  EXPECT_FLOAT_EQ(state.matrix.m[6], 320.0f);
  EXPECT_FLOAT_EQ(state.matrix.m[7], 433.0f);  // 192.5 + 0.5 + 240
  EXPECT_EQ(HUD_GetDisplayFadeOutAlpha(9), 255);
  EXPECT_FLOAT_EQ(state.mul[3], static_cast<f32>(HUD_GetDisplayFadeInAlpha(9)) / 255.0f);
  // Off to the right: x clamped to 257.5; the object turned by the angle.
  Flash_RootDrawState(&state);
  EXPECT_EQ(HUD_PlaceArrowAt(&arrow, 700.0f, 240.0f, 0.0f), &arrow);
  EXPECT_FLOAT_EQ(state.matrix.m[6], 578.0f);
  EXPECT_FLOAT_EQ(state.matrix.m[7], 240.0f);
  EXPECT_FLOAT_EQ(state.matrix.m[0], 1.0f);
  // Up and to the left, inside the box: the ring's point itself.
  Flash_RootDrawState(&state);
  const f32 a = -2.0f;
  EXPECT_EQ(HUD_PlaceArrowAt(&arrow, -10.0f, -10.0f, a), &arrow);
  EXPECT_FLOAT_EQ(state.matrix.m[6], static_cast<f32>(static_cast<i32>(350.0f * std::cos(a) + 0.5f) + 320));
  EXPECT_FLOAT_EQ(state.matrix.m[7], static_cast<f32>(static_cast<i32>(-192.5f + 0.5f) + 240));
  EXPECT_NEAR(state.matrix.m[1], std::sin(a), 1e-5f);
}

TEST_F(HudMarkersTest, NoArrowWithoutAFielderOfAPersonInItsViews) {
  FlashDrawState state;
  Flash_RootDrawState(&state);
  FlashRtcObject arrow{};
  arrow.state = &state;
  state.mul[3] = 0.25f;
  gPlayState.ballFielder = -1;
  fieldingControl_.bytes[TEAMCONTROL_CONTROL] = 0;
  gGame.playState = PLAYSTATE_BALL_IN_FLIGHT;
  EXPECT_EQ(HUD_PlaceOffscreenArrow(&arrow), nullptr);
  // The alpha follows display 9's fade-out first, whatever comes after.
  EXPECT_FLOAT_EQ(state.mul[3], static_cast<f32>(HUD_GetDisplayFadeOutAlpha(9)) / 255.0f);
  // A fielder of the computer's side, or a play state without the arrow.
  Place(FIELDSLOT_SHORTSTOP, 3, 0.0f, 100.0f);
  gPlayState.ballFielder = FIELDSLOT_SHORTSTOP;
  fieldingControl_.bytes[TEAMCONTROL_CONTROL] = 1;
  EXPECT_EQ(HUD_PlaceOffscreenArrow(&arrow), nullptr);
  fieldingControl_.bytes[TEAMCONTROL_CONTROL] = 0;
  gGame.playState = PLAYSTATE_PITCH_SETUP;
  EXPECT_EQ(HUD_PlaceOffscreenArrow(&arrow), nullptr);
  gGame.playState = PLAYSTATE_NONE;
  gPlayState.ballFielder = -1;
}

}  // namespace
