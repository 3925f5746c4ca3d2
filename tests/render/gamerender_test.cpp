/*
 * Runs whole frames and single character passes with a trace switched on and compares what was
 * recorded with what should have been drawn. The renderer writes its steps and the figures it
 * draws into the fixture's trace, and Steps, CharDraws and Detail pick the entries a test needs.
 * What gets drawn depends on globals: the current and previous mode, the play state, the replay's
 * playing flag and the character pool. Tests therefore set these first, and those that run several
 * frames clear the trace in between.
 */
#include "render/gamerender.h"

#include <gtest/gtest.h>

#include <vector>

#include "camera/camera.h"
#include "camera/replay_script.h"
#include "char_support.h"
#include "core/appdir.h"
#include "core/ps2main.h"
#include "game/gameblock.h"
#include "platform/clock.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_objects.h"
#include "pushbuf_support.h"
#include "render/frame.h"
#include "render/pushbuf.h"

namespace {

using Trace = std::vector<GameRenderTraceEntry>;

// A frame's passes with the stream captured (nothing is interpreted), in a
// mode entered from another one, with the figures of the character pool.
class GameRenderTest : public PushBufTest {
 protected:
  void SetUp() override {
    PushBufTest::SetUp();
    Clock_SetVirtual(true);
    Ps2Main_InstallVblankHandler();
    CharTest_ResetAll();
    // The director and play state are saved before SetMode and the next line overwrite them.
    saved_ = gAppDirector;
    savedPlayState_ = gGame.playState;
    SetMode(APPDIR_MODE_GAME, APPDIR_MODE_CUTSCENE2);
    // A play state that draws; in GAME mode, 8 would suppress the whole frame.
    gGame.playState = 11;
    ActionReplay_GetScriptState()->playing = 0;
    GameRender_SetTrace(&trace_);
  }
  void TearDown() override {
    // Taken away first, because the trace lives in the fixture and the renderer must not keep a
    // pointer to it.
    GameRender_SetTrace(nullptr);
    ActionReplay_GetScriptState()->playing = 0;
    gAppDirector = saved_;
    gGame.playState = savedPlayState_;
    CharTest_ResetAll();
    Ps2Main_RemoveVblankHandler();
    PushBufTest::TearDown();
  }
  // Writes the two mode fields directly, so no code for entering or leaving a mode runs.
  static void SetMode(u8 mode, u8 previous) {
    gAppDirector.current = mode;
    gAppDirector.previous = previous;
  }
  // A figure drawn this frame at a detail level with an opacity.
  static CharBody* Figure(i8 level, u8 opacity, u8 kind = 1) {
    CharBody* c = CharTest_Create(1, 0, 0);
    c->kind = kind;
    // The kind is held in the body and again in its model, so both are set to agree.
    c->model->kindCopy = kind;
    c->model->detailLevel = level;
    c->opacity = opacity;
    // The passes skip a figure without this flag.
    c->drawThisFrame = 1;
    return c;
  }
  // Leaves out the character entries, which are recorded inside the character step and would break
  // up the sequence of step numbers.
  std::vector<u8> Steps() const {
    std::vector<u8> out;
    for (const GameRenderTraceEntry& e : trace_)
      if (e.step != GAMERENDER_TRACE_CHAR) out.push_back(e.step);
    return out;
  }
  std::vector<GameRenderTraceEntry> CharDraws() const {
    std::vector<GameRenderTraceEntry> out;
    for (const GameRenderTraceEntry& e : trace_)
      if (e.step == GAMERENDER_TRACE_CHAR) out.push_back(e);
    return out;
  }
  // Gives the detail of the first entry for a step, or -1 when the step was never recorded, so
  // that a missing step cannot pass for a detail of 0.
  i32 Detail(u8 step) const {
    for (const GameRenderTraceEntry& e : trace_)
      if (e.step == step) return e.detail;
    return -1;
  }
  // Options are stored as pointers; this one carries a number in the pointer value, which is
  // turned back here.
  static i32 AlphaOverride() {
    return static_cast<i32>(reinterpret_cast<uintptr_t>(PushBuf_GetOption(PUSHBUF_OPTION_ALPHA_OVERRIDE)));
  }

  Trace trace_;
  AppDirector saved_{};
  u8 savedPlayState_ = 0;
};

TEST_F(GameRenderTest, OneFrameRunsTheTwentyEightStepsInOrder) {
  Figure(CHAR_LEVEL_NEAR, 255);
  Render_FlipOnVBlank(nullptr);  // lines the flip up with the counter
  // Taken after the lining-up flip, so a higher count at the end comes from the frame itself.
  const u32 vblanks = Ps2Main_GetVblankCount();
  GameRender_ModeRender(10, 20, APPDIR_MODE_GAME, APPDIR_STEP_SECONDS);
  std::vector<u8> want;
  for (u8 s = 1; s <= GAMERENDER_STEP_COUNT; ++s) want.push_back(s);
  EXPECT_EQ(Steps(), want);
  EXPECT_EQ(Detail(GAMERENDER_SHADOW_TEXTURES), 1) << "shadow textures rendered outside the Traxa views";
  EXPECT_EQ(Detail(GAMERENDER_MARKERS), 0) << "GAME: the second ball and the field markers";
  EXPECT_EQ(Detail(GAMERENDER_CATCH_MARKER), 1) << "no action replay: the catch marker";
  // The character pass draws inside the batch, between the ball and the
  // second option set.
  size_t at = 0;
  while (at < trace_.size() && trace_[at].step != GAMERENDER_TRACE_CHAR) ++at;
  // Stops the test when no figure was drawn, since the neighbours of the entry are read next.
  ASSERT_LT(at, trace_.size());
  EXPECT_EQ(trace_[at - 1].step, GAMERENDER_CHARACTERS);
  EXPECT_EQ(trace_[at + 1].step, GAMERENDER_OPTION_AGAIN);
  EXPECT_EQ(gPbProcessed, 1) << "one batch played";
  EXPECT_EQ(gRenderBatchOpen, 0u);
  EXPECT_FALSE(PushBuf_IsBatchOpen());
  EXPECT_GT(Ps2Main_GetVblankCount(), vblanks) << "flipped on a vertical blank";
}

TEST_F(GameRenderTest, PlayStateEightDrawsNothingInGameButSlowMotionAndPauseDraw) {
  struct Case {
    u8 mode;
    u8 playState;
    bool drawn;
  };
  // Play state 8 suppresses drawing in GAME alone: the same state draws in the other three modes,
  // and GAME draws again with state 9.
  const Case cases[] = {
      {APPDIR_MODE_GAME, 8, false},  {APPDIR_MODE_SLOMO, 8, true}, {APPDIR_MODE_PAUSE, 8, true},
      {APPDIR_MODE_GAME, 9, true},   {APPDIR_MODE_CUTSCENE2, 8, true},
  };
  for (const Case& c : cases) {
    SetMode(c.mode, APPDIR_MODE_GAME);
    gGame.playState = c.playState;
    trace_.clear();
    gPbProcessed = 0;
    Render_FlipOnVBlank(nullptr);  // lines the flip up with the counter
    const u32 vblanks = Ps2Main_GetVblankCount();
    GameRender_ModeRender(1, 2, c.mode, APPDIR_STEP_SECONDS);
    EXPECT_EQ(Steps().size(), c.drawn ? size_t{GAMERENDER_STEP_COUNT} : 0u) << "mode " << int(c.mode);
    EXPECT_EQ(gPbProcessed, c.drawn ? 1 : 0) << "mode " << int(c.mode);
    // A frame that is not drawn does not flip either, so the blank count stays where it was.
    EXPECT_EQ(Ps2Main_GetVblankCount() != vblanks, c.drawn) << "a flip waits for a blank; mode " << int(c.mode);
  }
}

TEST_F(GameRenderTest, TranslucentFiguresComeAfterEveryOpaqueOneWithTheirOpacity) {
  CharBody* a = Figure(CHAR_LEVEL_NEAR, 128);
  CharBody* b = Figure(CHAR_LEVEL_NEAR, 255);
  CharBody* hidden = Figure(CHAR_LEVEL_NEAR, 255);
  hidden->drawThisFrame = 0;
  // An opacity of 0 still counts as translucent: the figure is drawn, with an override of 0, and
  // not skipped.
  CharBody* c = Figure(CHAR_LEVEL_MIDDLE, 0);
  CharBody* d = Figure(CHAR_LEVEL_FAR, 255);
  // An unusual value, to show that the pass leaves the override alone for opaque figures and
  // changes it for translucent ones.
  PushBuf_SetOption(PUSHBUF_OPTION_ALPHA_OVERRIDE, reinterpret_cast<void*>(uintptr_t{17}));
  CharPass_DrawAll();
  const auto draws = CharDraws();
  ASSERT_EQ(draws.size(), 4u);
  // The pool order is a, b, hidden, c, d. The opaque b and d are drawn at once, while a and c wait
  // until the end and keep their order.
  const CharBody* order[] = {b, d, a, c};
  const i32 alpha[] = {17, 17, 128, 0};  // opaque figures keep what was set
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(draws[i].character, order[i]) << i;
    EXPECT_EQ(draws[i].alphaOverride, alpha[i]) << i;
    EXPECT_EQ(draws[i].texturesOff, 0) << i;
  }
  EXPECT_EQ(AlphaOverride(), 255);
  EXPECT_EQ(CharPass_GetDrawnChar(), nullptr) << "forgotten after the draw";
}

TEST_F(GameRenderTest, TheOverrideIsBackAt255AlsoWithoutTranslucentFigures) {
  for (int translucent : {0, 1}) {
    CharTest_ResetAll();
    Figure(CHAR_LEVEL_NEAR, 255);
    if (translucent) Figure(CHAR_LEVEL_NEAR, 40);
    // Set to 3 so that finding 255 afterwards proves the pass wrote it, also in the round where no
    // translucent figure changed the override.
    PushBuf_SetOption(PUSHBUF_OPTION_ALPHA_OVERRIDE, reinterpret_cast<void*>(uintptr_t{3}));
    CharPass_DrawAll();
    EXPECT_EQ(AlphaOverride(), 255) << translucent;
  }
}

TEST_F(GameRenderTest, MoreThanEightTranslucentFiguresAreAllDeferredInListOrder) {
  std::vector<const CharBody*> translucent;
  // Opacities 10 to 20 mark the eleven figures, so one that was dropped, swapped or drawn with
  // another's opacity would be noticed.
  for (int i = 0; i < 11; ++i) translucent.push_back(Figure(CHAR_LEVEL_NEAR, static_cast<u8>(10 + i)));
  // Created last but drawn first, since the translucent figures wait for it.
  const CharBody* opaque = Figure(CHAR_LEVEL_NEAR, 255);
  CharPass_DrawAll();
  const auto draws = CharDraws();
  ASSERT_EQ(draws.size(), 12u);
  EXPECT_EQ(draws[0].character, opaque);
  for (size_t i = 0; i < translucent.size(); ++i) {
    EXPECT_EQ(draws[i + 1].character, translucent[i]) << i;
    EXPECT_EQ(draws[i + 1].alphaOverride, static_cast<i32>(10 + i)) << i;
  }
}

TEST_F(GameRenderTest, AFigureTheCameraSitsInIsLeftOutOfTheBodyPassButCastsItsShadow) {
  // Opaque and translucent figures are drawn at different points of the pass, so the camera rule
  // is checked for both.
  for (u8 opacity : {u8{255}, u8{100}}) {
    CharTest_ResetAll();
    trace_.clear();
    CharBody* inside = Figure(CHAR_LEVEL_NEAR, opacity);
    inside->firstPerson = 1;
    CharBody* other = Figure(CHAR_LEVEL_NEAR, opacity);
    CharPass_DrawAll();
    auto draws = CharDraws();
    ASSERT_EQ(draws.size(), 1u) << int(opacity);
    EXPECT_EQ(draws[0].character, other) << int(opacity);
    // The shadow argument lets the figure through although firstPerson is set. The trace was not
    // cleared, so this draw becomes the second entry.
    CharPass_DrawChar(inside, 1);
    draws = CharDraws();
    ASSERT_EQ(draws.size(), 2u) << "the shadow pass draws it; " << int(opacity);
    EXPECT_EQ(draws[1].character, inside);
    EXPECT_EQ(draws[1].detail, 1) << "as a shadow";
  }
}

TEST_F(GameRenderTest, TraxaViewsDrawNoFigureAndNoShadowTexture) {
  struct Case {
    u8 mode, previous;
    bool traxa;
  };
  // TRAXA and LASTPITCH count by themselves. SWIPE counts when entered from TRAXA but not from
  // LASTPITCH, and PAUSE the other way round, so the previous mode matters as much as the current
  // one.
  const Case cases[] = {
      {APPDIR_MODE_TRAXA, APPDIR_MODE_GAME, true},      {APPDIR_MODE_LASTPITCH, APPDIR_MODE_GAME, true},
      {APPDIR_MODE_SWIPE, APPDIR_MODE_TRAXA, true},     {APPDIR_MODE_PAUSE, APPDIR_MODE_LASTPITCH, true},
      {APPDIR_MODE_SWIPE, APPDIR_MODE_GAME, false},     {APPDIR_MODE_PAUSE, APPDIR_MODE_TRAXA, false},
      {APPDIR_MODE_SWIPE, APPDIR_MODE_LASTPITCH, false}, {APPDIR_MODE_GAME, APPDIR_MODE_TRAXA, false},
  };
  // One opaque and one translucent figure, so that both ways of drawing are shown to stop.
  Figure(CHAR_LEVEL_NEAR, 255);
  Figure(CHAR_LEVEL_FAR, 100);
  for (const Case& c : cases) {
    SetMode(c.mode, c.previous);
    trace_.clear();
    GameRender_Frame(1, 2, APPDIR_STEP_SECONDS);
    EXPECT_EQ(GameRender_IsTraxaView(), c.traxa ? 1 : 0) << int(c.mode) << " from " << int(c.previous);
    EXPECT_EQ(CharDraws().size(), c.traxa ? 0u : 2u) << int(c.mode) << " from " << int(c.previous);
    EXPECT_EQ(Detail(GAMERENDER_SHADOW_TEXTURES), c.traxa ? 0 : 1) << int(c.mode) << " from " << int(c.previous);
    EXPECT_EQ(Steps().size(), size_t{GAMERENDER_STEP_COUNT}) << "every other pass still runs";
  }
}

TEST_F(GameRenderTest, ReplayMarkersInInstantReplayAndTheEditorCatchMarkerUnlessAReplayPlays) {
  struct Case {
    u8 mode;
    int replayPlaying;
    i32 replayMarkers, catchMarker;
  };
  // The two columns are independent: the replay markers follow the mode and the catch marker
  // follows the playing flag. INSTANTREPLAY2 with a replay playing shows the first and not the
  // second.
  const Case cases[] = {
      {APPDIR_MODE_INSTANTREPLAY2, 0, 1, 1}, {APPDIR_MODE_CUTSCENE_EDITOR, 0, 1, 1},
      {APPDIR_MODE_GAME, 0, 0, 1},           {APPDIR_MODE_ACTIONREPLAY, 1, 0, 0},
      {APPDIR_MODE_INSTANTREPLAY2, 1, 1, 0}, {APPDIR_MODE_SLOMO, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SetMode(c.mode, APPDIR_MODE_GAME);
    ActionReplay_GetScriptState()->playing = c.replayPlaying;
    trace_.clear();
    GameRender_Frame(1, 2, APPDIR_STEP_SECONDS);
    EXPECT_EQ(Detail(GAMERENDER_MARKERS), c.replayMarkers) << int(c.mode);
    EXPECT_EQ(Detail(GAMERENDER_CATCH_MARKER), c.catchMarker) << int(c.mode) << " replay " << c.replayPlaying;
  }
}

TEST_F(GameRenderTest, TheModelOfEachDetailLevelTheUmpireAndTheShadowCaster) {
  struct Case {
    u8 kind;
    i8 level;
    i32 shadow;
    i32 model;
  };
  // Near and middle levels have models of their own, and other levels, such as 3 or the inactive
  // one, fall back to the far model. A shadow is cast with the far model whatever the level. Kind
  // 3 gets the umpire model in every row, shadow included.
  const Case cases[] = {
      {1, CHAR_LEVEL_NEAR, 0, CHARPASS_MODEL_NEAR},   {1, CHAR_LEVEL_MIDDLE, 0, CHARPASS_MODEL_MIDDLE},
      {1, CHAR_LEVEL_FAR, 0, CHARPASS_MODEL_FAR},     {1, CHAR_LEVEL_INACTIVE, 0, CHARPASS_MODEL_FAR},
      {1, 3, 0, CHARPASS_MODEL_FAR},                  {1, CHAR_LEVEL_NEAR, 1, CHARPASS_MODEL_FAR},
      {2, CHAR_LEVEL_MIDDLE, 0, CHARPASS_MODEL_MIDDLE}, {2, CHAR_LEVEL_NEAR, 1, CHARPASS_MODEL_FAR},
      {3, CHAR_LEVEL_NEAR, 0, CHARPASS_MODEL_UMPIRE}, {3, CHAR_LEVEL_FAR, 0, CHARPASS_MODEL_UMPIRE},
      {3, CHAR_LEVEL_NEAR, 1, CHARPASS_MODEL_UMPIRE},
  };
  for (const Case& c : cases) {
    CharBody* body = Figure(c.level, 255, c.kind);
    EXPECT_EQ(CharPass_ModelForChar(body, c.level, c.shadow), c.model)
        << "kind " << int(c.kind) << " level " << int(c.level) << " shadow " << c.shadow;
  }
  // The loop leaves a figure in the pool for each row; they are cleared before the draws below.
  CharTest_ResetAll();
  // The draw takes the figure's own level; a shadow caster draws untextured
  // and the option is restored afterwards.
  CharBody* far = Figure(CHAR_LEVEL_MIDDLE, 255);
  CharBody* umpire = Figure(CHAR_LEVEL_FAR, 255, 3);
  PushBuf_SetOption(PUSHBUF_OPTION_TEXTURES_DISABLED, nullptr);
  CharPass_DrawChar(far, 0);
  CharPass_DrawChar(far, 1);
  CharPass_DrawChar(umpire, 0);
  CharPass_DrawChar(nullptr, 0);
  // The umpire has been drawn once by now. With the flag cleared the next call must add nothing,
  // as with the null figure, which leaves three draws.
  umpire->drawThisFrame = 0;
  CharPass_DrawChar(umpire, 0);
  const auto draws = CharDraws();
  ASSERT_EQ(draws.size(), 3u) << "no draw of a missing figure or one not drawn this frame";
  EXPECT_EQ(draws[0].model, CHARPASS_MODEL_MIDDLE);
  EXPECT_EQ(draws[0].texturesOff, 0);
  EXPECT_EQ(draws[1].model, CHARPASS_MODEL_FAR);
  // The trace holds the option as it was during the draw; that it is null again afterwards is
  // checked at the end.
  EXPECT_EQ(draws[1].texturesOff, 1);
  EXPECT_EQ(draws[2].model, CHARPASS_MODEL_UMPIRE);
  EXPECT_EQ(PushBuf_GetOption(PUSHBUF_OPTION_TEXTURES_DISABLED), nullptr);
}

TEST_F(GameRenderTest, SceneCameraStatesOnlyWhenTheUpdateBegins) {
  const int states[] = {KIT_RS_CULL_MODE,  KIT_RS_ZTEST,     KIT_RS_ZWRITE,    KIT_RS_SHADE_MODE,
                        KIT_RS_VERTEX_ALPHA, KIT_RS_SRC_BLEND, KIT_RS_DEST_BLEND, KIT_RS_TEXTURE_FILTER};
  const KitStateValue want[] = {2, 1, 1, 2, 1, 5, 6, 2};
  auto read = [&] {
    std::vector<KitStateValue> v;
    for (int s : states) {
      KitStateValue x = 0;
      Kit_RenderStateGet(s, &x);
      v.push_back(x);
    }
    return v;
  };
  // Several of the wanted values are not 1, so a call that set the states and one that did not can
  // be told apart.
  for (int s : states) Kit_RenderStateSet(s, 1);
  const auto before = read();
  RenderCameraHolder* holder = Render_GetCameraHolder(0);
  KitCamera* saved = holder->camera;
  // Without a camera the update cannot begin, and the states must then stay as they were.
  holder->camera = nullptr;
  EXPECT_EQ(Render_BeginSceneCamera(), 0);
  EXPECT_EQ(read(), before) << "no update, no states";
  KitCamera* camera = Kit_CameraCreate();
  KitFrame* frame = Kit_FrameCreate();
  Kit_CameraSetFrame(camera, frame);
  holder->camera = camera;
  EXPECT_EQ(Render_BeginSceneCamera(), 1);
  EXPECT_EQ(read(), std::vector<KitStateValue>(std::begin(want), std::end(want)));
  // The update ends while the holder still names this camera; only then is the old one put back
  // and this one destroyed.
  Render_CameraEndUpdate(holder);
  holder->camera = saved;
  Kit_CameraDestroy(camera);
  Kit_FrameDestroy(frame);
}

TEST_F(GameRenderTest, FrontEndScenesPlayOneBatchAndDoNotFlip) {
  // Both scenes take no arguments and follow the same rules, so one loop checks them through a
  // function pointer.
  for (void (*scene)() : {TrophyRoom_RenderFrame, ShellScene_RenderFrame}) {
    gPbProcessed = 0;
    // Lines the flip up with the counter, so that a flip made by the scene would have to wait for
    // a blank and change the count.
    Render_FlipOnVBlank(nullptr);
    const u32 vblanks = Ps2Main_GetVblankCount();
    scene();
    EXPECT_EQ(gPbProcessed, 1);
    EXPECT_EQ(gRenderBatchOpen, 0u);
    EXPECT_FALSE(PushBuf_IsBatchOpen());
    EXPECT_EQ(Ps2Main_GetVblankCount(), vblanks) << "the screen's slot flips, not the scene";
  }
}

}  // namespace
